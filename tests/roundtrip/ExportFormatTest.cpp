// The export plugin: its metadata and registration, the exact bytes it writes
// for a small hierarchy, and how it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "GraphCompare.h"
#include "RandomGraph.h"
#include "RoundTripSupport.h"
#include "VKRBExportModule.h"
#include "VkrbBuilder.h"
#include "vekra/BitmapDir.h"
#include "vekra/ExportModule.h"
#include "vekra/GraphAbstract.h"
#include "vekra/PluginLister.h"
#include "vekra/Properties.h"

namespace {

using roundtrip::exportWithPlugin;

// The memcpy keeps the host's byte order, so the result is little-endian on a little-endian host:
// 3 becomes the bytes 03 00 00 00. The string is created with its full length first because the
// copy writes into it in place.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  std::memcpy(&s[0], &v, 4);
  return s;
}
// The cast to unsigned is defined for negative values too and wraps modulo 2^32, so -1 becomes
// four FF bytes.
std::string i32(int v) { return le32(static_cast<std::uint32_t>(v)); }
// A string value in its binary form.
std::string str(const std::string& s) { return le32(static_cast<std::uint32_t>(s.size())) + s; }

// --- Plugin frame. ---

TEST(VKRBExportPlugin, MetadataAnswersWithoutContext) {
  // The metadata has to be available from an object built without a context, so nothing here may
  // depend on a graph or a progress object.
  VKRBExport plugin(nullptr);
  const vkr::ExportModule& base = plugin;
  EXPECT_EQ(base.name(), "VKRB Export");
  EXPECT_EQ(base.group(), "File");
  EXPECT_EQ(base.category(), "Export");
  EXPECT_EQ(base.fileExtension(), "vkrb");
  EXPECT_EQ(base.icon(), ":/vkrb/vkrb_icon.png");
  EXPECT_EQ(base.release(), "1.0");
  EXPECT_FALSE(base.info().empty());
  EXPECT_TRUE(plugin.parameters.parameters.empty());
  EXPECT_EQ(plugin.graph, nullptr);
}

TEST(VKRBExportPlugin, RegisteredWithTheImportAndUsableThroughTheRegistry) {
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  ASSERT_TRUE(lister->pluginExists("VKRB Export"));
  ASSERT_TRUE(lister->pluginExists("VKRB Import"));
  EXPECT_EQ(lister->pluginInformation("VKRB Export")->category(), "Export");

  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(3, nodes);
  g->getAttributes().set("k", 2);
  vkr::SimplePluginProgress progress;
  // The plugin is declared after the context and the progress object, so it is destroyed before
  // them and its context stays valid for its whole life.
  vkr::AlgorithmContext context(g.get(), nullptr, &progress);
  std::unique_ptr<vkr::Plugin> plugin(lister->getPluginObject("VKRB Export", &context));
  // The registry hands out the base plugin type. The cast gives null both for a plugin of another
  // kind and for no plugin at all, so one assertion covers both.
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
  ASSERT_NE(exporter, nullptr);
  std::ostringstream out;
  ASSERT_TRUE(exporter->exportGraph(out));
  // Two routes to the exporter must agree byte for byte: the registry's object here and the helper
  // used by the other tests.
  EXPECT_EQ(out.str(), exportWithPlugin(g.get()).bytes);
  EXPECT_TRUE(roundtrip::sameGraph(*g, *roundtrip::importGraphFrom(out.str())));
}

// --- The bytes. ---

