// The graph6 and sparse6 readers and writers, and their plugins.
#include "Graph6Format.h"

#include <algorithm>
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

const char GRAPH6_HEADER[] = ">>graph6<<";
const char SPARSE6_HEADER[] = ">>sparse6<<";
// The largest node count the encoding gives (36 bits) is more than a graph
// holds: ids are 32-bit.
const std::uint64_t MAX_NODES = 0x7FFFFFFFu;
// What one node costs the reader (its identifier text).
const std::uint64_t BYTES_PER_NODE = 48;

bool isDataByte(char c) { return c >= 63 && c <= 126; }

// Decodes the node count at line[i], moving i past it; false when the line
// is too short or holds a byte outside 63..126.
bool nodeCount(std::string_view line, std::size_t& i, std::uint64_t& n) {
  const auto group = [&](std::size_t count) {
    if (line.size() - i < count) return false;
    n = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (!isDataByte(line[i + k])) return false;
      n = (n << 6) | static_cast<unsigned>(line[i + k] - 63);
    }
    i += count;
    return true;
  };
  if (i >= line.size() || !isDataByte(line[i])) return false;
  if (line[i] != 126) return group(1);
  ++i;
  if (i < line.size() && line[i] == 126) {
    ++i;
    return group(6);
  }
  return group(3);
}

void appendNodeCount(std::string& out, std::uint64_t n) {
  if (n <= 62) {
    out += static_cast<char>(n + 63);
    return;
  }
  const int groups = n <= 258047 ? 3 : 6;
  out += groups == 3 ? "~" : "~~";
  for (int k = groups - 1; k >= 0; --k) out += static_cast<char>(((n >> (6 * k)) & 63) + 63);
}

// Writes prefix, the node count and total bits (a multiple of six), the
// ones at the ascending positions in ones set, six to a byte, in blocks: a
// graph6 line of n nodes is n^2/12 bytes, never held whole.
bool writeLine(std::ostream& os, const std::string& prefix, std::uint64_t n, std::uint64_t total,
               const std::vector<std::uint64_t>& ones) {
  std::string out = prefix;
  appendNodeCount(out, n);
  std::size_t next = 0;
  for (std::uint64_t byte = 0; byte < total / 6; ++byte) {
    int c = 0;
    for (; next < ones.size() && ones[next] / 6 == byte; ++next) c |= 32 >> (ones[next] % 6);
    out += static_cast<char>(c + 63);
    if (out.size() >= (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
      if (!os) return false;
    }
  }
  out += '\n';
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(os);
}

// Reads the first non-empty line, without its header; warns when more graphs follow.
bool firstGraph(TextInput& in, const char* header, const char* format, GraphBuilder& builder,
                std::string& line, std::string& error) {
  std::string_view l;
  bool found = false;
  while (in.nextLine(l)) {
    if (l.empty()) continue;
    if (found) {
      builder.warn(in.path() + ": the file holds more than one " + format + " graph: only the first is read");
      break;
    }
    if (l.substr(0, std::char_traits<char>::length(header)) == header)
      l.remove_prefix(std::char_traits<char>::length(header));
    line.assign(l);
    found = true;
  }
  if (in.failed()) {
    error = in.failure();
    return false;
  }
  if (!found) error = in.path() + ": empty file: expected a " + format + " graph";
  return found;
}

bool claimNodes(std::uint64_t n, const TextInput& in, std::string& error) {
  if (n > MAX_NODES) {
    error = in.where(0) + std::to_string(n) + " nodes: more than a graph holds";
    return false;
  }
  error = vkr::checkBudget(vkr::claimBytes(vkr::memoryBudget(), n, 0) + n * BYTES_PER_NODE,
                           vkr::memoryBudget().limit, "a graph of " + std::to_string(n) + " nodes");
  if (!error.empty()) error = in.where(0) + error;
  return error.empty();
}

void addNodes(GraphBuilder& builder, std::uint64_t n) {
  for (std::uint64_t k = 0; k < n; ++k) builder.addNode(std::to_string(k));
  builder.setDirected(false);
}

// The root's edges as (smaller end, larger end), in edge order.
std::vector<std::pair<unsigned int, unsigned int>> undirectedEnds(const vkr::Graph& g) {
  std::vector<std::pair<unsigned int, unsigned int>> out;
  out.reserve(g.numberOfEdges());
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  for (unsigned int first = 0; first < g.numberOfEdges(); first += static_cast<unsigned int>(block.size())) {
    const unsigned int got = g.copyEnds(first, static_cast<unsigned int>(block.size()), block.data());
    for (unsigned int k = 0; k < got; ++k)
      out.emplace_back(std::min(block[k].first.id, block[k].second.id),
                       std::max(block[k].first.id, block[k].second.id));
  }
  return out;
}

void warnStructureOnly(const GraphSource& source, const char* format, Warnings& warnings) {
  warnLeftOut(source, format, Holds{{}, {}, false, false, numberedFrom(source, 0)}, warnings);
  if (source.directed())
    warnings.add(std::string(format) + " holds undirected graphs: the edges are written without direction");
}

}  // namespace

