// The edge-list reader and writer, and their plugins.
#include "EdgeListFormat.h"
#include "FormatRecognition.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "CsvField.h"
#include "EdgeBlocks.h"
#include "EdgeListRows.h"
#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LongColumns.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/WorkerThreads.h"

namespace vkfmt {
namespace {

// Reads a graph from lines of up to three fields and writes one back in the same form. The reader
// tries a quick pass for white-space lines of two plain numbers and otherwise splits the line into
// fields. Numbered edges wait in a block, which must be handed over before another kind of line
// touches the builder. The writer fetches edge ends in blocks and warns about whatever a list of
// edges cannot hold. Both directions choose the separator through separatorFor().
const char SEPARATOR_PARAMETER[] = "text::separator";
const char SEPARATOR_HELP[] =
    "<p class=\"help\">The field separator: \",\", a tab, or \" \" for white space (the default: taken "
    "from the file extension, .csv comma, .tsv tab).</p>";

// suffix must be in lower case already, since only s is lowered. The length test comes first
// because the unsigned subtraction below would wrap for a shorter s.
bool endsWithNoCase(const std::string& s, const char* suffix) {
  const std::string_view x(suffix);
  if (s.size() < x.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
  return true;
}

// ' ' (white space), ',' or '\t'.
char separatorFor(const std::string& path, const vkr::DataSet* params) {
  std::string sep;
  // A separator given as parameter wins over the extension; an empty one counts as not given.
  if (params && params->get<std::string>(SEPARATOR_PARAMETER, sep) && !sep.empty()) {
    if (sep == "," || sep == "\t") return sep[0];
    // The word "tab" and the two characters backslash and t also select the tab. Any other text
    // means white space.
    if (sep == "tab" || sep == "\\t") return '\t';
    return ' ';
  }
  if (endsWithNoCase(path, ".csv")) return ',';
  if (endsWithNoCase(path, ".tsv")) return '\t';
  return ' ';
}

}  // namespace

namespace {

// Pieces of about this many bytes (each ends at the end of a line) are parsed
// on the worker threads, this many to a block read at once: a piece's parse
// dwarfs handing it to a thread, and the two blocks held with what their
// pieces parse to stay a few tens of MB.
const std::size_t PIECE_BYTES = 1u << 18;
const std::size_t PIECES_PER_BLOCK = 16;
const std::size_t MIN_BLOCK_BYTES = 1u << 16;

// Numbered edges are handed to the builder this many ends at once; any other
// row first hands over the ends before it, so nodes keep the order they first
// appear in.
const std::size_t NUMBERED_BLOCK = 1u << 17;

// The piece size in bytes, for tests that make a small file use many pieces
// and blocks; it changes nothing in what is read.
const char PIECE_PARAMETER[] = "text::piece size";

std::size_t pieceBytesOf(const vkr::DataSet* params) {
  std::string text;
  std::size_t bytes = 0;
  if (!params || !params->get<std::string>(PIECE_PARAMETER, text)) return PIECE_BYTES;
  const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), bytes);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && bytes > 0 && bytes <= PIECE_BYTES ? bytes
                                                                                                       : PIECE_BYTES;
}

// The property of column k: the header's name for it, else "weight" for
// the third column and "columnN" (N from 1) for the ones after it; -1 for
// the source, the target and a column the header leaves unnamed (the index
// column pandas writes), which is left out with a warning.
int propertyOf(const ColumnMap& map, std::size_t k, GraphBuilder& builder) {
  if (k == map.source || k == map.target) return -1;
  if (!map.names.empty()) {
    if (k >= map.names.size() || map.names[k].empty()) {
      builder.warn("a column without a name in the header row is left out");
      return -1;
    }
    return builder.column(std::string(map.names[k]));
  }
  return builder.column(k == 2 ? std::string("weight") : "column" + std::to_string(k + 1));
}

// Hands parsed pieces to the builder in file order, as the rows come, and
// numbers their lines for the error messages.
class PieceMerger {
 public:
  PieceMerger(GraphBuilder& builder, const ColumnMap& map, const std::string& path)
      : builder(builder), map(map), path(path) {
    numbered.reserve(NUMBERED_BLOCK);
  }

