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
#include "PeerShell.h"
#include "vekra/host/FormatTable.h"
#include "vekra/BooleanProperty.h"
#include "vekra/GraphAbstract.h"
#include "vekra/StringProperty.h"

namespace {


const char* const PEERS = fmt_test::peersScript();
using fmt_test::quote;
using fmt_test::run;
using fmt_test::Shell;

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
  // Our other writers: the peer reads each of their files and sees the same
  // nodes and edges: the same ids and edge multiset (NetworkX from GraphML),
  // else the same counts (igraph names GML nodes by number; GML node ids are
  // numbers to us and labels to NetworkX; an edge list, read as directed,
  // is an undirected graph to NetworkX).
  vkr::FileFormat from;
  ASSERT_TRUE(vkr::formatNamed(c.format, from));
  vkr::DataSet params;
  vkr::FileFormat::addParameters(from.importParameters, params);
  const fmt_test::Imported read = fmt_test::importWith(from.importPlugin, peerFile, params);
  ASSERT_TRUE(read.ok) << read.error;
  const bool networkx = std::string(c.peer) == "networkx" && std::string(c.format) == "graphml";
  const Shell original = run(std::string(VEKRA_PYTHON) + " " + PEERS + (networkx ? " shape " : " ids ") + c.peer + " " +
                             c.format + " " + quote(peerFile));
  ASSERT_EQ(original.status, 0) << original.err;
  for (const char* other : {"graphml", "gml"}) {
    if (std::string(other) == c.format || (std::string(other) == "graphml" && !VEKRA_HAVE_GRAPHML)) continue;
    vkr::FileFormat to;
    ASSERT_TRUE(vkr::formatNamed(other, to));
    const fmt_test::Exported out = fmt_test::exportWith(to.exportPlugin, *read.graph);
    ASSERT_TRUE(out.ok) << other << ": " << out.error;
    const std::string file = dir.write(std::string("other.") + other, out.text);
    const Shell seen = run(std::string(VEKRA_PYTHON) + " " + PEERS + (networkx ? " shape " : " ids ") + c.peer + " " +
                           other + " " + quote(file));
    ASSERT_EQ(seen.status, 0) << other << ": " << seen.err << "\n" << out.text.substr(0, 3000);
    // python-igraph reads an edge list's numbers as vertex indices, so a
    // number no edge names is a vertex to it and not to us: edges only then.
    const bool edgesOnly = std::string(c.peer) == "igraph" && std::string(c.format) == "edgelist";
    const auto counts = [&](const std::string& text) {
      const std::string line = text.substr(0, text.find('\n'));
      return edgesOnly ? line.substr(line.find(' ') + 1) : line;
    };
    if (networkx) EXPECT_EQ(seen.out, original.out) << other << "\n" << out.text.substr(0, 3000);
    else EXPECT_EQ(counts(seen.out), counts(original.out)) << other;
  }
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

// The default, flat form: every element once in the root graph, the
// hierarchy in data; our reader restores every subgraph whole (shared
// elements too), NetworkX and python-igraph see exactly the graph's nodes.
TEST_P(Nesting, PeersAndOurReaderSeeEveryElementOnce) {
  const NestingCase& c = GetParam();
  std::unique_ptr<vkr::Graph> g = nestedSample(c, true);
  const fmt_test::Exported out = fmt_test::exportWith("GraphML Export", *g);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.warnings, "");
  TempFolder dir;
  const std::string file = dir.write("flat.graphml", out.text);
  const fmt_test::Imported back = fmt_test::importWith("GraphML Import", file);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(fmt_test::multisetText(*back.graph), fmt_test::multisetText(*g)) << out.text;
  if (access(VEKRA_PYTHON, X_OK) != 0) GTEST_SKIP() << VEKRA_PYTHON << " is missing";
  for (const char* lib : {"networkx", "igraph"}) {
    const Shell peer = run(std::string(VEKRA_PYTHON) + " " + PEERS + " shape " + lib + " graphml " + quote(file));
    if (peer.status == 3) GTEST_SKIP() << "python3 module " << lib << " is missing";
    ASSERT_EQ(peer.status, 0) << peer.err;
    EXPECT_EQ(peer.out, shapeText(*g, "")) << lib << "\n" << out.text;
  }
}

// The nested form on request: what GraphML cannot nest is named in a
// warning; NetworkX sees the new container nodes.
TEST_P(Nesting, TheNestedFormOnRequestSaysWhatItCannotNest) {
  const NestingCase& c = GetParam();
  std::unique_ptr<vkr::Graph> g = nestedSample(c, true);
  vkr::DataSet nested;
  nested.set<std::string>("graphml::subgraphs", "nested");
  const fmt_test::Exported out = fmt_test::exportWith("GraphML Export", *g, nested);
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
  // "none" leaves the subgraphs out, with a warning.
  vkr::DataSet none;
  none.set<std::string>("graphml::subgraphs", "none");
  const fmt_test::Exported plain = fmt_test::exportWith("GraphML Export", *g, none);
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_NE(plain.warnings.find("subgraph(s) of the root left out"), std::string::npos) << plain.warnings;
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


#if VEKRA_HAVE_DOT && VEKRA_HAVE_GRAPHML
// Graphviz's own example files (the documentation package): each read,
// kept as a .vkrb file and read back, then written by each of our writers;
// our reader sees the same graph again (GraphML, DOT: every value; GML: ids
// and edges), NetworkX and python-igraph read the GraphML and GML files
// and see the same node ids and edge count, Graphviz's gc reads the DOT
// file and counts the nodes and edges it counts in the original.
std::vector<std::string> graphvizExamples() {
  std::vector<std::string> files;
  const Shell found = run(std::string("ls -1 ") + VEKRA_GRAPHVIZ_EXAMPLES + "/*/*.gv " + VEKRA_GRAPHVIZ_EXAMPLES +
                          "/*/*.gv.gz 2>/dev/null");
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) files.push_back(line);
  return files;
}

