// Every format's import on eight threads at once, the files good and bad:
// each import gives exactly what a lone import of the file gives, the graph
// or the reason it failed (cgraph's parser, which is not reentrant, is
// serialised by the DOT reader; the others are reentrant). Run under
// ThreadSanitizer by `make test-tsan` (suite ConcurrentImport).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "RobustnessSupport.h"
#include "TempFolder.h"

namespace {

const unsigned int THREADS = 8;
const unsigned int ROUNDS = 12;

struct FormatFile {
  const char* plugin;
  const char* name;
  const char* text;
};

// A graph with attributes (and a subgraph where the format has them) in each
// format, and a broken file of each, whose reason names its line.
const FormatFile FILES[] = {
    {"GraphML Import", "g.graphml",
     "<?xml version=\"1.0\"?><graphml><key id=\"w\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>"
     "<graph edgedefault=\"directed\"><node id=\"a\"/><node id=\"b\"><graph id=\"inner\"><node id=\"c\"/></graph></node>"
     "<edge source=\"a\" target=\"b\"><data key=\"w\">1.5</data></edge><edge source=\"b\" target=\"c\"/></graph></graphml>\n"},
    {"GraphML Import", "bad.graphml", "<?xml version=\"1.0\"?><graphml><graph>\n<node id=\"a\">\n</graph></graphml>\n"},
    {"GML Import", "g.gml",
     "graph [ directed 1 node [ id 1 label \"one\" ] node [ id 2 x 1.5 y 2 ] edge [ source 1 target 2 w 3 ] ]\n"},
    {"GML Import", "bad.gml", "graph [\n node [ id 1 ]\n edge [ source 1 ]\n]\n"},
    {"DOT Import", "g.dot",
     "digraph G { rankdir=LR; a [label=\"A\", color=red]; a -> b [weight=2]; subgraph cluster_x { label=X; b; c } }\n"},
    {"DOT Import", "bad.dot", "digraph {\n a -> ;\n}\n"},
    {"Edge List Import", "g.edges", "# comment\n0 1 0.5\n1 2\nx y 3\n"},
    {"Edge List Import", "bad.csv", "a,b\n\"c,d\n"},
    {"JSON Import", "g.json",
     "{\"nodes\": 2, \"edges\": [[0, 1]], \"graph\": {\"id\": 0, \"attributes\": [{\"name\": \"directed\", "
     "\"type\": \"bool\", \"value\": true}], \"properties\": [{\"name\": \"w\", \"type\": \"int\", "
     "\"nodeDefault\": 0, \"edgeDefault\": 0, \"nodeValues\": [], \"edgeValues\": [[0, 3]]}], \"subgraphs\": []}}\n"},
    {"JSON Import", "bad.json", "{\"nodes\": 2, \"edges\": [[0, 1]\n"},
};

// What an import of the file gave: its dump, or its reason.
std::string outcome(const robustness::FileImport& r) {
  std::string dump;
  if (!r.ok) return "failed: " + r.error;
  return vkrfuzz::dumpText(*r.graph, dump) ? dump : "no dump";
}

TEST(ConcurrentImport, EveryFormatFromEightThreadsGivesWhatALoneImportGives) {
  struct Entry {
    std::string plugin, path, expected;
    bool bad;
  };
  std::vector<Entry> files;
  for (const FormatFile& f : FILES)
    files.push_back({f.plugin, testFolder().write(f.name, f.text), "", std::string(f.name).rfind("bad.", 0) == 0});
  // VKRB: a committed seed.
  const std::vector<std::string> seeds = robustness::filesIn(robustness::fuzzPath("corpus/import"));
  ASSERT_FALSE(seeds.empty());
  files.push_back({"VKRB Import", seeds.front(), "", false});
  // The controls: the good files read, the bad ones fail with a reason.
  for (Entry& e : files) {
    e.expected = outcome(robustness::importFile(e.plugin, e.path));
    ASSERT_EQ(e.expected.rfind("failed: ", 0) == 0, e.bad) << e.path << ": " << e.expected;
  }

  std::vector<unsigned int> mismatches(THREADS, 0);
  std::vector<std::string> first(THREADS);
  std::atomic<unsigned int> ready(0);
  std::vector<std::thread> threads;
  for (unsigned int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < THREADS) std::this_thread::yield();  // start together
      for (unsigned int round = 0; round < ROUNDS; ++round) {
        // Each thread starts at a file of its own, so that every format is
        // read by several threads at any moment.
        for (std::size_t k = 0; k < files.size(); ++k) {
          const Entry& e = files[(t + k) % files.size()];
          const std::string got = outcome(robustness::importFile(e.plugin, e.path));
          if (got != e.expected && mismatches[t]++ == 0) first[t] = e.path + ": " + got;
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (unsigned int t = 0; t < THREADS; ++t)
    EXPECT_EQ(mismatches[t], 0u) << "thread " << t << ", first: " << first[t];
}

}  // namespace