vkr::Recognition recogniseGraph6(std::string_view head) {
  vkr::Recognition r;
  if (head.substr(0, sizeof GRAPH6_HEADER - 1) == GRAPH6_HEADER) {
    r.score = 100;
    r.format = "graph6";
  }
  return r;
}

vkr::Recognition recogniseSparse6(std::string_view head) {
  vkr::Recognition r;
  if (head.substr(0, sizeof SPARSE6_HEADER - 1) == SPARSE6_HEADER) {
    r.score = 100;
    r.format = "sparse6";
  } else if (head.size() >= 2 && head[0] == ':' && isDataByte(head[1])) {
    r.score = 20;
    r.format = "sparse6";
  }
  return r;
}

bool readGraph6(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  std::string line;
  if (!firstGraph(in, GRAPH6_HEADER, "graph6", builder, line, error)) return false;
  if (!line.empty() && (line[0] == ':' || line[0] == '&')) {
    error =
        in.where(0) + (line[0] == ':' ? "a sparse6 graph: read it as sparse6 (.s6)" : "digraph6 is not read");
    return false;
  }
  std::size_t i = 0;
  std::uint64_t n = 0;
  if (!nodeCount(line, i, n)) {
    error = in.where(i) + "expected the node count";
    return false;
  }
  // The line holds the whole triangle: checked before any node is made.
  const std::uint64_t bits = n * (n - (n > 0)) / 2, bytes = (bits + 5) / 6;
  if (n > MAX_NODES || line.size() - i != bytes) {
    error = in.where(i) + std::to_string(n) + " nodes need " + std::to_string(bytes) +
            " bytes of edges, the line holds " + std::to_string(line.size() - i);
    return false;
  }
  if (!claimNodes(n, in, error)) return false;
  addNodes(builder, n);
  std::uint64_t bit = 0;
  for (std::uint64_t j = 1; j < n; ++j)
    for (std::uint64_t k = 0; k < j; ++k, ++bit) {
      const char c = line[i + bit / 6];
      if (!isDataByte(c)) {
        error = in.where(i + bit / 6) + "a byte outside the graph6 range";
        return false;
      }
      if (((c - 63) >> (5 - bit % 6)) & 1)
        builder.addEdge(static_cast<unsigned int>(k), static_cast<unsigned int>(j));
    }
  return true;
}

bool readSparse6(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  std::string line;
  if (!firstGraph(in, SPARSE6_HEADER, "sparse6", builder, line, error)) return false;
  std::size_t i = 1;
  std::uint64_t n = 0;
  if (line.empty() || line[0] != ':' || !nodeCount(line, i, n)) {
    error = in.where(i) + "expected ':' and the node count";
    return false;
  }
  if (!claimNodes(n, in, error)) return false;
  for (std::size_t k = i; k < line.size(); ++k)
    if (!isDataByte(line[k])) {
      error = in.where(k) + "a byte outside the sparse6 range";
      return false;
    }
  int width = 1;  // bits of a node number
  while ((std::uint64_t(1) << width) < n) ++width;
  addNodes(builder, n);
  // The bits after the count: b (1: next node) then x (width bits).
  const std::uint64_t total = (line.size() - i) * 6;
  const auto bitAt = [&](std::uint64_t p) { return ((line[i + p / 6] - 63) >> (5 - p % 6)) & 1; };
  std::uint64_t p = 0, v = 0;
  while (p + 1 + static_cast<std::uint64_t>(width) <= total) {
    const int b = bitAt(p++);
    std::uint64_t x = 0;
    for (int k = 0; k < width; ++k) x = (x << 1) | static_cast<std::uint64_t>(bitAt(p++));
    if (b) ++v;
    if (x >= n || v >= n) break;  // the padding
    if (x > v)
      v = x;
    else
      builder.addEdge(static_cast<unsigned int>(x), static_cast<unsigned int>(v));
  }
  return true;
}

