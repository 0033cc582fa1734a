// The Matrix Market, Pajek, graph6, sparse6, GEXF and node-link readers on
// their own: what
// they make of each part of a file, and hostile input (malformed lines,
// counts that claim more than the file or the memory budget holds,
// truncation at every byte), each refused with one line naming the file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "vekra/DoubleProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/MemoryBudget.h"
#include "vekra/StringProperty.h"

namespace {

// One file to import. The truncation and budget tests reuse this type but do not read expected, so
// their rows leave it empty.
struct FileCase {
  const char* name;
  const char* plugin;
  const char* file;
  // A std::string rather than a pointer, because some rows build their content at run time, such
  // as the 200 nested brackets of nodelink_deep.
  std::string content;
  const char* expected;  // the error's end after the path; "" for a good file
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts just letters, digits and underscores in a test name and wants it unique
// within the suite, so the names of the rows in BAD must keep to that.
std::string caseName(const ::testing::TestParamInfo<FileCase>& i) { return i.param.name; }

const char MM[] = "Matrix Market Import";
const char PAJEK[] = "Pajek Import";
const char G6[] = "graph6 Import";
const char S6[] = "sparse6 Import";
const char GEXF[] = "GEXF Import";
const char NODE_LINK[] = "Node-Link Import";

// A plain character array is initialised before any code runs, so gexf() can use it while the
// tables of this file are being built.
const char GEXF_HEAD[] =
    "<?xml version=\"1.0\"?><gexf xmlns=\"http://www.gexf.net/1.2draft\" version=\"1.2\">";
// The body is inserted as it stands, with no escaping or checking, so that a case can put
// malformed elements into an otherwise whole document.
std::string gexf(const std::string& body) { return GEXF_HEAD + body + "</gexf>"; }

// Each importer has a control row with an empty expected text, which must load; without it, an
// importer that refused everything would pass. Places are written as line and column, as a line
// for GEXF and as a byte offset for JSON. In nodelink_truncated the text is 19 bytes long, so "at
// byte 19" is its end. In graph6_short, 5 nodes have 5 * 4 / 2 = 10 pairs, one bit each at six
// bits a byte, hence the 2 bytes.
const FileCase BAD[] = {
    {"mtx_control", MM, "g.mtx", "%%MatrixMarket matrix coordinate real general\n% c\n\n2 2 1\n1 2 0.5\n",
     ""},
    {"mtx_no_banner", MM, "g.mtx", "2 2 1\n1 2 3\n",
     ":1:1: expected %%MatrixMarket matrix coordinate FIELD SYMMETRY"},
    {"mtx_array", MM, "g.mtx", "%%MatrixMarket matrix array real general\n2 2\n1\n2\n3\n4\n",
     ":1:1: only coordinate matrices are graphs; \"array\" is not read"},
    {"mtx_complex", MM, "g.mtx", "%%MatrixMarket matrix coordinate complex general\n1 1 1\n1 1 1 2\n",
     ":1:1: values \"complex\" are not read (real, integer or pattern)"},
    {"mtx_skew", MM, "g.mtx", "%%MatrixMarket matrix coordinate real skew-symmetric\n2 2 1\n2 1 1\n",
     ":1:1: symmetry \"skew-symmetric\" is not read (general or symmetric)"},
    {"mtx_not_square", MM, "g.mtx", "%%MatrixMarket matrix coordinate pattern general\n2 3 1\n1 3\n",
     ":2:1: a 2 x 3 matrix is not square: it is no graph's adjacency matrix"},
    {"mtx_outside", MM, "g.mtx", "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 3\n",
     ":3:1: entry (1, 3) outside the 2 x 2 matrix"},
    {"mtx_zero_index", MM, "g.mtx", "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n0 1\n",
     ":3:1: entry (0, 1) outside the 2 x 2 matrix"},
    {"mtx_fewer_entries", MM, "g.mtx",
     "%%MatrixMarket matrix coordinate pattern general\n9 9 1000000000\n1 2\n",
     ": 1 entries, but the size line declares 1000000000"},
    {"mtx_more_entries", MM, "g.mtx", "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 2\n2 1\n",
     ":4:1: more entries than the 1 the size line declares"},
    {"mtx_bad_value", MM, "g.mtx", "%%MatrixMarket matrix coordinate integer general\n2 2 1\n1 2 1.5\n",
     ":3:1: expected an integer, found 1.5"},
    {"mtx_missing_value", MM, "g.mtx", "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 2\n",
     ":3:1: expected ROW COLUMN VALUE"},
    {"mtx_huge_size", MM, "g.mtx",
     "%%MatrixMarket matrix coordinate real general\n9999999999 9999999999 1\n1 1 1\n",
     ":2:1: more nodes or entries than a graph holds"},
    {"mtx_no_size", MM, "g.mtx", "%%MatrixMarket matrix coordinate real general\n% only comments\n",
     ": expected the size line ROWS COLUMNS ENTRIES"},
    {"pajek_control", PAJEK, "g.net", "% c\n*Network n\n*Vertices 2\n1 \"a\"\n*Arcs\n1 2 3\n", ""},
    {"pajek_no_vertices", PAJEK, "g.net", "*Arcs\n1 2\n", ":1:1: expected *Vertices N before *Arcs"},
    {"pajek_edge_to_nowhere", PAJEK, "g.net", "*Vertices 2\n*Edges\n1 3\n",
     ":3:3: expected a node number from 1 to 2, found 3"},
    {"pajek_open_quote", PAJEK, "g.net", "*Vertices 2\n1 \"a\n", ":2:3: expected a closing quote"},
    {"pajek_matrix", PAJEK, "g.net", "*Vertices 2\n*Matrix\n0 1\n1 0\n",
     ":2:1: the section *Matrix is not read (*Vertices, *Arcs, *Edges, *Arcslist, *Edgeslist)"},
    {"pajek_vertex_twice", PAJEK, "g.net", "*Vertices 2\n1 a\n1 b\n", ":3:1: node 1 has a second line"},
    {"pajek_huge_count", PAJEK, "g.net", "*Vertices 99999999999\n", ":1:11: more nodes than a graph holds"},
    {"pajek_empty", PAJEK, "g.net", "", ": expected *Vertices N"},
    {"graph6_control", G6, "g.g6", ">>graph6<<Bw\n", ""},
    {"graph6_short", G6, "g.g6", "Dh\n", ":1:2: 5 nodes need 2 bytes of edges, the line holds 1"},
    {"graph6_long_claim", G6, "g.g6", "~~~~~~~~??\n", ":1:9: 68719476735 nodes need"},
    {"graph6_bad_byte", G6, "g.g6", "C \n", ":1:2: a byte outside the graph6 range"},
    {"graph6_is_sparse6", G6, "g.g6", ":Fa@x^\n", ":1:1: a sparse6 graph: read it as sparse6 (.s6)"},
    {"graph6_empty", G6, "g.g6", "\n", ": empty file: expected a graph6 graph"},
    {"sparse6_control", S6, "g.s6", ":Fa@x^\n", ""},
    {"sparse6_no_colon", S6, "g.s6", "Fa@x^\n", ":1:2: expected ':' and the node count"},
    {"sparse6_huge_count", S6, "g.s6", ":~~~~~~~~\n", ":1:1: 68719476735 nodes: more than a graph holds"},
    {"sparse6_bad_byte", S6, "g.s6", ":Fa \n", ":1:4: a byte outside the sparse6 range"},
    {"gexf_control", GEXF, "g.gexf",
     gexf("<graph><attributes class=\"node\"><attribute id=\"0\" title=\"n\" type=\"long\"/></attributes>"
          "<nodes><node id=\"a\"><attvalues><attvalue for=\"0\" value=\"3\"/></attvalues></node></nodes>"
          "</graph>"),
     ""},
    {"gexf_no_graph", GEXF, "g.gexf", gexf(""), ": expected a <gexf> document with a <graph> element"},
    {"gexf_not_xml", GEXF, "g.gexf", "<gexf><graph>", ":1: "},
    {"gexf_node_twice", GEXF, "g.gexf",
     gexf("<graph><nodes><node id=\"a\"/><node id=\"a\"/></nodes></graph>"),
     ":1: the node id \"a\" is declared twice"},
    {"gexf_edge_without_target", GEXF, "g.gexf", gexf("<graph><edges><edge source=\"a\"/></edges></graph>"),
     ":1: expected a source and a target in this <edge>"},
    {"gexf_undeclared_attribute", GEXF, "g.gexf",
     gexf("<graph><nodes><node id=\"a\"><attvalues><attvalue for=\"9\" "
          "value=\"1\"/></attvalues></node></nodes>"
          "</graph>"),
     ":1: the attribute \"9\" is not declared"},
    {"gexf_bad_integer", GEXF, "g.gexf",
     gexf("<graph><attributes class=\"node\"><attribute id=\"0\" title=\"n\" type=\"integer\"/></attributes>"
          "<nodes><node id=\"a\"><attvalues><attvalue for=\"0\" value=\"x1\"/></attvalues></node></nodes>"
          "</graph>"),
     ":1: expected an integer, found \"x1\""},
    {"gexf_bad_colour", GEXF, "g.gexf",
     gexf("<graph><nodes><node id=\"a\"><color r=\"300\" g=\"0\" b=\"0\"/></node></nodes></graph>"),
     ":1: expected r, g and b from 0 to 255 in this colour"},
    {"gexf_entity_bomb", GEXF, "g.gexf",
     "<?xml version=\"1.0\"?><!DOCTYPE gexf [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
     "\"&a;&a;&a;&a;&a;&a;&a;&a;\">"
     "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
     "<gexf><graph><nodes><node id=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/></nodes></graph></gexf>",
     ":1: "},
    {"nodelink_control", NODE_LINK, "g.json",
     R"({"directed": true, "graph": {"name": "g"}, "nodes": [{"id": 0, "w": 1.5}, {"id": "b"}],
         "links": [{"source": 0, "target": "b", "key": 0}]})",
     ""},
    {"nodelink_not_object", NODE_LINK, "g.json", "[1, 2]", ": at byte 0: expected a JSON object"},
    {"nodelink_no_nodes", NODE_LINK, "g.json", R"({"directed": false})", ": expected a node-link document"},
    {"nodelink_node_not_object", NODE_LINK, "g.json", R"({"nodes": [3]})",
     ": expected an object in \"nodes\""},
    {"nodelink_node_without_id", NODE_LINK, "g.json", R"({"nodes": [{"x": 1}]})", ": a node without \"id\""},
    {"nodelink_node_twice", NODE_LINK, "g.json", R"({"nodes": [{"id": 1}, {"id": 1}]})",
     ": the node id 1 is declared twice"},
    {"nodelink_link_without_target", NODE_LINK, "g.json", R"({"nodes": [], "links": [{"source": 1}]})",
     ": a link without \"source\" and \"target\""},
    {"nodelink_truncated", NODE_LINK, "g.json", R"({"nodes": [{"id": 1)",
     ": at byte 19: expected ',' or '}'"},
    {"nodelink_deep", NODE_LINK, "g.json",
     R"({"nodes": [{"id": 1, "v": )" + std::string(200, '[') + std::string(200, ']') + "}]}",
     ": nested more than 64 deep"},
};

