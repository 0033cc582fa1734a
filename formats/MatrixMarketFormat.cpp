// The Matrix Market reader and writer, and their plugins.
#include "MatrixMarketFormat.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LeftOut.h"
#include "TextInput.h"
#include "vekra/Graph.h"
#include "vekra/MemoryBudget.h"

namespace vkfmt {
namespace {

// Turns a square coordinate matrix into a graph and back. The reader checks the banner and the
// size line, collects the entries in flat arrays, and fills the builder only once their count
// agrees with the size line, so a file refused for its text adds no node. The writer looks for a
// numeric edge weight, which decides the field of the banner, reports what is left out, and then
// streams the edges in blocks. The tables at the end hand both functions to the plugin factories.
const char BANNER[] = "%%matrixmarket";
// What one node costs the reader beyond the graph (its identifier text).
const std::uint64_t BYTES_PER_NODE = 48;

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits line at blanks into at most max words; the count, max + 1 for more.
std::size_t words(std::string_view line, std::string_view* out, std::size_t max) {
  std::size_t n = 0, i = 0;
  for (;;) {
    while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] == C_SPACE) ++i;
    if (i == line.size()) return n;
    // A word too many is counted but not stored: with max 3, "1 2 3 4" returns 4 and writes three
    // views. Callers compare the count for equality, so extra words are refused like missing ones.
    if (n == max) return max + 1;
    const std::size_t start = i;
    while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) ++i;
    out[n++] = line.substr(start, i - start);
  }
}

bool blankOrComment(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] == C_SPACE) ++i;
  return i == line.size() || line[i] == '%';
}

}  // namespace

vkr::Recognition recogniseMatrixMarket(std::string_view head) {
  vkr::Recognition r;
  // The size is tested first, so a head shorter than the 14 characters of the banner is not
  // recognised.
  if (head.size() >= sizeof BANNER - 1 && lower(head.substr(0, sizeof BANNER - 1)) == BANNER) {
    r.score = 100;
    r.format = "mtx";
  }
  return r;
}

