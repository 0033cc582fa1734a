// 64-bit integer node and edge values: a GraphML file with attr.type="long"
// values is read, kept as VKRB by `vkrb convert`, written in each format
// with a 64-bit integer type, and read back by our reader (exact texts, the
// same property type, the type marker kept) and by the format's peer
// (long_peer.py: Python ints of the exact values). A missing peer skips its
// half of the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FormatHarness.h"
#include "PeerShell.h"
#include "RunVkrb.h"
#include "vekra/DoubleProperty.h"
#include "vekra/PropertyInterface.h"

namespace {

const char PEER_SCRIPT[] = VEKRA_TEST_SOURCE_DIR "/long_peer.py";
const char* const NODE_IDS[] = {"a", "b", "c"};
// Edges a->b and b->c.
const char* const EDGE_ENDS[][2] = {{"a", "b"}, {"b", "c"}};

struct LongValues {
  const char* name;
  const char* nodes[3];  // the values of "v" on a, b, c; "" for none
  const char* edges[2];  // the values of "w" on a->b, b->c
  const char* type;      // the property class they are kept in
};

struct LongCase {
  LongValues values;
  const char* format;  // as `vkrb convert --to` names it
  const char* file;    // the output's name
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.values.name << " " << c.format; }

const LongValues VALUES[] = {
    {"two_to_the_sixty_plus_one", {"1152921504606846977", "2", "3"}, {"1152921504606846977", "-5"}, "string"},
    {"negative", {"-1152921504606846977", "-1", "0"}, {"-9007199254740993", "7"}, "string"},
    {"int64_limits",
     {"-9223372036854775808", "9223372036854775807", "9223372036854775806"},
     {"9223372036854775807", "-9223372036854775807"},
     "string"},
    {"small_and_huge_mixed_with_gaps", {"1", "9007199254740993", ""}, {"", "-9223372036854775807"}, "string"},
    // Exact as doubles: a double property, still written as 64-bit integers.
    {"beyond_32_bits_exact_as_doubles",
     {"5000000000", "-4294967296", "1"},
     {"9007199254740992", "3"},
     "double"},
};

const struct {
  const char* format;
  const char* file;
} FORMATS[] = {
    {"graphml", "out.graphml"}, {"gml", "out.gml"},    {"gexf", "out.gexf"},
    {"node-link", "out.json"},  {"csv-tables", "out"},
};

std::vector<LongCase> longCases() {
  std::vector<LongCase> cases;
  for (const LongValues& v : VALUES)
    for (const auto& f : FORMATS) cases.push_back({v, f.format, f.file});
  return cases;
}

std::string graphmlOf(const LongValues& v) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml "
      "xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
      "<key id=\"v\" for=\"node\" attr.name=\"v\" attr.type=\"long\"/>\n"
      "<key id=\"w\" for=\"edge\" attr.name=\"w\" attr.type=\"long\"/>\n<graph edgedefault=\"directed\">\n";
  for (int n = 0; n < 3; ++n) {
    s += std::string("<node id=\"") + NODE_IDS[n] + "\">";
    if (*v.nodes[n]) s += std::string("<data key=\"v\">") + v.nodes[n] + "</data>";
    s += "</node>\n";
  }
  for (int e = 0; e < 2; ++e) {
    s += std::string("<edge source=\"") + EDGE_ENDS[e][0] + "\" target=\"" + EDGE_ENDS[e][1] + "\">";
    if (*v.edges[e]) s += std::string("<data key=\"w\">") + v.edges[e] + "</data>";
    s += "</edge>\n";
  }
  return s + "</graph>\n</graphml>\n";
}

// The exact integer text of an element's value ("" for none).
std::string exactText(vkr::PropertyInterface* p, bool node, unsigned int id) {
  if (auto* d = dynamic_cast<vkr::DoubleProperty*>(p)) {
    std::unique_ptr<vkr::DataMem> own(node ? p->getNonDefaultDataMemValue(vkr::node(id))
                                           : p->getNonDefaultDataMemValue(vkr::edge(id)));
    if (!own) return "";
    return std::to_string(
        static_cast<long long>(node ? d->getNodeValue(vkr::node(id)) : d->getEdgeValue(vkr::edge(id))));
  }
  return node ? p->getNodeStringValue(vkr::node(id)) : p->getEdgeStringValue(vkr::edge(id));
}