class StructureBadInput : public ::testing::TestWithParam<FileCase> {};

TEST_P(StructureBadInput, RefusedWithOneLineNamingThePlace) {
  const FileCase& c = GetParam();
  // Many rows share a file name such as g.mtx in the same folder, so the content is written here,
  // right before its import.
  const std::string path = testFolder().write(c.file, c.content);
  const fmt_test::Imported r = fmt_test::importWith(c.plugin, path);
  // A control ends here. The checks below are for refusals, and a search for an empty text would
  // succeed in whatever error there was.
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(r.ok) << r.error;
    return;
  }
  EXPECT_FALSE(r.ok);
  // A refused import still hands back a graph object, and it must be empty: nodes made before the
  // bad line was reached may not remain in it.
  EXPECT_EQ(r.graph->numberOfNodes(), 0u);
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // that the error begins with the path.
  EXPECT_EQ(r.error.rfind(path, 0), 0u) << r.error;
  // The text may stand anywhere in the error, so a row can give just the start of a reason, as
  // graph6_long_claim does, or just the place, as gexf_not_xml does.
  EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Formats, StructureBadInput, ::testing::ValuesIn(BAD), caseName);

// Counts a file may claim cheaply (a size line, a vertex count, six bytes of
// sparse6) are held to the memory budget before a node is made.
TEST(StructureClaims, NodeCountsBeyondTheBudgetAreRefused) {
  // These counts are lower than those in the rows of BAD that are refused as more than a graph
  // holds, so here the budget has to be the reason. The matrix declares 0 entries, so its file is
  // complete and nothing but the node count is at issue.
  const FileCase claims[] = {
      {"mtx", MM, "c.mtx", "%%MatrixMarket matrix coordinate pattern general\n2000000000 2000000000 0\n", ""},
      {"pajek", PAJEK, "c.net", "*Vertices 2000000000\n", ""},
      {"sparse6", S6, "c.s6", ":~~?w????\n", ""},  // 939524096 nodes in nine bytes
  };
  vkr::MemoryBudget budget;
  // 64 shifted left by 20 is 67108864 bytes, which the error prints as 64.0 MiB. Even at one byte
  // a node, the smallest claim, 939524096 nodes, is 14 times as much.
  budget.limit = std::uint64_t(64) << 20;
  // The budget outlives this test, so the old one is kept here and put back after the loop. The
  // loop uses EXPECT and not ASSERT, because a failed ASSERT would return at once and leave the
  // small budget in force for later tests.
  const vkr::MemoryBudget before = vkr::memoryBudget();
  vkr::setMemoryBudget(budget);
  for (const FileCase& c : claims) {
    const fmt_test::Imported r = fmt_test::importWith(c.plugin, testFolder().write(c.file, c.content));
    EXPECT_FALSE(r.ok) << c.name;
    // Failing is not enough: the reason must be the budget, or a claim refused for some other
    // fault in the file would pass.
    EXPECT_NE(r.error.find("more than the budget of 64.0 MiB"), std::string::npos)
        << c.name << ": " << r.error;
  }
  vkr::setMemoryBudget(before);
}