  // False with error set at a row that cannot be read or once the budget is
  // passed.
  bool merge(const ParsedPiece& p, std::string& error) {
    // A piece of numbered edges only goes to the builder as it is.
    const bool whole = p.rows.empty() && p.numbers.size() >= NUMBERED_BLOCK / 2;
    if (whole) {
      handOver();
      builder.addNumberedEdges(p.numbers);
    }
    std::size_t at = whole ? p.numbers.size() : 0;
    for (const ParsedPiece::Row& row : p.rows) {
      addNumbers(p.numbers.data() + at, row.numbersAt - at);
      at = row.numbersAt;
      if (row.kind == ParsedPiece::Row::VALUES) {
        setValues(builder.edgeCount() + static_cast<unsigned int>(numbered.size() / 2), p, row);
        continue;
      }
      handOver();
      if (row.kind == ParsedPiece::Row::NODE) {
        builder.nodeFor(p.names[row.name]);
        continue;
      }
      const unsigned int source = builder.nodeFor(p.names[row.name]);
      setValues(builder.addEdge(source, builder.nodeFor(p.names[row.name + 1])), p, row);
    }
    addNumbers(p.numbers.data() + at, p.numbers.size() - at);
    if (p.failed) {
      error = path + ":" + std::to_string(lines + p.errorLine) + ":" + std::to_string(p.errorColumn + 1) + ": " +
              p.errorText;
      return false;
    }
    lines += p.lines;
    if (builder.budget().exceeded()) {
      error = builder.budget().reason(path);
      return false;
    }
    return true;
  }

  // The numbered edges still held go to the builder.
  void handOver() {
    builder.addNumberedEdges(numbered);
    numbered.clear();
  }

 private:
  void addNumbers(const std::uint32_t* ends, std::size_t count) {
    while (count > 0) {
      const std::size_t n = std::min(count, NUMBERED_BLOCK - numbered.size());
      numbered.insert(numbered.end(), ends, ends + n);
      ends += n;
      count -= n;
      if (numbered.size() >= NUMBERED_BLOCK) handOver();
    }
  }

  void setValues(unsigned int e, const ParsedPiece& p, const ParsedPiece::Row& row) {
    for (std::uint32_t i = row.value; i < row.value + row.valueCount; ++i) {
      const std::size_t k = p.valueColumns[i];
      while (property.size() <= k) property.push_back(propertyOf(map, property.size(), builder));
      if (property[k] >= 0) builder.setText(GraphBuilder::EDGES, property[k], e, p.values[i]);
    }
  }

  GraphBuilder& builder;
  const ColumnMap& map;
  const std::string& path;
  // The edge property of each column (-1: none), made as columns are met.
  std::vector<int> property;
  std::vector<std::uint32_t> numbered;
  unsigned long lines = 0;  // of the pieces merged
};

// A block of the file: the bytes carried over from the block before (a line
// it did not end, a row whose quoted field goes on) and those read after
// them; the whole lines in it, [0, cut), split into pieces. Blocks are
// reused: their bytes and pieces keep their memory.
struct Block {
  struct Piece {
    std::size_t start = 0, end = 0;
    ParsedPiece parsed;
    bool parse = true;  // false: parsed already (the lines before the first row)
  };
  std::vector<char> bytes;
  std::size_t cut = 0;
  bool atEnd = false;  // cut is the end of the file
  std::vector<Piece> pieces;  // the first count of them
  std::size_t count = 0;