bool readMatrixMarket(const std::string& path, const vkr::DataSet*, GraphBuilder& builder,
                      std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  std::string_view line, w[6];
  if (!in.nextLine(line)) {
    error = in.failed() ? in.failure() : path + ": empty file: expected the line %%MatrixMarket matrix ...";
    return false;
  }
  if (words(line, w, 5) != 5 || lower(w[0]) != BANNER || lower(w[1]) != "matrix") {
    error = in.where(0) + "expected %%MatrixMarket matrix coordinate FIELD SYMMETRY";
    return false;
  }
  // Kept as copies because w is filled again by the size line and by each entry, while the field
  // and symmetry are still needed after them.
  const std::string layout = lower(w[2]), field = lower(w[3]), symmetry = lower(w[4]);
  if (layout != "coordinate") {
    error = in.where(0) + "only coordinate matrices are graphs; \"" + std::string(w[2]) + "\" is not read";
    return false;
  }
  const bool pattern = field == "pattern", integer = field == "integer";
  if (!pattern && !integer && field != "real") {
    error = in.where(0) + "values \"" + std::string(w[3]) + "\" are not read (real, integer or pattern)";
    return false;
  }
  if (symmetry != "general" && symmetry != "symmetric") {
    error = in.where(0) + "symmetry \"" + std::string(w[4]) + "\" is not read (general or symmetric)";
    return false;
  }
  do {
    if (!in.nextLine(line)) {
      error = in.failed() ? in.failure() : path + ": expected the size line ROWS COLUMNS ENTRIES";
      return false;
    }
  } while (blankOrComment(line));
  long long rows = 0, columns = 0, entries = 0;
  if (words(line, w, 3) != 3 || !parseInteger(w[0], rows) || !parseInteger(w[1], columns) ||
      !parseInteger(w[2], entries) || rows < 0 || columns < 0 || entries < 0) {
    error = in.where(0) + "expected the size line ROWS COLUMNS ENTRIES";
    return false;
  }
  if (rows != columns) {
    error = in.where(0) + "a " + std::to_string(rows) + " x " + std::to_string(columns) +
            " matrix is not square: it is no graph's adjacency matrix";
    return false;
  }
  // These limits also make the later narrowing to 32 bits lossless, as row and column numbers are
  // checked against rows.
  if (rows > 0x7FFFFFFFLL || entries > 0xFFFFFFFELL) {
    error = in.where(0) + "more nodes or entries than a graph holds";
    return false;
  }
  const std::uint64_t n = static_cast<std::uint64_t>(rows);
  // The cost of the nodes is tested before any is made. For 1000 rows, 48000 bytes of identifier
  // text are added to the claim for the graph.
  std::string over =
      vkr::checkBudget(vkr::claimBytes(vkr::memoryBudget(), n, 0) + n * BYTES_PER_NODE,
                       vkr::memoryBudget().limit, "a matrix of " + std::to_string(n) + " rows");
  if (!over.empty()) {
    error = in.where(0) + over;
    return false;
  }
  // The entries first, the nodes after: a size line that promises more than
  // the file holds allocates nothing before the entries are counted.
  std::vector<std::uint32_t> ends;
  // At most one of the two value arrays is filled, with one item per entry in file order; a
  // pattern matrix leaves both empty.
  std::vector<double> values;     // a real matrix's entries
  std::vector<long long> wholes;  // an integer matrix's, exact to 64 bits
  // The declared count is only a promise, so room is reserved for at most 1048576 entries, two
  // numbers each. Longer lists grow as they are read.
  ends.reserve(static_cast<std::size_t>(std::min<long long>(entries, 1 << 20)) * 2);
  const std::size_t expected = pattern ? 2 : 3;
  long long read = 0;
  while (in.nextLine(line)) {
    if (blankOrComment(line)) continue;
    const std::size_t got = words(line, w, 3);
    long long i = 0, j = 0;
    if (got != expected || !parseInteger(w[0], i) || !parseInteger(w[1], j)) {
      error = in.where(0) + (pattern ? "expected ROW COLUMN" : "expected ROW COLUMN VALUE");
      return false;
    }
    // The matrix is square by now, so rows bounds both numbers. Past this test i - 1 and j - 1 lie
    // in 0 to rows - 1, which the casts below rely on.
    if (i < 1 || j < 1 || i > rows || j > rows) {
      error = in.where(0) + "entry (" + std::string(w[0]) + ", " + std::string(w[1]) + ") outside the " +
              std::to_string(rows) + " x " + std::to_string(rows) + " matrix";
      return false;
    }
    // Counted before the entry is stored, so the arrays never hold more than the declared number.
    if (++read > entries) {
      error = in.where(0) + "more entries than the " + std::to_string(entries) + " the size line declares";
      return false;
    }
    if (!pattern) {
      long long iv = 0;
      double v = 0;
      if (integer ? !parseInteger(w[2], iv) : !parseReal(w[2], v, true)) {
        error = in.where(0) + "expected " + (integer ? "an integer" : "a real number") + ", found " +
                std::string(w[2]);
        return false;
      }
      if (integer) wholes.push_back(iv);
      else values.push_back(v);
    }
    ends.push_back(static_cast<std::uint32_t>(i - 1));
    ends.push_back(static_cast<std::uint32_t>(j - 1));
  }
  // The loop ends both at the end of the file and on a read failure. The failure must be looked at
  // first, or it would be reported as a wrong number of entries.
  if (in.failed()) {
    error = in.failure();
    return false;
  }
  if (read != entries) {
    error = path + ": " + std::to_string(read) + " entries, but the size line declares " +
            std::to_string(entries);
    return false;
  }
  // Nodes are added in row order because the edges below name them by position: row 1 is position
  // 0 but has the identifier "1".
  for (std::uint64_t k = 1; k <= n; ++k) builder.addNode(std::to_string(k));
  builder.setDirected(symmetry == "general");
  // A pattern matrix gets -1 and so no "weight" column; the tests for weight >= 0 depend on that.
  const int weight = pattern ? -1 : builder.column("weight");
  if (weight >= 0) builder.declare(GraphBuilder::EDGES, weight, integer ? Kind::INT : Kind::DOUBLE);
  builder.reserveEdges(ends.size() / 2);
  // Two ends belong to one entry, so k steps by 2 and k / 2 finds the value: k = 4 joins ends[4]
  // to ends[5] with value number 2.
  for (std::size_t k = 0; k < ends.size(); k += 2) {
    const unsigned int e = builder.addEdge(ends[k], ends[k + 1]);
    if (weight >= 0)
      builder.set(
          GraphBuilder::EDGES, weight, e,
          integer ? Value::integer(wholes[k / 2]) : Value::real(values[k / 2]));
  }
  return true;
}