// Every prefix of a good file either reads or fails with one line: never a
// crash, never a failure without a reason.
TEST(StructureTruncation, EveryPrefixReadsOrFailsCleanly) {
  // Each file is short but uses many parts of its format, so that the cuts fall inside headers,
  // quoted text, numbers, tags and nested values. A new construct in a reader is covered here once
  // it appears in one of these texts.
  const FileCase whole[] = {
      {"mtx", MM, "t.mtx",
       "%%MatrixMarket matrix coordinate real symmetric\n% x\n4 4 3\n2 1 0.5\n3 1 -2\n4 4 1e3\n", ""},
      {"pajek", PAJEK, "t.net",
       "*Network k\n*Vertices 3\n1 \"a b\" 0.1 0.2 box ic Red\n2 \"c\"\n*Arcs\n1 2 2.5 c Blue\n*Edgeslist\n3 "
       "1 2\n",
       ""},
      {"graph6", G6, "t.g6", ">>graph6<<IheA@GUAo\n", ""},
      {"sparse6", S6, "t.s6", ">>sparse6<<:Fa@x^\n", ""},
      {"gexf", GEXF, "t.gexf",
       gexf(
           "<graph defaultedgetype=\"undirected\"><attributes class=\"edge\"><attribute id=\"0\" title=\"w\" "
           "type=\"double\"><default>1.5</default></attribute></attributes><nodes><node id=\"a\" label=\"A\">"
           "<viz:position x=\"1\" y=\"2\"/></node><node id=\"b\"/></nodes><edges><edge source=\"a\" "
           "target=\"b\" weight=\"2\"><attvalues><attvalue for=\"0\" value=\"3\"/></attvalues></edge></edges>"
           "</graph>"),
       ""},
      {"nodelink", NODE_LINK, "t.json",
       R"({"directed": false, "graph": {"name": "t"}, "nodes": [{"id": 0, "v": [1, {"a": null}]}, {"id": "b", "w": 2.5}],)"
       R"( "links": [{"source": 0, "target": "b", "key": 0, "x": true}]})",
       ""},
  };
  // Both ends count: a cut at 0 gives the empty file and a cut at the full size gives the whole
  // one. The graph6 text of 20 bytes is thus imported 21 times.
  for (const FileCase& c : whole)
    for (std::size_t cut = 0; cut <= c.content.size(); ++cut) {
      const fmt_test::Imported r =
          fmt_test::importWith(c.plugin, testFolder().write(c.file, c.content.substr(0, cut)));
      // A shorter text can still be a valid file, for example when the cut shortens a number, so
      // success is accepted without looking at the graph. A failure must give a reason, on one
      // line, and leave no nodes behind.
      if (!r.ok) {
        EXPECT_FALSE(r.error.empty()) << c.name << " cut at " << cut;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_EQ(r.graph->numberOfNodes(), 0u);
      }
    }
}

