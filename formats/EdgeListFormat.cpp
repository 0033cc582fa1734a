// The edge-list reader and writer, and their plugins.
#include "EdgeListFormat.h"
#include "FormatRecognition.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkfmt {
namespace {

const char SEPARATOR_PARAMETER[] = "text::separator";
const char SEPARATOR_HELP[] =
    "<p class=\"help\">The field separator: \",\", a tab, or \" \" for white space (the default: taken "
    "from the file extension, .csv comma, .tsv tab).</p>";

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
  if (params && params->get<std::string>(SEPARATOR_PARAMETER, sep) && !sep.empty()) {
    if (sep == "," || sep == "\t") return sep[0];
    if (sep == "tab" || sep == "\\t") return '\t';
    return ' ';
  }
  if (endsWithNoCase(path, ".csv")) return ',';
  if (endsWithNoCase(path, ".tsv")) return '\t';
  return ' ';
}

// Splits line into at most four fields; returns the count (4 meaning "more
// than three"). Comma fields may be quoted, "" standing for one quote; the
// unquoted text of a quoted field goes to scratch.
struct Fields {
  std::string_view f[4];
  std::size_t column[4];
  std::string scratch[3];
};

int splitWhite(std::string_view line, Fields& out) {
  int n = 0;
  std::size_t i = 0;
  const std::size_t size = line.size();
  const char* s = line.data();
  while (true) {
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] == C_SPACE) ++i;
    if (i == size) return n;
    if (n == 4) return 4;
    const std::size_t start = i;
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] != C_SPACE) ++i;
    out.column[n] = start;
    out.f[n++] = std::string_view(s + start, i - start);
  }
}

std::string_view trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// -1 with the column in bad on an unterminated quote.
int splitSeparated(std::string_view line, char sep, Fields& out, std::size_t& bad) {
  int n = 0;
  std::size_t i = 0;
  while (true) {
    if (n == 4) return 4;
    std::size_t start = i;
    while (start < line.size() && (line[start] == ' ' || (sep != '\t' && line[start] == '\t'))) ++start;
    out.column[n] = start;
    if (sep == ',' && start < line.size() && line[start] == '"') {
      std::string& text = out.scratch[n < 3 ? n : 2];
      text.clear();
      std::size_t j = start + 1;
      for (;; ++j) {
        if (j >= line.size()) {
          bad = start;
          return -1;
        }
        if (line[j] == '"') {
          if (j + 1 < line.size() && line[j + 1] == '"') {
            text += '"';
            ++j;
          } else {
            break;
          }
        } else {
          text += line[j];
        }
      }
      out.f[n++] = text;
      const std::size_t next = line.find(sep, j + 1);
      if (next == std::string_view::npos) return n;
      i = next + 1;
      continue;
    }
    const std::size_t next = line.find(sep, i);
    out.f[n++] = trim(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
    if (next == std::string_view::npos) return n;
    i = next + 1;
  }
}

// A canonical decimal number (no sign, no leading zero, at most 9 digits)
// at line[i], ending at a blank or the end of the line; i moves past it.
bool numberAt(std::string_view line, std::size_t& i, std::uint32_t& v) {
  const std::size_t start = i;
  std::uint32_t n = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i] - '0') < 10 && i - start < 9)
    n = n * 10 + static_cast<std::uint32_t>(line[i++] - '0');
  if (i == start || (line[start] == '0' && i - start > 1)) return false;
  if (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) return false;
  v = n;
  return true;
}

// The common line of a white-space edge list, in one pass: two canonical
// numbers and an optional third field (the weight, in weight; empty when
// absent). False for any other line, which then takes the general path.
bool numberedLine(std::string_view line, std::uint32_t& s, std::uint32_t& t, std::string_view& weight) {
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] == C_SPACE) ++i;
  };
  blanks();
  if (!numberAt(line, i, s)) return false;
  blanks();
  if (!numberAt(line, i, t)) return false;
  blanks();
  const std::size_t start = i;
  while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) ++i;
  weight = line.substr(start, i - start);
  blanks();
  return i == line.size() && (weight.empty() || (weight[0] != '#' && weight[0] != '%'));
}

bool skipped(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i == line.size() || line[i] == '#' || line[i] == '%';
}

}  // namespace

// Lines of two canonical decimal numbers are gathered into blocks of this
// many ends and handed to the builder at once; any other line first hands
// over the block before it, so nodes keep the order they first appear in.
const std::size_t NUMBERED_BLOCK = 1u << 17;

