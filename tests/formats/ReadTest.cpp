// What each import plugin makes of small files: identifiers, edges, typed
// properties, graph attributes, subgraphs and view properties.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <memory>

#include "vekra/Iterator.h"

#include "FormatHarness.h"
#include "GraphText.h"
#include "vekra/GraphAbstract.h"

namespace {


// Checks the import plugins by reading small files from a scratch folder and comparing the
// resulting graph, rendered as text, with expected strings. A table of rows drives one
// parameterized test for edge lists, GML, GraphML and DOT, and separate tests cover nested graphs,
// which one line of text per row cannot describe. The GraphML and DOT parts are compiled in only
// when their readers are. Within a test the import must be asserted before its graph is touched.
// The DOT tests also read several times in one process, because the parser library keeps state
// between reads.
struct ReadCase {
  const char* what;
  const char* plugin;
  const char* file;     // the name decides the separator of edge lists
  const char* content;
  // The ids are joined by single blanks without quoting, so an id holding a blank blends in: a,1 b
  // say "hi" stands for three nodes.
  const char* nodes;    // ids in node order
  // Each edge is written source-target, and parallel edges repeat, as in x-y x-y z-z.
  const char* edges;    // ends in edge order
  // The expected text is the type, the node values by id, a bar, then the edge values by edge
  // number. Elements left at the default are absent: weight=double: | 1=2.5 comes from a file with
  // six edges where only edge 1 has a weight. Use an empty string to skip the check, not null,
  // since the test builds a std::string from this field.
  const char* property; // "name=expected propertyText" checked when not empty
  // Null skips the check, whereas an empty string would be compared.
  const char* attributes;  // expected serialized root attributes, when not null
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// Rows are filled by position in the field order of ReadCase. Edge list weights take the narrowest
// type that fits them all: 1 and 7 give int, 0.5 among them gives double, one word gives string.
// Ids remain text, so 007 keeps its zeros. In literals with raw bytes, a hex escape swallows any
// hex digits after it, so the character that follows must not be one, as with the blank after
// \xe0.
const ReadCase READS[] = {
    {"edge list, white space, weights", "Edge List Import", "g.txt", "# comment\n1 2 0.5\n2  3\t2\n\n3 1 1\n",
     "1 2 3", "1-2 2-3 3-1", "weight=double: | 0=0.5 1=2 2=1", "((bool \"directed\" true))"},
    {"edge list, integer weights stay integers", "Edge List Import", "g.edges", "a b 1\nb c 7\n", "a b c", "a-b b-c",
     "weight=int: | 0=1 1=7", nullptr},
    {"edge list, one text weight makes them all strings", "Edge List Import", "g.edges", "a b 1\nb c heavy\n",
     "a b c", "a-b b-c", "weight=string: | 0=1 1=heavy", nullptr},
    {"edge list, parallel edges, self-loop and a lone node", "Edge List Import", "g.edgelist", "x y\nx y\nz z\nw\n",
     "x y z w", "x-y x-y z-z", "", nullptr},
    {"csv with quoted fields", "Edge List Import", "g.csv", "\"a,1\",b,3\n b , \"say \"\"hi\"\"\",4\r\n",
     "a,1 b say \"hi\"", "a,1-b b-say \"hi\"", "weight=int: | 0=3 1=4", nullptr},
    {"edge list, nodes in the order they first appear, numbers or not", "Edge List Import", "g.txt",
     "5 0\n0 5 2.5\nx 5\n3 007\n 12  3 \n4000000000 12\n9\n", "5 0 x 3 007 12 4000000000 9",
     "5-0 0-5 x-5 3-007 12-3 4000000000-12", "weight=double: | 1=2.5", nullptr},
    // One prefix and a number take a dense table; every look-alike (another
    // prefix, a leading zero, ten digits, a number beyond the table, a bare
    // prefix, the plain number) must stay a node of its own, found again.
    {"edge list, ids of one prefix and a number, and their look-alikes", "Edge List Import", "g.txt",
     "n1 n01\nv2 n2\nn2 n1\nn 2\nn1234567890 n999999999\na1b2 a1b\nn999999999 n1234567890\n2 n\n"
     "v2 n0\nn01 a1b2\nn0 v2\n",
     "n1 n01 v2 n2 n 2 n1234567890 n999999999 a1b2 a1b n0",
     "n1-n01 v2-n2 n2-n1 n-2 n1234567890-n999999999 a1b2-a1b n999999999-n1234567890 2-n v2-n0 n01-a1b2 n0-v2",
     "", nullptr},
    {"csv of numbers", "Edge List Import", "g.csv", "2,1\n1,3,4\n", "2 1 3", "2-1 1-3", "weight=int: | 1=4", nullptr},
    {"tsv keeps blanks inside fields", "Edge List Import", "g.tsv", "new york\tparis\n", "new york paris",
     "new york-paris", "", nullptr},
    {"GML as NetworkX writes it", "GML Import", "g.gml",
     "graph [\n  directed 1\n  multigraph 1\n  name \"g&#233;\"\n  node [\n    id 0\n    label \"a\"\n"
     "    graphics [ x 1.5 y -2 ]\n  ]\n  node [ id 1 label \"b&#34;&amp;\" ]\n"
     "  edge [ source 0 target 1 key 0 w 2 ]\n  edge [ source 0 target 1 key 1 w 2.5 ]\n]\n",
     "0 1", "0-1 0-1", "w=double: | 0=2 1=2.5", "((bool \"directed\" true)(int \"multigraph\" 1)(string \"name\" \"gé\"))"},
    {"GML labels fill viewLabel", "GML Import", "g.gml",
     "graph [ node [ id 0 label \"a\" ] node [ id 1 label \"b&#34;&amp;\" ] ]", "0 1", "",
     "viewLabel=string: 0=a 1=b\"& |", nullptr},
    {"GML graphics fill viewLayout", "GML Import", "g.gml",
     "graph [ node [ id 7 graphics [ x 1.5 y -2 z 3 ] ] ]", "7", "", "viewLayout=layout: 7=(1.5,-2,3) |", nullptr},
    {"GML integer then string: string", "GML Import", "g.gml",
     "graph [ node [ id 0 v 1 ] node [ id 1 v \"x\" ] ]", "0 1", "", "v=string: 0=1 1=x |", nullptr},
    {"GML 64-bit integers are doubles", "GML Import", "g.gml",
     "graph [ node [ id 0 v 1 ] node [ id 1 v 4294967296 ] ]", "0 1", "", "v=double: 0=1 1=4294967296 |", nullptr},
    {"GML edges before their nodes", "GML Import", "g.gml",
     "graph [ edge [ source 2 target 1 ] node [ id 1 ] node [ id 2 ] ]", "1 2", "2-1", "", "((bool \"directed\" false))"},
#if VEKRA_HAVE_GRAPHML
    {"GraphML typed keys and defaults", "GraphML Import", "g.graphml",
     "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
     "<key id=\"d0\" for=\"node\" attr.name=\"color\" attr.type=\"string\"><default>yellow</default></key>\n"
     "<key id=\"d1\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
     "<key id=\"d2\" for=\"node\" attr.name=\"flag\" attr.type=\"boolean\"/>\n"
     "<key id=\"d3\" for=\"graph\" attr.name=\"title\" attr.type=\"string\"/>\n"
     "<graph id=\"G\" edgedefault=\"undirected\">\n<data key=\"d3\">T &amp; U</data>\n"
     "<node id=\"n0\"><data key=\"d0\">green</data><data key=\"d2\">True</data></node>\n"
     "<node id=\"n1\"/>\n<edge id=\"e0\" source=\"n0\" target=\"n1\"><data key=\"d1\">1.0</data></edge>\n"
     "<edge source=\"n1\" target=\"n1\"/>\n</graph>\n</graphml>\n",
     "n0 n1", "n0-n1 n1-n1", "weight=double: | 0=1", "((bool \"directed\" false)(string \"title\" \"T & U\"))"},
    {"GraphML numbered ids declared, met in edges, declared after an edge", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><node id=\"n2\"/><node id=\"n0\"/><node id=\"x\"/>"
     "<edge source=\"n0\" target=\"n2\"/><edge source=\"n7\" target=\"x\"/>"
     "<edge source=\"n02\" target=\"n7\"/><node id=\"n7\"/></graph></graphml>",
     "n2 n0 x n7 n02", "n0-n2 n7-x n02-n7", "", nullptr},
    {"GraphML key defaults", "GraphML Import", "g.graphml",
     "<graphml><key id=\"d0\" for=\"node\" attr.name=\"color\" attr.type=\"string\"><default>yellow</default></key>"
     "<graph edgedefault=\"directed\"><node id=\"a\"><data key=\"d0\">green</data></node><node id=\"b\"/></graph></graphml>",
     "a b", "", "color=string: a=green |", "((bool \"directed\" true))"},
    {"GraphML colours fill viewColor", "GraphML Import", "g.graphml",
     "<graphml><key id=\"c\" for=\"node\" attr.name=\"color\" attr.type=\"string\"/>"
     "<graph edgedefault=\"directed\"><node id=\"a\"><data key=\"c\">#ff0000</data></node></graph></graphml>",
     "a", "", "viewColor=color: a=(255,0,0,255) |", nullptr},
    {"GraphML int keys beyond 32 bits are doubles", "GraphML Import", "g.graphml",
     "<graphml><key id=\"k\" for=\"node\" attr.name=\"big\" attr.type=\"long\"/>"
     "<graph edgedefault=\"directed\"><node id=\"a\"><data key=\"k\">3</data></node>"
     "<node id=\"b\"><data key=\"k\">1099511627776</data></node></graph></graphml>",
     "a b", "", "big=double: a=3 b=1099511627776 |", nullptr},
    {"GraphML keeps blank-only string values", "GraphML Import", "g.graphml",
     "<graphml><key id=\"k\" for=\"node\" attr.name=\"s\" attr.type=\"string\"/>\n<graph edgedefault=\"directed\">\n"
     "  <node id=\"a\">\n    <data key=\"k\">   </data>\n  </node>\n  <node id=\"b\"><data key=\"k\">\n x\n</data></node>\n"
     "</graph></graphml>",
     "a b", "", "s=string: a=    b=\n x\n |", nullptr},
    {"GraphML edges may name nodes declared later", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><edge source=\"a\" target=\"b\"/><node id=\"b\"/><node id=\"a\"/>"
     "</graph></graphml>",
     "a b", "a-b", "", nullptr},
#endif
#if VEKRA_HAVE_DOT
    {"DOT digraph with parallel edges and a self-loop", "DOT Import", "g.dot",
     "digraph G { rankdir=LR; a [label=\"A\", pos=\"1,2!\"]; b [color=red, width=0.5]; a -> b [weight=3];\n"
     "a -> b; b -> b }",
     "a b", "a-b a-b b-b", "weight=int: | 0=3",
     "((bool \"directed\" true)(string \"name\" \"G\")(string \"rankdir\" \"LR\"))"},
    {"DOT positions fill viewLayout", "DOT Import", "g.gv", "graph { a [pos=\"1,2!\"]; b [pos=\"3.5,-4\"] }", "a b",
     "", "viewLayout=layout: a=(1,2,0) b=(3.5,-4,0) |", "((bool \"directed\" false))"},
    {"DOT labels and colours fill viewLabel and viewColor", "DOT Import", "g.gv",
     "graph { a [label=\"A\", color=\"#00ff00\"]; b }", "a b", "", "viewColor=color: a=(0,255,0,255) |", nullptr},
    {"DOT charset latin1 is read as Latin-1", "DOT Import", "g.dot",
     "graph { charset=latin1; \"caf\xe9\" [label=\"\xe0 la\"] }", "caf\xc3\xa9", "",
     "label=string: caf\xc3\xa9=\xc3\xa0 la |", nullptr},
    {"DOT HTML-like labels are their text between the outer brackets", "DOT Import", "g.dot",
     "digraph { a [label=<<b>A</b>>] }", "a", "", "label=string: a=<b>A</b> |", nullptr},
    {"DOT strict graphs", "DOT Import", "g.dot", "strict graph { a -- b; a -- b }", "a b", "a-b", "",
     "((bool \"directed\" false)(bool \"strict\" true))"},
#endif
};

// The fixture holds no state: each test makes its own scratch folder and graph, so rows cannot
// affect each other through files.
class Reads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reads, GiveTheGraph) {
  const ReadCase& c = GetParam();
  TempFolder dir;
  // The row's file name is kept on disk because the reader looks at it: the same text under .csv
  // and .txt would be split at different separators.
  const fmt_test::Imported r = fmt_test::importWith(c.plugin, dir.write(c.file, c.content));
  // This has to stop the test on failure, as the lines below dereference the graph.
  ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
  EXPECT_EQ(fmt_test::nodesText(*r.graph), c.nodes) << c.what;
  EXPECT_EQ(fmt_test::edgesText(*r.graph), c.edges) << c.what;
  const std::string property = c.property;
  if (!property.empty()) {
    // The split is at the first equals sign, so those inside the values survive: weight=int: | 0=1
    // 1=7 gives the name weight and the expected text int: | 0=1 1=7. A row without an equals sign
    // would use its whole text as both name and expectation.
    const std::size_t eq = property.find('=');
    EXPECT_EQ(fmt_test::propertyText(*r.graph, property.substr(0, eq)), property.substr(eq + 1)) << c.what;
  }
  if (c.attributes) {
    EXPECT_EQ(fmt_test::attributesText(*r.graph), c.attributes) << c.what;
  }
}

// There is no name generator here, because the descriptions hold blanks and commas that GoogleTest
// does not allow in test names. The cases are numbered instead, so a row added in the middle
// shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Formats, Reads, ::testing::ValuesIn(READS));

#if VEKRA_HAVE_GRAPHML
// Nested graphs are subgraphs, named by the nested graph's id, their members
// also members of every ancestor; the node holding one is named by "node".
TEST(GraphMLRead, NestedGraphsAreSubgraphs) {
  TempFolder dir;
  // The file nests two levels: box holds inner with a and deep, and deep holds deeper with b and
  // the edge a-b. The last edge is given at the root but ends in a, a node declared inside inner.
  const fmt_test::Imported r = fmt_test::importWith(
      "GraphML Import",
      dir.write("n.graphml",
                "<graphml><graph edgedefault=\"directed\"><node id=\"top\"/>"
                "<node id=\"box\"><graph id=\"inner\" edgedefault=\"directed\"><node id=\"a\"/>"
                "<node id=\"deep\"><graph id=\"deeper\"><node id=\"b\"/><edge source=\"a\" target=\"b\"/></graph></node>"
                "</graph></node><edge source=\"top\" target=\"a\"/></graph></graphml>"));
  ASSERT_TRUE(r.ok) << r.error;
  // The root lists nodes of every depth in the order the file declares them.
  EXPECT_EQ(fmt_test::nodesText(*r.graph), "top box a deep b");
  // Asserted rather than expected, because the next line indexes the first subgraph.
  ASSERT_EQ(r.graph->subGraphs().size(), 1u);
  const vkr::Graph* inner = r.graph->subGraphs()[0];
  EXPECT_EQ(inner->getName(), "inner");
  EXPECT_EQ(inner->numberOfNodes(), 3u);  // a, deep, b
  // This is a-b, inherited from deeper. The edge top-a stays in the root alone, since top is not a
  // member of inner.
  EXPECT_EQ(inner->numberOfEdges(), 1u);
  std::string holder;
  // The result of get shows that the attribute exists; the next line checks its value.
  EXPECT_TRUE(inner->attributes().get<std::string>("node", holder));
  EXPECT_EQ(holder, "box");
  ASSERT_EQ(inner->subGraphs().size(), 1u);
  EXPECT_EQ(inner->subGraphs()[0]->getName(), "deeper");
  EXPECT_EQ(inner->subGraphs()[0]->numberOfNodes(), 2u);  // b and the edge's end a
}
#endif

#if VEKRA_HAVE_DOT
// Subgraphs and clusters are subgraphs; their attributes are those they set
// themselves.
TEST(DotRead, ClustersAreSubgraphs) {
  TempFolder dir;
  // The root sets color before the cluster sets its own, b is named both in the cluster and in its
  // inner subgraph, and c appears only outside the cluster.
  const fmt_test::Imported r = fmt_test::importWith(
      "DOT Import", dir.write("c.dot",
                              "digraph { color=black; subgraph cluster_x { color=blue; label=\"X\"; a -> b; "
                              "subgraph inner { b } } c -> a }"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(fmt_test::nodesText(*r.graph), "a b c");
  ASSERT_EQ(r.graph->subGraphs().size(), 1u);
  const vkr::Graph* x = r.graph->subGraphs()[0];
  EXPECT_EQ(x->getName(), "cluster_x");
  // The cluster's blue must win over the root's black, and the expected text also carries a name
  // entry equal to the subgraph's name.
  EXPECT_EQ(fmt_test::attributesText(*x),
            "((string \"color\" \"blue\")(string \"label\" \"X\")(string \"name\" \"cluster_x\"))");
  EXPECT_EQ(x->numberOfNodes(), 2u);
  // Only a -> b is written inside the cluster. The edge c -> a touches its node a but is written
  // outside the braces, so it does not count.
  EXPECT_EQ(x->numberOfEdges(), 1u);
  ASSERT_EQ(x->subGraphs().size(), 1u);
  EXPECT_EQ(x->subGraphs()[0]->numberOfNodes(), 1u);
}

// Sibling subgraphs come in file order, on every read in a process (cgraph
// orders them by ids that follow the addresses of their names, which differ
// once freed memory is reused).
TEST(DotRead, SubgraphsInFileOrderOnEveryRead) {
  TempFolder dir;
  std::string file = "digraph {";
  std::string expected;
  for (int i = 0; i < 24; ++i) {
    // Since 7 and 24 share no factor, this gives each number from 0 to 23 once, in the order 0, 7,
    // 14, 21, 4 and so on. File order therefore differs from both numeric and alphabetical order,
    // and no name repeats, which DOT would take as the same subgraph.
    const std::string name = "s" + std::to_string((i * 7) % 24);
    file += " subgraph " + name + " { n" + std::to_string(i) + " }";
    // The trailing blank matches the way the names are joined in the read loop.
    expected += name + " ";
  }
  const std::string path = dir.write("s.dot", file + " }");
  // The result lives inside the loop body, so each graph is destroyed before the next read and its
  // memory can be reused.
  for (int read = 0; read < 4; ++read) {
    const fmt_test::Imported r = fmt_test::importWith("DOT Import", path);
    ASSERT_TRUE(r.ok) << r.error;
    std::string names;
    for (const vkr::Graph* sub : r.graph->subGraphs()) names += sub->getName() + " ";
    EXPECT_EQ(names, expected) << "read " << read;
  }
}

// A parse that stops early (a syntax error, or a file holding more graphs
// than the reader takes, the last cut inside a token) leaves text of its file
// in cgraph's scanner; the next read in the same process must start afresh
// and read its own file exactly.
struct StoppedDot {
  // This becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* what;
  const char* text;
};

// GoogleTest finds this function through the type's namespace, so it has to stay beside the
// struct.
void PrintTo(const StoppedDot& c, std::ostream* os) { *os << c.what; }

class DotAfterEarlyStop : public ::testing::TestWithParam<StoppedDot> {};

TEST_P(DotAfterEarlyStop, NextReadIsExact) {
  TempFolder dir;
  // The result is dropped at the end of this statement, so the first graph, if there is one, is
  // gone before the second read starts.
  fmt_test::importWith("DOT Import", dir.write("first.dot", GetParam().text));  // read or refused: either is fine
  // The second file uses a quoted label with a blank, a quoted number and two edges, so that text
  // left over from the first would show up in the ids, edges or values.
  const fmt_test::Imported good = fmt_test::importWith(
      "DOT Import", dir.write("good.dot", "digraph { a [label=\"A b\"]; a -> b [w=\"2\"]; b -> c }\n"));
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_EQ(fmt_test::nodesText(*good.graph), "a b c");
  EXPECT_EQ(fmt_test::edgesText(*good.graph), "a-b b-c");
  EXPECT_EQ(fmt_test::propertyText(*good.graph, "label"), "string: a=A b |");
  // The quoted 2 still counts as an integer, and edge 1 is not listed because it sets no w.
  EXPECT_EQ(fmt_test::propertyText(*good.graph, "w"), "int: | 0=2");
}

// The rows stop the parser at different points: inside a string, a label or a comment, at a wrong
// token, or after two complete graphs with more text to come.
const StoppedDot STOPPED_DOT[] = {
    {"unterminated_string", "digraph { a [label=\"never closed ; b -> c }"},
    {"unterminated_html_label", "digraph { a [label=<<b>open</b> ; b -> c }"},
    {"unterminated_comment", "digraph { a -> b /* never closed ; c"},
    {"syntax_error_after_a_token", "digraph { a -> ; b }"},
    {"third_graph_left_unread", "digraph { x } digraph { y } digraph { z -> y }\n"},
    {"third_graph_in_an_open_string", "digraph { x } digraph { y } digraph { \"open\n"},
    {"third_graph_in_an_open_html_label", "digraph { x } digraph { y } digraph { <b> \n"},
    {"third_graph_in_an_open_comment", "digraph { x } digraph { y } /* open\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DotAfterEarlyStop, ::testing::ValuesIn(STOPPED_DOT),
                         [](const ::testing::TestParamInfo<StoppedDot>& info) { return std::string(info.param.what); });

// Members shared by siblings, given again by a parent, and scattered ids:
// each subgraph holds what it and its descendants name, each element once.
TEST(DotRead, SubgraphsHoldTheirDescendantsMembersOnce) {
  TempFolder dir;
  // Declaring n0 to n7 first makes each node's number equal the digit in its name, so the member
  // lists below can be read against the file.
  const fmt_test::Imported r = fmt_test::importWith(
      "DOT Import", dir.write("s.dot",
                              "digraph { n0; n1; n2; n3; n4; n5; n6; n7;"
                              " subgraph p { n1; n7; subgraph l { n3 -> n5; n1 } subgraph r { n5; n6 -> n7 } }"
                              " subgraph q { n0; n7; subgraph p2 { n7 } } }"));
  ASSERT_TRUE(r.ok) << r.error;
  // Lists the node numbers in the subgraph's own order, then a slash and its edge count. The
  // caller owns the iterator that getNodes returns, hence the unique_ptr.
  auto members = [](const vkr::Graph* g) {
    std::string out;
    std::unique_ptr<vkr::Iterator<vkr::node>> it(g->getNodes());
    while (it->hasNext()) out += std::to_string(it->next().id) + " ";
    return out + "/ " + std::to_string(g->numberOfEdges());
  };
  ASSERT_EQ(r.graph->subGraphs().size(), 2u);
  const vkr::Graph* p = r.graph->subGraphs()[0];
  ASSERT_EQ(p->subGraphs().size(), 2u);
  // p names 1 and 7, l adds 3 and 5, r adds 6; the repeats of 1, 5 and 7 are not listed again. The
  // two edges are n3 -> n5 from l and n6 -> n7 from r. The nodes come in ascending order, not in
  // the file's order.
  EXPECT_EQ(members(p), "1 3 5 6 7 / 2");
  EXPECT_EQ(members(p->subGraphs()[0]), "1 3 5 / 1");
  EXPECT_EQ(members(p->subGraphs()[1]), "5 6 7 / 1");
  // n7 is named by q and again by p2 but appears once, and being in p as well does not keep it out
  // of q.
  EXPECT_EQ(members(r.graph->subGraphs()[1]), "0 7 / 0");
}
#endif

}  // namespace
