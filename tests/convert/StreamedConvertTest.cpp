// `vkrb convert` from VKRB to the edge-list writers (edge list, CSV, TSV,
// compressed, csv-tables) with the edges streamed: the same bytes and the
// same warnings as the whole-graph path for every graph, whether it streams
// or falls back; the same one failure line and no output for faulty files;
// memory that does not grow with the edges.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

const char STREAMED[] = "vkrb: convert: the edges were streamed";

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// err without the lines of convert -v.
std::string withoutVerboseLines(const RunResult& r) {
  std::string kept;
  for (const std::string& line : r.errLines())
    if (line.compare(0, 15, "vkrb: convert: ") != 0) kept += line + "\n";
  return kept;
}

bool streamed(const RunResult& r) { return r.err.find(STREAMED) != std::string::npos; }

// The whole-graph path of the same conversion: the input read from standard
// input (a stream, which never streams its edges), so the output is the
// reference the streamed one must equal.
RunResult convertWhole(const std::string& in, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"convert", "-", "--from", "vkrb"};
  all.insert(all.end(), args.begin(), args.end());
  return runVkrb(all, {}, 0, {"/bin/sh", "-c", "exec \"$0\" \"$@\" < '" + in + "'"});
}

// The bytes an output holds: the file, or each file of a folder by name.
std::string contentOf(const std::string& path) {
  if (!std::filesystem::is_directory(path)) return readFile(path);
  std::string all;
  for (const char* name : {"nodes.csv", "edges.csv", "subgraphs.csv", "metadata.json"})
    if (exists(path + "/" + name)) all += std::string("== ") + name + "\n" + readFile(path + "/" + name);
  return all;
}

struct GraphCase {
  const char* name;
  const char* json;  // the graph, written to VKRB first
  bool streams;      // whether its edges can stream (else the whole graph is read)
};

void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }

const GraphCase GRAPHS[] = {
    {"Empty", R"({"nodes": 0, "edges": [], "graph": {"id": 0, "attributes": [], "properties": [], "subgraphs": []}})",
     true},
    {"NumberedWithIsolatedNode",
     R"({"nodes": 5, "edges": [[0, 1], [1, 2], [2, 0], [0, 0], [1, 2]], "graph": {"id": 0, "attributes": [],)"
     R"( "properties": [], "subgraphs": []}})",
     true},
    {"NamedByIdProperty",
     R"({"nodes": 4, "edges": [[0, 1], [1, 2], [3, 0]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "alpha"], [1, "b-c"], [2, "\u00e9t\u00e9"], [3, "n7"]], "edgeValues": []}], "subgraphs": []}})",
     true},
    // The reader drops a byte order mark at the start: the writer adds one.
    {"FirstIdWithByteOrderMark",
     R"({"nodes": 2, "edges": [[0, 1]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "\ufeffa"], [1, "b"]], "edgeValues": []}], "subgraphs": []}})",
     true},
    // Only CSV can quote these: the edge list and TSV writers fail on them.
    {"IdsOnlyCsvHolds",
     R"({"nodes": 3, "edges": [[0, 1], [1, 2]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "b c"], [1, "d,\"e\""], [2, "#f"]], "edgeValues": []}], "subgraphs": []}})",
     true},
    {"IdsNotDistinct",
     R"({"nodes": 3, "edges": [[0, 1], [1, 2]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "x"], [1, "x"], [2, "y"]], "edgeValues": []}], "subgraphs": []}})",
     true},
    {"NodePropertiesAndAttributes",
     R"({"nodes": 3, "edges": [[0, 1], [2, 1]], "graph": {"id": 0, "attributes": [)"
     R"({"name": "directed", "type": "bool", "value": false}, {"name": "title", "type": "string", "value": "t"}],)"
     R"( "properties": [{"name": "label", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "zero"], [2, "two"]], "edgeValues": []},)"
     R"( {"name": "degree", "type": "int", "nodeDefault": 0, "edgeDefault": 0,)"
     R"( "nodeValues": [[0, 1], [1, 2], [2, 1]], "edgeValues": []}], "subgraphs": []}})",
     true},
    {"LongNodeValues",
     R"({"nodes": 2, "edges": [[0, 1]], "graph": {"id": 0, "attributes": [)"
     R"({"name": "vekra.type:big", "type": "string", "value": "long"}], "properties": [)"
     R"({"name": "big", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "9007199254740993"], [1, "-5"]], "edgeValues": []}], "subgraphs": []}})",
     true},
    {"EdgeWeights",
     R"({"nodes": 3, "edges": [[0, 1], [1, 2]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "weight", "type": "double", "nodeDefault": 0, "edgeDefault": 0,)"
     R"( "nodeValues": [], "edgeValues": [[0, 1.5], [1, 2.25]]}], "subgraphs": []}})",
     false},
    {"EdgeDefaultOnly",
     R"({"nodes": 2, "edges": [[0, 1], [1, 0]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "weight", "type": "double", "nodeDefault": 0, "edgeDefault": 3.5,)"
     R"( "nodeValues": [], "edgeValues": []}], "subgraphs": []}})",
     false},
    {"EdgeIds",
     R"({"nodes": 2, "edges": [[0, 1]], "graph": {"id": 0, "attributes": [], "properties": [)"
     R"({"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
     R"( "nodeValues": [[0, "a"], [1, "b"]], "edgeValues": [[0, "e0"]]}], "subgraphs": []}})",
     false},
    {"Subgraph",
     R"({"nodes": 3, "edges": [[0, 1], [1, 2]], "graph": {"id": 0, "attributes": [], "properties": [],)"
     R"( "subgraphs": [{"id": 1, "nodes": [0, 1], "edges": [0], "attributes": [], "properties": [],)"
     R"( "subgraphs": []}]}})",
     false},
};

