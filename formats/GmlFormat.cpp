// The GML writer, the string forms, and the plugins (the reader is in
// GmlRead.cpp).
#include "GmlFormat.h"
#include "FormatRecognition.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkfmt {

// Converts a graph to GML text, encodes and decodes the characters GML strings cannot hold
// plainly, and describes both directions to the plugin system. The writer first decides, over all
// nodes, what serves as node id and label, then emits graph attributes, nodes and edges in that
// order into one buffer flushed to the stream as it fills. Each element's attributes go through a
// short-lived FieldWriter, which turns dotted names into nested lists and must be destroyed before
// the element's own ']' is written. Decoding leaves alone whatever is not a complete, known
// entity.
std::string decodeGmlString(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  static const struct {
    const char* name;
    char c;
  } NAMES[] = {{"amp", '&'}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // The longest useful forms, "&#1114111;" and "&#x10FFFF;", have their semicolon 9 places after
    // the '&'; one more than 10 away belongs to other text, so the '&' stays literal.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view body = text.substr(i + 1, semi - i - 1);
    bool done = false;
    if (body.size() > 1 && body[0] == '#') {
      unsigned long cp = 0;
      const bool hex = body[1] == 'x' || body[1] == 'X';
      std::size_t k = hex ? 2 : 1;
      // "&#x;" has no digits: k starts at the body's end, ok is false and the text is kept as it
      // stands.
      bool ok = k < body.size();
      for (; k < body.size() && ok; ++k) {
        const char c = body[k];
        int d = (c >= '0' && c <= '9') ? c - '0' : -1;
        if (hex && d < 0 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) d = (c | 0x20) - 'a' + 10;
        // Testing the bound after each digit stops the loop before cp can overflow, however many
        // digits follow. "&#65;" goes 6, then 65, and gives 'A'.
        ok = d >= 0 && (cp = cp * (hex ? 16 : 10) + d) <= 0x10FFFF;
      }
      if (ok) {
        appendUtf8(out, static_cast<unsigned int>(cp));
        done = true;
      }
    } else {
      for (const auto& n : NAMES)
        if (body == n.name) {
          out += n.c;
          done = true;
        }
    }
    // On success i lands on the ';' and the loop steps past it. Otherwise only the '&' is copied
    // and the rest is scanned as ordinary text, so "&foo;" comes out unchanged.
    if (done) i = semi;
    else out += text[i];
  }
  return out;
}

std::string encodeGmlString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // There is no increment here because a character may span several bytes; each branch moves i
  // itself.
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '&') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The two named entities every GML reader decodes.
    if (c == '"' || c == '&') {
      out += c == '"' ? "&quot;" : "&amp;";
      ++i;
      continue;
    }
    bool valid = true;
    // decodeUtf8 moves i past the bytes it used. The two bytes C3 A9 become "&#233;"; a line feed
    // or a DEL also ends up here, as "&#10;" and "&#127;".
    const unsigned int cp = decodeUtf8(text, i, valid);
    out += "&#" + std::to_string(cp) + ";";
  }
  return out;
}

namespace {

void writeValue(std::string& out, Kind kind, const std::string& text) {
  if (kind == Kind::STRING) {
    out += '"';
    out += encodeGmlString(text);
    out += '"';
  } else if (kind == Kind::BOOL) {
    out += text == "true" ? "1" : "0";
  } else if (kind == Kind::DOUBLE && (text == "nan" || text == "inf" || text == "-inf")) {
    out += text == "nan" ? "NAN" : text == "inf" ? "+INF" : "-INF";
  } else {
    // A double given as "3" becomes "3.0", since the reader would take a bare 3 for an integer;
    // "1e5" already reads as a real.
    out += text;
    // A real must read back as one: give integral doubles a point.
    if (kind == Kind::DOUBLE && text.find_first_of(".eE") == std::string::npos) out += ".0";
  }
}

// Names of more parts than this are not nested (our reader takes lists 64
// deep; indentation grows with the depth).
const std::size_t MAX_NAME_PARTS = 32;

// A key GML can hold: the name itself, or with every other character as '_'.
std::string gmlKey(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (!isGmlKeyChar(c)) c = '_';
  // After the replacement only a leading digit can still be a wrong start: "2x" becomes "_2x". An
  // empty part, as in "a..b", becomes "_".
  if (key.empty() || !isGmlKeyStart(key[0])) key.insert(0, "_");
  return key;
}

// Writes the fields of one element or graph, names "outer.inner" as nested
// lists; fields come sorted by name, so the fields of one list are adjacent.
class FieldWriter {
 public:
  // reserved: the keys the element's own structure uses ("source" and
  // "target" of an edge...); a name starting with one gets a '_' appended.
  FieldWriter(std::string& out, const char* indent, Warnings& warnings, std::vector<std::string> reserved = {})
      : out(out), base(indent), warnings(warnings), reserved(std::move(reserved)) {}
  // Closes the lists still open, so callers keep the writer in a block that ends before they write
  // the element's ']'.
  ~FieldWriter() { closeTo(0); }

