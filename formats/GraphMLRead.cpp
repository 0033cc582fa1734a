// The GraphML reader: a state machine over libxml2's xmlTextReader.
#include <cmath>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GraphBuilder.h"
#include "GraphMLFormat.h"

namespace vkfmt {
namespace {

// No network, no entity substitution, no DTD loading; small text nodes kept
// inline and blank-only text between elements dropped (a blank-only value
// right before its end tag is kept).
const int READER_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | XML_PARSE_NOBLANKS;

struct Key {
  std::string name;
  Kind kind = Kind::STRING;
  bool forNodes = true, forEdges = true, forGraphs = true;
  int column = -1;
};

// One open element of the GraphML structure.
struct Frame {
  enum Type { OTHER, GRAPH, NODE, EDGE } type;
  int graph;             // the graph handle (GRAPH, and the graph of a NODE or EDGE)
  unsigned int element;  // NODE (NONE for a container), EDGE
  // NODE: what the node is to the graph nested in it (our writer's
  // vekra.group, see GraphMLNesting.h): a node outside it, one of its
  // members, or no node at all, only its container.
  enum Group { OUTSIDE, MEMBER, CONTAINER } group = OUTSIDE;
};

// Whether the prolog of the file (before its first element) holds a document
// type declaration; looked at before libxml2 sees the file, so that no entity
// declaration is ever parsed. Reads at most the first megabyte.
bool hasDocumentType(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string head(1 << 20, '\0');
  head.resize(std::fread(&head[0], 1, head.size(), f));
  std::fclose(f);
  std::size_t i = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (;;) {
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    if (head.compare(i, 2, "<?") == 0) {
      i = head.find("?>", i);
    } else if (head.compare(i, 4, "<!--") == 0) {
      i = head.find("-->", i);
    } else {
      return head.compare(i, 9, "<!DOCTYPE") == 0;
    }
    if (i == std::string::npos) return false;
    i += 2;
  }
}

std::string_view view(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

class GraphMLReader {
 public:
  GraphMLReader(const std::string& path, GraphBuilder& b) : path(path), b(b) {}
  ~GraphMLReader() {
    if (reader) xmlFreeTextReader(reader);
  }

  bool read(std::string& error) {
    if (path != "-" && hasDocumentType(path)) {
      error = path + ": expected GraphML without a document type declaration (<!DOCTYPE> is refused)";
      return false;
    }
    reader = xmlReaderForFile(path.c_str(), nullptr, READER_OPTIONS);
    if (!reader) {
      error = path + ": cannot open the file";
      FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) error = path + ": " + std::strerror(errno);
      else std::fclose(f);
      return false;
    }
    xmlTextReaderSetStructuredErrorHandler(reader, &GraphMLReader::onError, this);
    int r;
    while ((r = xmlTextReaderRead(reader)) == 1) {
      if (!step(error)) return false;
    }
    if (r < 0 || !xmlError.empty()) {
      error = xmlError.empty() ? where() + "the XML is not well-formed" : xmlError;
      return false;
    }
    if (!sawGraph) {
      error = path + ": expected a <graph> element in <graphml>";
      return false;
    }
    return true;
  }

 private:
  static void onError(void* arg, xmlErrorPtr e) {
    GraphMLReader* self = static_cast<GraphMLReader*>(arg);
    if (!e || e->level < XML_ERR_ERROR || !self->xmlError.empty()) return;
    std::string message = e->message ? e->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    self->xmlError = self->path + ":" + std::to_string(e->line) + ":" + std::to_string(e->int2 > 0 ? e->int2 : 1) +
                     ": " + message;
  }

  std::string where() const {
    return path + ":" + std::to_string(xmlTextReaderGetParserLineNumber(reader)) + ":" +
           std::to_string(std::max(1, xmlTextReaderGetParserColumnNumber(reader))) + ": ";
  }

  bool fail(const std::string& what, std::string& error) {
    error = where() + what;
    return false;
  }

  std::string_view attribute(const char* name) {
    const xmlChar* v = nullptr;
    if (xmlTextReaderMoveToAttribute(reader, reinterpret_cast<const xmlChar*>(name)) == 1) {
      v = xmlTextReaderConstValue(reader);
      xmlTextReaderMoveToElement(reader);
    }
    return view(v);
  }

  bool step(std::string& error) {
    const int type = xmlTextReaderNodeType(reader);
    switch (type) {
      case XML_READER_TYPE_DOCUMENT_TYPE:
        return fail("expected GraphML without a document type declaration (<!DOCTYPE> is refused)", error);
      case XML_READER_TYPE_ENTITY_REFERENCE:
      case XML_READER_TYPE_ENTITY:
        return fail("expected no entity reference (only the predefined XML entities are read)", error);
      case XML_READER_TYPE_ELEMENT:
        return startElement(error);
      case XML_READER_TYPE_END_ELEMENT:
        return endElement(error);
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      case XML_READER_TYPE_WHITESPACE:
        if (inData || inDefault) text.append(view(xmlTextReaderConstValue(reader)));
        return true;
      default:
        return true;
    }
  }

  bool startElement(std::string& error) {
    const std::string_view name = view(xmlTextReaderConstLocalName(reader));
    const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
    if (inData || inDefault) {
      if (!warnedXmlData) b.warn("data holding XML elements (not text) is read as its text only");
      warnedXmlData = true;
      return true;
    }
    if (depth == 0) {
      if (name != "graphml") return fail("expected <graphml> as the root element, found <" + std::string(name) + ">", error);
      ++depth;
      if (empty) depth = 0;
      return true;
    }
    Frame frame{Frame::OTHER, currentGraph(), 0};
    if (name == "key") {
      if (!startKey(error)) return false;
    } else if (name == "default" && keyOpen) {
      inDefault = true;
      text.clear();
      if (empty) return endDefault(error);
      return true;
    } else if (name == "graph") {
      skipped = false;
      if (!startGraph(frame, error)) return false;
      if (skipped) return true;
    } else if (name == "node") {
      if (!startNode(frame, error)) return false;
    } else if (name == "edge") {
      if (!startEdge(frame, error)) return false;
    } else if (name == "data") {
      if (!startData(error)) return false;
      if (empty) return endData(error);
      return true;
    } else if (name == "hyperedge" || name == "port" || name == "endpoint") {
      b.warn("<" + std::string(name) + "> elements are not read");
      return skipElement(error);
    }
    if (empty) {
      if (name == "key") keyOpen = false;
      return true;
    }
    frames.push_back(frame);
    return true;
  }

  bool endElement(std::string& error) {
    const std::string_view name = view(xmlTextReaderConstLocalName(reader));
    if (inDefault) return name == "default" ? endDefault(error) : true;
    if (inData) return name == "data" ? endData(error) : true;
    if (name == "key") keyOpen = false;
    if (name == "graphml") depth = 0;
    if (!frames.empty() && (name == "graph" || name == "node" || name == "edge" || name == "key")) frames.pop_back();
    return true;
  }

  // Moves past the current element and its content, then handles the node
  // that follows it.
  bool skipElement(std::string& error) {
    const int r = xmlTextReaderNext(reader);
    if (r == 0) return true;
    if (r < 0) return fail("the XML is not well-formed", error);
    skipped = true;
    return step(error);
  }

  int currentGraph() const {
    for (std::size_t i = frames.size(); i-- > 0;)
      if (frames[i].type == Frame::GRAPH) return frames[i].graph;
    return -1;
  }

  bool startKey(std::string& error) {
    const std::string id(attribute("id"));
    if (id.empty()) return fail("expected an id on <key>", error);
    Key k;
    k.name = std::string(attribute("attr.name"));
    if (k.name.empty()) k.name = id;
    const std::string_view forWhat = attribute("for");
    if (!forWhat.empty() && forWhat != "all") {
      k.forNodes = forWhat == "node";
      k.forEdges = forWhat == "edge";
      k.forGraphs = forWhat == "graph";
    }
    const std::string_view type = attribute("attr.type");
    if (type == "boolean") k.kind = Kind::BOOL;
    else if (type == "int" || type == "long") k.kind = Kind::INT;
    else if (type == "float" || type == "double") k.kind = Kind::DOUBLE;
    else if (type.empty() || type == "string") k.kind = Kind::STRING;
    else return fail("expected attr.type boolean, int, long, float, double or string, found \"" + std::string(type) + "\"", error);
    if (k.forNodes || k.forEdges) {
      k.column = b.column(k.name);
      if (k.forNodes) b.declare(GraphBuilder::NODES, k.column, k.kind == Kind::INT ? Kind::INT : k.kind);
      if (k.forEdges) b.declare(GraphBuilder::EDGES, k.column, k.kind == Kind::INT ? Kind::INT : k.kind);
    }
    keys[id] = k;
    currentKey = id;
    keyOpen = true;
    return true;
  }

  bool parseTyped(const Key& k, const std::string& t, Value& v, std::string& error) {
    std::string_view s = t;
    if (k.kind != Kind::STRING) {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
      while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    }
    bool bv = false;
    long long i = 0;
    double d = 0;
    switch (k.kind) {
      case Kind::BOOL:
        if (!parseBoolean(s, bv, true)) return fail("expected a boolean for \"" + k.name + "\", found \"" + std::string(s) + "\"", error);
        v = Value::boolean(bv);
        return true;
      case Kind::INT:
        if (parseInteger(s, i)) v = Value::integer(i);
        else if (parseReal(s, d, false) && std::isfinite(d) && std::trunc(d) == d) v = Value::real(d);  // integral, beyond 64 bits
        else return fail("expected an integer for \"" + k.name + "\", found \"" + std::string(s) + "\"", error);
        return true;
      case Kind::DOUBLE:
        if (!parseReal(s, d, true)) return fail("expected a number for \"" + k.name + "\", found \"" + std::string(s) + "\"", error);
        v = Value::real(d);
        return true;
      default:
        v = Value::string(t);
        return true;
    }
  }

  bool endDefault(std::string& error) {
    inDefault = false;
    const Key& k = keys[currentKey];
    Value v;
    if (!parseTyped(k, text, v, error)) return false;
    if (k.forNodes) b.setDefault(GraphBuilder::NODES, k.column, v);
    if (k.forEdges) b.setDefault(GraphBuilder::EDGES, k.column, v);
    return true;
  }

  bool startGraph(Frame& frame, std::string& error) {
    const std::string_view edgedefault = attribute("edgedefault");
    const std::string_view id = attribute("id");
    frame.type = Frame::GRAPH;
    if (!sawGraph) {
      if (frames.size() > 0 && currentGraph() >= 0) return fail("expected the first <graph> directly in <graphml>", error);
      sawGraph = true;
      directed = edgedefault == "directed";
      if (!edgedefault.empty() && !directed && edgedefault != "undirected")
        return fail("expected edgedefault \"directed\" or \"undirected\"", error);
      b.setDirected(directed);
      frame.graph = 0;
      return true;
    }
    // A nested graph belongs to the node around it.
    if (frames.empty() || frames.back().type != Frame::NODE) {
      if (currentGraph() < 0) {
        b.warn("only the first graph of the file is read");
        frame.type = Frame::OTHER;
        return skipElement(error);
      }
      return fail("expected a nested <graph> inside a <node>", error);
    }
    const Frame& node = frames.back();
    frame.graph = b.addSubgraph(node.graph, std::string(id));
    if (node.group == Frame::MEMBER) b.addToSubgraph(frame.graph, node.element);
    else if (node.group == Frame::OUTSIDE) b.setGraphAttribute(frame.graph, "node", Value::string(b.nodeId(node.element)));
    return true;
  }

  bool startNode(Frame& frame, std::string& error) {
    const std::string_view id = attribute("id");
    if (id.empty()) return fail("expected an id on <node>", error);
    if (currentGraph() < 0) return fail("expected <node> inside a <graph>", error);
    frame.type = Frame::NODE;
    frame.graph = currentGraph();
    const std::string_view group = attribute("vekra.group");
    if (group == "container") {
      frame.group = Frame::CONTAINER;
      frame.element = GraphBuilder::NONE;
      element = frame;
      return true;
    }
    if (group == "member") frame.group = Frame::MEMBER;
    unsigned int n = b.findNode(id);
    if (n != GraphBuilder::NONE && n < declared.size() && declared[n])
      return fail("the node id \"" + std::string(id) + "\" is declared twice", error);
    if (n == GraphBuilder::NONE) n = b.nodeFor(id);
    if (declared.size() <= n) declared.resize(std::max<std::size_t>(n + 1, declared.size() * 2), 0);
    declared[n] = 1;
    frame.element = n;
    if (frame.graph > 0) b.addToSubgraph(frame.graph, n);
    element = frame;
    return true;
  }

  bool startEdge(Frame& frame, std::string& error) {
    const std::string_view source = attribute("source");
    const std::string_view target = attribute("target");
    if (source.empty() || target.empty()) return fail("expected source and target on <edge>", error);
    if (currentGraph() < 0) return fail("expected <edge> inside a <graph>", error);
    const unsigned int s = b.nodeFor(source);
    const unsigned int t = b.nodeFor(target);
    const unsigned int e = b.addEdge(s, t);
    const std::string_view id = attribute("id");
    if (!id.empty()) b.setEdgeId(e, id);
    const std::string_view dir = attribute("directed");
    if (!dir.empty() && (dir == "true") != directed && !warnedMixed) {
      b.warn("edges whose direction differs from the graph's edgedefault are read as the graph's");
      warnedMixed = true;
    }
    frame.type = Frame::EDGE;
    frame.graph = currentGraph();
    frame.element = e;
    if (frame.graph > 0) b.addEdgeToSubgraph(frame.graph, e);
    element = frame;
    return true;
  }

  bool startData(std::string& error) {
    const std::string key(attribute("key"));
    const auto it = keys.find(key);
    if (it == keys.end()) return fail("expected a declared key, found key=\"" + key + "\"", error);
    dataKey = &it->second;
    inData = true;
    text.clear();
    if (frames.empty()) return fail("expected <data> inside a graph, a node or an edge", error);
    dataFrame = frames.back();
    return true;
  }

  bool endData(std::string& error) {
    inData = false;
    const Key& k = *dataKey;
    Value v;
    if (!parseTyped(k, text, v, error)) return false;
    switch (dataFrame.type) {
      case Frame::NODE:
        if (!k.forNodes) return fail("the key \"" + k.name + "\" is not declared for nodes", error);
        if (dataFrame.element == GraphBuilder::NONE) return true;  // a container's
        b.set(GraphBuilder::NODES, k.column, dataFrame.element, v);
        return true;
      case Frame::EDGE:
        if (!k.forEdges) return fail("the key \"" + k.name + "\" is not declared for edges", error);
        b.set(GraphBuilder::EDGES, k.column, dataFrame.element, v);
        return true;
      case Frame::GRAPH:
        b.setGraphAttribute(dataFrame.graph, k.name, v);
        return true;
      default:
        return true;
    }
  }

  const std::string& path;
  GraphBuilder& b;
  xmlTextReaderPtr reader = nullptr;
  std::string xmlError;
  std::unordered_map<std::string, Key> keys;
  std::vector<Frame> frames;
  std::vector<unsigned char> declared;
  Frame element{Frame::OTHER, 0, 0};
  Frame dataFrame{Frame::OTHER, 0, 0};
  const Key* dataKey = nullptr;
  std::string currentKey;
  std::string text;
  int depth = 0;
  bool skipped = false;  // the current element was skipped with its content
  bool keyOpen = false, inDefault = false, inData = false;
  bool sawGraph = false, directed = false, warnedMixed = false, warnedXmlData = false;
};

}  // namespace

bool readGraphML(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  GraphMLReader reader(path, builder);
  return reader.read(error);
}

}  // namespace vkfmt