// What each part of a file becomes.
TEST(StructureMapping, PajekPartsBecomeIdsPositionsShapesAndProperties) {
  // Vertex 2 has no line of its own, and the file mixes *Edges with *Arcslist, which brings out
  // both the default id and the warning checked at the end.
  const fmt_test::Imported r = fmt_test::importWith(
      PAJEK, testFolder().write("m.net",
                                "*Network karate\n*Vertices 3\n1 \"a b\" 0.5 1.5 box ic Red\n3 \"c\"\n"
                                "*Edges\n1 2 2.5 c Blue\n*Arcslist\n3 1 2\n"));
  ASSERT_TRUE(r.ok) << r.error;
  vkr::Graph& g = *r.graph;
  // The counts are asserted first because the lines below address nodes and edges by number. One
  // line of *Edges gives one edge, and the list "3 1 2" gives two arcs, from 3 to 1 and from 3 to
  // 2, so there are 3.
  ASSERT_EQ(g.numberOfNodes(), 3u);
  ASSERT_EQ(g.numberOfEdges(), 3u);
  // Pajek counts vertices from 1 and the graph counts nodes from 0, so node 0 is vertex 1 and node
  // 2 is vertex 3.
  vkr::StringProperty* id = g.getLocalProperty<vkr::StringProperty>("id");
  EXPECT_EQ(id->getNodeValue(vkr::node(0)), "a b");
  EXPECT_EQ(id->getNodeValue(vkr::node(1)), "2");  // no line: its number
  EXPECT_EQ(id->getNodeValue(vkr::node(2)), "c");
  EXPECT_EQ(g.getLocalProperty<vkr::StringProperty>("shape")->getNodeValue(vkr::node(0)), "box");
  // Words after the shape are read in pairs, a key and its value: "ic Red" becomes the property
  // "ic" with the value "Red". The same holds for "c Blue" on the edge.
  EXPECT_EQ(g.getLocalProperty<vkr::StringProperty>("ic")->getNodeValue(vkr::node(0)), "Red");
  EXPECT_EQ(g.getLocalProperty<vkr::DoubleProperty>("y")->getNodeValue(vkr::node(0)), 1.5);
  // The number after the two ends is the weight. Edge 0 is the line of *Edges, since that section
  // comes before *Arcslist. The value 2.5 is exact in binary, so plain equality will do.
  EXPECT_EQ(g.getLocalProperty<vkr::DoubleProperty>("weight")->getEdgeValue(vkr::edge(0)), 2.5);
  EXPECT_EQ(g.getLocalProperty<vkr::StringProperty>("c")->getEdgeValue(vkr::edge(0)), "Blue");
  // Starts as the opposite of what is expected, so an attribute that was not found cannot pass for
  // a true one.
  bool directed = false;
  std::string name;
  EXPECT_TRUE(g.attributes().get<bool>("directed", directed) && directed);
  EXPECT_TRUE(g.attributes().get<std::string>("name", name));
  EXPECT_EQ(name, "karate");
  EXPECT_NE(r.warnings.find("the edges of *Edges are read as arcs"), std::string::npos) << r.warnings;
}