  void field(const std::string& name, Kind kind, const std::string& text) {
    std::vector<std::string> parts;
    // Fewer than 32 dots means at most 32 parts.
    if (static_cast<std::size_t>(std::count(name.begin(), name.end(), '.')) < MAX_NAME_PARTS) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
      }
    } else {
      parts.push_back(name);
      std::replace(parts[0].begin(), parts[0].end(), '.', '_');
      if (warned.insert(name).second)
        warnings.add("the name \"" + name.substr(0, 40) + "...\" has more than " + std::to_string(MAX_NAME_PARTS) +
                     " dot-separated parts: written as one GML key, dots as '_'");
    }
    for (std::string& p : parts) {
      const std::string key = gmlKey(p);
      if (key != p && warned.insert(name).second)
        warnings.add("the name \"" + name + "\" is written as a GML key with '_' for the characters GML keys cannot hold");
      p = key;
    }
    // Only the first part can clash, as later parts sit inside a list of their own. The loop
    // repeats in case the lengthened name is reserved too.
    while (std::find(reserved.begin(), reserved.end(), parts[0]) != reserved.end()) {
      if (warned.insert(name).second)
        warnings.add("\"" + parts[0] + "\" is a key of GML's own: the name \"" + name + "\" is written with '_' appended");
      parts[0] += '_';
    }
    // Counts the open lists this name can stay in; its last part is a key, not a list, and is left
    // out. After "a.b.x", the name "a.b.y" shares 2 lists, while "a.c" shares 1 and closes b.
    std::size_t shared = 0;
    while (shared < open.size() && shared + 1 < parts.size() && open[shared] == parts[shared]) ++shared;
    closeTo(shared);
    for (std::size_t k = shared; k + 1 < parts.size(); ++k) {
      indent();
      out += parts[k] + " [\n";
      open.push_back(parts[k]);
    }
    indent();
    out += parts.back();
    out += ' ';
    writeValue(out, kind, text);
    out += '\n';
  }

 private:
  void indent() {
    out += base;
    for (std::size_t k = 0; k < open.size(); ++k) out += "  ";
  }
  void closeTo(std::size_t depth) {
    while (open.size() > depth) {
      // Popped before indenting, so that the ']' lines up with the key that opened the list.
      open.pop_back();
      indent();
      out += "]\n";
    }
  }
  std::string& out;
  const char* base;
  Warnings& warnings;
  // The lists opened and not yet closed, outermost first; its size also sets the indentation.
  std::vector<std::string> open;
  // Shared by the three warnings of field(), so one writer warns at most once about a name.
  std::unordered_set<std::string> warned;
  const std::vector<std::string> reserved;
};

bool hasParallelEdges(const vkr::Graph& g, bool directed) {
  std::unordered_set<unsigned long long> seen;
  seen.reserve(g.numberOfEdges());
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  for (unsigned int first = 0; first < g.numberOfEdges(); first += 4096) {
    const unsigned int got = g.copyEnds(first, 4096, block.data());
    for (unsigned int k = 0; k < got; ++k) {
      unsigned int s = block[k].first.id, t = block[k].second.id;
      // Without a direction 5-2 and 2-5 are the same pair, so the smaller id goes first and both
      // give the same key.
      if (!directed && s > t) std::swap(s, t);
      // Both 32-bit ids fit side by side in the 64-bit key, so different pairs never collide; the
      // first repeat settles the answer.
      if (!seen.insert((static_cast<unsigned long long>(s) << 32) | t).second) return true;
    }
  }
  return false;
}

}  // namespace