// Root: nodes 0..3, edges e0 (0,1), e1 (1,2), e2 (3,0). Subgraphs created in
// the order 7 (below the root), 9 (below the root), 5 (below 7).
struct SmallHierarchy {
  SmallHierarchy() : root(new vkr::GraphAbstract()) {
    std::vector<vkr::node> nodes;
    root->addNodes(4, nodes);
    std::vector<vkr::edge> edges;
    root->addEdges({{vkr::node(0), vkr::node(1)}, {vkr::node(1), vkr::node(2)}, {vkr::node(3), vkr::node(0)}}, edges);
    // The casts are unchecked and rely on a GraphAbstract creating subgraphs of its own class.
    sub7 = static_cast<vkr::GraphAbstract*>(root->addSubGraph(7));
    sub9 = static_cast<vkr::GraphAbstract*>(root->addSubGraph(9));
    add(sub7, {0, 1, 3}, {0, 2});
    add(sub9, {2}, {});
    sub5 = sub7->addSubGraph(5);
    // Node 1 already belongs to sub7 at this point, so sub5 takes only an element its parent
    // holds.
    add(sub5, {1}, {});
  }

  static void add(vkr::Graph* g, const std::vector<unsigned int>& nodeIds, const std::vector<unsigned int>& edgeIds) {
    // The iterators live on the stack, so the graph may only borrow them during the call and must
    // not delete them. An empty id list goes the same way and adds nothing.
    roundtrip::IdListIterator<vkr::node> itN(nodeIds);
    g->addNodes(&itN);
    roundtrip::IdListIterator<vkr::edge> itE(edgeIds);
    g->addEdges(&itE);
  }

  // Only the root is owned here. The subgraph pointers below are plain references that this struct
  // never deletes.
  std::unique_ptr<vkr::GraphAbstract> root;
  vkr::GraphAbstract* sub7;
  vkr::GraphAbstract* sub9;
  vkr::Graph* sub5;
};

TEST(VKRBExportBytes, SmallHierarchyIsWrittenFieldByField) {
  SmallHierarchy h;
  const std::string& dir = vkr::VekraBitmapDir;

  // A sparse property filled in descending order: written ascending.
  vkr::IntegerProperty* weight = h.root->getLocalProperty<vkr::IntegerProperty>("weight");
  // The default comes first and the values after it are exceptions to it. Ids 500 and 1000000 are
  // not nodes of this four-node graph, yet the expected bytes include them: the export follows the
  // stored values, not the graph's members.
  weight->setAllNodeValue(5);
  weight->setNodeValue(vkr::node(1000000), 1);
  weight->setNodeValue(vkr::node(500), 3);
  weight->setNodeValue(vkr::node(3), 2);
  weight->setNodeValue(vkr::node(2), 5);  // the default: not written
  weight->setEdgeValue(vkr::edge(1), -1);
  // Not a bitmap-path name (case differs): written as it is.
  h.root->getLocalProperty<vkr::StringProperty>("viewfont")->setNodeValue(vkr::node(0), dir + "b.png");
  // A bitmap-path property: a leading bitmap directory becomes the marker.
  vkr::StringProperty* texture = h.sub7->getLocalProperty<vkr::StringProperty>("viewTexture");
  texture->setAllNodeValue(dir + "a.png");
  // The directory is not at the start of this value, so it must stay as it is, while the next
  // value is the directory alone and becomes just the marker.
  texture->setNodeValue(vkr::node(1), "x/" + dir + "y");
  texture->setNodeValue(vkr::node(0), dir);
  texture->setEdgeValue(vkr::edge(2), "VekraBitmapDir/literal");
  // A bitmap-path name of another class: an ordinary property.
  h.sub9->getLocalProperty<vkr::IntegerProperty>("viewFont")->setAllNodeValue(3);

  h.root->getAttributes().set("n", 3);
  // The quote inside the value must come out escaped in the attribute text, as a\"b.
  h.sub7->getAttributes().set("s", std::string("a\"b"));

  VkrbBuilder expected;
  expected.header(4, 3).edge(0, 1).edge(1, 2).edge(3, 0);
  // Subgraphs are expected depth first, each after its parent: 5 follows 7, its parent, and
  // precedes 9, although 9 was created earlier. Ids are given as inclusive runs, so nodes 0, 1, 3
  // become 0-1 and 3-3, and edges 0, 2 become 0-0 and 2-2.
  expected.u32(3)
      .subgraph(7, 0, {{0, 1}, {3, 3}}, {{0, 0}, {2, 2}})
      .subgraph(5, 7, {{1, 1}}, {})
      .subgraph(9, 0, {{2, 2}}, {});
  expected.u32(4);
  // Each property gives its name, graph id and class, then the node and edge defaults, then the
  // node values and the edge values. This one precedes weight although weight was created first.
  expected.property("viewfont", 0, "string").bytes(str("")).bytes(str(""))
      .values({{0, str(dir + "b.png")}}).noValues();
  expected.property("weight", 0, "int").bytes(i32(5)).bytes(i32(0))
      .values({{3, i32(2)}, {500, i32(3)}, {1000000, i32(1)}})
      .values({{1, i32(-1)}});
  expected.property("viewTexture", 7, "string").bytes(str("VekraBitmapDir/a.png")).bytes(str(""))
      .values({{0, str("VekraBitmapDir/")}, {1, str("x/" + dir + "y")}})
      .values({{2, str("VekraBitmapDir/literal")}});
  expected.property("viewFont", 9, "int").bytes(i32(3)).bytes(i32(0)).noValues().noValues();
  // Every graph has an attribute record, even an empty one, in the same order as the hierarchy:
  // root, 7, 5, 9.
  expected.attributes(0, "((int \"n\" 3))")
      .attributes(7, "((string \"s\" \"a\\\"b\"))")
      .attributes(5, "()")
      .attributes(9, "()");

  const roundtrip::ExportOutcome outcome = exportWithPlugin(h.root.get());
  ASSERT_TRUE(outcome.result) << outcome.errorText;
  EXPECT_EQ(outcome.bytes, expected.data());
}

