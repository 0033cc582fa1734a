// Imports of different files into different graphs on eight threads at once,
// the way a host may run them: each thread creates its import through the
// plugin registry, collects its own error messages through the thread's
// error stream, and gets exactly the graph a lone import gives. Run under
// ThreadSanitizer by `make test-tsan` (suite ConcurrentImport).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "JsonDump.h"
#include "RobustnessSupport.h"
#include "TempFolder.h"
#include "VkrbBuilder.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/PropertyInterface.h"

namespace {

const unsigned int THREADS = 8;
const unsigned int ROUNDS = 50;

// The document `vkrb dump` writes of g: every value through its text form.
std::string dumpText(const vkr::Graph& g) {
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  if (out == nullptr) return std::string();
  vkfmt::dumpGraphJson(g, out);
  std::fclose(out);
  std::string text(buffer, length);
  std::free(buffer);
  return text;
}

// Every default and own value of every property of the hierarchy in its text
// form, as the property classes give it (through the text codecs, which
// reuse one stream per thread).
void appendValueTexts(const vkr::Graph& g, std::string& out) {
  for (const std::string& name : g.getLocalPropertyNames()) {
    const vkr::PropertyInterface* p = g.findProperty(name);
    out += name + ": " + p->getNodeDefaultStringValue() + " / " + p->getEdgeDefaultStringValue() + "\n";
    for (unsigned int id : robustness::idsOf(p->getNonDefaultValuatedNodes()))
      out += std::to_string(id) + " " + p->getNodeStringValue(vkr::node(id)) + "\n";
    for (unsigned int id : robustness::idsOf(p->getNonDefaultValuatedEdges()))
      out += std::to_string(id) + " " + p->getEdgeStringValue(vkr::edge(id)) + "\n";
  }
  for (const vkr::Graph* sub : g.subGraphs()) appendValueTexts(*sub, out);
}

std::string valueTexts(const vkr::Graph& g) {
  std::string out;
  appendValueTexts(g, out);
  return out;
}

// One import through the registry's factory, as a host runs it; the error
// stream of this thread goes to errors meanwhile.
bool registryImport(vkr::Graph* g, const std::string& path, std::string& errors) {
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g, &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject("VKRB Import", &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
  if (import == nullptr) return false;
  std::ostringstream stream;
  vkr::setThreadErrorOutput(&stream);
  const bool result = import->importGraph();
  vkr::setThreadErrorOutput(nullptr);
  errors = stream.str();
  return result;
}

// What a lone import of one file gives, and what each thread found.
struct Expected {
  std::string path;
  std::string bytes;  // the export of the imported graph
  std::string dump;   // its JSON document
  std::string texts;  // its values in their text forms
};

struct Finding {
  unsigned int mismatches = 0;
  std::string first;
};

TEST(ConcurrentImport, EightThreadsImportDifferentFilesIntoDifferentGraphs) {
  std::vector<std::string> seeds = robustness::filesIn(robustness::fuzzPath("corpus/import"));
  ASSERT_GE(seeds.size(), THREADS);
  // The largest seeds: the most sections, classes and attributes per thread.
  std::stable_sort(seeds.begin(), seeds.end(), [](const std::string& a, const std::string& b) {
    return robustness::readFile(a).size() > robustness::readFile(b).size();
  });
  std::vector<Expected> expected;
  for (unsigned int i = 0; i < THREADS; ++i) {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    std::string errors;
    ASSERT_TRUE(registryImport(g.get(), seeds[i], errors)) << seeds[i];
    Expected e{seeds[i], std::string(), dumpText(*g), valueTexts(*g)};
    std::string why;
    ASSERT_TRUE(vkrfuzz::exportBytes(*g, e.bytes, why)) << why;
    expected.push_back(e);
  }
  // A file every thread also fails on, with a worded reason of its own.
  VkrbBuilder bad;
  bad.header(1, 0, VkrbBuilder::MAGIC, 2);
  const TempFolder folder;
  const std::string badPath = folder.write("bad.vkrb", bad.data());

  std::vector<Finding> findings(THREADS);
  std::atomic<unsigned int> ready(0);
  std::vector<std::thread> threads;
  for (unsigned int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      Finding& finding = findings[t];
      auto mismatch = [&finding](const std::string& what) {
        if (finding.mismatches++ == 0) finding.first = what;
      };
      ++ready;
      while (ready.load() < THREADS) std::this_thread::yield();  // start together
      for (unsigned int round = 0; round < ROUNDS; ++round) {
        // Each thread walks the files from its own starting point, so that at
        // any moment the threads read different files.
        const Expected& e = expected[(t + round) % THREADS];
        std::unique_ptr<vkr::Graph> g(vkr::newGraph());
        std::string errors;
        if (!registryImport(g.get(), e.path, errors) || !errors.empty()) mismatch("import of " + e.path);
        std::string bytes, why;
        if (!vkrfuzz::exportBytes(*g, bytes, why) || bytes != e.bytes) mismatch("export after import of " + e.path);
        if (dumpText(*g) != e.dump) mismatch("JSON document after import of " + e.path);
        if (valueTexts(*g) != e.texts) mismatch("text forms after import of " + e.path);
        std::unique_ptr<vkr::Graph> h(vkr::newGraph());
        if (registryImport(h.get(), badPath, errors) || errors != "file is not compatible: it is version 2.0, this reader reads version 1.0\n")
          mismatch("messages of a failed import: \"" + errors + "\"");
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (unsigned int t = 0; t < THREADS; ++t)
    EXPECT_EQ(findings[t].mismatches, 0u) << "thread " << t << ", first: " << findings[t].first;
}

}  // namespace