bool writeGml(const vkr::Graph& g, std::ostream& os, const vkr::DataSet*, Warnings& warnings, std::string&) {
  GraphSource source(g, "GML", warnings);
  std::string out = "graph [\n";
  out += source.directed() ? "  directed 1\n" : "  directed 0\n";
  const std::vector<std::pair<std::string, Value>> attributes = graphAttributes(g, source);
  bool multigraph = false;
  // A "multigraph" attribute of the graph's own is written with the others below, so the key must
  // not be added a second time.
  for (const auto& a : attributes) multigraph = multigraph || a.first == "multigraph";
  if (!multigraph && hasParallelEdges(g, source.directed())) out += "  multigraph 1\n";
  {
    // A plain "node" or "edge" attribute would read back as an element, and "directed" has been
    // written already.
    FieldWriter fields(out, "  ", warnings, {"node", "edge", "directed"});
    for (const auto& a : attributes) {
      if (a.second.kind == Kind::BOOL)
        warnings.add("graph attribute \"" + a.first + "\" is written as 0/1 (GML has no boolean)");
      fields.field(a.first, a.second.kind, valueText(a.second));
    }
  }
  if (!g.subGraphs().empty())
    warnings.add("GML holds no subgraph; " + std::to_string(g.subGraphs().size()) + " subgraph(s) left out");
  for (const Attribute& a : source.attributes())
    if (a.kind == Kind::BOOL) warnings.add("property \"" + a.name + "\" is written as 0/1 (GML has no boolean)");
  // GML node ids are integers: the "id" values when they all are, else 0, 1, ...
  bool integerIds = source.idsFromProperty();
  std::unordered_set<long long> seen;
  for (unsigned int n = 0; n < g.numberOfNodes() && integerIds; ++n) {
    // Ids must fit a signed 32-bit integer and survive the round trip: "007" would come back as
    // "7", so it rules out integer ids for the whole graph.
    long long v = 0;
    integerIds = parseInteger(source.nodeId(n), v) && v >= -2147483647LL - 1 && v <= 2147483647LL &&
                 std::to_string(v) == source.nodeId(n);
  }
  // Readers name GML nodes by their label (NetworkX refuses a node without
  // one, or two with the same). The identifiers go there unless they are
  // integers: a "label" attribute equal to them is not written again; one
  // with other values is written as "label_" then (with a warning), or as
  // it is beside integer ids when every node has a distinct one.
  const Attribute* labels = nullptr;
  for (const Attribute& a : source.attributes())
    if (a.name == "label" && a.onNodes) labels = &a;
  bool labelsAreIds = labels != nullptr, labelsUsable = labels != nullptr;
  std::unordered_set<std::string> distinct;
  for (unsigned int n = 0; n < g.numberOfNodes() && labels && (labelsAreIds || labelsUsable); ++n) {
    std::string t;
    // A node without a label leaves t empty, which makes the labels unusable as node names.
    if (labels->writtenOnNode(n)) labels->appendNodeText(n, t);
    labelsAreIds = labelsAreIds && t == source.nodeId(n);
    labelsUsable = labelsUsable && !t.empty() && distinct.insert(t).second;
  }
  // With ids 1 and 2, labels "a" and "b" are written as they are; labels "a" and "a" are not
  // distinct, so the ids become the labels and the attribute moves to "label_". Integer ids with
  // no label attribute get no label at all.
  const bool idLabels = labelsAreIds || !integerIds || (labels && !labelsUsable);
  if (source.idsFromProperty() && !integerIds)
    warnings.add("GML node ids are integers: the \"id\" values are written as the nodes' label");
  const std::vector<std::string> reserved =
      idLabels && !labelsAreIds ? std::vector<std::string>{"id", "label"} : std::vector<std::string>{"id"};
  std::string text;
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
    out += "  node [\n    id ";
    // The edges below make the same choice between id value and position, or their ends would name
    // other nodes.
    out += integerIds ? source.nodeId(n) : std::to_string(n);
    out += '\n';
    if (idLabels) {
      out += "    label ";
      writeValue(out, Kind::STRING, source.nodeId(n));
      out += '\n';
    }
    {
      FieldWriter fields(out, "    ", warnings, reserved);
      for (const Attribute& a : source.attributes()) {
        // When the labels equal the ids, the line above has already written them.
        if (!a.writtenOnNode(n) || (labelsAreIds && &a == labels)) continue;
        text.clear();
        a.appendNodeText(n, text);
        fields.field(a.name, a.kind, text);
      }
    }
    out += "  ]\n";
    // Flushing past 64 KiB keeps the buffer from growing with the graph.
    if (out.size() > (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
    out += "  edge [\n    source ";
    out += integerIds ? source.nodeId(ends.first.id) : std::to_string(ends.first.id);
    out += "\n    target ";
    out += integerIds ? source.nodeId(ends.second.id) : std::to_string(ends.second.id);
    out += '\n';
    {
      FieldWriter fields(out, "    ", warnings, {"source", "target"});
      for (const Attribute& a : source.attributes()) {
        if (!a.writtenOnEdge(e)) continue;
        text.clear();
        a.appendEdgeText(e, text);
        fields.field(a.name, a.kind, text);
      }
    }
    out += "  ]\n";
    if (out.size() > (1 << 16)) {
      os.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  if (source.edgeIds()) warnings.add("GML holds no edge identifier; the edges' \"id\" values are left out");
  out += "]\n";
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
  // A failed write leaves the stream in a failed state, so this one test covers the earlier
  // flushes too.
  return static_cast<bool>(os);
}

namespace {
const char* const EXTENSIONS[] = {"gml", nullptr};
const FormatName FORMATS[] = {{"gml", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes these two
// visible to other translation units.
extern const ImportFormat GML_IMPORT = {"GML Import", "Reads a graph in GML", FORMATS, "", "", readGml, recogniseGml};
extern const ExportFormat GML_EXPORT = {"GML Export", "Writes a graph in GML (ASCII, &#N; for other characters)",
                                        FORMATS, "", "", writeGml};

namespace {
ImportFactory<GML_IMPORT> importFactory;
ExportFactory<GML_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