// What long_peer.py prints for the values, sorted.
std::string peerLines(const LongValues& v) {
  std::vector<std::string> lines;
  for (int n = 0; n < 3; ++n)
    if (*v.nodes[n]) lines.push_back(std::string("n ") + NODE_IDS[n] + " v int " + v.nodes[n]);
  for (int e = 0; e < 2; ++e)
    if (*v.edges[e])
      lines.push_back(std::string("e ") + EDGE_ENDS[e][0] + " " + EDGE_ENDS[e][1] + " w int " + v.edges[e]);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class LongRoundTrip : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongRoundTrip, ExactThroughVkrbOurReaderAndThePeer) {
  const LongCase& c = GetParam();
  TempFolder dir;
  const std::string in = dir.write("in.graphml", graphmlOf(c.values)), kept = dir.path("kept.vkrb"),
                    out = dir.path(c.file);
  const RunResult toVkrb = runVkrb({"convert", "-q", in, kept});
  ASSERT_EQ(toVkrb.status, 0) << toVkrb.err;
  const RunResult written = runVkrb({"convert", kept, out, "--to", c.format});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err.find("2^53"), std::string::npos) << written.err;

  const std::string importer = std::string(c.format) == "graphml"     ? "GraphML Import"
                               : std::string(c.format) == "gml"       ? "GML Import"
                               : std::string(c.format) == "gexf"      ? "GEXF Import"
                               : std::string(c.format) == "node-link" ? "Node-Link Import"
                                                                      : "CSV Tables Import";
  const fmt_test::Imported back = fmt_test::importWith(importer, out);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.warnings.find("2^53"), std::string::npos) << back.warnings;
  vkr::PropertyInterface* v = back.graph->findProperty("v");
  vkr::PropertyInterface* w = back.graph->findProperty("w");
  ASSERT_TRUE(v && w);
  EXPECT_EQ(v->getTypename(), c.values.type);
  EXPECT_EQ(w->getTypename(), c.values.type);
  std::string marker;
  EXPECT_TRUE(back.graph->attributes().get<std::string>("vekra.type:v", marker) && marker == "long");
  // GML writes integer ids and keeps ours as the nodes' labels.
  vkr::PropertyInterface* id = back.graph->findProperty(std::string(c.format) == "gml" ? "label" : "id");
  ASSERT_NE(id, nullptr);
  for (unsigned int n = 0; n < back.graph->numberOfNodes(); ++n) {
    const std::string name = id->getNodeStringValue(vkr::node(n));
    const int k =
        static_cast<int>(std::find(std::begin(NODE_IDS), std::end(NODE_IDS), name) - std::begin(NODE_IDS));
    ASSERT_LT(k, 3) << name;
    EXPECT_EQ(exactText(v, true, n), c.values.nodes[k]) << "node " << name;
  }
  ASSERT_EQ(back.graph->numberOfEdges(), 2u);
  for (unsigned int e = 0; e < 2; ++e) {
    const auto& ends = back.graph->ends(vkr::edge(e));
    const std::string source = id->getNodeStringValue(ends.first);
    const int k = source == "a" ? 0 : 1;
    EXPECT_EQ(exactText(w, false, e), c.values.edges[k]) << "edge from " << source;
  }

  const fmt_test::Shell peer = fmt_test::run(std::string(VEKRA_PYTHON) + " " + PEER_SCRIPT + " " + c.format +
                                             " " + fmt_test::quote(out));
  if (peer.status == 3) GTEST_SKIP() << "the peer of " << c.format << " is missing";
  ASSERT_EQ(peer.status, 0) << peer.err;
  EXPECT_EQ(peer.out, peerLines(c.values))
      << readFile(std::string(c.format) == "csv-tables" ? out + "/nodes.csv" : out);
}

INSTANTIATE_TEST_SUITE_P(Formats, LongRoundTrip, ::testing::ValuesIn(longCases()),
                         [](const ::testing::TestParamInfo<LongCase>& i) {
                           std::string name = std::string(i.param.values.name) + "_" + i.param.format;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace

namespace {

// The marker types a column only while every value is still a 64-bit
// integer: a value changed to anything else makes the writers fall back to
// the property's own type, so no file declares a long it does not hold.
struct ChangedValue {
  const char* name;
  const char* nodes[3];
  const char* newValue;  // set on node a after reading
  const char* written;   // the GraphML key's attr.type then
};

void PrintTo(const ChangedValue& c, std::ostream* os) { *os << c.name; }

class LongMarker : public ::testing::TestWithParam<ChangedValue> {};

TEST_P(LongMarker, TypesTheColumnOnlyWhileItHoldsLongs) {
  const ChangedValue& c = GetParam();
  TempFolder dir;
  const LongValues values{c.name, {c.nodes[0], c.nodes[1], c.nodes[2]}, {"", ""}, ""};
  const fmt_test::Imported read =
      fmt_test::importWith("GraphML Import", dir.write("in.graphml", graphmlOf(values)));
  ASSERT_TRUE(read.ok) << read.error;
  vkr::PropertyInterface* v = read.graph->findProperty("v");
  ASSERT_NE(v, nullptr);
  if (*c.newValue) {
    ASSERT_TRUE(v->setNodeStringValue(vkr::node(0), c.newValue));
  }
  const fmt_test::Exported out = fmt_test::exportWith("GraphML Export", *read.graph);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_NE(out.text.find("attr.name=\"v\" attr.type=\"" + std::string(c.written) + "\""), std::string::npos)
      << out.text;
  EXPECT_EQ(out.text.find("vekra.type"), std::string::npos) << out.text;
}

const ChangedValue CHANGED[] = {
    {"text_column_unchanged", {"1152921504606846977", "2", "3"}, "", "long"},
    {"text_column_given_a_word", {"1152921504606846977", "2", "3"}, "many", "string"},
    {"text_column_given_a_value_past_64_bits",
     {"1152921504606846977", "2", "3"},
     "18446744073709551616",
     "string"},
    {"double_column_unchanged", {"5000000000", "2", "3"}, "", "long"},
    {"double_column_given_a_fraction", {"5000000000", "2", "3"}, "2.5", "double"},
    {"double_column_given_two_to_the_63", {"5000000000", "2", "3"}, "9223372036854775808", "double"},
};

INSTANTIATE_TEST_SUITE_P(Values, LongMarker, ::testing::ValuesIn(CHANGED),
                         [](const ::testing::TestParamInfo<ChangedValue>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
