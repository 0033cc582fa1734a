// Real graphs through the whole command: Les Miserables as NetworkX writes it
// (tests/draw/lesmis.py, run at test time), and small graphs in the style of
// Graphviz's gallery (a state machine with loops and parallel transitions, a
// process graph with clusters, a family tree), drawn to SVG and PNG. The SVG
// must be well-formed to xmllint as well as to libxml2, its labels readable
// and inside the canvas, arrows where the graph is directed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PictureChecks.h"
#include "RunVkrb.h"
#include "SvgDoc.h"

namespace {

// A VKRB file from JSON text (or a JSON file), converted by the command.
std::string converted(const std::string& name, const std::string& jsonPath) {
  const std::string out = testFolder().path(name + ".vkrb");
  const RunResult r = runVkrb({"convert", jsonPath, out});
  EXPECT_EQ(r.status, 0) << r.err;
  return out;
}

// Edges as JSON pairs, labels as a string property; directed as given.
std::string graphJson(unsigned int n, const std::vector<std::pair<int, int>>& edges,
                      const std::vector<std::string>& labels, bool directed, const std::string& subgraphs = "") {
  std::string json = "{\"nodes\": " + std::to_string(n) + ", \"edges\": [";
  for (std::size_t i = 0; i < edges.size(); ++i)
    json += (i ? ", [" : "[") + std::to_string(edges[i].first) + ", " + std::to_string(edges[i].second) + "]";
  json += "], \"graph\": {\"id\": 0, \"attributes\": [{\"name\": \"directed\", \"type\": \"bool\", \"value\": ";
  json += directed ? "true" : "false";
  json += "}], \"properties\": [{\"name\": \"viewLabel\", \"type\": \"string\", \"nodeDefault\": \"\", "
          "\"edgeDefault\": \"\", \"nodeValues\": [";
  for (std::size_t i = 0; i < labels.size(); ++i) json += (i ? ", [" : "[") + std::to_string(i) + ", \"" + labels[i] + "\"]";
  json += "]}], \"subgraphs\": [" + subgraphs + "]}}";
  return json;
}

struct Example {
  const char* name;
  std::string json;
  unsigned int nodes, edges;
  bool directed;
  std::vector<std::string> options;
};

std::vector<Example> examples() {
  std::vector<Example> list;
  // A finite state machine: transitions both ways, repeated ones and loops.
  list.push_back({"fsm",
                  graphJson(9, {{0, 2}, {0, 1}, {1, 3}, {2, 6}, {2, 5}, {2, 4}, {5, 7}, {5, 5}, {6, 6}, {6, 5}, {7, 8},
                                {7, 5}, {8, 6}, {8, 5}, {6, 8}, {8, 6}},
                            {"LR_0", "LR_1", "LR_2", "LR_3", "LR_4", "LR_5", "LR_6", "LR_7", "LR_8"}, true),
                  9, 16, true, {}});
  // Two processes as clusters, with the start and end outside them.
  const std::string clusters =
      "{\"id\": 1, \"nodes\": [0, 1, 2, 3], \"edges\": [0, 1, 2], \"attributes\": [{\"name\": \"name\", \"type\": "
      "\"string\", \"value\": \"process #1\"}], \"properties\": [], \"subgraphs\": []}, {\"id\": 2, \"nodes\": [4, 5, "
      "6, 7], \"edges\": [3, 4, 5], \"attributes\": [{\"name\": \"name\", \"type\": \"string\", \"value\": \"process "
      "#2\"}], \"properties\": [], \"subgraphs\": []}";
  list.push_back({"cluster",
                  graphJson(10, {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {8, 0}, {8, 4}, {1, 7}, {5, 2}, {3, 0},
                                 {3, 9}, {7, 9}},
                            {"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "start", "end"}, true, clusters),
                  10, 13, true, {"--subgraphs"}});
  // A family tree: names with markup and quotes that must stay text.
  list.push_back({"family",
                  graphJson(8, {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {6, 7}},
                            {"Ada <root>", "B & C", "\\\"D\\\"", "E's", "F\\u0001", "G", "H", "I"}, false),
                  8, 7, false, {}});
  return list;
}

TEST(Acceptance, LesMiserablesFromNetworkxIsReadableInSvgAndPng) {
  const std::string json = testFolder().path("lesmis.json");
  const std::string script = std::string(VEKRA_TEST_SOURCE_DIR) + "/draw/lesmis.py";
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + json + "'").c_str()), 0);
  const std::string in = converted("lesmis", json);
  const std::string svg = testFolder().path("lesmis.svg");
  const std::vector<std::string> common = {"draw", "--color", "degree", "--size", "degree", "--edge-width", "weight"};
  std::vector<std::string> args = common;
  args.insert(args.end(), {in, svg});
  const RunResult r = runVkrb(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);
  const SvgDoc doc(readFile(svg));
  ASSERT_TRUE(doc.ok()) << doc.errors();
  EXPECT_EQ(doc.number("count(//svg:g[@id='nodes']/svg:circle)"), 77);
  EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/svg:line)"), 254);
  EXPECT_EQ(doc.number("count(//svg:g[@id='arrows'])"), 0) << "an undirected graph";
  EXPECT_GE(doc.number("count(//svg:g[@id='labels']/svg:text)"), 40) << "most names are shown";
  EXPECT_EQ(doc.strings("//svg:g[@id='legend']/svg:text")[0], "degree");
  EXPECT_EQ(doc.strings("/svg:svg/svg:title")[0], "Les Mis\xC3\xA9rables <co-appearances> & \"friends\"");
  expectReadableInside(doc, "les miserables");
  if (std::string(VEKRA_HAVE_RASTER) != "1") return;
  args = common;
  args.insert(args.end(), {in, testFolder().path("lesmis.png")});
  const RunResult png = runVkrb(args);
  ASSERT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(readFile(testFolder().path("lesmis.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(Acceptance, GalleryStyleGraphsGetArrowsOutlinesAndEscapedLabels) {
  for (const Example& e : examples()) {
    const std::string in = converted(e.name, testFolder().write(std::string(e.name) + ".json", e.json));
    for (const char* ext : {".svg", ".png"}) {
      if (std::string(ext) == ".png" && std::string(VEKRA_HAVE_RASTER) != "1") continue;
      const std::string out = testFolder().path(std::string(e.name) + ext);
      std::vector<std::string> args = {"draw"};
      args.insert(args.end(), e.options.begin(), e.options.end());
      args.insert(args.end(), {in, out});
      const RunResult r = runVkrb(args);
      ASSERT_EQ(r.status, 0) << e.name << ": " << r.err;
      if (std::string(ext) == ".png") {
        EXPECT_EQ(readFile(out).substr(0, 4), "\x89PNG") << e.name;
        continue;
      }
      EXPECT_EQ(std::system(("xmllint --noout '" + out + "'").c_str()), 0) << e.name;
      const SvgDoc doc(readFile(out));
      ASSERT_TRUE(doc.ok()) << e.name << ": " << doc.errors();
      EXPECT_EQ(doc.number("count(//svg:g[@id='nodes']/*)"), e.nodes) << e.name;
      EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/*)"), e.edges) << e.name;
      EXPECT_EQ(doc.number("count(//svg:g[@id='arrows']/svg:polygon)"), e.directed ? e.edges : 0) << e.name;
      EXPECT_EQ(doc.number("count(//svg:g[@id='labels']/svg:text)"), e.nodes) << e.name;
      expectReadableInside(doc, e.name);
    }
  }
  const SvgDoc cluster(readFile(testFolder().path("cluster.svg")));
  EXPECT_EQ(cluster.strings("//svg:g[@id='subgraphs']/svg:polygon/svg:title"),
            (std::vector<std::string>{"subgraph 1: process #1", "subgraph 2: process #2"}));
  const SvgDoc family(readFile(testFolder().path("family.svg")));
  const std::vector<std::string> names = family.strings("//svg:g[@id='labels']/svg:text");
  EXPECT_EQ(names[0], "Ada <root>");
  EXPECT_EQ(names[2], "\"D\"");
  EXPECT_EQ(names[4], "F\xEF\xBF\xBD") << "a control character is replaced";
}

}  // namespace
