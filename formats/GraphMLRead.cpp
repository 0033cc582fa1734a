// The GraphML reader: a state machine driven by libxml2's SAX2 push parser.
// The file is handed to the parser in large blocks; the parser builds no
// tree, and attribute values and text come as views into its own buffers.
#include <libxml/parser.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GraphBuilder.h"
#include "GraphMLFormat.h"
#include "GraphMLMembership.h"

namespace vkfmt {
namespace {

// No network, no entity substitution, no DTD loading or validation; warnings
// are not reported. A document type declaration is refused as it starts, so
// no entity can ever be declared (only the predefined five are read).
const int PARSER_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOWARNING;
// The size of the blocks read from the file and handed to the parser, which
// copies them into its own buffer: small enough to stay in the cache.
const std::size_t BLOCK = 1 << 16;

// The element and attribute names the reader knows.
enum Word {
  // These values index both WORD_TEXT and the reader's word table, so a name added here needs its
  // text at the same position there. WORDS stays last because it gives the size of both arrays.
  E_GRAPHML, E_GRAPH, E_NODE, E_EDGE, E_DATA, E_KEY, E_DEFAULT, E_HYPEREDGE, E_PORT, E_ENDPOINT,
  A_ID, A_SOURCE, A_TARGET, A_KEY, A_FOR, A_ATTR_NAME, A_ATTR_TYPE, A_EDGEDEFAULT, A_DIRECTED, A_GROUP, WORDS
};
const char* const WORD_TEXT[WORDS] = {
    "graphml", "graph", "node", "edge", "data", "key", "default", "hyperedge", "port", "endpoint",
    "id", "source", "target", "key", "for", "attr.name", "attr.type", "edgedefault", "directed", "vekra.group"};

// One <key> declaration. The column is set for keys that apply to nodes or edges; a key for graphs
// alone keeps -1, since graph values are stored by name and not in a column.
struct Key {
  std::string id, name;
  Kind kind = Kind::STRING;
  // A missing "for" attribute and for="all" both leave these as they are, so such a key applies to
  // nodes, edges and graphs alike.
  bool forNodes = true, forEdges = true, forGraphs = true;
  int column = -1;
};

// One open element of the GraphML structure.
struct Frame {
  // OTHER stands for an element that carries no values of its own, such as <key> or an unknown
  // one. It is still pushed, so that its end tag pops its own frame and not the one around it.
  enum Type { OTHER, GRAPH, NODE, EDGE } type;
  // The first graph has handle 0, nested ones take the handle addSubgraph returns, and -1 means
  // that no graph is open.
  int graph;             // the graph handle (GRAPH, and the graph of a NODE or EDGE)
  unsigned int element;  // NODE (NONE for a container), EDGE
  // NODE: what the node is to the graph nested in it (our writer's
  // vekra.group, see GraphMLNesting.h): a node outside it, one of its
  // members, or no node at all, only its container.
  enum Group { OUTSIDE, MEMBER, CONTAINER } group = OUTSIDE;
};

// A null name becomes an empty view, because constructing a string_view from a null pointer is
// undefined.
std::string_view view(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

class GraphMLReader {
 public:
  // Both arguments are kept as references, so the caller's path and builder must outlive the
  // reader.
  GraphMLReader(const std::string& path, GraphBuilder& b) : path(path), b(b) { frames.reserve(16); }
  // This runs on every way out of read, so its early returns need no cleanup. Standard input
  // belongs to the process and is left open.
  ~GraphMLReader() {
    if (ctxt) xmlFreeParserCtxt(ctxt);
    if (file && file != stdin) std::fclose(file);
  }

  bool read(std::string& error) {
    file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    b.readProgress().start(file);
    std::vector<char> block(BLOCK);
    std::size_t got = std::fread(block.data(), 1, block.size(), file);
    b.readProgress().add(got);
    if (got == 0 && !std::ferror(file)) {
      error = path + ":1:1: expected a <graphml> document, found an empty file";
      return false;
    }
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &GraphMLReader::onStart;
    sax.endElementNs = &GraphMLReader::onEnd;
    sax.characters = &GraphMLReader::onText;
    sax.ignorableWhitespace = &GraphMLReader::onText;
    sax.cdataBlock = &GraphMLReader::onText;
    sax.internalSubset = &GraphMLReader::onDocumentType;
    sax.serror = &GraphMLReader::onError;
    ctxt = xmlCreatePushParserCtxt(&sax, this, block.data(), static_cast<int>(std::min<std::size_t>(got, 4)),
                                   path.c_str());
    if (!ctxt) {
      error = path + ": cannot start the XML parser";
      return false;
    }
    xmlCtxtUseOptions(ctxt, PARSER_OPTIONS);
    // The parser hands out element and attribute names from its dictionary,
    // one pointer per name: they are told apart by pointer.
    for (int w = 0; w < WORDS; ++w) word[w] = xmlDictLookup(ctxt->dict, reinterpret_cast<const xmlChar*>(WORD_TEXT[w]), -1);
    std::size_t offset = std::min<std::size_t>(got, 4);
    // The first XML error ends the read: nothing after it is read.
    while (!failed && xmlError.empty() && !b.budget().exceeded() && got > 0) {
      xmlParseChunk(ctxt, block.data() + offset, static_cast<int>(got - offset), 0);
      offset = 0;
      got = std::fread(block.data(), 1, block.size(), file);
      b.readProgress().add(got);
    }
    if (!failed && xmlError.empty() && std::ferror(file))
      return fail(std::string("cannot read the file: ") + std::strerror(errno), error);
    if (b.budget().exceeded()) return false;  // the import gives the budget's reason
    if (!failed && xmlError.empty()) xmlParseChunk(ctxt, nullptr, 0, 1);
    if (failed) {
      error = firstError;
      return false;
    }
    if (!xmlError.empty() || !ctxt->wellFormed) {
      error = xmlError.empty() ? where() + "the XML is not well-formed" : xmlError;
      return false;
    }
    if (!sawGraph) {
      error = path + ": expected a <graph> element in <graphml>";
      return false;
    }
    std::string why;
    if (!membership.finish(b, why)) {
      error = path + ": " + why;
      return false;
    }
    return true;
  }

 private:
  // --- the parser's callbacks ---

  static void onStart(void* self, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                      int count, int, const xmlChar** attributes) {
    GraphMLReader* r = static_cast<GraphMLReader*>(self);
    if (r->failed) return;
    if (r->b.budget().exceeded()) return r->stop();
    r->takeAttributes(attributes, count);
    if (!r->startElement(localname)) r->stop();
  }

  static void onEnd(void* self, const xmlChar* localname, const xmlChar*, const xmlChar*) {
    GraphMLReader* r = static_cast<GraphMLReader*>(self);
    if (!r->failed && !r->endElement(localname)) r->stop();
  }

  static void onText(void* self, const xmlChar* text, int length) {
    GraphMLReader* r = static_cast<GraphMLReader*>(self);
    if ((r->inData || r->inDefault) && r->skipDepth == 0) {
      // Held until the element ends (the value is then the builder's), with
      // the room the string keeps to grow.
      r->textHeld += 2 * static_cast<std::size_t>(length);
      if (!r->b.budget().charge(2 * static_cast<std::size_t>(length))) return r->stop();
      r->text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    }
  }

  static void onDocumentType(void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
    GraphMLReader* r = static_cast<GraphMLReader*>(self);
    r->fail("expected GraphML without a document type declaration (<!DOCTYPE> is refused)", r->firstError);
    r->stop();
  }

  static void onError(void* self, xmlErrorPtr e) {
    GraphMLReader* r = static_cast<GraphMLReader*>(self);
    if (!e || e->level < XML_ERR_ERROR || !r->xmlError.empty() || e->code == XML_ERR_USER_STOP) return;
    std::string message = e->message ? e->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    r->xmlError = r->path + ":" + std::to_string(e->line) + ":" + std::to_string(e->int2 > 0 ? e->int2 : 1) + ": " +
                  message;
    if (r->ctxt) xmlStopParser(r->ctxt);
  }

  void releaseText() {
    b.budget().release(textHeld);
    textHeld = 0;
    text.clear();
  }

  // Sets failed first, so that events arriving while the parser winds down are ignored. It needs
  // an existing context, which holds for the callbacks it is called from.
  void stop() {
    failed = true;
    xmlStopParser(ctxt);
  }

  std::string where() const {
    return path + ":" + std::to_string(ctxt ? xmlSAX2GetLineNumber(ctxt) : 0) + ":" +
           std::to_string(std::max(1, ctxt ? xmlSAX2GetColumnNumber(ctxt) : 1)) + ": ";
  }

  // Writes the message to the given string and leaves failed alone. Like the overload below it
  // returns false, so that a caller can report and give up in one return statement.
  bool fail(const std::string& what, std::string& error) {
    error = where() + what;
    return false;
  }
  // The form used by the structure methods: the message goes to firstError, which read hands to
  // its caller once the parser has stopped.
  bool fail(const std::string& what) {
    failed = true;
    return fail(what, firstError);
  }

  // The start tag's attributes (5 pointers each: local name, prefix, URI,
  // value, end of value) as views. Without entity substitution the parser
  // keeps a '&' of a value as "&#38;" (every other reference is decoded):
  // such values are decoded into storage of their own.
  void takeAttributes(const xmlChar** attributes, int count) {
    // The arrays grow but do not shrink, so entries from attrCount on are left over from earlier
    // tags and must not be read. Growing comes before any view is stored, since a resize can move
    // the decoded strings that views point into.
    attrCount = count;
    if (names.size() < static_cast<std::size_t>(count)) {
      names.resize(count);
      values.resize(count);
      decoded.resize(count);
    }
    for (int i = 0; i < count; ++i) {
      const xmlChar* const* a = attributes + 5 * i;
      names[i] = a[0];
      // The value is not null-terminated in the parser's buffer; its length comes from the end
      // pointer.
      values[i] = std::string_view(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
      if (values[i].find('&') == std::string_view::npos) continue;
      std::string& d = decoded[i];
      d.clear();
      for (std::size_t j = 0; j < values[i].size(); ++j) {
        d += values[i][j];
        // The '&' is copied and the four characters after it are passed over. In "a&#38;b" the '&'
        // is at 1, j moves to 5 and the loop's increment to 6, the 'b', which gives "a&b".
        if (values[i][j] == '&' && values[i].compare(j + 1, 4, "#38;") == 0) j += 4;
      }
      values[i] = d;
    }
  }

  // The value of the current element's attribute w ("" when absent).
  std::string_view attribute(Word w) const {
    // Names are compared as dictionary pointers, so no characters are read. A tag has few
    // attributes, which makes a linear search enough.
    for (int i = 0; i < attrCount; ++i)
      if (names[i] == word[w]) return values[i];
    return std::string_view();
  }

  // --- the structure ---

  bool startElement(const xmlChar* tag) {
    if (skipDepth > 0) {
      ++skipDepth;
      return true;
    }
    if (inData || inDefault) {
      if (!warnedXmlData) b.warn("data holding XML elements (not text) is read as its text only");
      warnedXmlData = true;
      ++textDepth;
      return true;
    }
    if (depth == 0) {
      if (tag != word[E_GRAPHML]) return fail("expected <graphml> as the root element, found <" + std::string(view(tag)) + ">");
      depth = 1;
      return true;
    }
    Frame frame{Frame::OTHER, currentGraph(), 0};
    if (tag == word[E_NODE]) {
      if (!startNode(frame)) return false;
    } else if (tag == word[E_EDGE]) {
      if (!startEdge(frame)) return false;
    } else if (tag == word[E_DATA]) {
      return startData();
    } else if (tag == word[E_KEY]) {
      if (!startKey()) return false;
    } else if (tag == word[E_DEFAULT] && keyOpen) {
      inDefault = true;
      releaseText();
      return true;
    } else if (tag == word[E_GRAPH]) {
      if (!startGraph(frame)) return false;
      if (skipDepth > 0) return true;
    } else if (tag == word[E_HYPEREDGE] || tag == word[E_PORT] || tag == word[E_ENDPOINT]) {
      b.warn("<" + std::string(view(tag)) + "> elements are not read");
      skipDepth = 1;
      return true;
    }
    b.budget().charge(2 * sizeof(Frame));  // with the room the stack keeps
    frames.push_back(frame);
    return true;
  }

  bool endElement(const xmlChar* tag) {
    if (skipDepth > 0) {
      --skipDepth;
      return true;
    }
    if (textDepth > 0) {
      --textDepth;
      return true;
    }
    if (inDefault) return endDefault();
    if (inData) return endData();
    if (tag == word[E_KEY]) keyOpen = false;
    if (tag == word[E_GRAPHML]) depth = 0;
    else if (!frames.empty()) {
      frames.pop_back();
      b.budget().release(2 * sizeof(Frame));
    }
    return true;
  }

  // The graph of the innermost open <graph> (-1 outside any): every frame
  // keeps the graph it was opened in, or its own.
  int currentGraph() const { return frames.empty() ? -1 : frames.back().graph; }

  bool startKey() {
    std::unique_ptr<Key> k(new Key());
    k->id = std::string(attribute(A_ID));
    if (k->id.empty()) return fail("expected an id on <key>");
    k->name = std::string(attribute(A_ATTR_NAME));
    if (k->name.empty()) k->name = k->id;
    const std::string_view forWhat = attribute(A_FOR);
    if (!forWhat.empty() && forWhat != "all") {
      k->forNodes = forWhat == "node";
      k->forEdges = forWhat == "edge";
      k->forGraphs = forWhat == "graph";
    }
    const std::string_view type = attribute(A_ATTR_TYPE);
    if (type == "boolean") k->kind = Kind::BOOL;
    else if (type == "int" || type == "long") k->kind = Kind::INT;
    else if (type == "float" || type == "double") k->kind = Kind::DOUBLE;
    else if (type.empty() || type == "string") k->kind = Kind::STRING;
    else return fail("expected attr.type boolean, int, long, float, double or string, found \"" + std::string(type) + "\"");
    // A flat file's subgraph data makes no property.
    const bool membershipKey = k->name == MEMBERSHIP_KEY && k->kind == Kind::STRING;
    if ((k->forNodes || k->forEdges) && !membershipKey) {
      k->column = b.column(k->name);
      if (k->forNodes) b.declare(GraphBuilder::NODES, k->column, k->kind);
      if (k->forEdges) b.declare(GraphBuilder::EDGES, k->column, k->kind);
    }
    // A key declared again under the same id replaces the earlier one.
    currentKey = k.get();
    dataKey = nullptr;
    keyById[k->id] = k.get();
    keys.push_back(std::move(k));
    keyOpen = true;
    return true;
  }

  // Converts text to the key's kind. Blanks around booleans and numbers are dropped, since files
  // often break lines there, while strings keep theirs as part of the value.
  bool parseTyped(const Key& k, std::string_view s, Value& v) {
    if (k.kind != Kind::STRING) {
      while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
      while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    }
    bool bv = false;
    long long i = 0;
    double d = 0;
    switch (k.kind) {
      case Kind::BOOL:
        if (!parseBoolean(s, bv, true)) return fail("expected a boolean for \"" + k.name + "\", found \"" + std::string(s) + "\"");
        v = Value::boolean(bv);
        return true;
      case Kind::INT:
        // A number too large for a 64-bit integer is kept as a real as long as it has no fraction.
        // A real such as 2.5 is refused, because trunc gives 2, and so are infinities and NaN.
        if (parseInteger(s, i)) v = Value::integer(i);
        else if (parseReal(s, d, false) && std::isfinite(d) && std::trunc(d) == d) v = Value::real(d);  // integral, beyond 64 bits
        else return fail("expected an integer for \"" + k.name + "\", found \"" + std::string(s) + "\"");
        return true;
      case Kind::DOUBLE:
        if (!parseReal(s, d, true)) return fail("expected a number for \"" + k.name + "\", found \"" + std::string(s) + "\"");
        v = Value::real(d);
        return true;
      default:
        v = Value::string(s);
        return true;
    }
  }

  bool endDefault() {
    inDefault = false;
    const Key& k = *currentKey;
    Value v;
    if (!parseTyped(k, text, v)) return false;
    if (k.column < 0) return true;
    if (k.forNodes) b.setDefault(GraphBuilder::NODES, k.column, v);
    if (k.forEdges) b.setDefault(GraphBuilder::EDGES, k.column, v);
    return true;
  }

  bool startGraph(Frame& frame) {
    const std::string_view edgedefault = attribute(A_EDGEDEFAULT);
    const std::string_view id = attribute(A_ID);
    frame.type = Frame::GRAPH;
    if (!sawGraph) {
      sawGraph = true;
      // The first graph decides the direction of all edges. Without an edgedefault it is read as
      // undirected.
      directed = edgedefault == "directed";
      if (!edgedefault.empty() && !directed && edgedefault != "undirected")
        return fail("expected edgedefault \"directed\" or \"undirected\"");
      b.setDirected(directed);
      frame.graph = 0;
      return true;
    }
    // A nested graph belongs to the node around it.
    if (frames.empty() || frames.back().type != Frame::NODE) {
      // Outside any graph this is a further top-level graph, which is passed over with a warning.
      // Inside a graph but not directly in a node it has no holder to attach to, and reading
      // fails.
      if (currentGraph() < 0) {
        b.warn("only the first graph of the file is read");
        skipDepth = 1;
        return true;
      }
      return fail("expected a nested <graph> inside a <node>");
    }
    const Frame& node = frames.back();
    frame.graph = b.addSubgraph(node.graph, std::string(id));
    // A member holder is itself put into the nested graph. A node outside it is recorded by its id
    // in the graph's "node" attribute, so that the link is not lost. A container is no node and
    // leaves neither trace.
    if (node.group == Frame::MEMBER) b.addToSubgraph(frame.graph, node.element);
    else if (node.group == Frame::OUTSIDE) b.setGraphAttribute(frame.graph, "node", Value::string(b.nodeId(node.element)));
    return true;
  }

  bool startNode(Frame& frame) {
    const std::string_view id = attribute(A_ID);
    if (id.empty()) return fail("expected an id on <node>");
    if (currentGraph() < 0) return fail("expected <node> inside a <graph>");
    frame.type = Frame::NODE;
    frame.graph = currentGraph();
    const std::string_view group = attrCount > 1 ? attribute(A_GROUP) : std::string_view();
    if (group == "container") {
      frame.group = Frame::CONTAINER;
      frame.element = GraphBuilder::NONE;
      return true;
    }
    if (group == "member") frame.group = Frame::MEMBER;
    // One lookup: a node older than this element is one an edge or an
    // earlier <node> made.
    const unsigned int before = b.nodeCount();
    const unsigned int n = b.nodeFor(id);
    if (n < before && n < declared.size() && declared[n])
      return fail("the node id \"" + std::string(id) + "\" is declared twice");
    if (declared.size() <= n) declared.resize(std::max<std::size_t>(n + 1, declared.size() * 2), 0);
    declared[n] = 1;
    frame.element = n;
    if (frame.graph > 0) b.addToSubgraph(frame.graph, n);
    return true;
  }

  bool startEdge(Frame& frame) {
    const std::string_view source = attribute(A_SOURCE);
    const std::string_view target = attribute(A_TARGET);
    if (source.empty() || target.empty()) return fail("expected source and target on <edge>");
    if (currentGraph() < 0) return fail("expected <edge> inside a <graph>");
    // Ends are looked up by identifier and created when new, so edges may come before the nodes
    // they join.
    const unsigned int s = b.nodeFor(source);
    const unsigned int t = b.nodeFor(target);
    const unsigned int e = b.addEdge(s, t);
    // Source and target take two attributes, so the optional ones are looked for when there are
    // more.
    if (attrCount > 2) {
      const std::string_view id = attribute(A_ID);
      if (!id.empty()) b.setEdgeId(e, id);
      const std::string_view dir = attribute(A_DIRECTED);
      // Anything but "true" counts as undirected here. The edge is read with the graph's direction
      // either way, and the warning comes once for the file.
      if (!dir.empty() && (dir == "true") != directed && !warnedMixed) {
        b.warn("edges whose direction differs from the graph's edgedefault are read as the graph's");
        warnedMixed = true;
      }
    }
    frame.type = Frame::EDGE;
    frame.graph = currentGraph();
    frame.element = e;
    if (frame.graph > 0) b.addEdgeToSubgraph(frame.graph, e);
    return true;
  }

  bool startData() {
    const std::string_view key = attribute(A_KEY);
    if (!dataKey || dataKey->id != key) {
      const auto it = keyById.find(std::string(key));
      if (it == keyById.end()) return fail("expected a declared key, found key=\"" + std::string(key) + "\"");
      dataKey = it->second;
    }
    if (frames.empty()) return fail("expected <data> inside a graph, a node or an edge");
    inData = true;
    releaseText();
    dataFrame = frames.back();
    return true;
  }

  bool endData() {
    inData = false;
    const Key& k = *dataKey;
    if (!parseTyped(k, text, value)) return false;
    if (k.name == MEMBERSHIP_KEY && value.kind == Kind::STRING) return endMembership();
    switch (dataFrame.type) {
      case Frame::NODE:
        if (!k.forNodes) return fail("the key \"" + k.name + "\" is not declared for nodes");
        if (dataFrame.element == GraphBuilder::NONE) return true;  // a container's
        b.set(GraphBuilder::NODES, k.column, dataFrame.element, value);
        return true;
      case Frame::EDGE:
        if (!k.forEdges) return fail("the key \"" + k.name + "\" is not declared for edges");
        b.set(GraphBuilder::EDGES, k.column, dataFrame.element, value);
        return true;
      case Frame::GRAPH:
        b.setGraphAttribute(dataFrame.graph, k.name, value);
        return true;
      default:
        return true;
    }
  }

  // A flat file's subgraph data (see GraphMLMembership.h); elsewhere than on
  // the root, a node or an edge it is an ordinary attribute.
  bool endMembership() {
    std::string why;
    switch (dataFrame.type) {
      case Frame::NODE:
        if (dataFrame.element != GraphBuilder::NONE) membership.addNode(dataFrame.element, value.text);
        return true;
      case Frame::EDGE:
        membership.addEdge(dataFrame.element, value.text);
        return true;
      case Frame::GRAPH:
        if (dataFrame.graph != 0) break;
        if (!membership.readTable(value.text, b, why)) return fail(why);
        return true;
      default:
        return true;
    }
    b.setGraphAttribute(dataFrame.graph, dataKey->name, value);
    return true;
  }

  const std::string& path;
  GraphBuilder& b;
  SubgraphRestorer membership;
  std::FILE* file = nullptr;
  xmlParserCtxtPtr ctxt = nullptr;
  const xmlChar* word[WORDS];  // the names in the parser's dictionary
  std::vector<const xmlChar*> names;  // the current start tag's attributes
  std::vector<std::string_view> values;
  std::vector<std::string> decoded;
  int attrCount = 0;
  bool failed = false;      // stopped: firstError says why
  std::string firstError, xmlError;
  std::vector<std::unique_ptr<Key>> keys;
  std::unordered_map<std::string, Key*> keyById;
  const Key* currentKey = nullptr;  // the <key> last opened
  const Key* dataKey = nullptr;     // the key of the <data> last opened
  std::vector<Frame> frames;
  std::vector<unsigned char> declared;
  Frame dataFrame{Frame::OTHER, 0, 0};
  Value value;
  std::string text;
  std::size_t textHeld = 0;  // bytes of text charged to the budget
  // 0 outside the root element and 1 inside it; it does not count nesting.
  int depth = 0;
  int skipDepth = 0;  // inside an element read over with its content
  int textDepth = 0;  // inside elements within <data> or <default>
  bool keyOpen = false, inDefault = false, inData = false;
  bool sawGraph = false, directed = false, warnedMixed = false, warnedXmlData = false;
};

}  // namespace

bool readGraphML(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  // libxml2's parsers may run on many threads once its globals are set up,
  // which must happen once, before any of them starts.
  static std::once_flag initialised;
  std::call_once(initialised, xmlInitParser);
  GraphMLReader reader(path, builder);
  return reader.read(error);
}

}  // namespace vkfmt
