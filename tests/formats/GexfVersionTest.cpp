// GEXF 1.3 on request: NetworkX writes a graph as GEXF (1.2), `vkrb convert`
// writes it again as .gexf (1.2, the default) and with --to gexf1.3; our
// reader must see the 1.3 file exactly as the 1.2 one, and the two files
// differ in their root element only.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FormatHarness.h"
#include "PeerShell.h"
#include "RunVkrb.h"
#include "vekra/PropertyInterface.h"

namespace {

const char SCRIPT[] = VEKRA_TEST_SOURCE_DIR "/peer_files.py";

struct GexfGraph {
  const char* name;  // a graph of peer_files.py
};

void PrintTo(const GexfGraph& g, std::ostream* os) { *os << g.name; }

class GexfVersions : public ::testing::TestWithParam<GexfGraph> {};

// The text from the <gexf ...> root element's end to the end of the file.
std::string afterRoot(const std::string& file) {
  const std::size_t root = file.find("<gexf");
  return root == std::string::npos ? file : file.substr(file.find('>', root));
}

TEST_P(GexfVersions, OneThreeReadsBackAsOneTwo) {
  TempFolder dir;
  const std::string theirs = dir.path("theirs.gexf"), old = dir.path("old.gexf"),
                    recent = dir.path("recent.gexf");
  const fmt_test::Shell wrote =
      fmt_test::run(std::string(VEKRA_PYTHON) + " " + SCRIPT + " write networkx gexf " + GetParam().name +
                    " " + fmt_test::quote(theirs));
  if (wrote.status == 3) GTEST_SKIP() << "python3 module networkx is missing";
  ASSERT_EQ(wrote.status, 0) << wrote.err;
  const RunResult a = runVkrb({"convert", "-q", theirs, old});
  ASSERT_EQ(a.status, 0) << a.err;
  const RunResult b = runVkrb({"convert", "-q", theirs, recent, "--to", "gexf1.3"});
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string oldText = readFile(old), recentText = readFile(recent);
  EXPECT_NE(oldText.find("<gexf xmlns=\"http://www.gexf.net/1.2draft\""), std::string::npos)
      << oldText.substr(0, 300);
  EXPECT_NE(oldText.find("version=\"1.2\">"), std::string::npos);
  EXPECT_NE(recentText.find(
                "<gexf xmlns=\"http://gexf.net/1.3\" xmlns:viz=\"http://gexf.net/1.3/viz\" version=\"1.3\">"),
            std::string::npos)
      << recentText.substr(0, 300);
  EXPECT_EQ(afterRoot(recentText), afterRoot(oldText));
  // Our reader: the same graph from both files.
  const RunResult oldDump = runVkrb({"dump", "-q", old});
  const RunResult recentDump = runVkrb({"dump", "-q", recent});
  ASSERT_EQ(oldDump.status, 0) << oldDump.err;
  ASSERT_EQ(recentDump.status, 0) << recentDump.err;
  EXPECT_EQ(recentDump.out, oldDump.out);
  // And the same as from NetworkX's own file.
  const RunResult theirDump = runVkrb({"dump", "-q", theirs});
  EXPECT_EQ(recentDump.out, theirDump.out);
}

const GexfGraph GRAPHS[] = {{"attributed"}, {"karate"}, {"multigraph"}, {"empty"}};

INSTANTIATE_TEST_SUITE_P(Peers, GexfVersions, ::testing::ValuesIn(GRAPHS),
                         [](const ::testing::TestParamInfo<GexfGraph>& i) {
                           return std::string(i.param.name);
                         });

// The version is a plugin parameter: anything but 1.2 and 1.3 is refused.
TEST(GexfVersion, UnknownVersionIsRefused) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> added;
  g->addNodes(2, added);
  vkr::DataSet params;
  params.set<std::string>("gexf::version", "2.0");
  const fmt_test::Exported out = fmt_test::exportWith("GEXF Export", *g, params);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("unknown GEXF version \"2.0\""), std::string::npos) << out.error;
  params.set<std::string>("gexf::version", "1.3");
  const fmt_test::Exported recent = fmt_test::exportWith("GEXF Export", *g, params);
  ASSERT_TRUE(recent.ok) << recent.error;
  EXPECT_NE(recent.text.find("version=\"1.3\""), std::string::npos);
}

// What GEXF 1.3 adds that a file may hold: a colour as hex, types such as
// biginteger (read as text: it may pass 64 bits).
TEST(GexfVersion, OneThreeFormsAreRead) {
  TempFolder dir;
  const fmt_test::Imported r = fmt_test::importWith(
      "GEXF Import",
      dir.write(
          "g.gexf",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gexf xmlns=\"http://gexf.net/1.3\" "
          "xmlns:viz=\"http://gexf.net/1.3/viz\" version=\"1.3\"><graph defaultedgetype=\"directed\">"
          "<attributes class=\"node\"><attribute id=\"0\" title=\"big\" type=\"biginteger\"/></attributes>"
          "<nodes><node id=\"a\"><attvalues><attvalue for=\"0\" value=\"123456789012345678901234567890\"/>"
          "</attvalues><viz:color hex=\"#0a0b0c\" a=\"0.5\"/></node>"
          "<node id=\"b\"><viz:color hex=\"#fff\"/></node></nodes><edges/></graph></gexf>"));
  ASSERT_TRUE(r.ok) << r.error;
  vkr::PropertyInterface* color = r.graph->findProperty("color");
  vkr::PropertyInterface* big = r.graph->findProperty("big");
  ASSERT_TRUE(color && big);
  EXPECT_EQ(color->getNodeStringValue(vkr::node(0)), "#0a0b0c80");
  EXPECT_EQ(color->getNodeStringValue(vkr::node(1)), "#ffffff");
  EXPECT_EQ(big->getTypename(), "string");
  EXPECT_EQ(big->getNodeStringValue(vkr::node(0)), "123456789012345678901234567890");
  const fmt_test::Imported bad = fmt_test::importWith(
      "GEXF Import", dir.write("bad.gexf",
                               "<gexf version=\"1.3\"><graph><nodes><node id=\"a\"><viz:color hex=\"red\"/>"
                               "</node></nodes></graph></gexf>"));
  EXPECT_FALSE(bad.ok);
}

}  // namespace
