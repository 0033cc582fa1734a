// The GEXF reader (libxml2's streaming reader over TextInput's bytes, so a
// compressed file is read as it decompresses) and writer, and their plugins.
#include "GexfFormat.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LongColumns.h"
#include "TextInput.h"
#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PropertyInterface.h"
#include "vekra/XmlText.h"

namespace vkfmt {
namespace {

// NONET stops libxml2 from fetching DTDs or entities over the network; COMPACT lets it store short
// texts without separate allocations.
const int PARSER_OPTIONS = XML_PARSE_NONET | XML_PARSE_COMPACT;
const char VERSION_PARAMETER[] = "gexf::version";
const char VERSION_HELP[] = "<p class=\"help\">The GEXF version written: 1.2 (the default) or 1.3.</p>";

// "long" shares Kind::INT with the shorter types, because typed() parses integers into a long
// long. An unknown or missing type becomes a string, which accepts any value.
Kind kindOfType(const std::string& type) {
  if (type == "integer" || type == "long" || type == "short" || type == "byte") return Kind::INT;
  if (type == "double" || type == "float") return Kind::DOUBLE;
  if (type == "boolean") return Kind::BOOL;
  return Kind::STRING;
}

// The read callback for libxml2, which takes 0 as the end of the input and -1 as an error. A
// failed read must not look like the end, or a broken file would be reported as bad XML.
int readBytes(void* context, char* buffer, int size) {
  TextInput* in = static_cast<TextInput*>(context);
  const std::size_t got = in->read(buffer, static_cast<std::size_t>(size));
  return in->failed() ? -1 : static_cast<int>(got);
}

// What an <attvalue> needs to know about its declaration: the builder's column to fill and the
// kind to parse its text as.
struct Declared {
  int column;
  Kind kind;
};

// Turns the stream of XML events into GraphBuilder calls. read() pulls the nodes from libxml2 and
// passes them to start() and end(). These remember the element last opened (element, onEdge),
// which is where the attvalues and viz children that follow it go. The first error is kept in
// problem and stops the loop. The input and the builder are only referenced, so they must outlive
// the reader.
class GexfReader {
 public:
  GexfReader(TextInput& in, GraphBuilder& b) : in(in), b(b) {}
  ~GexfReader() {
    if (reader) xmlFreeTextReader(reader);
  }

  bool read(std::string& error) {
    // The null close callback leaves the TextInput to its owner; libxml2 only reads from it.
    reader = xmlReaderForIO(readBytes, nullptr, &in, in.path().c_str(), nullptr, PARSER_OPTIONS);
    if (!reader) {
      error = in.path() + ": cannot start the XML parser";
      return false;
    }
    xmlTextReaderSetStructuredErrorHandler(reader, &GexfReader::onError, this);
    int r;
    // problem is checked after each step, because onError can set it during the read and start()
    // or end() while handling the node before.
    while ((r = xmlTextReaderRead(reader)) == 1 && problem.empty()) {
      const int type = xmlTextReaderNodeType(reader);
      // An element written as <node/> gives no end event, so start() is told and closes it itself
      // where that matters.
      if (type == XML_READER_TYPE_ELEMENT)
        start(xmlTextReaderIsEmptyElement(reader) == 1);
      else if (type == XML_READER_TYPE_END_ELEMENT)
        end();
      else if ((type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) && inDefault)
        text += constValue();
    }
    // A failed input also upsets the parser, so its own message goes first: it names the real
    // cause.
    if (in.failed()) {
      error = in.failure();
      return false;
    }
    // A negative result without a recorded message still has to fail, hence the general text.
    if (!problem.empty() || r < 0) {
      error = problem.empty() ? in.path() + ": the XML is not well-formed" : problem;
      return false;
    }
    if (!sawGraph) {
      error = in.path() + ": expected a <gexf> document with a <graph> element";
      return false;
    }
    if (mixedTypes)
      b.warn(in.path() + ": edges of both types: the graph is " + (directed ? "directed" : "undirected"));
    if (dynamic) b.warn(in.path() + ": a dynamic graph: its times (spells, start, end) are left out");
    if (nested) b.warn(in.path() + ": nested nodes are read as plain nodes (their hierarchy is left out)");
    return true;
  }