TEST(StructureMapping, MatrixMarketSymmetryAndValues) {
  const fmt_test::Imported r = fmt_test::importWith(
      MM, testFolder().write("m.mtx",
                             "%%MatrixMarket matrix coordinate integer symmetric\n3 3 2\n2 1 7\n3 3 -1\n"));
  ASSERT_TRUE(r.ok) << r.error;
  // Starts as true because false is expected: the value has to come from the file's symmetry.
  bool directed = true;
  EXPECT_TRUE(r.graph->attributes().get<bool>("directed", directed));
  EXPECT_FALSE(directed);
  EXPECT_EQ(r.graph->numberOfNodes(), 3u);
  // Rows are numbered from 1 in the file, and that number becomes the id, so node 2 has the id
  // "3".
  EXPECT_EQ(r.graph->getLocalProperty<vkr::StringProperty>("id")->getNodeValue(vkr::node(2)), "3");
  // Each stored entry gives one edge, even in a symmetric matrix: edge 1 is the second entry, the
  // loop at (3, 3) with -1. Had the first entry been mirrored into a second edge, the weight here
  // would be 7. The field "integer" makes the weight an IntegerProperty.
  EXPECT_EQ(r.graph->getLocalProperty<vkr::IntegerProperty>("weight")->getEdgeValue(vkr::edge(1)), -1);
}