bool writeGraph6(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings,
                 std::string&) {
  Warnings dropped;  // how properties would be written: none is
  GraphSource source(g, "graph6", dropped);
  warnStructureOnly(source, "graph6", warnings);
  const std::uint64_t n = g.numberOfNodes();
  // The upper triangle column by column: pair (i, j), i < j, is bit j(j-1)/2 + i.
  std::vector<std::uint64_t> ones;
  ones.reserve(g.numberOfEdges());
  unsigned int loops = 0;
  for (const auto& e : undirectedEnds(g)) {
    if (e.first == e.second)
      ++loops;
    else
      ones.push_back(std::uint64_t(e.second) * (e.second - 1) / 2 + e.first);
  }
  std::sort(ones.begin(), ones.end());
  const std::size_t distinct = static_cast<std::size_t>(std::unique(ones.begin(), ones.end()) - ones.begin());
  const std::size_t repeated = ones.size() - distinct;
  ones.resize(distinct);
  if (loops) warnings.add("graph6 holds no loop; " + std::to_string(loops) + " left out");
  if (repeated)
    warnings.add("graph6 holds each pair once; " + std::to_string(repeated) + " repeated edge(s) left out");
  return writeLine(os, GRAPH6_HEADER, n, (n * (n - (n > 0)) / 2 + 5) / 6 * 6, ones);
}

bool writeSparse6(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings,
                  std::string&) {
  Warnings dropped;  // how properties would be written: none is
  GraphSource source(g, "sparse6", dropped);
  warnStructureOnly(source, "sparse6", warnings);
  const std::uint64_t n = g.numberOfNodes();
  int width = 1;
  while ((std::uint64_t(1) << width) < n) ++width;
  std::vector<std::pair<unsigned int, unsigned int>> edges = undirectedEnds(g);
  // Ordered by the larger end, as the encoding walks the nodes upwards.
  std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  std::vector<std::uint64_t> ones;  // positions of the one bits
  std::uint64_t length = 0;
  const auto bit = [&](bool one) {
    if (one) ones.push_back(length);
    ++length;
  };
  const auto put = [&](int b, std::uint64_t x) {
    bit(b != 0);
    for (int k = width - 1; k >= 0; --k) bit((x >> k) & 1);
  };
  std::uint64_t current = 0;
  for (const auto& e : edges) {
    if (e.second == current) {
      put(0, e.first);
    } else if (e.second == current + 1) {
      current = e.second;
      put(1, e.first);
    } else {
      current = e.second;
      put(1, e.second);
      put(0, e.first);
    }
  }
  // Padding with ones must not read as an edge to node n - 1.
  const std::uint64_t pad = (6 - length % 6) % 6;
  if (width < 6 && n == (std::uint64_t(1) << width) && pad >= static_cast<std::uint64_t>(width) &&
      current < n - 1)
    bit(false);
  while (length % 6 != 0) bit(true);
  return writeLine(os, std::string(SPARSE6_HEADER) + ":", n, length, ones);
}

namespace {
const char* const GRAPH6_EXTENSIONS[] = {"g6", nullptr};
const char* const SPARSE6_EXTENSIONS[] = {"s6", nullptr};
const FormatName GRAPH6_FORMATS[] = {{"graph6", GRAPH6_EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
const FormatName SPARSE6_FORMATS[] = {{"sparse6", SPARSE6_EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

extern const ImportFormat GRAPH6_IMPORT = {
    "graph6 Import", "Reads an undirected simple graph in graph6", GRAPH6_FORMATS, "", "", readGraph6,
    recogniseGraph6};
extern const ExportFormat GRAPH6_EXPORT = {
    "graph6 Export", "Writes a graph's structure in graph6", GRAPH6_FORMATS, "", "", writeGraph6};
extern const ImportFormat SPARSE6_IMPORT = {
    "sparse6 Import", "Reads an undirected graph in sparse6", SPARSE6_FORMATS, "", "", readSparse6,
    recogniseSparse6};
extern const ExportFormat SPARSE6_EXPORT = {
    "sparse6 Export", "Writes a graph's structure in sparse6", SPARSE6_FORMATS, "", "", writeSparse6};

namespace {
ImportFactory<GRAPH6_IMPORT> graph6Import;
ExportFactory<GRAPH6_EXPORT> graph6Export;
ImportFactory<SPARSE6_IMPORT> sparse6Import;
ExportFactory<SPARSE6_EXPORT> sparse6Export;
}  // namespace

}  // namespace vkfmt