 private:
  static void onError(void* self, xmlErrorPtr e) {
    GexfReader* r = static_cast<GexfReader*>(self);
    // Warnings are passed over, and only the first error is kept, since later ones are often its
    // consequences.
    if (!r->problem.empty() || !e || e->level < XML_ERR_ERROR) return;
    // libxml2 ends its messages with a newline, which is trimmed before the text becomes part of
    // the error.
    std::string message = e->message ? e->message : "XML error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    r->problem = r->in.path() + ":" + std::to_string(e->line) + ": " + message;
  }

  // The pointer belongs to the reader and holds only until it moves on, so the text is copied.
  std::string constValue() {
    const xmlChar* v = xmlTextReaderConstValue(reader);
    return v ? reinterpret_cast<const char*>(v) : "";
  }

  // out keeps its old content when the attribute is missing, so callers that reuse one string must
  // test the result first. The value libxml2 returns is a copy the caller owns, hence xmlFree.
  bool attribute(const char* name, std::string& out) {
    xmlChar* v = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
    if (!v) return false;
    out = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return true;
  }

  // Only records the problem; the caller has to return, and the loop in read() then stops. An
  // earlier problem is not overwritten.
  void fail(const std::string& what) {
    if (problem.empty())
      problem = in.path() + ":" + std::to_string(xmlTextReaderGetParserLineNumber(reader)) + ": " + what;
  }

  // The value text as the declared kind; false (with the reason) when it is not one.
  bool typed(const std::string& text, Kind kind, Value& v) {
    long long i = 0;
    double d = 0;
    bool flag = false;
    // A value that does not parse breaks out to the shared message below; the other paths return.
    // Text of the string kind is taken as it is.
    switch (kind) {
      case Kind::INT:
        if (!parseInteger(text, i)) break;
        v = Value::integer(i);
        return true;
      case Kind::DOUBLE:
        if (!parseReal(text, d, true)) break;
        v = Value::real(d);
        return true;
      case Kind::BOOL:
        if (!parseBoolean(text, flag, true)) break;
        v = Value::boolean(flag);
        return true;
      default: v = Value::string(text); return true;
    }
    fail("expected " +
         std::string(kind == Kind::INT      ? "an integer"
                     : kind == Kind::DOUBLE ? "a number"
                                            : "true or false") +
         ", found \"" + text + "\"");
    return false;
  }

  // For the numbers that GEXF gives in fixed places, such as weight and position. They need no
  // <attribute> declaration, so the column is found by its name.
  void setNumber(GraphBuilder::Side side, const char* column, unsigned int id, const std::string& text) {
    double d = 0;
    if (!parseReal(text, d, true))
      return fail(std::string("expected a number in ") + column + ", found \"" + text + "\"");
    b.set(side, b.column(column), id, Value::real(d));
  }