TEST(VKRBExportBytes, EmptyGraphIsTheShortestFile) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  EXPECT_EQ(exportWithPlugin(g.get()).bytes, VkrbBuilder::shortestFile().data());
}

// A class derived from one of the framework's own, with a value writer of
// its own: its values are written through it, not copied from the store.
class OffsetIntegerProperty : public vkr::IntegerProperty {
 public:
  explicit OffsetIntegerProperty(vkr::Graph* g) : vkr::IntegerProperty(g, "w") {}
  void writeNodeValue(std::ostream& os, vkr::node n) const override {
    // The offset makes the route visible: a stored 7 arrives as 1007 when this writer is called
    // and as 7 when the store is copied.
    vkr::IntegerType::writeb(os, getNodeValue(n) + 1000);
  }
};

TEST(VKRBExportBytes, ADerivedClassWritesItsOwnValues) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(2, nodes);
  OffsetIntegerProperty* w = new OffsetIntegerProperty(g.get());
  g->registerLocalProperty("w", w);
  w->setNodeValue(vkr::node(1), 7);
  w->setEdgeValue(vkr::edge(0), 3);  // no edge: kept, written by the ordinary writer

  VkrbBuilder expected;
  expected.header(2, 0).u32(0).u32(1);
  // The node default stays 0, not 1000, so it does not pass through the overridden writer. The
  // edge value stays 3 because only the node writer is overridden.
  expected.property("w", 0, "int").bytes(i32(0)).bytes(i32(0)).values({{1, i32(1007)}}).values({{0, i32(3)}});
  expected.attributes(0, "()");
  EXPECT_EQ(roundtrip::exportBytes(*g), expected.data());
}

