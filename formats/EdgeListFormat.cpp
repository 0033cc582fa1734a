// The edge-list reader and writer, and their plugins.
#include "EdgeListFormat.h"
#include "FormatRecognition.h"

#include <cctype>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "CsvField.h"
#include "EdgeBlocks.h"
#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LongColumns.h"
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

// The fields of one line, in order. Comma fields may be quoted, "" standing
// for one quote; the unquoted text of a quoted field lives in scratch (a
// deque, so the views into it stay valid as it grows).
struct Fields {
  std::vector<std::string_view> f;
  std::vector<std::size_t> column;
  std::deque<std::string> scratch;
  void clear() {
    f.clear();
    column.clear();
    scratch.clear();
  }
  void add(std::string_view text, std::size_t at) {
    f.push_back(text);
    column.push_back(at);
  }
};

void splitWhite(std::string_view line, Fields& out) {
  std::size_t i = 0;
  const std::size_t size = line.size();
  const char* s = line.data();
  while (true) {
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] == C_SPACE) ++i;
    if (i == size) return;
    const std::size_t start = i;
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] != C_SPACE) ++i;
    out.add(std::string_view(s + start, i - start), start);
  }
}

std::string_view trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// False with the column of the opening quote in bad when a quoted field
// runs past the end of line (it may go on in the next line).
bool splitSeparated(std::string_view line, char sep, Fields& out, std::size_t& bad) {
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    while (start < line.size() && (line[start] == ' ' || (sep != '\t' && line[start] == '\t'))) ++start;
    if (sep == ',' && start < line.size() && line[start] == '"') {
      out.scratch.emplace_back();
      std::string& text = out.scratch.back();
      std::size_t j = start + 1;
      for (;; ++j) {
        if (j >= line.size()) {
          bad = start;
          return false;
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
      out.add(text, start);
      const std::size_t next = line.find(sep, j + 1);
      if (next == std::string_view::npos) return true;
      i = next + 1;
      continue;
    }
    const std::size_t next = line.find(sep, i);
    out.add(trim(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i)), start);
    if (next == std::string_view::npos) return true;
    i = next + 1;
  }
}

// The names a header row gives its source and target columns, any case.
const char* const HEADER_PAIRS[][2] = {{"source", "target"}, {"src", "dst"}, {"from", "to"}, {"node1", "node2"}};

bool equalsNoCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return i == a.size() && !b[i];
}

// How the columns of the file map to the graph: which field is the source,
// which the target, and the edge property of every other field (-1: none).
struct ColumnMap {
  std::size_t source = 0, target = 1;
  std::vector<int> property;
  std::vector<std::string> names;  // of the header, when there is one
};

// Whether fields are a header row: two of them, in any order, name a source
// and a target column as one of HEADER_PAIRS does.
bool headerColumns(const Fields& fields, ColumnMap& map) {
  for (const auto& pair : HEADER_PAIRS) {
    std::size_t s = fields.f.size(), t = fields.f.size();
    for (std::size_t k = 0; k < fields.f.size(); ++k) {
      if (s == fields.f.size() && equalsNoCase(fields.f[k], pair[0])) s = k;
      else if (t == fields.f.size() && equalsNoCase(fields.f[k], pair[1])) t = k;
    }
    if (s == fields.f.size() || t == fields.f.size()) continue;
    map.source = s;
    map.target = t;
    map.names.assign(fields.f.begin(), fields.f.end());
    return true;
  }
  return false;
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

bool readEdgeList(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  in.setBudget(&builder.budget());
  const char sep = separatorFor(path, params);
  builder.setDirected(true);
  ColumnMap map;
  bool firstRow = true;
  Fields fields;
  std::string_view line;
  std::string joined;  // a line whose quoted field goes on in the next ones
  std::vector<std::uint32_t> numbered;
  numbered.reserve(NUMBERED_BLOCK);
  const auto handOver = [&] {
    builder.addNumberedEdges(numbered);
    numbered.clear();
  };
  const auto setValues = [&](unsigned int e) {
    for (std::size_t k = 0; k < fields.f.size(); ++k) {
      if (k == map.source || k == map.target || fields.f[k].empty()) continue;
      while (map.property.size() <= k) map.property.push_back(propertyOf(map, map.property.size(), builder));
      if (map.property[k] >= 0) builder.setText(GraphBuilder::EDGES, map.property[k], e, fields.f[k]);
    }
  };
  const auto gather = [&](std::size_t source, std::size_t target) {
    setValues(builder.edgeCount() + static_cast<unsigned int>(numbered.size() / 2));
    numbered.push_back(static_cast<std::uint32_t>(source));
    numbered.push_back(static_cast<std::uint32_t>(target));
    if (numbered.size() >= NUMBERED_BLOCK) handOver();
  };
  while (in.nextLine(line)) {
    std::uint32_t s = 0, t = 0;
    std::string_view w;
    if (sep == ' ' && map.names.empty() && numberedLine(line, s, t, w)) {
      fields.clear();
      fields.add(std::string_view(), 0);
      fields.add(std::string_view(), 0);
      if (!w.empty()) fields.add(w, 0);
      gather(s, t);
      firstRow = false;
      continue;
    }
    if (skipped(line)) continue;
    std::size_t bad = 0;
    fields.clear();
    if (sep == ' ') {
      splitWhite(line, fields);
    } else if (!splitSeparated(line, sep, fields, bad)) {
      // A quoted field holding line breaks: join the lines it spans.
      joined.assign(line);
      const unsigned long opened = in.lineNumber();
      std::string_view more;
      do {
        if (in.endedWithCarriageReturn()) joined += '\r';
        if (!in.nextLine(more)) {
          error = in.failed() ? path + ": read error"
                              : path + ":" + std::to_string(opened) + ":" + std::to_string(bad + 1) + ": expected a closing quote";
          return false;
        }
        joined += '\n';
        joined.append(more);
        fields.clear();
      } while (!splitSeparated(joined, sep, fields, bad));
    }
    if (firstRow) {
      firstRow = false;
      if (headerColumns(fields, map)) continue;
    }
    const std::size_t n = fields.f.size();
    if (n == 0) continue;  // nothing but separators and blanks (a lone carriage return)
    const std::size_t needed = std::max(map.source, map.target) + 1;
    if (n >= 2 && n < needed) {
      error = in.where(fields.column[n - 1]) + "expected " + std::to_string(needed) + " fields, as the header row names";
      return false;
    }
    for (std::size_t k : {map.source, map.target})
      if (k < n && fields.f[k].empty()) {
        error = in.where(fields.column[k]) + "expected a node identifier";
        return false;
      }
    std::size_t a = 0, b = 0;
    if (n >= 2 && GraphBuilder::canonicalNumber(fields.f[map.source], a) &&
        GraphBuilder::canonicalNumber(fields.f[map.target], b)) {
      gather(a, b);
      continue;
    }
    handOver();
    if (n == 1) {
      builder.nodeFor(fields.f[0]);
      continue;
    }
    const unsigned int source = builder.nodeFor(fields.f[map.source]);
    setValues(builder.addEdge(source, builder.nodeFor(fields.f[map.target])));
  }
  if (in.failed()) {
    error = in.failure();
    return false;
  }
  handOver();
  return true;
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