// The outputs the streamed path writes: file name, then the arguments after it.
const std::vector<std::vector<std::string>> OUTPUTS = {
    {"out.edges"}, {"out.csv"}, {"out.tsv"}, {"out.edges.gz"}, {"out.csv.zst"}, {"tables", "--to", "csv-tables"},
};

class StreamedConvert : public ::testing::TestWithParam<GraphCase> {};

TEST_P(StreamedConvert, WritesWhatTheWholeGraphPathWrites) {
  const GraphCase& c = GetParam();
  TempFolder dir;
  const std::string vkrb = dir.path("in.vkrb");
  const RunResult made = runVkrb({"convert", "-q", dir.write("in.json", c.json), vkrb});
  ASSERT_EQ(made.status, 0) << made.err;
  for (const std::vector<std::string>& output : OUTPUTS) {
    SCOPED_TRACE(output[0]);
    std::vector<std::string> streamArgs = {"convert", "-v", vkrb, dir.path("s-" + output[0])};
    std::vector<std::string> wholeArgs = {dir.path("w-" + output[0])};
    streamArgs.insert(streamArgs.end(), output.begin() + 1, output.end());
    wholeArgs.insert(wholeArgs.end(), output.begin() + 1, output.end());
    const RunResult s = runVkrb(streamArgs);
    const RunResult w = convertWhole(vkrb, wholeArgs);
    EXPECT_EQ(s.status, w.status) << s.err;
    std::string wholeErr = w.err;  // a failure line names the output
    for (std::size_t at; (at = wholeErr.find("w-" + output[0])) != std::string::npos;) wholeErr[at] = 's';
    EXPECT_EQ(withoutVerboseLines(s), wholeErr);
    if (w.status != 0) {
      EXPECT_FALSE(exists(dir.path("s-" + output[0])));
      continue;
    }
    EXPECT_EQ(streamed(s), c.streams) << s.err;
    const std::string bytes = contentOf(dir.path("s-" + output[0]));
    EXPECT_TRUE(bytes == contentOf(dir.path("w-" + output[0]))) << bytes;
  }
}

INSTANTIATE_TEST_SUITE_P(Graphs, StreamedConvert, ::testing::ValuesIn(GRAPHS),
                         [](const ::testing::TestParamInfo<GraphCase>& info) { return std::string(info.param.name); });

// A valid file of 4 nodes and 3 edges, the last edge's target at byte 36.
VkrbBuilder smallFile() {
  VkrbBuilder b;
  b.header(4, 3).edge(0, 1).edge(1, 2).edge(2, 3).noSubgraphs().noProperties().attributes(0);
  return b;
}

