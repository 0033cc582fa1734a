// Round trips through the peers: NetworkX and python-igraph write a graph
// (GraphML, GML, edge list), we read it, keep it as a .vkrb file, write it
// again in the same format, and the peer reads that back: it must see the
// same identifiers, edge multiset, attribute values and types, and
// directedness. Graphviz does the same for DOT (dot -Tcanon writes the files
// and reads ours). A missing peer skips the case.
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"
#include "vekra/host/FormatTable.h"
#include "vekra/BooleanProperty.h"
#include "vekra/GraphAbstract.h"
#include "vekra/StringProperty.h"

namespace {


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
bool throughVkrb(const std::string& in, const std::string& format, const std::string& out, const TempFolder& dir,
                 std::string& why) {
  fmt_test::loadFormatPlugins();
  vkr::FileFormat f;
  if (!vkr::formatNamed(format, f)) return false;
  vkr::DataSet params;
  vkr::FileFormat::addParameters(f.importParameters, params);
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

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.peer << " " << c.format << " " << c.graph; }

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
  TempFolder dir;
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

#if VEKRA_HAVE_GRAPHML
// Subgraphs as GraphML nested graphs, read by NetworkX (which flattens the
// nesting) and by our reader (which rebuilds it).
struct NestingCase {
  const char* name;
  bool containers;  // add "pair" {g h}, all of whose nodes lie in its children "g" {g} and "h" {h}, and "empty"
  bool overlap;     // add "other" {a d e h}, sharing a and d with "left" and e with "right", with the edge d-e
  const char* warnings;    // expected in the export's warnings, '|' between them ("" : none at all)
  const char* peerExtra;   // the new container nodes NetworkX sees besides ours
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }

vkr::Graph* subgraph(vkr::Graph* parent, unsigned int id, const char* name, const std::vector<vkr::node>& members,
                     const std::vector<vkr::edge>& edges) {
  vkr::BooleanProperty selection(parent->getRoot());
  for (vkr::node n : members) selection.setNodeValue(n, true);
  for (vkr::edge e : edges) selection.setEdgeValue(e, true);
  vkr::Graph* sg = static_cast<vkr::GraphAbstract*>(parent)->addSubGraph(id, &selection, name);
  sg->mutableAttributes().set<std::string>("name", name);
  return sg;
}

// Nodes top a b c d e f g h; "left" {a b c d} holds "inner" {c d}; "right"
// {e f} names "top" as the node it is nested in; the cases add more.
std::unique_ptr<vkr::Graph> nestedSample(const NestingCase& c, bool otherHoldsA) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  g->mutableAttributes().set<bool>("directed", false);
  std::vector<vkr::node> n;
  g->addNodes(9, n);
  vkr::StringProperty* id = g->getLocalProperty<vkr::StringProperty>("id");
  const char* ids[] = {"top", "a", "b", "c", "d", "e", "f", "g", "h"};
  for (int i = 0; i < 9; ++i) id->setNodeValue(n[i], ids[i]);
  std::vector<vkr::edge> e;
  g->addEdges({{n[0], n[1]}, {n[1], n[2]}, {n[2], n[3]}, {n[3], n[4]}, {n[5], n[6]}, {n[4], n[5]}, {n[7], n[8]},
               {n[0], n[7]}},
              e);
  vkr::Graph* left = subgraph(g.get(), 1, "left", {n[1], n[2], n[3], n[4]}, {e[1], e[2], e[3]});
  subgraph(left, 2, "inner", {n[3], n[4]}, {e[3]});
  subgraph(g.get(), 3, "right", {n[5], n[6]}, {e[4]})->mutableAttributes().set<std::string>("node", "top");
  if (c.containers) {
    vkr::Graph* pair = subgraph(g.get(), 4, "pair", {n[7], n[8]}, {e[6]});
    subgraph(pair, 5, "g", {n[7]}, {});
    subgraph(pair, 6, "h", {n[8]}, {});
    subgraph(g.get(), 7, "empty", {}, {});
  }
  if (c.overlap) {
    std::vector<vkr::node> members = {n[4], n[5], n[8]};
    if (otherHoldsA) members.push_back(n[1]);
    subgraph(g.get(), 8, "other", members, {e[5]});
  }
  return g;
}

