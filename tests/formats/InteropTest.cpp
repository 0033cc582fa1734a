// Round trips through the peers: NetworkX and python-igraph write a graph
// (GraphML, GML, edge list), we read it, keep it as a .vkrb file, write it
// again in the same format, and the peer reads that back: it must see the
// same identifiers, edge multiset, attribute values and types, and
// directedness. Graphviz does the same for DOT (dot -Tcanon writes the files
// and reads ours). A missing peer skips the case.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"
#include "vekra/FormatLookup.h"

namespace {

using fmt_test::ScratchDir;

const char PEERS[] = VEKRA_TEST_SOURCE_DIR "/peers.py";

struct Shell {
  int status = -1;
  std::string out, err;
};

// Runs command, its standard output in out, its standard error in err.
Shell run(const std::string& command) {
  Shell r;
  char errName[] = "/tmp/vekra-formats-stderr-XXXXXX";
  const int errFd = mkstemp(errName);
  if (errFd >= 0) close(errFd);
  std::FILE* p = popen((command + " 2>" + errName).c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, got);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = fmt_test::readFile(errName);
  std::remove(errName);
  return r;
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

// file (in format) -> graph -> .vkrb -> graph -> format, written as the
// scratch file named out.
bool throughVkrb(const std::string& in, const std::string& format, const std::string& out, const ScratchDir& dir,
                 std::string& why) {
  vkr::FileFormat f;
  if (!vkr::formatNamed(format, f)) return false;
  vkr::DataSet params;
  f.addParameters(params);
  const fmt_test::Imported first = fmt_test::importWith(f.importPlugin, in, params);
  if (!first.ok) {
    why = "import: " + first.error;
    return false;
  }
  const fmt_test::Exported vkrb = fmt_test::exportWith("VKRB Export", *first.graph);
  if (!vkrb.ok) {
    why = "VKRB export: " + vkrb.error;
    return false;
  }
  const fmt_test::Imported second = fmt_test::importWith("VKRB Import", dir.write("keep.vkrb", vkrb.text));
  if (!second.ok) {
    why = "VKRB import: " + second.error;
    return false;
  }
  const fmt_test::Exported again = fmt_test::exportWith(f.exportPlugin, *second.graph, params);
  if (!again.ok) {
    why = "export: " + again.error;
    return false;
  }
  dir.write(out, again.text);
  return true;
}

struct PeerCase {
  const char* peer;    // networkx, igraph
  const char* format;  // graphml, gml, edgelist
  const char* graph;   // a graph name of peers.py
};

std::string caseName(const ::testing::TestParamInfo<PeerCase>& info) {
  return std::string(info.param.peer) + "_" + info.param.format + "_" + info.param.graph;
}

std::vector<PeerCase> peerCases() {
  std::vector<PeerCase> cases;
  const char* nxGraphs[] = {"karate", "lesmis", "florentine", "random", "multigraph", "unicode", "empty", "single"};
  const char* igGraphs[] = {"karate", "random", "multigraph", "unicode", "empty", "single"};
  for (const char* format : {"graphml", "gml", "edgelist"}) {
    if (std::string(format) == "graphml" && !VEKRA_HAVE_GRAPHML) continue;
    for (const char* g : nxGraphs) cases.push_back({"networkx", format, g});
    for (const char* g : igGraphs) {
      // python-igraph 0.10 reads "&#N;" in GML as it stands, and our GML is
      // ASCII with exactly those references (NetworkX refuses anything else).
      if (std::string(format) == "gml" && std::string(g) == "unicode") continue;
      cases.push_back({"igraph", format, g});
    }
  }
  return cases;
}

class PeerRoundTrip : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerRoundTrip, PeerSeesTheSameGraph) {
  const PeerCase& c = GetParam();
  if (access(VEKRA_PYTHON, X_OK) != 0) GTEST_SKIP() << VEKRA_PYTHON << " is missing";
  ScratchDir dir;
  const std::string ext = std::string(".") + (std::string(c.format) == "edgelist" ? "edges" : c.format);
  const std::string peerFile = dir.path("peer" + ext), ourFile = dir.path("ours" + ext);
  const Shell written = run(std::string(VEKRA_PYTHON) + " " + PEERS + " write " + c.peer + " " + c.format + " " +
                          c.graph + " " + quote(peerFile));
  if (written.status == 3) GTEST_SKIP() << "python3 module " << c.peer << " is missing";
  ASSERT_EQ(written.status, 0) << written.err;
  std::string why;
  ASSERT_TRUE(throughVkrb(peerFile, c.format, "ours" + ext, dir, why)) << why;
  const Shell reread = run(std::string(VEKRA_PYTHON) + " " + PEERS + " read " + c.peer + " " + c.format + " " +
                       quote(ourFile));
  ASSERT_EQ(reread.status, 0) << reread.err << "\nour file:\n" << fmt_test::readFile(ourFile).substr(0, 3000);
  EXPECT_EQ(reread.out, written.out) << "our file:\n" << fmt_test::readFile(ourFile).substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerRoundTrip, ::testing::ValuesIn(peerCases()), caseName);

#if VEKRA_HAVE_DOT
// Graphs in the style of Graphviz's own examples: clusters, node and edge
// defaults, HTML-like labels, ports, records, parallel edges, self-loops,
// unicode, and Latin-1 with charset=latin1.
struct DotCase {
  const char* name;
  const char* text;
};

const DotCase DOT_CASES[] = {
    {"clusters",
     "digraph G {\n subgraph cluster_0 { style=filled; color=lightgrey; node [style=filled,color=white];\n"
     "  a0 -> a1 -> a2 -> a3; label = \"process #1\"; }\n subgraph cluster_1 { node [style=filled];\n"
     "  b0 -> b1 -> b2 -> b3; label = \"process #2\"; color=blue }\n start -> a0; start -> b0; a1 -> b3;\n"
     " b2 -> a3; a3 -> a0; a3 -> end; b3 -> end; start [shape=Mdiamond]; end [shape=Msquare];\n}\n"},
    {"finite_state",
     "digraph finite_state_machine {\n rankdir=LR; size=\"8,5\"\n node [shape = doublecircle]; LR_0 LR_3 LR_4;\n"
     " node [shape = circle];\n LR_0 -> LR_2 [ label = \"SS(B)\" ];\n LR_0 -> LR_1 [ label = \"SS(S)\" ];\n"
     " LR_1 -> LR_3 [ label = \"S($end)\" ];\n LR_2 -> LR_6 [ label = \"SS(b)\" ];\n LR_2 -> LR_5 [ label = \"SS(a)\" ];\n"
     " LR_5 -> LR_5 [ label = \"S(a)\" ];\n LR_6 -> LR_6 [ label = \"S(b)\" ];\n LR_6 -> LR_5 [ label = \"S(a)\" ];\n}\n"},
    {"html_and_records",
     "digraph structs {\n node [shape=record];\n s1 [label=\"<f0> left|<f1> mid\\ dle|<f2> right\"];\n"
     " s2 [label=\"<f0> one|<f1> two\"];\n t [shape=plaintext, label=<<TABLE><TR><TD>x &amp; y</TD></TR></TABLE>>];\n"
     " s1:f1 -> s2:f0;\n s1:f2 -> t;\n}\n"},
    {"multigraph_undirected",
     "graph M { a -- b [weight=1]; a -- b [weight=2]; b -- b; c; \"caf\xc3\xa9\" -- \"\xe6\x97\xa5\" [label=\"\xe2\x9c\x93\"] }\n"},
    {"latin1", "graph L { charset=latin1; \"caf\xe9\" -- \"na\xefve\" [label=\"\xe0 bient\xf4t\"] }\n"},
    {"strict_and_positions",
     "strict digraph S { a [pos=\"0,0!\"]; b [pos=\"72,144!\"]; a -> b; a -> b; graph [bgcolor=\"#eeeeee\"] }\n"},
    {"empty", "digraph E { }\n"},
    {"single", "graph { solo [label=\"only one\"] }\n"},
};

class DotRoundTrip : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotRoundTrip, GraphvizReadsWhatWeWrite) {
  const DotCase& c = GetParam();
  if (access(VEKRA_DOT_PROGRAM, X_OK) != 0) GTEST_SKIP() << "Graphviz dot is missing";
  ScratchDir dir;
  const std::string source = dir.write("source.dot", c.text);
  const Shell canon = run(std::string(VEKRA_DOT_PROGRAM) + " -Tcanon " + quote(source) + " -o " +
                        quote(dir.path("peer.dot")));
  ASSERT_EQ(canon.status, 0) << canon.err;
  const fmt_test::Imported peer = fmt_test::importWith("DOT Import", dir.path("peer.dot"));
  ASSERT_TRUE(peer.ok) << peer.error;
  std::string why;
  ASSERT_TRUE(throughVkrb(dir.path("peer.dot"), "dot", "ours.dot", dir, why)) << why;
  const Shell back = run(std::string(VEKRA_DOT_PROGRAM) + " -Tcanon " + quote(dir.path("ours.dot")) + " -o " +
                       quote(dir.path("back.dot")));
  ASSERT_EQ(back.status, 0) << back.err << "\n" << fmt_test::readFile(dir.path("ours.dot"));
  const fmt_test::Imported again = fmt_test::importWith("DOT Import", dir.path("back.dot"));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(fmt_test::multisetText(*again.graph), fmt_test::multisetText(*peer.graph))
      << "ours:\n" << fmt_test::readFile(dir.path("ours.dot"));
}