  // Handles one opening tag by its local name, so "viz:color" arrives as "color" whatever prefix
  // the file uses. empty says that no end event will follow.
  void start(bool empty) {
    const std::string name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
    std::string v;
    if (name == "graph") {
      sawGraph = true;
      directed = !attribute("defaultedgetype", v) || v == "directed";
      // The flag is also kept here, to compare with the type of each edge further down.
      b.setDirected(directed);
      if (attribute("mode", v) && v == "dynamic") dynamic = true;
      if (attribute("name", v) && !v.empty()) b.setGraphAttribute(0, "name", Value::string(v));
    } else if (name == "attributes") {
      edgeClass = attribute("class", v) && v == "edge";
      if (attribute("mode", v) && v == "dynamic") dynamic = true;
    } else if (name == "attribute") {
      std::string id, title, type;
      if (!attribute("id", id)) return fail("expected an id in this <attribute>");
      // A declaration without a title, or with an empty one, names its column by the id.
      if (!attribute("title", title) || title.empty()) title = id;
      attribute("type", type);
      const Declared d{b.column(title), kindOfType(type)};
      b.declare(edgeClass ? GraphBuilder::EDGES : GraphBuilder::NODES, d.column, d.kind);
      // The bool picks the map, 0 for nodes and 1 for edges, so both classes can use the same id
      // for different columns.
      declared[edgeClass][id] = d;
      // A <default> carries no id of its own; it belongs to the declaration remembered here.
      current = d;
    } else if (name == "default") {
      // For <default/> no end event would switch this off again, so it stays false and no default
      // is set.
      inDefault = !empty;
      // The text can arrive in several pieces, which read() appends, so it must start out empty.
      text.clear();
    } else if (name == "node") {
      // A depth above 0 before this node is counted means that another node is still open around
      // it.
      if (nodeDepth++ > 0) nested = true;
      if (!attribute("id", v)) return fail("expected an id in this <node>");
      // The lookup has to come before nodeFor: a second <node> with a known id is an error and is
      // not merged into the first.
      if (b.findNode(v) != GraphBuilder::NONE) return fail("the node id \"" + v + "\" is declared twice");
      element = b.nodeFor(v);
      onEdge = false;
      if (attribute("label", v)) b.set(GraphBuilder::NODES, b.column("label"), element, Value::string(v));
      if (attribute("start", v) || attribute("end", v)) dynamic = true;
      // Balances the count above, as an empty node never reaches end().
      if (empty) --nodeDepth;
    } else if (name == "edge") {
      std::string source, target;
      if (!attribute("source", source) || !attribute("target", target))
        return fail("expected a source and a target in this <edge>");
      element = b.addEdge(b.nodeFor(source), b.nodeFor(target));
      onEdge = true;
      // Edges without an id are passed on as well, since a missing id also ends the rule of
      // implied ids.
      edgeId(element, attribute("id", v) ? &v : nullptr);
      if (attribute("label", v)) b.set(GraphBuilder::EDGES, b.column("label"), element, Value::string(v));
      if (attribute("weight", v)) setNumber(GraphBuilder::EDGES, "weight", element, v);
      // Only directed against not directed counts: "mutual" in an undirected graph compares false
      // with false and gives no warning.
      if (attribute("type", v) && (v == "directed") != directed) mixedTypes = true;
      if (attribute("start", v) || attribute("end", v)) dynamic = true;
    } else if (name == "attvalue") {
      std::string key, value;
      if (!attribute("for", key) && !attribute("id", key))
        return fail("expected for=\"...\" in this <attvalue>");
      if (!attribute("value", value)) return fail("expected value=\"...\" in this <attvalue>");
      if (attribute("start", v) || attribute("end", v)) dynamic = true;
      // The declarations must come before the elements that use them, because the kind and the
      // column are looked up at once.
      const auto found = declared[onEdge].find(key);
      if (found == declared[onEdge].end()) return fail("the attribute \"" + key + "\" is not declared");
      Value typedValue;
      if (typed(value, found->second.kind, typedValue))
        b.set(onEdge ? GraphBuilder::EDGES : GraphBuilder::NODES, found->second.column, element, typedValue);
    } else if (name == "position" && !onEdge) {
      // Each axis is optional by itself; a missing one leaves its column unset for this node.
      for (const char* axis : {"x", "y", "z"})
        if (attribute(axis, v)) setNumber(GraphBuilder::NODES, axis, element, v);
    } else if (name == "color") {
      int rgb[3] = {0, 0, 0};
      const char* channels[] = {"r", "g", "b"};
      vkr::Color hex;
      std::string r;
      // The hex form is used only when r is missing, so a colour with both is read from r, g and
      // b.
      if (!attribute("r", r) && attribute("hex", v)) {  // GEXF 1.3's "#rrggbb" form
        if (!parseColor(v, hex) || v[0] != '#') return fail("expected hex=\"#rrggbb\" in this colour");
        for (int k = 0; k < 3; ++k) rgb[k] = hex[k];
      } else {
        for (int k = 0; k < 3; ++k) {
          long long c = 0;
          if (!attribute(channels[k], v) || !parseInteger(v, c) || c < 0 || c > 255)
            return fail("expected r, g and b from 0 to 255 in this colour");
          rgb[k] = static_cast<int>(c);
        }
      }
      double alpha = 1;
      if (attribute("a", v) && (!parseReal(v, alpha, false) || alpha < 0 || alpha > 1))
        return fail("expected a from 0 to 1 in this colour");
      // Alpha goes from 0..1 to a byte by rounding: 0.5 gives 127.5 and so 128. A missing a leaves
      // 1, which is 255.
      const vkr::Color c(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                         static_cast<unsigned char>(rgb[2]),
                         static_cast<unsigned char>(std::lround(alpha * 255)));
      b.set(onEdge ? GraphBuilder::EDGES : GraphBuilder::NODES, b.column("color"), element,
            Value::string(colorText(c)));
    } else if (name == "size" || name == "thickness") {
      if (attribute("value", v))
        setNumber(onEdge ? GraphBuilder::EDGES : GraphBuilder::NODES, "size", element, v);
    } else if (name == "shape") {
      if (attribute("value", v))
        b.set(onEdge ? GraphBuilder::EDGES : GraphBuilder::NODES, b.column("shape"), element,
              Value::string(v));
    } else if (name == "spells" || name == "spell") {
      dynamic = true;
    }
  }