// More edges, and a longer value, than the output buffer holds.
TEST(VKRBExportBytes, OutputLargerThanTheBufferArrivesWhole) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(1000, nodes);
  std::vector<std::pair<vkr::node, vkr::node>> ends;
  // At eight bytes a record the edges alone take 800000 bytes. The ends vary in a fixed pattern,
  // such as 1 to 7, so lost or shifted records would show in the comparison.
  for (unsigned int i = 0; i < 100000; ++i) ends.emplace_back(vkr::node(i % 1000), vkr::node((i * 7) % 1000));
  std::vector<vkr::edge> edges;
  g->addEdges(ends, edges);
  vkr::StringProperty* text = g->getLocalProperty<vkr::StringProperty>("text");
  for (unsigned int i = 0; i < 1000; i += 3) text->setNodeValue(vkr::node(i), std::string(i, 'a' + i % 26));
  // Node 1 is not a multiple of 3, so this long value replaces none of those set in the loop.
  text->setNodeValue(vkr::node(1), std::string(700000, 'z'));
  vkr::DoubleProperty* weight = g->getLocalProperty<vkr::DoubleProperty>("weight");
  for (unsigned int i = 0; i < 100000; ++i) weight->setEdgeValue(vkr::edge(i), i * 0.5);

  const std::string bytes = roundtrip::exportBytes(*g);
  EXPECT_EQ(bytes.compare(16, 8, le32(0) + le32(0)), 0);  // the first edge record
  EXPECT_TRUE(roundtrip::sameGraph(*g, *roundtrip::importGraphFrom(bytes)));
}

// --- Failures. ---

// A stream buffer that takes the first `limit` bytes and refuses the rest.
class LimitedBuf : public std::streambuf {
 public:
  explicit LimitedBuf(std::size_t limit) : limit(limit) {}
  std::string taken;

 protected:
  // Taking at most the remaining room keeps taken.size() from passing the limit, so the
  // subtraction cannot wrap. Returning fewer bytes than asked for is what makes an ostream's write
  // set badbit.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t room = limit - taken.size();
    const std::size_t k = static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room;
    taken.append(s, k);
    return static_cast<std::streamsize>(k);
  }
  // With no put area set, single characters arrive here, and passing them to xsputn applies the
  // same limit. An eof argument carries no character, so it succeeds without storing anything.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t limit;
};

TEST(VKRBExportFailure, OutputThatTakesFewerBytesFailsTheExport) {
  SmallHierarchy h;
  h.root->getLocalProperty<vkr::DoubleProperty>("d")->setNodeValue(vkr::node(2), 0.5);
  const std::string whole = exportWithPlugin(h.root.get()).bytes;
  // The limits refuse everything, everything after the first 16 bytes, only the last byte, and
  // nothing. Only the last case may succeed.
  for (std::size_t limit : {std::size_t(0), std::size_t(16), whole.size() - 1, whole.size()}) {
    SCOPED_TRACE(limit);
    LimitedBuf buf(limit);
    std::ostream os(&buf);
    vkr::SimplePluginProgress progress;
    vkr::AlgorithmContext context(h.root.get(), nullptr, &progress);
    VKRBExport plugin(&context);
    const bool complete = limit == whole.size();
    EXPECT_EQ(plugin.exportGraph(os), complete);
    EXPECT_EQ(os.bad(), !complete);
    EXPECT_EQ(progress.error().empty(), complete) << progress.error();
    // A failed export takes nothing back: the output keeps exactly the prefix that fitted.
    EXPECT_EQ(buf.taken, whole.substr(0, limit));
  }
}

// Each case must be turned down before the first byte, with a reason left in the progress object.
// A subgraph is refused even though its root could be exported.
TEST(VKRBExportFailure, RefusedWithoutWriting) {
  SmallHierarchy h;
  struct Case {
    const char* what;
    vkr::Graph* graph;
    bool failedStream;
  } cases[] = {
      {"a subgraph", h.sub7, false},
      {"no graph", nullptr, false},
      {"a stream that failed before", h.root.get(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    if (c.failedStream) out.setstate(std::ios::failbit);
    vkr::SimplePluginProgress progress;
    vkr::AlgorithmContext context(c.graph, nullptr, &progress);
    VKRBExport plugin(&context);
    EXPECT_FALSE(plugin.exportGraph(out));
    EXPECT_FALSE(progress.error().empty());
    EXPECT_EQ(out.str(), "");
  }
  // Without a context there is no progress object to tell.
  std::ostringstream out;
  EXPECT_FALSE(VKRBExport(nullptr).exportGraph(out));
}

}  // namespace
