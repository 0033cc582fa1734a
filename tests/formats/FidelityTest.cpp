// Files read, written by one of our exports and read again: both readings
// see what the file says, and a second reading in the same format sees
// exactly what the first did (ids, edges, typed values, attributes,
// subgraphs).
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"

namespace {

struct Trip {
  const char* name;      // the test's name
  const char* importer;  // reads file
  const char* file;      // its name decides the separator of edge lists
  std::string content;
  const char* exporter;  // writes what was read ...
  const char* reimporter;
  const char* outFile;   // ... to this name, read again by reimporter
  const char* expected;  // a line the first reading's graphText holds ("" for none)
  const char* warning;   // a text the warnings of either side hold ("" for none)
};

std::ostream& operator<<(std::ostream& os, const Trip& t) { return os << t.name; }

class Fidelity : public testing::TestWithParam<Trip> {};

TEST_P(Fidelity, TheSecondReadingSeesWhatTheFirstDid) {
  const Trip& t = GetParam();
  TempFolder dir;
  const fmt_test::Imported first = fmt_test::importWith(t.importer, dir.write(t.file, t.content));
  ASSERT_TRUE(first.ok) << first.error;
  const std::string text = fmt_test::graphText(*first.graph);
  if (*t.expected) {
    EXPECT_NE(text.find(t.expected), std::string::npos) << text;
  }
  const fmt_test::Exported out = fmt_test::exportWith(t.exporter, *first.graph);
  ASSERT_TRUE(out.ok) << out.error;
  const fmt_test::Imported second = fmt_test::importWith(t.reimporter, dir.write(t.outFile, out.text));
  ASSERT_TRUE(second.ok) << second.error << "\n" << out.text;
  if (*t.expected) {
    EXPECT_NE(fmt_test::graphText(*second.graph).find(t.expected), std::string::npos) << out.text;
  }
  if (std::string(t.importer) == t.reimporter) {
    EXPECT_EQ(fmt_test::multisetText(*second.graph), fmt_test::multisetText(*first.graph)) << out.text;
  }
  if (*t.warning) {
    EXPECT_NE((first.warnings + out.warnings + second.warnings).find(t.warning), std::string::npos)
        << first.warnings << out.warnings << second.warnings;
  }
}

const char GRAPHML_HEAD[] =
    "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "<key id=\"n\" for=\"node\" attr.name=\"big\" attr.type=\"long\"/>\n"
    "<key id=\"g\" for=\"graph\" attr.name=\"gbig\" attr.type=\"long\"/>\n"
    "<key id=\"s\" for=\"node\" attr.name=\"s\" attr.type=\"string\"/>\n";

std::string graphml(const std::string& body) {
  return GRAPHML_HEAD + std::string("<graph edgedefault=\"directed\">") + body + "</graph></graphml>\n";
}

const Trip TRIPS[] = {
#if VEKRA_HAVE_GRAPHML
    {"graphml_long_graph_attribute_exact", "GraphML Import", "g.graphml",
     graphml("<data key=\"g\">1152921504606846977</data><node id=\"a\"/>"), "GraphML Export", "GraphML Import",
     "o.graphml", "(long \"gbig\" 1152921504606846977)", ""},
    {"graphml_long_node_value_warned", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"n\">1152921504606846977</data></node>"), "GraphML Export", "GraphML Import",
     "o.graphml", "", "beyond 2^53"},
    {"graphml_ids_with_tab_newline_and_space_stay_apart", "GraphML Import", "g.graphml",
     graphml("<node id=\"a&#9;b\"/><node id=\"a&#10;b\"/><node id=\"a b\"/><edge source=\"a&#9;b\" target=\"a b\"/>"),
     "GraphML Export", "GraphML Import", "o.graphml", "nodes a\tb a\nb a b", ""},
    {"graphml_cr_and_crlf_in_values", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"s\">x&#13;&#10;y&#13;z</data></node>"), "GraphML Export", "GraphML Import",
     "o.graphml", "s string: a=x\r\ny\rz", ""},
    {"graphml_long_to_gml_exact", "GraphML Import", "g.graphml",
     graphml("<data key=\"g\">-1152921504606846977</data><node id=\"a\"/>"), "GML Export", "GML Import", "o.gml",
     "(long \"gbig\" -1152921504606846977)", ""},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, Fidelity, testing::ValuesIn(TRIPS),
                         [](const testing::TestParamInfo<Trip>& info) { return std::string(info.param.name); });

}  // namespace