  // Edge ids that are every edge's own position (0, 1, 2, ... in edge order:
  // what the writers write for edges without one) are implied and not
  // stored, a string per edge saved. The first edge with another id, or
  // none, stores the implied ones before it and ends the rule.
  void edgeId(unsigned int e, const std::string* id) {
    if (positionalIds) {
      // Sixteen characters are enough: a 32-bit position has at most ten digits.
      char digits[16];
      const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, e);
      // The texts are compared, not the numbers: "01" on edge 1 is a different id and has to be
      // stored.
      if (id && std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)) == *id) return;
      positionalIds = false;
      // With the ids "0", "1", "a", edge 2 is the first to differ, so edges 0 and 1 get their ids
      // stored now and "a" follows below.
      for (unsigned int k = 0; k < e; ++k) b.setEdgeId(k, std::to_string(k));
    }
    if (id) b.setEdgeId(e, *id);
  }

  void end() {
    const std::string name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader));
    if (name == "node" && nodeDepth > 0) {
      --nodeDepth;
    } else if (name == "default" && inDefault) {
      inDefault = false;
      Value v;
      // The default is parsed as the kind declared by its <attribute>, so bad text fails the read
      // like a bad attvalue.
      if (typed(text, current.kind, v))
        b.setDefault(edgeClass ? GraphBuilder::EDGES : GraphBuilder::NODES, current.column, v);
    }
  }

  TextInput& in;
  GraphBuilder& b;
  xmlTextReaderPtr reader = nullptr;
  std::string problem, text;
  std::map<std::string, Declared> declared[2];  // by attribute id, nodes and edges
  Declared current{0, Kind::STRING};
  unsigned int element = 0;
  int nodeDepth = 0;
  bool sawGraph = false, directed = false, edgeClass = false, onEdge = false, inDefault = false;
  bool mixedTypes = false, dynamic = false, nested = false;
  bool positionalIds = true;  // every edge so far had its position as id
};

// The names for the type attribute of the written declarations; kindOfType reads each of them
// back, "long" as Kind::INT.
const char* typeName(Kind k) {
  switch (k) {
    case Kind::BOOL: return "boolean";
    case Kind::INT: return "integer";
    case Kind::LONG: return "long";
    case Kind::DOUBLE: return "double";
    default: return "string";
  }
}

}  // namespace

// Looks for the tag anywhere in the head, so a prolog or comments before it do no harm. The byte
// after the name must end it: "<gexf>" and "<gexf version" match, "<gexfile" does not. A head cut
// right after the name is accepted.
vkr::Recognition recogniseGexf(std::string_view head) {
  vkr::Recognition r;
  const std::size_t root = head.find("<gexf");
  if (root != std::string_view::npos &&
      (root + 5 == head.size() || std::strchr(" \t\r\n>", head[root + 5]))) {
    r.score = 100;
    r.format = "gexf";
  }
  return r;
}