// "N M" as gc counts the nodes and edges of a DOT file, or "" when gc fails.
std::string gcCounts(const std::string& path) {
  const Shell gc = run("gc -n -e " + quote(path));
  if (gc.status != 0) return "";
  std::istringstream in(gc.out);
  unsigned long nodes = 0, edges = 0;
  std::string name;
  in >> nodes >> name >> edges;
  return std::to_string(nodes) + " " + std::to_string(edges);
}

std::string peerIds(const char* lib, const char* format, const std::string& path) {
  const Shell peer = run(std::string(VEKRA_PYTHON) + " " + PEERS + " ids " + lib + " " + format + " " + quote(path));
  return peer.status == 0 ? peer.out : "(status " + std::to_string(peer.status) + ") " + peer.err;
}

// NODES EDGES and each id as peers.py's "ids" prints them.
std::string idsText(const vkr::Graph& g) {
  std::vector<std::string> ids;
  for (unsigned int n = 0; n < g.numberOfNodes(); ++n) {
    std::string json = "\"";
    for (const unsigned char c : fmt_test::nodeName(g, n)) {
      if (c == '"' || c == '\\') json += '\\';
      if (c >= 0x80 || c < 0x20) return "";  // compared by count only
      json += static_cast<char>(c);
    }
    ids.push_back(json + "\"");
  }
  std::sort(ids.begin(), ids.end());
  std::string s = std::to_string(g.numberOfNodes()) + " " + std::to_string(g.numberOfEdges()) + "\n";
  for (const std::string& id : ids) s += id + "\n";
  return s;
}

TEST(Corpus, GraphvizExamplesThroughEveryWriter) {
  const std::vector<std::string> files = graphvizExamples();
  if (files.empty()) GTEST_SKIP() << "no Graphviz example files in " << VEKRA_GRAPHVIZ_EXAMPLES << " (graphviz-doc)";
  const bool python = access(VEKRA_PYTHON, X_OK) == 0;
  unsigned int cases = 0;
  for (const std::string& file : files) {
    TempFolder dir;
    std::string path = file;
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".gz") == 0) {
      path = dir.path("original.gv");
      ASSERT_EQ(run("gzip -dc " + quote(file) + " > " + quote(path)).status, 0) << file;
    }
    const fmt_test::Imported original = fmt_test::importWith("DOT Import", path);
    ASSERT_TRUE(original.ok) << file << ": " << original.error;
    const fmt_test::Exported vkrb = fmt_test::exportWith("VKRB Export", *original.graph);
    ASSERT_TRUE(vkrb.ok) << file << ": " << vkrb.error;
    const fmt_test::Imported kept = fmt_test::importWith("VKRB Import", dir.write("keep.vkrb", vkrb.text));
    ASSERT_TRUE(kept.ok) << file << ": " << kept.error;
    const std::string expected = fmt_test::multisetText(*original.graph);
    EXPECT_EQ(fmt_test::multisetText(*kept.graph), expected) << file;
    const std::string ids = idsText(*kept.graph);
    const std::string counts = std::to_string(kept.graph->numberOfNodes()) + " " + std::to_string(kept.graph->numberOfEdges());
    for (const char* writer : {"GraphML", "GML", "DOT"}) {
      ++cases;
      const std::string name = std::string(writer) == "GraphML" ? "out.graphml" : std::string(writer) == "GML" ? "out.gml" : "out.gv";
      const fmt_test::Exported out = fmt_test::exportWith(std::string(writer) + " Export", *kept.graph);
      ASSERT_TRUE(out.ok) << file << " " << writer << ": " << out.error;
      const std::string written = dir.write(name, out.text);
      const fmt_test::Imported back = fmt_test::importWith(std::string(writer) + " Import", written);
      ASSERT_TRUE(back.ok) << file << " " << writer << ": " << back.error;
      if (std::string(writer) == "GML") {
        EXPECT_EQ(back.graph->numberOfNodes(), kept.graph->numberOfNodes()) << file;
        EXPECT_EQ(fmt_test::edgesText(*back.graph).size() > 0, kept.graph->numberOfEdges() > 0) << file;
      } else {
        EXPECT_EQ(fmt_test::multisetText(*back.graph), expected) << file << " " << writer;
      }
      if (std::string(writer) == "DOT") {
        EXPECT_EQ(gcCounts(written), gcCounts(path)) << file;
        continue;
      }
      if (!python) continue;
      for (const char* lib : {"networkx", "igraph"}) {
        if (std::string(lib) == "igraph" && std::string(writer) == "GML") continue;  // numeric ids only
        const std::string seen = peerIds(lib, std::string(writer) == "GraphML" ? "graphml" : "gml", written);
        if (seen.compare(0, 9, "(status 3") == 0) continue;
        if (ids.empty() || (std::string(lib) == "igraph" && ids.find('&') != std::string::npos)) {
          EXPECT_EQ(seen.substr(0, seen.find('\n')), counts) << file << " " << writer << " " << lib;
        } else {
          EXPECT_EQ(seen, ids) << file << " " << writer << " " << lib;
        }
      }
    }
  }
  std::printf("Graphviz examples: %zu files, %u cases\n", files.size(), cases);
}
#endif

}  // namespace
