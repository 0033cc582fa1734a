// Bad input: each import fails with a message naming the file, the line (and
// column where the parser knows it) and what was expected, and leaves the
// target graph untouched.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"

namespace {


// Runs a table of broken files through the importers and checks how each one fails. BAD holds the
// rows and gtest hands them one at a time to the BadInput fixture. The test body writes a row's
// content to a temporary folder, imports it with the named plugin and looks at the error text and
// the graph that comes back. deepGml and entityBomb build the two inputs that are too repetitive
// to spell out. A last plain test covers a path that does not exist, where no content is read at
// all.
struct BadCase {
  const char* what;
  const char* plugin;
  const char* file;
  std::string content;
  const char* message;  // expected in the error, after the file's path
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// Every list opened is closed again, so depth is the only fault in the text. deepGml(2) gives
// "graph [ node [ id 0 a [ a [ ] ] ] ]"; the lists of graph and node come on top of depth.
std::string deepGml(int depth) {
  std::string s = "graph [ node [ id 0 ";
  for (int i = 0; i < depth; ++i) s += "a [ ";
  for (int i = 0; i < depth; ++i) s += "] ";
  return s + "] ]";
}

// A 1 KB entity-expansion bomb: ten levels of ten references.
std::string entityBomb() {
  std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE graphml [\n<!ENTITY l0 \"lol\">\n";
  // l0 is the plain text, so the loop defines l1 to l9. Each is ten references to the level below:
  // l1 stands for 10 copies of "lol", l2 for 100 and l9 for 10^9, about 3 GB if it were expanded.
  for (int i = 1; i < 10; ++i) {
    s += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) s += "&l" + std::to_string(i - 1) + ";";
    s += "\">\n";
  }
  // The node's data refers to l9 alone, which is enough to pull in every level. The row expects an
  // error about the document type declaration, not about size or memory.
  return s + "]>\n<graphml><key id=\"d\" for=\"node\" attr.name=\"x\"/><graph edgedefault=\"directed\">"
             "<node id=\"a\"><data key=\"d\">&l9;</data></node></graph></graphml>\n";
}

// A message may be a full position with its text or only a fragment, as much as the row wants to
// pin down. Columns count from 1: in "graph [ node [ id 0 ] node [ id 0 ] ]" the second "node"
// starts at character 23, hence ":1:23:". Rows for GraphML and DOT exist only in builds that have
// those plugins.
const BadCase BAD[] = {
    {"csv row shorter than its header", "Edge List Import", "g.csv", "weight,x,source,target\n1,2\n",
     ":2:3: expected 4 fields, as the header row names"},
    {"csv with an open quote", "Edge List Import", "g.csv", "a,b\n\"a,b\n", ":2:1: expected a closing quote"},
    {"csv with an empty end", "Edge List Import", "g.csv", "a,,3\n", ":1:3: expected a node identifier"},
    {"GML node without id", "GML Import", "g.gml", "graph [\n  node [ label \"x\" ]\n]", ":2:3: expected an id in this node"},
    {"GML node declared twice", "GML Import", "g.gml", "graph [ node [ id 0 ] node [ id 0 ] ]",
     ":1:23: the node id 0 is declared twice"},
    {"GML edge to nowhere", "GML Import", "g.gml", "graph [ node [ id 0 ]\nedge [ source 0 target 9 ] ]",
     ":2: edge refers to the undeclared node 9"},
    {"GML unterminated string", "GML Import", "g.gml", "graph [ node [ id 0 label \"abc\n", "expected a value"},
    {"GML missing value", "GML Import", "g.gml", "graph [ node [ id ] ]", ":1:19: expected a value"},
    {"GML missing bracket", "GML Import", "g.gml", "graph [ node [ id 0 ]", "expected a key or ']', found the end of the file"},
    {"GML stray word", "GML Import", "g.gml", "graph [ 12 ]", ":1:9: expected a key or ']', found '12'"},
    {"GML nested too deep", "GML Import", "g.gml", deepGml(100), "expected lists nested at most 64 deep"},
    {"GML without a graph", "GML Import", "g.gml", "Creator \"x\"\n", "expected a graph [ ... ] list"},
#if VEKRA_HAVE_GRAPHML
    {"GraphML not well-formed", "GraphML Import", "g.graphml", "<graphml>\n<graph edgedefault=\"directed\">\n<node id=\"a\">\n</graph>",
     ":4:"},
    {"GraphML undeclared key", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><node id=\"a\"><data key=\"k\">1</data></node></graph></graphml>",
     ":1:", },
    {"GraphML value of the wrong type", "GraphML Import", "g.graphml",
     "<graphml><key id=\"k\" for=\"node\" attr.name=\"n\" attr.type=\"int\"/>\n<graph edgedefault=\"directed\">"
     "<node id=\"a\"><data key=\"k\">1.5x</data></node></graph></graphml>",
     ":2:", },
    {"GraphML duplicate node", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><node id=\"a\"/>\n<node id=\"a\"/></graph></graphml>",
     ":2:", },
    {"GraphML node met in an edge, then declared twice", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><edge source=\"n1\" target=\"n2\"/><node id=\"n2\"/>\n"
     "<node id=\"n2\"/></graph></graphml>",
     ":2:14: the node id \"n2\" is declared twice"},
    {"GraphML edge without target", "GraphML Import", "g.graphml",
     "<graphml><graph edgedefault=\"directed\"><edge source=\"a\"/></graph></graphml>", "expected source and target"},
    {"GraphML entity bomb", "GraphML Import", "bomb.graphml", entityBomb(), "document type declaration"},
    {"GraphML external entity", "GraphML Import", "ext.graphml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE graphml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
     "<graphml><graph edgedefault=\"directed\"><node id=\"&x;\"/></graph></graphml>",
     "document type declaration"},
    {"GraphML external document type over the network", "GraphML Import", "net.graphml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE graphml SYSTEM \"http://192.0.2.1/graphml.dtd\">\n<graphml/>",
     "document type declaration"},
    {"GraphML other root element", "GraphML Import", "g.graphml", "<svg/>", "expected <graphml>"},
    {"GraphML empty file", "GraphML Import", "g.graphml", "", ":1:1: expected a <graphml> document"},
#endif
#if VEKRA_HAVE_DOT
    {"DOT syntax error", "DOT Import", "g.dot", "digraph {\n a -> ;\n}", ":2: syntax error"},
    {"DOT empty file", "DOT Import", "g.dot", "", ": expected a graph in the DOT language"},
#endif
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, FailsWithFileLineAndExpectation) {
  const BadCase& c = GetParam();
  TempFolder dir;
  const std::string path = dir.write(c.file, c.content);
  const fmt_test::Imported r = fmt_test::importWith(c.plugin, path);
  EXPECT_FALSE(r.ok) << c.what;
  // Position 0 means the error begins with the path, while the row's message may stand anywhere in
  // it.
  EXPECT_EQ(r.error.find(path), 0u) << c.what << ": " << r.error;
  EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
  // Parser libraries such as libxml2 end their own messages with a line break, which has to be
  // gone by the time the error gets here.
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what << ": one line, not: " << r.error;
  EXPECT_EQ(r.graph->numberOfNodes(), 0u) << c.what;
  // A reader that creates its properties before it meets the fault would leave them behind here
  // even with no node added.
  EXPECT_TRUE(r.graph->getLocalPropertyNames().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Formats, BadInput, ::testing::ValuesIn(BAD));

// The parameterised suite registers as Formats/BadInput, so this plain test can use the bare name
// beside it.
TEST(BadInput, MissingFileNamesTheSystemReason) {
  // Each optional plugin brings its own leading comma, so the list stays valid whichever of them
  // are built.
  for (const char* plugin : {"Edge List Import", "GML Import"
#if VEKRA_HAVE_GRAPHML
                             , "GraphML Import"
#endif
#if VEKRA_HAVE_DOT
                             , "DOT Import"
#endif
       }) {
    const fmt_test::Imported r = fmt_test::importWith(plugin, "/nonexistent/g.x");
    EXPECT_FALSE(r.ok) << plugin;
    // The path is followed directly by ": ", with no line number. The reason after it is left
    // open, since its wording belongs to the system.
    EXPECT_EQ(r.error.find("/nonexistent/g.x: "), 0u) << plugin << ": " << r.error;
  }
}

}  // namespace