bool readGexf(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  // The temporary reader is destroyed at the end of this statement, before the TextInput it refers
  // to.
  return GexfReader(in, builder).read(error);
}

bool writeGexf(const vkr::Graph& g, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
               std::string& why) {
  std::string version = "1.2";
  if (params) params->get<std::string>(VERSION_PARAMETER, version);
  // Checked before anything is written, so an unknown version leaves the stream untouched.
  if (version != "1.2" && version != "1.3") {
    why = "unknown GEXF version \"" + version + "\" (1.2 or 1.3)";
    return false;
  }
  GraphSource source(g, "GEXF", warnings);
  std::size_t replaced = 0;
  // The versions differ, in what is written here, by their namespaces and
  // version number only.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += version == "1.3"
             ? "<gexf xmlns=\"http://gexf.net/1.3\" xmlns:viz=\"http://gexf.net/1.3/viz\" version=\"1.3\">\n"
             : "<gexf xmlns=\"http://www.gexf.net/1.2draft\" xmlns:viz=\"http://www.gexf.net/1.2draft/viz\" "
               "version=\"1.2\">\n";
  out += "  <graph defaultedgetype=\"";
  out += source.directed() ? "directed" : "undirected";
  out += "\" mode=\"static\"";
  std::string name;
  if (g.attributes().get<std::string>("name", name)) {
    out += " name=\"";
    // The characters replaced are summed over the whole document and reported in one warning at
    // the end.
    replaced += vkr::appendXmlEscaped(out, name);
    out += '"';
  }
  out += ">\n";
  std::size_t lost = 0;
  // "directed" and "name" are already in the <graph> tag and type markers are no data of their
  // own, so none of these count as lost.
  for (const vkr::DataSet::Entry& e : g.attributes())
    lost += e.key() == "directed" || e.key() == "name" || isTypeMarker(e.key()) ? 0 : 1;
  if (lost) warnings.add("GEXF holds no graph attribute but the name; " + std::to_string(lost) + " left out");
  if (!g.subGraphs().empty())
    warnings.add("GEXF holds no subgraph; " + std::to_string(g.subGraphs().size()) + " subgraph(s) left out");

  // Element attributes and viz: elements take these; the rest are declared columns.
  const Attribute *label[2] = {nullptr, nullptr}, *x = nullptr, *y = nullptr, *z = nullptr,
                  *color[2] = {nullptr, nullptr}, *size[2] = {nullptr, nullptr},
                  *shape[2] = {nullptr, nullptr}, *weight = nullptr;
  std::vector<const Attribute*> columns[2];
  for (const Attribute& a : source.attributes()) {
    // Side 0 is nodes and side 1 is edges, here and in the helpers below. An attribute on both
    // sides is placed once for each: an "x" on edges, for example, becomes an ordinary column.
    for (int side = 0; side < 2; ++side) {
      if (!(side ? a.onEdges : a.onNodes)) continue;
      // Kind::LONG is left out, so a "size" or "weight" of that kind becomes a declared column
      // with the type "long".
      const bool numeric = a.kind == Kind::INT || a.kind == Kind::DOUBLE;
      if (a.name == "label" && a.kind == Kind::STRING)
        label[side] = &a;
      else if (side == 0 && numeric && a.name == "x")
        x = &a;
      else if (side == 0 && numeric && a.name == "y")
        y = &a;
      else if (side == 0 && numeric && a.name == "z")
        z = &a;
      else if (a.name == "color" && a.kind == Kind::STRING)
        color[side] = &a;
      else if (a.name == "size" && numeric)
        size[side] = &a;
      else if (a.name == "shape" && a.kind == Kind::STRING)
        shape[side] = &a;
      else if (side == 1 && numeric && a.name == "weight")
        weight = &a;
      else
        columns[side].push_back(&a);
    }
  }
  // A position needs both x and y. Without the pair, those present become declared columns, and
  // the pointers are cleared so that children() writes no position.
  if (!x || !y) {
    for (const Attribute* a : {x, y, z})
      if (a) columns[0].push_back(a);
    x = y = z = nullptr;
  }
  for (int side = 0; side < 2; ++side) {
    if (columns[side].empty()) continue;
    out += side ? "    <attributes class=\"edge\" mode=\"static\">\n"
                : "    <attributes class=\"node\" mode=\"static\">\n";
    for (std::size_t k = 0; k < columns[side].size(); ++k) {
      const Attribute& a = *columns[side][k];
      // The attribute's index is its id, and children() writes the same index in for="...", so the
      // columns must keep their order from here on. Node and edge ids both start at 0, which is no
      // clash, as each class has its own.
      out += "      <attribute id=\"" + std::to_string(k) + "\" title=\"";
      replaced += vkr::appendXmlEscaped(out, a.name);
      out += "\" type=\"" + std::string(typeName(a.kind)) + "\"";
      if (a.hasDeclaredDefault(side == 0)) {
        out += "><default>";
        replaced += vkr::appendXmlEscaped(out, a.defaultText(side == 0));
        out += "</default></attribute>\n";
      } else {
        out += "/>\n";
      }
    }
    out += "    </attributes>\n";
  }
  std::string text;
  // Returns one shared buffer to save an allocation per value, so a result must be used before the
  // next call.
  const auto valueOf = [&](const Attribute& a, int side, unsigned int id) -> const std::string& {
    text.clear();
    if (side)
      a.appendEdgeText(id, text);
    else
      a.appendNodeText(id, text);
    return text;
  };
  const auto xmlAttribute = [&](const char* key, const std::string& value) {
    out += ' ';
    out += key;
    out += "=\"";
    replaced += vkr::appendXmlEscaped(out, value);
    out += '"';
  };
  bool badColor = false;
  // attvalues and viz: children of element id of that side.
  const auto children = [&](int side, unsigned int id) {
    std::string inner;
    // xmlAttribute and the lines below append to out, so an empty string takes its place while the
    // children are built. The swap at the end puts the outer text back; a return between the two
    // would lose it.
    std::swap(inner, out);
    bool any = false;
    for (std::size_t k = 0; k < columns[side].size(); ++k) {
      const Attribute& a = *columns[side][k];
      if (!(side ? a.writtenOnEdge(id) : a.writtenOnNode(id))) continue;
      // The wrapper is opened at the first value that is written, so an element without any gets
      // no empty <attvalues>.
      if (!any) out += "        <attvalues>\n";
      any = true;
      out += "          <attvalue for=\"" + std::to_string(k) + "\"";
      xmlAttribute("value", valueOf(a, side, id));
      out += "/>\n";
    }
    if (any) out += "        </attvalues>\n";
    if (side == 0 && x && x->writtenOnNode(id) && y->writtenOnNode(id)) {
      out += "        <viz:position";
      xmlAttribute("x", valueOf(*x, 0, id));
      xmlAttribute("y", valueOf(*y, 0, id));
      // A node without a z of its own is written with 0 once x and y are there.
      xmlAttribute("z", z && z->writtenOnNode(id) ? valueOf(*z, 0, id) : std::string("0"));
      out += "/>\n";
    }
    vkr::Color c;
    if (color[side] && (side ? color[side]->writtenOnEdge(id) : color[side]->writtenOnNode(id))) {
      // Text that is no colour is skipped and only noted, so that many bad values give one
      // warning.
      if (parseColor(valueOf(*color[side], side, id), c)) {
        out += "        <viz:color r=\"" + std::to_string(c.getR()) + "\" g=\"" + std::to_string(c.getG()) +
               "\" b=\"" + std::to_string(c.getB()) + "\"";
        // An opaque colour needs no a, as the reader takes a missing one as 1. The byte 128
        // becomes about 0.502, which the reader rounds back to 128.
        if (c.getA() != 255) out += " a=\"" + realText(c.getA() / 255.0) + "\"";
        out += "/>\n";
      } else {
        badColor = true;
      }
    }
    if (size[side] && (side ? size[side]->writtenOnEdge(id) : size[side]->writtenOnNode(id))) {
      out += side ? "        <viz:thickness" : "        <viz:size";
      xmlAttribute("value", valueOf(*size[side], side, id));
      out += "/>\n";
    }
    if (shape[side] && (side ? shape[side]->writtenOnEdge(id) : shape[side]->writtenOnNode(id))) {
      out += "        <viz:shape";
      xmlAttribute("value", valueOf(*shape[side], side, id));
      out += "/>\n";
    }
    std::swap(inner, out);
    return inner;
  };
  // Empties the buffer into the stream and returns the stream's state, so a failed write ends the
  // export.
  const auto flush = [&] {
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
    return static_cast<bool>(os);
  };
  out += "    <nodes>\n";
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
    out += "      <node";
    xmlAttribute("id", source.nodeId(n));
    if (label[0] && label[0]->writtenOnNode(n)) xmlAttribute("label", valueOf(*label[0], 0, n));
    const std::string inner = children(0, n);
    // The children are built first because they decide the form of the tag: closed at once, or
    // with content and an end tag.
    out += inner.empty() ? "/>\n" : ">\n" + inner + "      </node>\n";
    // Writing out whenever the buffer passes 65536 bytes keeps memory low, however large the graph
    // is.
    if (out.size() > (1 << 16) && !flush()) return false;
  }
  out += "    </nodes>\n    <edges>\n";
  vkr::PropertyInterface* edgeIds = source.edgeIds();
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    const std::pair<vkr::node, vkr::node>& ends = g.ends(vkr::edge(e));
    out += "      <edge";
    const std::string id = edgeIds ? edgeIds->getEdgeStringValue(vkr::edge(e)) : std::string();
    // An edge without an id gets its position, the form that edgeId() in the reader recognises and
    // does not store.
    xmlAttribute("id", id.empty() ? std::to_string(e) : id);
    xmlAttribute("source", source.nodeId(ends.first.id));
    xmlAttribute("target", source.nodeId(ends.second.id));
    if (label[1] && label[1]->writtenOnEdge(e)) xmlAttribute("label", valueOf(*label[1], 1, e));
    if (weight && weight->writtenOnEdge(e)) xmlAttribute("weight", valueOf(*weight, 1, e));
    const std::string inner = children(1, e);
    out += inner.empty() ? "/>\n" : ">\n" + inner + "      </edge>\n";
    if (out.size() > (1 << 16) && !flush()) return false;
  }
  out += "    </edges>\n  </graph>\n</gexf>\n";
  if (badColor) warnings.add("some \"color\" values are no colour (#rrggbb): left out");
  if (replaced)
    warnings.add(std::to_string(replaced) + " character(s) that XML cannot hold written as U+FFFD");
  // Writes what is left below the limit, and reports a stream that failed at the very end.
  return flush();
}

