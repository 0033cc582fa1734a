// `vkrb convert G DIR --to csv-tables` and `--from csv-tables` end to end:
// the folder's four files, a round trip of the sample (hierarchy included),
// fields that need quoting, and folders that are refused with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "RunVkrb.h"

namespace {

// Runs the vkrb command to turn graphs into a folder of CSV tables and back, and judges it by exit
// status, messages and the text of the files it leaves. Each test works in its own TempFolder, so
// they share nothing but the sample's path. A round trip writes the tables first, checks them as
// text, then reads the same folder into another format; a failed conversion ends the test through
// an ASSERT. The last test writes broken tables by hand instead.
const std::string SAMPLE = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";

// Any failure of stat counts as absent, not only a missing file, and a folder counts as present.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(CsvTables, SampleRoundTripsThroughTheFolder) {
  TempFolder dir;
  const std::string tables = dir.path("karate");
  const RunResult w = runVkrb({"convert", "-q", SAMPLE, tables, "--to", "csv-tables"});
  ASSERT_EQ(w.status, 0) << w.err;
  for (const char* name : {"nodes.csv", "edges.csv", "subgraphs.csv", "metadata.json"})
    EXPECT_TRUE(exists(tables + "/" + name)) << name;
  // Eight characters reach through the line break, so a third column in the header would fail too.
  EXPECT_EQ(readFile(tables + "/edges.csv").substr(0, 8), "src,dst\n");
  EXPECT_NE(readFile(tables + "/metadata.json").find("\"year\":{\"type\":\"int\",\"value\":1977}"),
            std::string::npos);