struct FaultCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::vector<FaultCase> faultCases() {
  const std::string good = smallFile().data();
  std::string outOfRange = good;
  outOfRange[36] = 9;  // the last edge's target: node 9 of 4
  std::string badMagic = good;
  badMagic[0] = 'X';
  return {
      {"CutInTheHeader", good.substr(0, 10)},
      {"CutInTheEdges", good.substr(0, 16 + 8 * 2 + 3)},
      {"CutAfterTheEdges", good.substr(0, 16 + 8 * 3 + 2)},
      {"CutInTheAttributes", good.substr(0, good.size() - 1)},
      {"LastEndOutOfRange", outOfRange},
      {"NotVkrb", badMagic},
  };
}

class StreamedConvertFault : public ::testing::TestWithParam<FaultCase> {};

// Each fault fails with the whole-graph path's one line, leaves an old
// output whole and makes no new one.
TEST_P(StreamedConvertFault, FailsAsTheWholeGraphPathAndWritesNothing) {
  const FaultCase& c = GetParam();
  TempFolder dir;
  const std::string vkrb = dir.write("bad.vkrb", c.bytes);
  for (const std::vector<std::string>& output : OUTPUTS) {
    SCOPED_TRACE(output[0]);
    const std::string target = dir.path(output[0]);
    std::vector<std::string> args = {"convert", vkrb, target};
    args.insert(args.end(), output.begin() + 1, output.end());
    const RunResult s = runVkrb(args);
    // The import fails before anything is written, whatever the output.
    const RunResult w = runVkrb({"convert", vkrb, "-", "--to", "edgelist"});
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_EQ(s.err, w.err);
    EXPECT_EQ(s.errLines().size(), 1u) << s.err;
    EXPECT_FALSE(exists(target));
    if (output.size() == 1) {
      dir.write(output[0], "old");
      EXPECT_EQ(runVkrb(args).status, 1);
      EXPECT_EQ(readFile(target), "old");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamedConvertFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A file whose edges the budget could not hold converts within it when
// streamed; the budget still refuses it where the whole graph must be read.
TEST(StreamedConvertMemory, EdgesBeyondTheBudgetStillConvert) {
  const std::uint32_t nodes = 1000, edges = 2000000;
  VkrbBuilder b;
  b.header(nodes, edges);
  for (std::uint32_t e = 0; e < edges; ++e) b.edge(e % nodes, (e * 7 + 1) % nodes);
  b.noSubgraphs().noProperties().attributes(0);
  TempFolder dir;
  const std::string vkrb = dir.write("big.vkrb", b.data());
  const std::string out = dir.path("big.csv");
  const RunResult s = runVkrb({"convert", "-v", "--max-memory", "4M", vkrb, out});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_TRUE(streamed(s)) << s.err;
  const std::string text = readFile(out);
  EXPECT_EQ(text.substr(0, 26), "source,target\nn0,n1\nn1,n8\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::int64_t(edges) + 1);

  const RunResult packed = runVkrb({"convert", "-v", "--max-memory", "4M", vkrb, dir.path("big.edges.gz")});
  EXPECT_EQ(packed.status, 0) << packed.err;
  EXPECT_TRUE(streamed(packed)) << packed.err;
  const RunResult tooBig = runVkrb({"convert", "--max-memory", "4M", vkrb, dir.path("big.json")});
  EXPECT_EQ(tooBig.status, 1) << tooBig.err;
  EXPECT_FALSE(exists(dir.path("big.json")));

  // pandas, a reader of such tables, reads every row of the streamed CSV.
  if (std::system("/usr/bin/python3 -c 'import pandas' 2>/dev/null") != 0) GTEST_SKIP() << "pandas is not installed";
  const std::string check = "/usr/bin/python3 -c 'import pandas, sys; t = pandas.read_csv(sys.argv[1]); "
                            "sys.exit(0 if len(t) == " + std::to_string(edges) +
                            " and list(t.columns) == [\"source\", \"target\"] and t.iloc[1, 1] == \"n8\" else 1)' '" +
                            out + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
