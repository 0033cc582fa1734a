// Both front ends read every format by its content as well as by its name:
// from a file without an extension, from standard input (streamed, the VKRB
// reader from a copy), from a pipe between two commands, through a FIFO that
// gives a malformed file (one failure line, no second open that would hang);
// a wrong extension is overruled by the content with a warning, and a folder
// is "Is a directory" for both.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FrontEnds.h"

namespace {

namespace fs = std::filesystem;

// The sample in every format the command writes, each once per test program.
const TempFolder& samples() {
  static const TempFolder folder(0755);
  return folder;
}

std::string sample(const std::string& format) {
  const std::string path = samples().path("karate." + format);
  if (!fs::exists(path)) {
    const RunResult r =
        runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", path, "--to", format});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  return path;
}

struct Format {
  const char* name;
  const char* counts;  // what vkrb info prints about the sample
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format FORMATS[] = {
    {"vkrb", "34 nodes, 78 edges, 2 subgraphs"},   {"json", "34 nodes, 78 edges, 2 subgraphs"},
    {"graphml", "34 nodes, 78 edges, 2 subgraphs"}, {"gml", "34 nodes, 78 edges, 0 subgraphs"},
    {"dot", "34 nodes, 78 edges, 2 subgraphs"},     {"csv", "34 nodes, 78 edges, 0 subgraphs"},
    {"tsv", "34 nodes, 78 edges, 0 subgraphs"},     {"edgelist", "34 nodes, 78 edges, 0 subgraphs"},
};

bool hasPlugin(const std::string& format) {
  const RunResult r = runVkrb({"--help"});
  return r.out.find(format) != std::string::npos;
}

class EveryFormat : public ::testing::TestWithParam<Format> {};

TEST_P(EveryFormat, IsReadByContentFromFilesStandardInputAndPipes) {
  const Format& f = GetParam();
  if (!hasPlugin(std::string(", ") + f.name) && !hasPlugin(std::string(": ") + f.name))
    GTEST_SKIP() << "no plugin for " << f.name;
  const std::string file = sample(f.name);
  const std::string bare = samples().path(std::string("bare-") + f.name);
  if (!fs::exists(bare)) fs::copy_file(file, bare);

  const RunResult byContent = runVkrb({"info", bare});
  EXPECT_EQ(byContent.status, 0) << byContent.err;
  EXPECT_EQ(byContent.out.rfind(bare + ": " + f.counts + "\n", 0), 0u) << byContent.out;

  const RunResult fromStdin = runShell("exec \"$0\" info - < " + shellQuote(file));
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(fromStdin.out.rfind(std::string("-: ") + f.counts + "\n", 0), 0u) << fromStdin.out;

  // The command's own output on a pipe, in this format, read back by content.
  const RunResult piped =
      runShell("\"$0\" convert " + shellQuote(file) + " - --to " + f.name + " 2>/dev/null | \"$0\" info -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.rfind(std::string("-: ") + f.counts + "\n", 0), 0u) << piped.out;

  // --from on every command that reads.
  for (const char* command : {"info", "dump"}) {
    const RunResult named = runVkrb({command, "--from", f.name, bare});
    EXPECT_EQ(named.status, 0) << command << ": " << named.err;
  }

  if (!pythonSkip().empty()) return;
  const RunResult python = runPython("g = vekra.load(sys.argv[2]); print(g.num_nodes, g.num_edges)", {bare});
  EXPECT_EQ(python.status, 0) << python.err;
  EXPECT_EQ(python.out, "34 78\n");
}

INSTANTIATE_TEST_SUITE_P(Host, EveryFormat, ::testing::ValuesIn(FORMATS),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST(HostInput, AWrongExtensionIsOverruledByTheContentWithAWarning) {
  if (!hasPlugin("graphml")) GTEST_SKIP() << "no GraphML plugin";
  const TempFolder folder;
  const std::string named = folder.path("graph.csv");
  fs::copy_file(sample("graphml"), named);
  const RunResult r = runVkrb({"info", named});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind(named + ": 34 nodes, 78 edges, 2 subgraphs\n", 0), 0u) << r.out;
  EXPECT_EQ(r.errLines(),
            std::vector<std::string>{"warning: " + named + ": read as graphml, by its content (its extension says csv)"});
  if (!pythonSkip().empty()) return;
  const RunResult python = runPython(
      "import warnings\n    warnings.simplefilter('always')\n    print(vekra.load(sys.argv[2]).num_edges)", {named});
  EXPECT_EQ(python.status, 0) << python.err;
  EXPECT_EQ(python.out, "78\n");
  EXPECT_NE(python.err.find("read as graphml, by its content (its extension says csv)"), std::string::npos)
      << python.err;
}

TEST(HostInput, UnrecognisedContentAndFoldersAreOneLine) {
  const TempFolder folder;
  const std::string blob = folder.write("blob", std::string("\0\1\2\3 binary", 11));
  const RunResult r = runVkrb({"info", blob});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_EQ(r.errLines()[0].rfind("vkrb: cannot tell the format of " + blob + " (looks like binary data): give --from NAME (",
                                  0),
            0u)
      << r.err;
  const std::string dir = folder.path("graphs.gml");
  fs::create_directory(dir);
  const RunResult vkrb = runVkrb({"info", dir});
  EXPECT_EQ(vkrb.errLines(), std::vector<std::string>{"vkrb: " + dir + ": Is a directory"});
  if (!pythonSkip().empty()) return;
  const RunResult python = runPython("vekra.load(sys.argv[2])", {dir});
  EXPECT_EQ(python.status, 1);
  EXPECT_EQ(python.errLines(), std::vector<std::string>{"vekra: " + dir + ": Is a directory"});
}

TEST(HostInput, AReaderThatNamesTheLineIsNotPrefixedWithTheFileAgain) {
  const TempFolder folder;
  const std::string gml = folder.write("bad.gml", "graph [ node [ id 1 ] foo ]\n");
  const std::string line = gml + ":1:27: expected a value (a number, a string or a list) for foo, found ']'";
  EXPECT_EQ(runVkrb({"info", gml}).errLines(), std::vector<std::string>{"vkrb: " + line});
  if (!pythonSkip().empty()) return;
  EXPECT_EQ(runPython("vekra.load(sys.argv[2])", {gml}).errLines(), std::vector<std::string>{"vekra: " + line});
}

TEST(HostInput, AMalformedFileThroughAFifoFailsOnceWithoutHanging) {
  if (!hasPlugin("graphml")) GTEST_SKIP() << "no GraphML plugin";
  const TempFolder folder;
  const std::string fifo = folder.path("broken.graphml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // One writer: a second open by the command would wait for a writer forever.
  std::thread writer([&] { std::ofstream(fifo) << "<graphml><graph><node id=\"a\"></graph>"; });
  const RunResult r = runVkrb({"info", fifo});
  writer.join();
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_EQ(r.errLines()[0].rfind("vkrb: " + fifo + ":", 0), 0u) << r.err;
}

TEST(HostInput, StandardInputGoesOnFromWhereItIs) {
  const TempFolder folder;
  const std::string file = folder.write("pairs.edges", "5 6\n0 1\n");
  // The shell reads the first line; the command gets the rest.
  const RunResult r = runShell("{ IFS= read -r first; exec \"$0\" info -; } < " + shellQuote(file));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("-: 2 nodes, 1 edge, 0 subgraphs\n", 0), 0u) << r.out;
}

// Files the peers write, named without or with a wrong extension, or given on
// standard input, are read by their content.
TEST(HostInput, PeerFilesAreReadByContent) {
  const TempFolder folder;
  const std::string write =
      "import sys, networkx as nx\n"
      "G = nx.karate_club_graph()\n"
      "d = sys.argv[1]\n"
      "nx.write_graphml(G, d + '/club')\n"
      "nx.write_gml(G, d + '/club.graphml')\n"
      "nx.write_edgelist(G, d + '/club.txt.gz.x', data=False)\n"
      "nx.write_edgelist(G, d + '/club.gml', delimiter=',', data=False)\n";
  const int wrote = std::system(("/usr/bin/python3 -c " + shellQuote(write) + " " + folder.dir() + " 2>/dev/null").c_str());
  if (wrote != 0) GTEST_SKIP() << "NetworkX is not installed for /usr/bin/python3";
  struct Case {
    std::string file;
    const char* plugin;  // which must be loaded
    bool warned;         // the content overruled the extension
  } cases[] = {{"club", "graphml", false}, {"club.graphml", "gml", true}, {"club.txt.gz.x", "edgelist", false}};
  // Content only plausible (an edge list) does not overrule an extension: the failure says what it looks like.
  const RunResult csvNamedGml = runVkrb({"info", folder.path("club.gml")});
  EXPECT_EQ(csvNamedGml.status, 1);
  EXPECT_NE(csvNamedGml.err.find(" (it looks like csv: give --from csv)\n"), std::string::npos) << csvNamedGml.err;
  EXPECT_EQ(runVkrb({"info", "--from", "csv", folder.path("club.gml")}).status, 0);
  for (const Case& c : cases) {
    if (!hasPlugin(c.plugin)) continue;
    const std::string path = folder.path(c.file);
    const RunResult byName = runVkrb({"info", path});
    EXPECT_EQ(byName.status, 0) << c.file << ": " << byName.err;
    EXPECT_EQ(byName.out.rfind(path + ": 34 nodes, 78 edges", 0), 0u) << c.file << ": " << byName.out;
    EXPECT_EQ(byName.err.find("read as ") != std::string::npos, c.warned) << c.file << ": " << byName.err;
    const RunResult piped = runShell("exec \"$0\" info - < " + shellQuote(path));
    EXPECT_EQ(piped.out.rfind("-: 34 nodes, 78 edges", 0), 0u) << c.file << ": " << piped.err;
  }
}

}  // namespace