INSTANTIATE_TEST_SUITE_P(Graphviz, DotRoundTrip, ::testing::ValuesIn(DOT_CASES),
                         [](const ::testing::TestParamInfo<DotCase>& i) { return std::string(i.param.name); });

// python-igraph writes DOT too (it does not read it): Graphviz reads our
// rewrite of igraph's file as it reads igraph's own.
TEST(DotRoundTrip, IgraphWrittenDot) {
  if (access(VEKRA_DOT_PROGRAM, X_OK) != 0 || access(VEKRA_PYTHON, X_OK) != 0) GTEST_SKIP() << "dot or python3 is missing";
  ScratchDir dir;
  const Shell written = run(std::string(VEKRA_PYTHON) +
                          " -c 'import sys\ntry:\n import igraph\nexcept ImportError:\n sys.exit(3)\n"
                          "g = igraph.Graph.Famous(\"Zachary\")\ng.vs[\"name\"] = [\"v%d\" % i for i in range(g.vcount())]\n"
                          "g.es[\"weight\"] = [float(i % 5) + 0.5 for i in range(g.ecount())]\n"
                          "g.write_dot(sys.argv[1])' " + quote(dir.path("igraph.dot")));
  if (written.status == 3) GTEST_SKIP() << "python3 module igraph is missing";
  ASSERT_EQ(written.status, 0) << written.err;
  const Shell canon = run(std::string(VEKRA_DOT_PROGRAM) + " -Tcanon " + quote(dir.path("igraph.dot")) + " -o " +
                        quote(dir.path("peer.dot")));
  ASSERT_EQ(canon.status, 0) << canon.err;
  const fmt_test::Imported peer = fmt_test::importWith("DOT Import", dir.path("peer.dot"));
  ASSERT_TRUE(peer.ok) << peer.error;
  EXPECT_EQ(peer.graph->numberOfNodes(), 34u);
  EXPECT_EQ(peer.graph->numberOfEdges(), 78u);
  std::string why;
  ASSERT_TRUE(throughVkrb(dir.path("igraph.dot"), "dot", "ours.dot", dir, why)) << why;
  const Shell back = run(std::string(VEKRA_DOT_PROGRAM) + " -Tcanon " + quote(dir.path("ours.dot")) + " -o " +
                       quote(dir.path("back.dot")));
  ASSERT_EQ(back.status, 0) << back.err;
  const fmt_test::Imported again = fmt_test::importWith("DOT Import", dir.path("back.dot"));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(fmt_test::multisetText(*again.graph), fmt_test::multisetText(*peer.graph));
}
#endif

}  // namespace