  const std::string kept = dir.path("kept.vkrb");
  const RunResult read = runVkrb({"convert", "-q", tables, kept, "--from", "csv-tables"});
  ASSERT_EQ(read.status, 0) << read.err;
  // info reads the converted file, not the tables, so what it reports has survived both
  // directions.
  const RunResult info = runVkrb({"info", kept});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("34 nodes, 78 edges, 2 subgraphs"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("graph 1: 17 nodes, 35 edges"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("faction  string  \"Officer\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("degree  int  34 node values"), std::string::npos) << info.out;

  // Written again over the same folder: no subgraphs, so no subgraphs.csv left behind.
  const std::string flat = dir.write("flat.edges", "a b\nb c\n");
  ASSERT_EQ(runVkrb({"convert", "-q", flat, tables, "--to", "csv-tables"}).status, 0);
  EXPECT_FALSE(exists(tables + "/subgraphs.csv"));
  // Compared whole: two input lines give a header and two rows, so any of the sample's 78 rows
  // left behind would fail.
  EXPECT_EQ(readFile(tables + "/edges.csv"), "src,dst\na,b\nb,c\n");
}

TEST(CsvTables, FieldsThatNeedQuotingComeBack) {
  TempFolder dir;
  const std::string json = dir.path("q.json");
  // In these raw strings the backslashes reach the file as JSON escapes, so node 0 holds a comma
  // and real quotes, node 1 a real line break. The edge's value tests that outer spaces are kept.
  const std::string doc =
      R"({"nodes": 2, "edges": [[0, 1]], "graph": {"id": 0, "attributes": [{"name": "directed", "type": "bool", "value": true}],)"
      R"( "properties": [{"name": "label", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
      R"( "nodeValues": [[0, "a, \"b\""], [1, "two\nlines"]], "edgeValues": [[0, " padded "]]}], "subgraphs": []}})";
  dir.write("q.json", doc);
  const std::string tables = dir.path("t");
  ASSERT_EQ(runVkrb({"convert", "-q", json, tables, "--to", "csv-tables"}).status, 0);
  // The field is enclosed in quotes and each inner quote is doubled, so it ends in three: two for
  // the quote after b, one closing the field.
  EXPECT_NE(readFile(tables + "/nodes.csv").find("\"a, \"\"b\"\"\""), std::string::npos)
      << readFile(tables + "/nodes.csv");
  const std::string back = dir.path("back.json");
  const RunResult r = runVkrb({"convert", "-q", tables, back, "--from", "csv-tables"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = readFile(back);
  EXPECT_NE(text.find(R"([0, "a, \"b\""])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"([1, "two\nlines"])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"([0, " padded "])"), std::string::npos) << text;
}

// Node ids at the edges' ends: quoted where they need it, also when most
// ids are plain, and read back as the same ends.
TEST(CsvTables, EdgeEndsNeedingQuotesComeBack) {
  TempFolder dir;
  const std::string json = dir.path("ids.json");
  dir.write("ids.json",
            R"({"nodes": 3, "edges": [[0, 1], [1, 2], [2, 0]], "graph": {"id": 0, "attributes": [{"name": "directed", "type": "bool", "value": true}],)"
            R"( "properties": [{"name": "id", "type": "string", "nodeDefault": "", "edgeDefault": "",)"
            R"( "nodeValues": [[0, "a"], [1, "b, \"c\""], [2, "d"]], "edgeValues": []}], "subgraphs": []}})");
  const std::string tables = dir.path("t");
  const RunResult w = runVkrb({"convert", "-q", json, tables, "--to", "csv-tables"});
  ASSERT_EQ(w.status, 0) << w.err;
  // The ends are written as the values of the property "id", not as indexes: edge [0, 1] becomes a
  // and the quoted b. The edges form a ring, so the id that needs quotes stands once as dst and
  // once as src.
  EXPECT_EQ(readFile(tables + "/edges.csv"), "src,dst\na,\"b, \"\"c\"\"\"\n\"b, \"\"c\"\"\",d\nd,a\n");
  const std::string back = dir.path("back.json");
  const RunResult r = runVkrb({"convert", "-q", tables, back, "--from", "csv-tables"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = readFile(back);
  EXPECT_NE(text.find(R"("edges": [[0, 1], [1, 2], [2, 0]])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"([1, "b, \"c\""])"), std::string::npos) << text;
}

// A 64-bit graph attribute (GraphML long 2^60 + 1) comes back exactly.
TEST(CsvTables, LongAttributesStayExact) {
  TempFolder dir;
  const std::string graphml = dir.write(
      "long.graphml",
      "<?xml version=\"1.0\"?><graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">"
      "<key id=\"g0\" for=\"graph\" attr.name=\"big\" attr.type=\"long\"/><graph edgedefault=\"directed\">"
      "<data key=\"g0\">1152921504606846977</data><node id=\"a\"/></graph></graphml>");
  const std::string tables = dir.path("t"), back = dir.path("back.graphml");
  ASSERT_EQ(runVkrb({"convert", "-q", graphml, tables, "--to", "csv-tables"}).status, 0);
  // A double has 53 significant bits, so a value that passed through one would end in 976 instead
  // of 977.
  EXPECT_NE(readFile(tables + "/metadata.json").find("\"big\":{\"type\":\"long\",\"value\":1152921504606846977}"),
            std::string::npos);
  ASSERT_EQ(runVkrb({"convert", "-q", tables, back, "--from", "csv-tables"}).status, 0);
  EXPECT_NE(readFile(back).find(">1152921504606846977<"), std::string::npos) << readFile(back);
}

TEST(CsvTables, BadFoldersAreRefusedWithOneLine) {
  // nodes and edges are the whole text of the two files written. The folder has no metadata.json
  // or subgraphs.csv, and the message must still be about the fault in the tables.
  struct Case {
    const char* name;
    const char* nodes;
    const char* edges;
    const char* expected;
  } cases[] = {
      {"no header id", "name\na\n", "src,dst\n", "expected the column \"id\" at position 1"},
      {"edges without dst", "id\na\n", "src,to\na,a\n", "expected the column \"dst\" at position 2"},
      {"too many fields", "id,x\na,1,2\n", "src,dst\n", "expected 2 fields, found 3"},
      {"unknown node", "id\na\n", "src,dst\na,b\n", "the edge refers to a node not in nodes.csv (\"b\")"},
      {"node twice", "id\na\na\n", "src,dst\n", "the node id \"a\" is declared twice"},
      {"open quote", "id\n\"a\n", "src,dst\n", "expected a closing quote before the end of the file"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.write("nodes.csv", c.nodes);
    dir.write("edges.csv", c.edges);
    const RunResult r = runVkrb({"convert", dir.dir(), dir.path("out.json"), "--from", "csv-tables"});
    EXPECT_EQ(r.status, 1) << c.name;
    // ASSERT leaves the whole test, so the cases after a failing one do not run.
    ASSERT_EQ(r.errLines().size(), 1u) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.name << ": " << r.err;
  }
  TempFolder dir;
  const RunResult file =
      runVkrb({"convert", dir.write("x.csv", "id\n"), dir.path("o.json"), "--from", "csv-tables"});
  EXPECT_EQ(file.status, 1);
  EXPECT_NE(file.err.find("csv-tables are read from a folder"), std::string::npos) << file.err;
}

}  // namespace