// The node ids and the edges (each "a-b", the ends in order) a line each,
// sorted: what peers.py shape prints.
std::string shapeText(const vkr::Graph& g, const std::string& extraNodes) {
  std::vector<std::string> nodes, edges;
  for (unsigned int i = 0; i < g.numberOfNodes(); ++i) nodes.push_back(fmt_test::nodeName(g, i));
  std::istringstream extra(extraNodes);
  for (std::string id; extra >> id;) nodes.push_back(id);
  for (unsigned int i = 0; i < g.numberOfEdges(); ++i) {
    std::string a = fmt_test::nodeName(g, g.ends(vkr::edge(i)).first.id), b = fmt_test::nodeName(g, g.ends(vkr::edge(i)).second.id);
    edges.push_back(b < a ? b + "-" + a : a + "-" + b);
  }
  std::sort(nodes.begin(), nodes.end());
  std::sort(edges.begin(), edges.end());
  std::string s;
  for (const std::string& id : nodes) s += (&id == &nodes[0] ? "" : " ") + id;
  s += "\n";
  for (const std::string& ends : edges) s += (&ends == &edges[0] ? "" : " ") + ends;
  return s + "\n";
}

const NestingCase NESTING_CASES[] = {
    {"laminar", false, false, "", ""},
    {"containers", true, false,
     "subgraph \"pair\" is written inside a new node \"sg4\"|subgraph \"empty\" is written inside a new node \"sg7\"",
     "sg4 sg7"},
    {"overlap", false, true, "these subgraphs lose them: \"other\" (1 node(s), 0 edge(s))", ""},
};

class Nesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(Nesting, PeersAndOurReaderSeeEveryElementOnce) {
  const NestingCase& c = GetParam();
  std::unique_ptr<vkr::Graph> g = nestedSample(c, true);
  const fmt_test::Exported out = fmt_test::exportWith("GraphML Export", *g);
  ASSERT_TRUE(out.ok) << out.error;
  if (c.warnings[0] == '\0') {
    EXPECT_EQ(out.warnings, "");
  }
  std::istringstream expected(c.warnings);
  for (std::string w; std::getline(expected, w, '|');) EXPECT_NE(out.warnings.find(w), std::string::npos) << w << "\n" << out.warnings;
  TempFolder dir;
  const std::string file = dir.write("nested.graphml", out.text);
  // What GraphML could not nest (a shared with "left") is what "other" lacks.
  const fmt_test::Imported back = fmt_test::importWith("GraphML Import", file);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(fmt_test::multisetText(*back.graph), fmt_test::multisetText(*nestedSample(c, false))) << out.text;
  if (access(VEKRA_PYTHON, X_OK) != 0) GTEST_SKIP() << VEKRA_PYTHON << " is missing";
  const Shell peer = run(std::string(VEKRA_PYTHON) + " " + PEERS + " shape networkx graphml " + quote(file));
  if (peer.status == 3) GTEST_SKIP() << "python3 module networkx is missing";
  ASSERT_EQ(peer.status, 0) << peer.err;
  EXPECT_EQ(peer.out, shapeText(*g, c.peerExtra)) << out.text;
  // python-igraph skips nested graphs: the flat form gives it every element.
  vkr::DataSet flat;
  flat.set<std::string>("graphml::subgraphs", "none");
  const fmt_test::Exported plain = fmt_test::exportWith("GraphML Export", *g, flat);
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_NE(plain.warnings.find("subgraph(s) of the root left out"), std::string::npos) << plain.warnings;
  const Shell igraph = run(std::string(VEKRA_PYTHON) + " " + PEERS + " shape igraph graphml " +
                           quote(dir.write("flat.graphml", plain.text)));
  if (igraph.status == 3) GTEST_SKIP() << "python3 module igraph is missing";
  ASSERT_EQ(igraph.status, 0) << igraph.err;
  EXPECT_EQ(igraph.out, shapeText(*g, "")) << plain.text;
}

INSTANTIATE_TEST_SUITE_P(GraphML, Nesting, ::testing::ValuesIn(NESTING_CASES),
                         [](const ::testing::TestParamInfo<NestingCase>& i) { return std::string(i.param.name); });
#endif

#if VEKRA_HAVE_DOT
// Graphs in the style of Graphviz's own examples: clusters, node and edge
// defaults, HTML-like labels, ports, records, parallel edges, self-loops,
// unicode, and Latin-1 with charset=latin1.
struct DotCase {
  const char* name;
  const char* text;
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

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
  TempFolder dir;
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
  TempFolder dir;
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
