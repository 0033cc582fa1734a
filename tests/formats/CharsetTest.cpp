// Text that is not UTF-8: the text readers decode the whole file as Latin-1
// (one character per byte, so names that differ in such bytes stay apart)
// and say so once, naming the file; a UTF-8 file is read as it is. GraphML
// (libxml2 checks the declared encoding itself) refuses it with a reason.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"

namespace {


struct CharsetCase {
  const char* what;
  const char* plugin;
  const char* file;
  const char* content;
  const char* nodes;     // ids in node order, as UTF-8
  const char* property;  // "name=expected propertyText" checked when not empty
  bool latin1;           // whether the read warns that it decoded Latin-1
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.what; }

const CharsetCase CASES[] = {
    {"edge list, names differing in a byte that is not UTF-8", "Edge List Import", "g.edges", "x\xff y\nx\xfe y\n",
     "x\xc3\xbf y x\xc3\xbe", "", true},
    {"edge list, UTF-8 names are kept", "Edge List Import", "g.edges", "caf\xc3\xa9 b\n", "caf\xc3\xa9 b", "", false},
    {"csv, a Latin-1 weight", "Edge List Import", "g.csv", "a,b,w\xe9ight\n", "a b", "", true},
    {"GML labels", "GML Import", "g.gml", "graph [ node [ id 0 label \"a\xff\" ] node [ id 1 label \"a\xfe\" ] ]",
     "0 1", "label=string: 0=a\xc3\xbf 1=a\xc3\xbe |", true},
    {"GML, one bad byte decodes the UTF-8 texts too", "GML Import", "g.gml",
     "graph [ node [ id 0 label \"\xc3\xa9\" ] node [ id 1 label \"\xe9\" ] ]", "0 1",
     "label=string: 0=\xc3\x83\xc2\xa9 1=\xc3\xa9 |", true},
#if VEKRA_HAVE_DOT
    {"DOT node names", "DOT Import", "g.dot", "graph { \"a\xff\" -- \"a\xfe\" }", "a\xc3\xbf a\xc3\xbe", "", true},
    {"DOT attribute names", "DOT Import", "g.dot", "graph { a [\"w\xff\"=1, \"w\xfe\"=2] }", "a",
     "w\xc3\xbe=int: a=2 |", true},
    {"DOT graph name and subgraph attribute", "DOT Import", "g.dot",
     "graph \"g\xb6\" { subgraph s { t=\"\xe9\" a } }", "a", "", true},
    {"DOT UTF-8 is kept", "DOT Import", "g.dot", "graph { \"caf\xc3\xa9\" }", "caf\xc3\xa9", "", false},
    {"DOT charset latin1 needs no fallback", "DOT Import", "g.dot", "graph { charset=latin1; \"caf\xe9\" }",
     "caf\xc3\xa9", "", false},
#endif
};

class NotUtf8 : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(NotUtf8, IsReadAsLatin1) {
  const CharsetCase& c = GetParam();
  TempFolder dir;
  const std::string path = dir.write(c.file, c.content);
  const fmt_test::Imported r = fmt_test::importWith(c.plugin, path);
  ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
  EXPECT_EQ(fmt_test::nodesText(*r.graph), c.nodes) << c.what;
  const std::string property = c.property;
  if (!property.empty()) {
    const std::size_t eq = property.find('=');
    EXPECT_EQ(fmt_test::propertyText(*r.graph, property.substr(0, eq)), property.substr(eq + 1)) << c.what;
  }
  const std::string warning = path + ": not UTF-8 text: read as Latin-1";
  const std::size_t at = r.warnings.find(warning);
  EXPECT_EQ(at != std::string::npos, c.latin1) << c.what << ": " << r.warnings;
  if (at != std::string::npos) {
    EXPECT_EQ(r.warnings.find(warning, at + 1), std::string::npos) << r.warnings;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, NotUtf8, ::testing::ValuesIn(CASES));

#if VEKRA_HAVE_GRAPHML
TEST(NotUtf8GraphML, IsRefusedWithItsPlace) {
  TempFolder dir;
  const fmt_test::Imported r = fmt_test::importWith(
      "GraphML Import", dir.write("g.graphml", "<graphml><graph edgedefault=\"directed\"><node id=\"a\xff\"/>"
                                               "</graph></graphml>"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("g.graphml:1:"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("UTF-8"), std::string::npos) << r.error;
  EXPECT_EQ(r.graph->numberOfNodes(), 0u);
}
#endif

}  // namespace