TEST(StructureMapping, Graph6ReadsTheFirstGraphAndSaysSo) {
  // Two graphs, one on each line. The 3 nodes and 3 edges expected below are those of the first,
  // and the second is reported in a warning without failing the import.
  const fmt_test::Imported r = fmt_test::importWith(G6, testFolder().write("two.g6", "Bw\nC~\n"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.graph->numberOfNodes(), 3u);
  EXPECT_EQ(r.graph->numberOfEdges(), 3u);
  EXPECT_NE(r.warnings.find("only the first is read"), std::string::npos) << r.warnings;
}

// GEXF edge ids: ids that are every edge's position (what the writers write
// for edges without one) are implied and leave no "id" edge values; any
// other id, or an edge without one, keeps every id as the file gives it.
struct EdgeIdCase {
  // Serves both as the file name and as the test name, so it keeps to letters, digits and
  // underscores.
  const char* name;
  const char* edges;                   // the <edge> elements of a graph of nodes a, b
  std::vector<std::string> expected;  // the edges' "id" values; empty: none stored
};
void PrintTo(const EdgeIdCase& c, std::ostream* os) { *os << c.name; }

class GexfEdgeIds : public ::testing::TestWithParam<EdgeIdCase> {};

TEST_P(GexfEdgeIds, PositionalIdsAreImpliedOthersKept) {
  const EdgeIdCase& c = GetParam();
  // The document declares just the nodes a and b, so the edges of a case have to run between these
  // two.
  const fmt_test::Imported r = fmt_test::importWith(
      GEXF, testFolder().write(std::string(c.name) + ".gexf",
                               gexf(std::string("<graph><nodes><node id=\"a\"/><node id=\"b\"/></nodes><edges>") +
                                    c.edges + "</edges></graph>")));
  ASSERT_TRUE(r.ok) << r.error;
  vkr::StringProperty* id = r.graph->getLocalProperty<vkr::StringProperty>("id");
  ASSERT_NE(id, nullptr);
  if (c.expected.empty()) {
    // Values are counted instead of asking whether the property exists, so an "id" property that
    // holds nothing for edges passes as well.
    EXPECT_EQ(id->numberOfNonDefaultValuatedEdges(), 0u);
    return;
  }
  // Checked before the loop, so that the loop addresses no edge the graph lacks. Edge numbers
  // follow the order of the elements in the file.
  ASSERT_EQ(r.graph->numberOfEdges(), c.expected.size());
  for (unsigned int e = 0; e < c.expected.size(); ++e)
    EXPECT_EQ(id->getEdgeValue(vkr::edge(e)), c.expected[e]) << "edge " << e;
}

// In other_id_later, "0" and "1" look like positions until "x" arrives, so the reader has to bring
// back the ids it had taken as implied. In leading_zero, "01" is not the text of position 1, so it
// counts as another id. In missing_after_positional, the second edge has no id and keeps an empty
// value, while "2" is stored although it equals its position.
const EdgeIdCase EDGE_IDS[] = {
    {"positional", "<edge id=\"0\" source=\"a\" target=\"b\"/><edge id=\"1\" source=\"b\" target=\"a\"/>"
                   "<edge id=\"2\" source=\"a\" target=\"a\"/>", {}},
    {"no_ids", "<edge source=\"a\" target=\"b\"/><edge source=\"b\" target=\"a\"/>", {}},
    {"other_id_later", "<edge id=\"0\" source=\"a\" target=\"b\"/><edge id=\"1\" source=\"b\" target=\"a\"/>"
                       "<edge id=\"x\" source=\"a\" target=\"a\"/>", {"0", "1", "x"}},
    {"out_of_order", "<edge id=\"1\" source=\"a\" target=\"b\"/><edge id=\"0\" source=\"b\" target=\"a\"/>",
     {"1", "0"}},
    {"leading_zero", "<edge id=\"0\" source=\"a\" target=\"b\"/><edge id=\"01\" source=\"b\" target=\"a\"/>",
     {"0", "01"}},
    {"missing_after_positional", "<edge id=\"0\" source=\"a\" target=\"b\"/><edge source=\"b\" target=\"a\"/>"
                                 "<edge id=\"2\" source=\"a\" target=\"a\"/>", {"0", "", "2"}},
};
INSTANTIATE_TEST_SUITE_P(Formats, GexfEdgeIds, ::testing::ValuesIn(EDGE_IDS),
                         [](const ::testing::TestParamInfo<EdgeIdCase>& i) { return std::string(i.param.name); });

// Pajek's "0 0 ellipse" (what the writers write for a node without position
// or shape) is implied while every line holding X Y SHAPE has exactly it: no
// x, y or shape property. A line with other ones stores the earlier nodes'
// as the file gives them.
struct PlaceholderCase {
  const char* name;
  const char* vertices;  // the vertex lines of *Vertices 3
  const char* shapes;    // the nodes' "shape" values, "|"-separated; "" for no property
};
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }

class PajekPlaceholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PajekPlaceholders, ImpliedUntilALineHoldsOthers) {
  const PlaceholderCase& c = GetParam();
  // The header declares 3 vertices whatever the lines hold, so a vertex without a line still
  // exists and shows up as an empty shape in the joined text.
  const fmt_test::Imported r = fmt_test::importWith(
      PAJEK, testFolder().write(std::string(c.name) + ".net",
                                std::string("*Vertices 3\n") + c.vertices + "*Edges\n1 2\n"));
  ASSERT_TRUE(r.ok) << r.error;
  vkr::Graph& g = *r.graph;
  // The pair after an implied "0 0 ellipse" must still be read: leaving the placeholder out may
  // not swallow the rest of the line.
  EXPECT_EQ(g.getLocalProperty<vkr::DoubleProperty>("score")->getNodeValue(vkr::node(0)), 7.5);
  if (std::string(c.shapes).empty()) {
    // The properties must be absent altogether, not merely filled with default values, so they are
    // looked up by name and compared with null.
    EXPECT_EQ(g.findProperty("x"), nullptr);
    EXPECT_EQ(g.findProperty("y"), nullptr);
    EXPECT_EQ(g.findProperty("shape"), nullptr);
    return;
  }
  std::string shapes;
  vkr::StringProperty* shape = g.getLocalProperty<vkr::StringProperty>("shape");
  // Joined in node order, not in the order of the lines: "ellipse||box" means that node 0 has
  // "ellipse", node 1 nothing and node 2 "box".
  for (unsigned int n = 0; n < 3; ++n) shapes += (n ? "|" : "") + shape->getNodeValue(vkr::node(n));
  EXPECT_EQ(shapes, c.shapes);
  ASSERT_NE(g.findProperty("x"), nullptr);
  // Node 0 had the placeholder, so its "0" shows that the position was stored after all, once
  // another line made the positions explicit.
  EXPECT_EQ(g.findProperty("x")->getNodeStringValue(vkr::node(0)), "0");
  EXPECT_EQ(g.findProperty("y")->getNodeStringValue(vkr::node(2)), "2.5");
}

// In position_later, the third line comes after a placeholder was taken as implied, so node 0 gets
// its "ellipse" back. In position_first, the explicit line comes first and has no shape, so the
// later placeholder is stored as given and node 2 stays empty. In quoted_shape, the Y of 2.5 is
// what differs, and the shape is stored without its quotes.
const PlaceholderCase PLACEHOLDERS[] = {
    {"all_implied", "1 \"a\" 0 0 ellipse score 7.5\n2 \"b\"\n3 \"c\" 0 0 ellipse\n", ""},
    {"position_later", "1 \"a\" 0 0 ellipse score 7.5\n2 \"b\"\n3 \"c\" 1 2.5 box\n", "ellipse||box"},
    {"position_first", "3 \"c\" 1 2.5\n1 \"a\" 0 0 ellipse score 7.5\n", "ellipse||"},
    {"quoted_shape", "1 \"a\" 0 0 ellipse score 7.5\n3 \"c\" 0 2.5 \"ellipse\"\n", "ellipse||ellipse"},
};
// The generator returns the row's name, so a failing case can be picked out by name instead of by
// its index in the table.
INSTANTIATE_TEST_SUITE_P(Formats, PajekPlaceholders, ::testing::ValuesIn(PLACEHOLDERS),
                         [](const ::testing::TestParamInfo<PlaceholderCase>& i) { return std::string(i.param.name); });

}  // namespace