  void clear() {
    bytes.clear();
    count = 0;
  }
  Piece& addPiece(std::size_t start, std::size_t end, bool parse) {
    if (count == pieces.size()) pieces.emplace_back();
    Piece& p = pieces[count++];
    p.start = start;
    p.end = end;
    p.parse = parse;
    p.parsed.clear();
    return p;
  }
  Piece& last() { return pieces[count - 1]; }
  const Piece& last() const { return pieces[count - 1]; }
  std::string_view text(std::size_t start, std::size_t end) const {
    return std::string_view(bytes.data() + start, end - start);
  }
  void parse(Piece& p, char sep, const ColumnMap& map) const {
    p.parsed.clear();
    parsePiece(text(p.start, p.end), atEnd && p.end == cut, sep, map, p.parsed);
  }
  bool endsIncomplete() const { return count > 0 && last().parsed.incomplete; }
  // Where the next block starts: the row the last piece could not end, else
  // the bytes after the last whole line.
  std::size_t carryFrom() const { return endsIncomplete() ? last().start + last().parsed.used : cut; }
  std::size_t bytesHeld() const {
    std::size_t n = bytes.capacity();
    for (const Piece& p : pieces) n += p.parsed.bytesHeld();
    return n;
  }
};

// Pieces of about pieceBytes over text [start, b.cut), each ending after a '\n'.
void splitIntoPieces(Block& b, std::size_t start, std::size_t pieceBytes) {
  for (std::size_t at = start; at < b.cut;) {
    std::size_t end = std::min(b.cut, at + pieceBytes);
    if (end < b.cut) {
      const void* nl = std::memchr(b.bytes.data() + end - 1, '\n', b.cut - (end - 1));
      end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b.bytes.data()) + 1 : b.cut;
    }
    b.addPiece(at, end, true);
    at = end;
  }
}

// The block's memory charged to the budget as it changes: the most the two
// blocks hold together is what counts.
class HeldMemory {
 public:
  explicit HeldMemory(ReadBudget& budget) : budget(budget) {}
  ~HeldMemory() { budget.release(held); }
  // False once the budget is passed.
  bool set(std::size_t bytes) {
    if (bytes > held) {
      const bool ok = budget.charge(bytes - held);
      held = bytes;
      return ok;
    }
    budget.release(held - bytes);
    held = bytes;
    return true;
  }

 private:
  ReadBudget& budget;
  std::size_t held = 0;
};

// Reserves the builder's edges for a file of size bytes at the density of
// edges in its first block, and a little more, so that the edge array is
// not copied as it grows. Only a reservation, within a quarter of the
// budget: the edges are charged as they come.
void reserveEdges(const Block& first, std::uint64_t size, GraphBuilder& builder) {
  std::uint64_t edges = 0;
  for (std::size_t k = 0; k < first.count; ++k) {
    const ParsedPiece& p = first.pieces[k].parsed;
    edges += p.numbers.size() / 2;
    for (const ParsedPiece::Row& row : p.rows) edges += row.kind == ParsedPiece::Row::EDGE;
  }
  if (first.cut == 0 || size <= first.cut || edges == 0) return;
  const double expected = static_cast<double>(edges) * (static_cast<double>(size) / first.cut) * 1.02 + 1024;
  const double most = static_cast<double>(builder.budget().limit()) / 4 / sizeof(std::pair<vkr::node, vkr::node>);
  if (expected < std::min<double>(most, GraphBuilder::NONE)) builder.reserveEdges(static_cast<std::size_t>(expected));
}

}  // namespace