namespace {
const char* const EXTENSIONS[] = {"gexf", nullptr};
const char* const NO_EXTENSIONS[] = {nullptr};
// "gexf1.3" is a name only: .gexf files are written as 1.2 unless it is asked for.
const FormatName READ_FORMATS[] = {
    {"gexf", EXTENSIONS, nullptr}, {"gexf1.3", NO_EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
// The last field is the version that goes with each name; it has to be one that writeGexf accepts.
const FormatName WRITE_FORMATS[] = {
    {"gexf", EXTENSIONS, "1.2"}, {"gexf1.3", NO_EXTENSIONS, "1.3"}, {nullptr, nullptr, nullptr}};
}  // namespace

// A const at namespace level is private to its source file by default; extern lets others refer to
// the descriptor.
extern const ImportFormat GEXF_IMPORT = {
    "GEXF Import", "Reads a graph in GEXF 1.1 to 1.3", READ_FORMATS, "", "", readGexf, recogniseGexf};
extern const ExportFormat GEXF_EXPORT = {"GEXF Export", "Writes a graph in GEXF 1.2 (or 1.3) with typed attributes",
                                         WRITE_FORMATS, VERSION_PARAMETER, VERSION_HELP, writeGexf};

namespace {
// Objects at namespace level, so they are constructed without a call from any function here.
ImportFactory<GEXF_IMPORT> importFactory;
ExportFactory<GEXF_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