bool writeMatrixMarket(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings,
                       std::string&) {
  Warnings dropped;  // how other properties would be written: none is
  GraphSource source(g, "Matrix Market", dropped);
  const Attribute* weight = nullptr;
  // A "weight" of another kind is passed over, and the matrix is then written as a pattern.
  for (const Attribute& a : source.attributes())
    if (a.name == "weight" && a.onEdges &&
        (a.kind == Kind::INT || a.kind == Kind::LONG || a.kind == Kind::DOUBLE || a.kind == Kind::BOOL))
      weight = &a;
  // Identifiers that are already 1 to n equal the row numbers in the file, so in that case no
  // warning about them is due.
  warnLeftOut(source, "Matrix Market",
              Holds{{}, {weight ? "weight" : ""}, false, false, numberedFrom(source, 1)}, warnings);
  if (weight && weight->sparseEdges) warnings.add("edges without a weight are written with the weight 0");
  // All accepted kinds but DOUBLE count as integer, booleans too; their text is turned into 1 or 0
  // below.
  const bool integer = weight && weight->kind != Kind::DOUBLE;
  const bool directed = source.directed();
  std::string out = std::string("%%MatrixMarket matrix coordinate ") +
                    (weight ? (integer ? "integer" : "real") : "pattern") +
                    (directed ? " general\n" : " symmetric\n");
  out += std::to_string(g.numberOfNodes()) + " " + std::to_string(g.numberOfNodes()) + " " +
         std::to_string(g.numberOfEdges()) + "\n";
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  std::string text;
  for (unsigned int first = 0; first < g.numberOfEdges(); first += static_cast<unsigned int>(block.size())) {
    const unsigned int got = g.copyEnds(first, static_cast<unsigned int>(block.size()), block.data());
    for (unsigned int k = 0; k < got; ++k) {
      unsigned int s = block[k].first.id, t = block[k].second.id;
      // A symmetric matrix lists each pair once with row >= column: an edge from node 1 to node 4
      // is swapped and written as "5 2".
      if (!directed && s < t) std::swap(s, t);  // the lower triangle
      out += std::to_string(s + 1);
      out += ' ';
      out += std::to_string(t + 1);
      if (weight) {
        text.clear();
        if (weight->writtenOnEdge(first + k)) weight->appendEdgeText(first + k, text);
        if (text == "true" || text == "false") text = text == "true" ? "1" : "0";
        out += ' ';
        // An edge with no written weight still needs a third word, since the reader refuses a line
        // of two in a matrix with values.
        out += text.empty() ? "0" : text;
      }
      out += '\n';
    }
    // Writing after each block keeps the buffer small however many edges there are, and a failed
    // stream ends the work early.
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
    if (!os) return false;
  }
  // For a graph without edges the loop never runs, and this call writes the banner and size line;
  // otherwise the buffer is already empty.
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(os);
}

namespace {
const char* const EXTENSIONS[] = {"mtx", nullptr};
const FormatName FORMATS[] = {{"mtx", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes this table
// visible to other source files.
extern const ImportFormat MATRIX_MARKET_IMPORT = {
    "Matrix Market Import",
    "Reads a graph from a Matrix Market coordinate matrix (its adjacency matrix)",
    FORMATS,
    "",
    "",
    readMatrixMarket,
    recogniseMatrixMarket};
extern const ExportFormat MATRIX_MARKET_EXPORT = {
    "Matrix Market Export",
    "Writes a graph's adjacency matrix as a Matrix Market coordinate matrix",
    FORMATS,
    "",
    "",
    writeMatrixMarket};

namespace {
ImportFactory<MATRIX_MARKET_IMPORT> importFactory;
ExportFactory<MATRIX_MARKET_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