// The file is read in blocks of whole lines; each block is split into pieces
// parsed on the worker threads while the block before is handed to the
// builder, in file order, so the graph, its warnings and its errors are the
// same on any number of threads. A piece parsed from a boundary that fell
// inside a quoted field (a line break in a CSV field) is parsed again from
// where the row began, on this thread: only such pieces cost twice.
bool readEdgeList(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  in.setBudget(&builder.budget());
  const char sep = separatorFor(path, params);
  builder.setDirected(true);
  // Blocks within an eighth of the budget, so that a small budget still
  // reads what fits in it; on one thread a block is one piece, handed over
  // while what it parsed to is still in the cache.
  std::size_t pieceBytes = pieceBytesOf(params);
  const std::size_t blockLimit = static_cast<std::size_t>(
      std::max<std::uint64_t>(MIN_BLOCK_BYTES, std::min<std::uint64_t>(builder.budget().limit() / 8, SIZE_MAX)));
  if (pieceBytes * PIECES_PER_BLOCK > blockLimit) pieceBytes = std::max<std::size_t>(1, blockLimit / PIECES_PER_BLOCK);
  const unsigned int threads = vkr::workerThreads();
  const std::size_t blockBytes = pieceBytes * (threads > 1 ? PIECES_PER_BLOCK : 1);
  ColumnMap map;
  PieceMerger merger(builder, map, path);
  HeldMemory held(builder.budget());
  Block blocks[2];
  Block* previous = nullptr;  // parsed, not yet merged
  bool firstRowPending = true, inputEnded = false, first = true;
  for (int current = 0;; current ^= 1) {
    Block& b = blocks[current];
    b.clear();
    if (previous) b.bytes.assign(previous->bytes.begin() + previous->carryFrom(), previous->bytes.end());
    // Read until the block holds a whole line (at least) past what it carries.
    for (std::size_t target = std::max(blockBytes, 2 * b.bytes.size());; target *= 2) {
      if (!held.set((previous ? previous->bytesHeld() : 0) + std::max(b.bytes.capacity(), target))) {
        error = builder.budget().reason(path);
        return false;
      }
      b.bytes.reserve(target);
      while (!inputEnded && b.bytes.size() < target) {
        const std::size_t size = b.bytes.size();
        b.bytes.resize(target);
        const std::size_t got = in.read(b.bytes.data() + size, target - size);
        b.bytes.resize(size + got);
        inputEnded = got == 0;
      }
      const char* nl = static_cast<const char*>(memrchr(b.bytes.data(), '\n', b.bytes.size()));
      if (inputEnded || nl) {
        b.atEnd = inputEnded && !in.failed();
        b.cut = b.atEnd ? b.bytes.size() : nl ? static_cast<std::size_t>(nl - b.bytes.data()) + 1 : 0;
        break;
      }
    }
    if (first && b.bytes.size() >= 3 && std::memcmp(b.bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
      b.bytes.erase(b.bytes.begin(), b.bytes.begin() + 3);
      b.cut = b.cut >= 3 ? b.cut - 3 : 0;
    }
    first = false;
    std::size_t dataStart = 0;
    if (firstRowPending) {
      Block::Piece& lead = b.addPiece(0, 0, false);
      const FirstRow found = findFirstRow(b.text(0, b.cut), b.atEnd, sep, map, dataStart, lead.parsed.lines);
      lead.end = lead.parsed.used = dataStart;
      lead.parsed.incomplete = found == FirstRow::INCOMPLETE;
      firstRowPending = found == FirstRow::NOT_YET || found == FirstRow::INCOMPLETE;
    }
    if (!firstRowPending) splitIntoPieces(b, dataStart, pieceBytes);
    bool merged = true;
    vkr::runTasks(b.count + 1, threads, [&](std::size_t i) {
      if (i == 0) {
        for (std::size_t k = 0; previous && merged && k < previous->count; ++k)
          merged = merger.merge(previous->pieces[k].parsed, error);
      } else if (b.pieces[i - 1].parse) {
        b.parse(b.pieces[i - 1], sep, map);
      }
    });
    if (!merged) return false;
    // A piece that ends inside a row started the next one inside that row.
    for (std::size_t k = 0; k + 1 < b.count && !b.pieces[k].parsed.failed; ++k) {
      if (!b.pieces[k].parsed.incomplete) continue;
      b.pieces[k + 1].start = b.pieces[k].start + b.pieces[k].parsed.used;
      b.parse(b.pieces[k + 1], sep, map);
    }
    if (!previous && !inputEnded) reserveEdges(b, in.plainSize(), builder);
    previous = &b;
    if (!inputEnded) continue;
    for (std::size_t k = 0; k < b.count; ++k)
      if (!merger.merge(b.pieces[k].parsed, error)) return false;
    if (in.failed()) {
      error = b.endsIncomplete() ? path + ": read error" : in.failure();
      return false;
    }
    merger.handOver();
    return true;
  }
}

namespace {

// An identifier for a message: quoted, control characters as \xHH, cut
// after about 40 bytes (on a character boundary).
std::string shownIdentifier(const std::string& id) {
  std::size_t end = std::min<std::size_t>(id.size(), 40);
  while (end < id.size() && (static_cast<unsigned char>(id[end]) & 0xC0) == 0x80) ++end;
  std::string out = "\"";
  for (std::size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      static const char HEX[] = "0123456789abcdef";
      out += c == '"' || c == '\\' ? std::string("\\") + static_cast<char>(c)
                                     : std::string("\\x") + HEX[c >> 4] + HEX[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + (end < id.size() ? "...\"" : "\"");
}

// What the file cannot hold, as warnings; columns are the edge attributes
// written as columns.
void warnLeftOut(const GraphSource& source, const std::vector<const Attribute*>& columns, char sep) {
  const vkr::Graph& g = source.graph();
  Warnings& w = source.warnings();
  std::string names;
  for (const Attribute& a : source.attributes()) {
    const bool written = std::find(columns.begin(), columns.end(), &a) != columns.end();
    if (!written || a.onNodes) names += (names.empty() ? "" : ", ") + a.name + (written ? " (on nodes)" : "");
  }
  if (!names.empty())
    w.add(std::string("an edge list holds ") + (sep == ' ' ? "no attribute but the edge weight" : "edge attributes only") +
          "; left out: " + names);
  if (!g.subGraphs().empty()) w.add("an edge list holds no subgraph; " + std::to_string(g.subGraphs().size()) +
                                    " subgraph(s) left out");
  std::size_t attributes = 0;
  for (const vkr::DataSet::Entry& e : g.attributes())
    attributes += e.key() == "directed" || isTypeMarker(e.key()) ? 0 : 1;
  if (attributes) w.add("an edge list holds no graph attribute; " + std::to_string(attributes) + " left out");
  if (!source.directed()) w.add("an edge list reads back as a directed graph (each edge from its source to its target)");
  if (source.edgeIds()) w.add("an edge list holds no edge identifier; the edges' \"id\" values are left out");
}

}  // namespace

// A white-space edge list writes "source target [weight]" lines and no
// header (as NetworkX reads them); CSV and TSV write a header row
// "source,target,..." and every edge attribute as a column, weight first.
bool writeEdgeListOf(const vkr::Graph& g, EdgeBlocks& edges, std::ostream& os, const vkr::DataSet* params,
                     Warnings& warnings, std::string& why) {
  const char sep = separatorFor("", params);
  GraphSource source(g, sep == ' ' ? "an edge list" : sep == ',' ? "CSV" : "TSV", warnings);
  if (edges.streamed()) {
    why = whyNotStreamed(source);
    if (!why.empty()) return false;
  }
  std::vector<const Attribute*> columns;
  for (const Attribute& a : source.attributes())
    if (a.onEdges && (a.name == "weight" || sep != ' ')) columns.push_back(&a);
  std::stable_partition(columns.begin(), columns.end(), [](const Attribute* a) { return a->name == "weight"; });
  warnLeftOut(source, columns, sep);
  const unsigned int nodes = g.numberOfNodes();
  std::vector<unsigned char> touched(nodes, 0);
  // Only CSV quotes a field: an identifier that a white-space or tab list
  // would split, join or take for a comment fails the export.
  std::string scratch;  // a generated id (ids are not stored: memory per node stays small)
  for (unsigned int n = 0; n < nodes && sep != ','; ++n) {
    if (plainCsvField(source.nodeId(n, scratch), sep)) continue;
    why = std::string(sep == ' ' ? "an edge list" : "TSV") + " cannot hold the node identifier " +
          shownIdentifier(source.nodeId(n)) +
          " (it holds the separator or a line break, starts with # or %, or has a blank at an end): write CSV instead, "
          "which quotes it";
    return false;
  }
  std::string out, text;
  out.reserve(1 << 16);
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  unsigned int got = edges.next(block.data(), static_cast<unsigned int>(block.size()));
  // The reader drops one byte order mark at the start of a file: a white-space
  // list whose first id starts with one gets one of its own before it.
  if (sep == ' ' && nodes != 0) {
    const std::string& first = source.nodeId(got != 0 ? block[0].first.id : 0, scratch);
    if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) out += "\xEF\xBB\xBF";
  }
  const std::size_t firstLine = out.size();
  if (sep != ' ') {
    out += std::string("source") + sep + "target";
    for (const Attribute* a : columns) {
      out += sep;
      appendCsvField(out, a->name, sep);
    }
    out += '\n';
  }
  for (unsigned int first = 0; got != 0;  // first: the edge id of block[0]
       first += got, got = edges.next(block.data(), static_cast<unsigned int>(block.size()))) {
    for (unsigned int k = 0; k < got; ++k) {
      const unsigned int s = block[k].first.id, t = block[k].second.id;
      touched[s] = touched[t] = 1;
      appendCsvField(out, source.nodeId(s, scratch), sep);
      out += sep;
      appendCsvField(out, source.nodeId(t, scratch), sep);
      std::size_t pending = 0;  // separators owed to columns without a value
      for (const Attribute* a : columns) {
        ++pending;
        if (!a->writtenOnEdge(first + k)) continue;
        text.clear();
        a->appendEdgeText(first + k, text);
        if (text.empty() && sep == ' ') continue;
        out.append(pending, sep);
        pending = 0;
        appendCsvField(out, text, sep);
      }
      out += '\n';
    }
    // A white-space list has no header row, but the reader takes a first row
    // that names a source and a target column ("source target") for one:
    // such a first edge gets a header row of its own before it.
    if (first == 0 && sep == ' ') {
      ColumnMap map;
      std::size_t dataStart = 0;
      unsigned long lines = 0;
      const std::string_view row(out.data() + firstLine, out.find('\n', firstLine) + 1 - firstLine);
      if (findFirstRow(row, true, sep, map, dataStart, lines) == FirstRow::FOUND_HEADER)
        out.insert(firstLine, columns.empty() ? "source target\n" : "source target weight\n");
    }
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
    if (!os) return false;
  }
  if (edges.failed()) return false;
  // A node without an edge is a line of one field.
  for (unsigned int n = 0; n < nodes; ++n) {
    if (touched[n]) continue;
    appendCsvField(out, source.nodeId(n, scratch), sep);
    out += '\n';
    if (out.size() > (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(os);
}

bool writeEdgeList(const vkr::Graph& g, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
                   std::string& why) {
  EdgeBlocks edges(g);
  return writeEdgeListOf(g, edges, os, params, warnings, why);
}

namespace {

const char* const EDGELIST_EXTENSIONS[] = {"edgelist", "edges", "txt", nullptr};
const char* const CSV_EXTENSIONS[] = {"csv", nullptr};
const char* const TSV_EXTENSIONS[] = {"tsv", nullptr};
const FormatName FORMATS[] = {{"edgelist", EDGELIST_EXTENSIONS, " "},
                              {"csv", CSV_EXTENSIONS, ","},
                              {"tsv", TSV_EXTENSIONS, "\t"},
                              {nullptr, nullptr, nullptr}};

}  // namespace

extern const ImportFormat EDGE_LIST_IMPORT = {
    "Edge List Import", "Reads a graph from an edge list (one \"source target [weight]\" line per edge)",
    FORMATS, SEPARATOR_PARAMETER, SEPARATOR_HELP, readEdgeList, recogniseEdgeList};
extern const ExportFormat EDGE_LIST_EXPORT = {
    "Edge List Export", "Writes a graph as an edge list (one \"source target [weight]\" line per edge)",
    FORMATS, SEPARATOR_PARAMETER, SEPARATOR_HELP, writeEdgeList};

namespace {
ImportFactory<EDGE_LIST_IMPORT> importFactory;
ExportFactory<EDGE_LIST_EXPORT, StreamingExport<writeEdgeListOf>> exportFactory;
}  // namespace

}  // namespace vkfmt