bool readEdgeList(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  const char sep = separatorFor(path, params);
  const int weight = builder.column("weight");
  Fields fields;
  std::string_view line;
  std::vector<std::uint32_t> numbered;
  numbered.reserve(NUMBERED_BLOCK);
  const auto handOver = [&] {
    builder.addNumberedEdges(numbered);
    numbered.clear();
  };
  const auto gather = [&](std::size_t source, std::size_t target, std::string_view weightText) {
    const unsigned int e = builder.edgeCount() + static_cast<unsigned int>(numbered.size() / 2);
    if (!weightText.empty()) builder.setText(GraphBuilder::EDGES, weight, e, weightText);
    numbered.push_back(static_cast<std::uint32_t>(source));
    numbered.push_back(static_cast<std::uint32_t>(target));
    if (numbered.size() >= NUMBERED_BLOCK) handOver();
  };
  while (in.nextLine(line)) {
    std::uint32_t s = 0, t = 0;
    std::string_view w;
    if (sep == ' ' && numberedLine(line, s, t, w)) {
      gather(s, t, w);
      continue;
    }
    if (skipped(line)) continue;
    std::size_t bad = 0;
    const int n = sep == ' ' ? splitWhite(line, fields) : splitSeparated(line, sep, fields, bad);
    if (n < 0) {
      error = in.where(bad) + "expected a closing quote";
      return false;
    }
    if (n > 3) {
      error = in.where(fields.column[3]) + "expected at most three fields (source, target, weight)";
      return false;
    }
    for (int k = 0; k < n && k < 2; ++k)
      if (fields.f[k].empty()) {
        error = in.where(fields.column[k]) + "expected a node identifier";
        return false;
      }
    std::size_t a = 0, b = 0;
    if (n >= 2 && GraphBuilder::canonicalNumber(fields.f[0], a) && GraphBuilder::canonicalNumber(fields.f[1], b)) {
      gather(a, b, n == 3 ? fields.f[2] : std::string_view());
      continue;
    }
    handOver();
    const unsigned int source = builder.nodeFor(fields.f[0]);
    if (n == 1) continue;
    const unsigned int e = builder.addEdge(source, builder.nodeFor(fields.f[1]));
    if (n == 3) builder.setText(GraphBuilder::EDGES, weight, e, fields.f[2]);
  }
  if (in.failed()) {
    error = in.failure();
    return false;
  }
  handOver();
  return true;
}

namespace {

// Whether id can stand as one field with that separator.
bool plainField(const std::string& id, char sep) {
  if (id.empty()) return false;
  for (char c : id)
    if (c == '\n' || c == '\r' || c == sep || (sep == ' ' && c == '\t') || (sep == ',' && c == '"')) return false;
  return id[0] != '#' && id[0] != '%';
}

void appendField(std::string& out, const std::string& text, char sep) {
  if (sep != ',' || plainField(text, sep)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void warnLeftOut(const GraphSource& source, const Attribute* weight) {
  const vkr::Graph& g = source.graph();
  Warnings& w = source.warnings();
  std::string names;
  for (const Attribute& a : source.attributes())
    if (&a != weight) names += (names.empty() ? "" : ", ") + a.name;
  if (weight && weight->onNodes) names += std::string(names.empty() ? "" : ", ") + "weight (on nodes)";
  if (!names.empty()) w.add("an edge list holds no attribute but the edge weight; left out: " + names);
  if (!g.subGraphs().empty()) w.add("an edge list holds no subgraph; " + std::to_string(g.subGraphs().size()) +
                                    " subgraph(s) left out");
  std::size_t attributes = 0;
  for (const vkr::DataSet::Entry& e : g.attributes()) attributes += e.key() == "directed" ? 0 : 1;
  if (attributes) w.add("an edge list holds no graph attribute; " + std::to_string(attributes) + " left out");
  if (source.edgeIds()) w.add("an edge list holds no edge identifier; the edges' \"id\" values are left out");
}

}  // namespace

bool writeEdgeList(const vkr::Graph& g, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
                   std::string& why) {
  (void)why;
  const char sep = separatorFor("", params);
  GraphSource source(g, "an edge list", warnings);
  const Attribute* weight = nullptr;
  for (const Attribute& a : source.attributes())
    if (a.name == "weight" && a.onEdges) weight = &a;
  warnLeftOut(source, weight);
  const unsigned int nodes = g.numberOfNodes();
  std::vector<unsigned char> touched(nodes, 0);
  bool unsafeIds = false;
  for (unsigned int n = 0; n < nodes && !unsafeIds; ++n) unsafeIds = sep != ',' && !plainField(source.nodeId(n), sep);
  if (unsafeIds) warnings.add("some node identifiers hold the separator, a quote or a line break and do not read back");
  std::string out;
  out.reserve(1 << 16);
  const unsigned int edges = g.numberOfEdges();
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  const char fieldSep = sep == ' ' ? ' ' : sep;
  for (unsigned int first = 0; first < edges; first += static_cast<unsigned int>(block.size())) {
    const unsigned int got = g.copyEnds(first, static_cast<unsigned int>(block.size()), block.data());
    for (unsigned int k = 0; k < got; ++k) {
      const unsigned int s = block[k].first.id, t = block[k].second.id;
      touched[s] = touched[t] = 1;
      appendField(out, source.nodeId(s), sep);
      out += fieldSep;
      appendField(out, source.nodeId(t), sep);
      if (weight && weight->writtenOnEdge(first + k)) {
        out += fieldSep;
        std::string text;
        weight->appendEdgeText(first + k, text);
        appendField(out, text, sep);
      }
      out += '\n';
    }
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
    if (!os) return false;
  }
  unsigned int isolated = 0;
  for (unsigned char t : touched) isolated += t ? 0 : 1;
  if (isolated)
    warnings.add("an edge list holds no node without an edge; " + std::to_string(isolated) + " node(s) left out");
  return static_cast<bool>(os);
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
ExportFactory<EDGE_LIST_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
