// `vkrb draw` end to end: the karate sample converted to VKRB by the command
// itself, drawn, and the picture parsed; the command's usage and failures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunVkrb.h"
#include "SvgDoc.h"

namespace {

// data/karate.json as a VKRB file, converted once per test program.
const std::string& karate() {
  // The lambda runs at the first call and its path is kept for later ones, so the tests share one
  // converted file and may run in any order. A failed conversion is recorded with ADD_FAILURE, as
  // gtest's fatal assertions cannot be used where a value is returned.
  static const std::string path = [] {
    const std::string out = testFolder().path("karate.vkrb");
    const RunResult r =
        runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", out});
    if (r.status != 0) ADD_FAILURE() << "convert failed: " << r.err;
    return out;
  }();
  return path;
}

// A value seen for the first time gets an entry of 0 before it is raised, so no setup is needed.
std::map<std::string, int> tally(const std::vector<std::string>& values) {
  std::map<std::string, int> counts;
  for (const std::string& v : values) ++counts[v];
  return counts;
}

// Runs the program with a file as output, which must leave both of its streams empty.
TEST(VkrbDraw, KarateSampleShowsEveryMemberAndFriendshipInTheFactionColours) {
  const std::string svg = testFolder().path("karate.svg");
  const RunResult r = runVkrb({"draw", karate(), svg});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "the sample has every property a picture needs";
  EXPECT_EQ(r.out, "");

  const SvgDoc doc(readFile(svg));
  ASSERT_TRUE(doc.ok()) << doc.errors();
  EXPECT_EQ(doc.number("count(//svg:circle)"), 34);
  EXPECT_EQ(doc.number("count(//svg:line)"), 78);
  // Counts children of any kind. Together with the 78 lines it shows that no edge was drawn as
  // another shape.
  EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/*)"), 78);
  std::set<std::string> expectedLabels;
  for (int i = 1; i <= 34; ++i) expectedLabels.insert(std::to_string(i));
  const std::vector<std::string> labels = doc.strings("//svg:g[@id='labels']/svg:text");
  EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()), expectedLabels);
  // The set above hides duplicates; with the count, each number from 1 to 34 appears exactly once.
  EXPECT_EQ(labels.size(), 34u);
  // The two factions' colours, 17 members each.
  EXPECT_EQ(tally(doc.strings("//svg:circle/@fill")),
            (std::map<std::string, int>{{"rgb(46,134,171)", 17}, {"rgb(232,93,4)", 17}}));
  EXPECT_EQ(doc.strings("/svg:svg/svg:title"), std::vector<std::string>{"Zachary's karate club"});
}

// The output name "-" sends the picture to standard output, where the test reads it.
TEST(VkrbDraw, SubgraphsOutlineTheTwoFactions) {
  const RunResult r = runVkrb({"draw", "--subgraphs", karate(), "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const SvgDoc doc(r.out);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  EXPECT_EQ(
      doc.strings("//svg:polygon/svg:title"),
      (std::vector<std::string>{"subgraph 1: faction Mr. Hi", "subgraph 2: faction Officer"}));
  EXPECT_EQ(doc.number("count(//svg:circle)"), 34);
  EXPECT_EQ(doc.number("count(//svg:line)"), 78);
}

// The empty layout name asks for the program's own layout, which is not reported, so the note
// about the limit is all that standard error may hold. The edges stay complete although the labels
// go.
TEST(VkrbDraw, OwnLayoutAndLimitsAreSaidOnStandardError) {
  const RunResult r =
      runVkrb({"draw", "--layout=", "--max-labels", "10", "--color", "viewColor", karate(), "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "vkrb: 34 nodes, more than 10: edges drawn thin and labels left out "
            "(--max-labels N changes the limit)\n");
  const SvgDoc doc(r.out);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  EXPECT_EQ(doc.number("count(//svg:text)"), 0);
  EXPECT_EQ(doc.number("count(//svg:line)"), 78);
}

TEST(VkrbDraw, TheOwnLayoutIsNotedOnlyWhenVerboseAndToldInTheHelp) {
  const std::string dot = testFolder().write("path.dot", "graph { a -- b -- c }\n");
  const RunResult plain = runVkrb({"draw", dot, "-"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  const RunResult verbose = runVkrb({"draw", "--verbose", dot, "-"});
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_EQ(verbose.err, "vkrb: no layout property \"viewLayout\": nodes placed by the force layout\n");
  // Being verbose adds a message but must not change a byte of the picture, which also needs the
  // layout to be repeatable.
  EXPECT_EQ(verbose.out, plain.out);
  const RunResult help = runVkrb({"draw", "--help"});
  EXPECT_NE(help.out.find("without a layout property"), std::string::npos) << help.out;
}

TEST(VkrbDraw, FailuresAndWrongUsage) {
  // Serves as the output file of several refused commands; its old content is compared after the
  // loop.
  const std::string kept = testFolder().write("kept.svg", "old picture");
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only the beginning is fixed, so a row can leave out an ending that it does not pin down,
    // such as the system's reason for a missing file.
    std::string errStart;
  };
  // Status 2 stands for a command line that cannot be understood, status 1 for a valid one that
  // fails on its files or properties.
  const Case cases[] = {
      {{"draw", karate()}, 2, "vkrb: OUT is required\n"},
      {{"draw", karate(), "a.svg", "b.svg"}, 2, "vkrb: The following argument was not expected: b.svg\n"},
      {{"info", "--subgraphs", karate()}, 2, "vkrb: The following argument was not expected: --subgraphs\n"},
      {{"draw", "--max-labels", "many", karate(), "-"},
       2,
       "vkrb: --max-labels: needs a count, not 'many'\n"},
      {{"draw", karate(), "--layout"}, 2, "vkrb: --layout: 1 required NAME missing\n"},
      {{"draw", "--layout", "nope", karate(), kept},
       1,
       "vkrb: " + karate() + ": no layout property \"nope\"\n"},
      {{"draw", "--color", "viewLayout", karate(), kept},
       1,
       "vkrb: " + karate() + ": property \"viewLayout\" is a layout, not a color, number or string\n"},
      {{"draw", karate(), testFolder().path("kept.txt")},
       1,
       "vkrb: " + testFolder().path("kept.txt") + ": cannot tell the picture format of '"},
      {{"draw", "--width", "0", karate(), kept}, 2, "vkrb: --width: needs a length in pixels, not '0'\n"},
      {{"draw", karate(), testFolder().path("no/such/folder.svg")},
       1,
       "vkrb: " + testFolder().path("no/such/folder.svg") + ": cannot write: No such file or directory\n"},
      {{"draw", testFolder().path("missing.vkrb"), testFolder().path("never.svg")}, 1, "vkrb: "},
  };
  for (const Case& c : cases) {
    const RunResult r = runVkrb(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    // Compares the prefix alone; an error text shorter than errStart gives a nonzero result and
    // fails as well.
    EXPECT_EQ(r.err.compare(0, c.errStart.size(), c.errStart), 0) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(readFile(kept), "old picture") << "a refused drawing leaves the output file alone";
  // The input is missing in that row, so the output must not have been created either.
  EXPECT_FALSE(std::filesystem::exists(testFolder().path("never.svg")));
}

}  // namespace
