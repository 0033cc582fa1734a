// The GML reader parses its file in pieces on several threads: whatever the
// thread count and the piece size, it must give what one thread with the
// default pieces gives (graph, warnings, error message and its place), and
// the places must be the right ones.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FormatHarness.h"
#include "GmlFormat.h"
#include "GraphText.h"
#include "vekra/MemoryBudget.h"
#include "vekra/WorkerThreads.h"

namespace {

using fmt_test::importWith;

// n nodes "n<i>" with a few attributes each, every third with a nested list.
std::string nodes(unsigned int n, unsigned int first = 0) {
  // Line counts matter here, as the places expected in cases() are worked out from them. A node
  // takes five lines, six when i is a multiple of 3, so nodes(100) is 500 + 34 = 534 lines. The
  // multiple is of i itself, not of the position in the run: nodes(10, 200) has nested lists at
  // 201, 204 and 207 and takes 53 lines.
  std::string s;
  for (unsigned int i = first; i < first + n; ++i) {
    // std::to_string writes a double with six decimals, so node 3 gets w 1.500000.
    s += "  node [\n    id " + std::to_string(i) + "\n    label \"n" + std::to_string(i) + "\"\n    w " +
         std::to_string(i * 0.5) + "\n";
    if (i % 3 == 0) s += "    graphics [ x " + std::to_string(i) + " y -1.5 fill \"#ff0000\" ]\n";
    s += "  ]\n";
  }
  return s;
}

// n edges i -> (i * 7 + 1) % m.
std::string edges(unsigned int n, unsigned int m) {
  // Both ends are taken modulo m, so they stay below m and nodes(m) declares them all; with m =
  // 40, edge 6 goes from 6 to 43 % 40 = 3. m must not be 0. Each edge is a single line.
  std::string s;
  for (unsigned int i = 0; i < n; ++i)
    s += "  edge [ source " + std::to_string(i % m) + " target " + std::to_string((i * 7 + 1) % m) + " weight " +
         std::to_string(i) + " ]\n";
  return s;
}

// One GML text and the outcome the reference read must have.
struct Case {
  const char* name;
  std::string text;
  std::string error;  // a part of the expected message (empty when the file reads)
};

// Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

std::vector<Case> cases() {
  // The graph and the node are already two lists deep, so the 63rd "a [" opens the 65th level, one
  // past the limit of 64. Its bracket is at column 16 + 62 * 4 + 3 = 267, as TooDeepLate expects.
  std::string deep = "  node [ id 999 ";
  for (int i = 0; i < 70; ++i) deep += "a [ ";
  return {
      {"Plain", "graph [\n  directed 1\n" + nodes(120) + edges(300, 120) + "]\n", ""},
      {"OneLine", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 ] node [ id 3 label \"x\" ] ]", ""},
      {"StringsWithBracketsAndQuotes",
       "graph [\n" + nodes(40) +
           "  node [ id 100 label \"a ] b [ c # d\" note \"&quot;q&quot; ]\n]\" ]\n"
           "  node [ id 101 label \"two\nlines ] [\" ]\n" +
           nodes(40, 200) + edges(50, 40) + "]\n",
       ""},
      {"Comments",
       "# head \" [ \n"
       "graph [\n" +
           nodes(30) + "# a comment with \" and ] and [\n  # indented ]]]\n" + nodes(30, 30) +
           "  edge [ source 1 # ] \" \n target 2 ]\n" + edges(60, 60) + "]\n# tail\n",
       ""},
      {"KeyAndValueOnTwoLines",
       "graph [\n" + nodes(50) + "  label\n  \"the graph\"\n  extra\n  [ a 1 ]\n" + nodes(50, 50) + "]\n", ""},
      {"GraphAttributesBetweenRecords",
       "graph [\n" + nodes(50) + "  directed 1\n  name \"g\"\n  graphics [ w 3 ]\n" + edges(80, 50) +
           "  directed 0\n]\n",
       ""},
      {"ForwardReferences", "graph [\n" + edges(100, 40) + nodes(40) + "]\n", ""},
      {"SecondGraphAndTopLevelKeys",
       "Creator \"me\"\nversion 2\ngraph [\n" + nodes(30) + "]\ngraph [\n" + nodes(5) + "]\n", ""},
      {"CrLfAndByteOrderMark",
       "\xEF\xBB\xBFgraph [\r\n  node [ id 1 label \"a\r\nb\" ]\r\n" + nodes(40, 2) + "]\r\n", ""},
      {"DeepNesting",
       "graph [\n" + nodes(60) + "  node [ id 500 a [ b [ c [ d [ e [ f 1 ] ] ] ] ] ]\n" + nodes(60, 60) + "]\n", ""},
      {"TooDeepLate", "graph [\n" + nodes(100) + deep + "\n", ":536:267: expected lists nested at most 64 deep"},
      {"BadTokenLate", "graph [\n" + nodes(100) + "  node [ id 1000 w 1.2.3 ]\n" + nodes(10, 1001) + "]\n",
       ":536:20: expected a value (a number, a string or a list) for w, found '1.2.3'"},
      {"DeclaredTwiceLate", "graph [\n" + nodes(100) + nodes(10, 200) + "  node [ id 7 ]\n]\n",
       ":589:3: the node id 7 is declared twice"},
      {"UndeclaredNode", "graph [\n" + nodes(60) + "  edge [ source 1 target 77 ]\n" + edges(20, 60) + "]\n",
       ":322: edge refers to the undeclared node 77"},
      {"NodeWithoutIdLate", "graph [\n" + nodes(90) + "  node [ label \"x\" ]\n" + nodes(3, 90) + "]\n",
       ":482:3: expected an id in this node"},
      {"UnterminatedStringLate", "graph [\n" + nodes(100) + "  node [ id 1000 label \"open ]\n  ]\n]\n",
       ":536:24: expected a value (a number, a string or a list) for label, found an unterminated string"},
      {"MissingClose", "graph [\n" + nodes(100), ":535:1: expected a key or ']', found the end of the file"},
      {"LongStringsThenBadValue",
       "note \"" + std::string(70, 'a') + "\" more \"" + std::string(90, 'b') + "\"\n  x \"" + std::string(50, 'c') +
           "\"\ngraph [ node [ id 1 ] ]\n  bad 1.2.3\n",
       ":4:7: expected a value (a number, a string or a list) for bad, found '1.2.3'"},
      {"StrayCloseLate", "graph [\n" + nodes(100) + "]\n]\n", ":537:1: expected a key, found ']'"},
  };
}

// What two reads are compared by; graph stays empty when the read failed.
struct Result {
  bool ok;
  std::string error, warnings, graph;
};

// Reads path once under the given settings. A pieceSize of 0 leaves the parameter unset, so the
// reader uses its default.
Result read(const std::string& path, unsigned int threads, unsigned int pieceSize) {
  vkr::setWorkerThreads(threads);
  vkr::DataSet params;
  if (pieceSize) params.set<unsigned int>(vkfmt::GML_PIECE_SIZE_PARAMETER, pieceSize);
  fmt_test::Imported r = importWith("GML Import", path, params);
  // The thread count outlives the call, so it is put back to 0 before the result is built.
  vkr::setWorkerThreads(0);
  return {r.ok, r.error, r.warnings, r.ok ? fmt_test::graphText(*r.graph) : std::string()};
}

class GmlPieces : public testing::TestWithParam<Case> {};

// The reference is first checked against the case itself, since comparing the reads only with each
// other would miss a mistake they all share. All reads use the same path, so whole error messages
// can be compared.
TEST_P(GmlPieces, SameWhateverThreadsAndPieces) {
  const Case& c = GetParam();
  TempFolder dir;
  const std::string path = dir.write("g.gml", c.text);
  const Result reference = read(path, 1, 0);
  if (!c.error.empty()) {
    EXPECT_FALSE(reference.ok);
    EXPECT_NE(reference.error.find(c.error), std::string::npos) << reference.error;
  } else {
    EXPECT_TRUE(reference.ok) << reference.error;
  }
  // One thread with small pieces is included too, which tells a fault in the cutting from one in
  // the threading.
  for (unsigned int threads : {1u, 3u, 8u})
    for (unsigned int piece : {1u, 7u, 64u, 1000u}) {
      const Result r = read(path, threads, piece);
      EXPECT_EQ(r.ok, reference.ok) << threads << " threads, pieces of " << piece;
      EXPECT_EQ(r.error, reference.error) << threads << " threads, pieces of " << piece;
      EXPECT_EQ(r.warnings, reference.warnings) << threads << " threads, pieces of " << piece;
      EXPECT_EQ(r.graph, reference.graph) << threads << " threads, pieces of " << piece;
    }
}

// gtest builds the test names from these, so case names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, GmlPieces, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Past the memory budget the read stops with the budget's one line, at
// any thread count and piece size, and leaves the graph as it was.
TEST(GmlPiecesBudget, StopsAlikeAtAnyThreadCount) {
  TempFolder dir;
  const std::string path = dir.write("big.gml", "graph [\n" + nodes(60000) + edges(60000, 60000) + "]\n");
  // The budget is shared by the whole process. The loop below uses EXPECT, not ASSERT, because an
  // early return would leave the small budget in force for later tests.
  const vkr::MemoryBudget saved = vkr::memoryBudget();
  vkr::MemoryBudget budget;
  // 4 * 2^20 = 4194304 bytes, which the message prints as 4.00 MiB.
  budget.limit = 4u << 20;
  vkr::setMemoryBudget(budget);
  for (unsigned int threads : {1u, 3u, 8u})
    for (unsigned int piece : {0u, 64u}) {
      const Result r = read(path, threads, piece);
      EXPECT_FALSE(r.ok) << threads << " threads, pieces of " << piece;
      EXPECT_EQ(r.error, path + ": reading the file needs more than the budget of 4.00 MiB of memory")
          << threads << " threads, pieces of " << piece;
    }
  vkr::setMemoryBudget(saved);
  // The same file reads once the saved budget is back, so the failures above came from the limit
  // and not from the text.
  EXPECT_TRUE(read(path, 3, 64).ok);
}

}  // namespace
