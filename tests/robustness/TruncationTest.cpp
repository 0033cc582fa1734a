// A valid file cut at (nearly) every byte offset: each prefix fails cleanly (false, no
// error text, nothing on the error stream), and the graph it leaves holds
// only complete elements of the whole file's graph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RobustnessSupport.h"
#include "vekra/Graph.h"
#include "vekra/Properties.h"

namespace {

using robustness::partialGraphFault;

// Where a file of size bytes is cut: every offset of a file up to SMALL; for a
// large one (the deep-hierarchy seed) every offset of its first HEAD and last
// TAIL bytes and about CUTS_BETWEEN evenly spread offsets in between, so that
// the sweep stays short under the sanitizers (cutting the deep seed at every
// offset took over five minutes there: each late cut rebuilds its whole
// hierarchy).
std::vector<std::size_t> cutOffsets(std::size_t size) {
  constexpr std::size_t SMALL = 4096;
  constexpr std::size_t HEAD = 1024;
  constexpr std::size_t TAIL = 128;
  constexpr std::size_t CUTS_BETWEEN = 128;
  std::vector<std::size_t> cuts;
  if (size <= SMALL) {
    for (std::size_t n = 0; n < size; ++n) cuts.push_back(n);
    return cuts;
  }
  for (std::size_t n = 0; n < HEAD; ++n) cuts.push_back(n);
  const std::size_t stride = (size - HEAD - TAIL) / CUTS_BETWEEN + 1;
  for (std::size_t n = HEAD; n < size - TAIL; n += stride) cuts.push_back(n);
  for (std::size_t n = size - TAIL; n < size; ++n) cuts.push_back(n);
  return cuts;
}

// Cuts the file at the offsets above; reports at most a few faults per file.
void sweep(const std::string& path) {
  SCOPED_TRACE(path);
  const std::string bytes = robustness::readFile(path);
  std::unique_ptr<vkr::Graph> full(vkr::newGraph());
  ASSERT_TRUE(vkrfuzz::importBytes(full.get(), bytes).result);
  int faults = 0;
  for (const std::size_t n : cutOffsets(bytes.size())) {
    if (faults >= 3) break;
    std::unique_ptr<vkr::Graph> partial(vkr::newGraph());
    const vkrfuzz::ImportOutcome outcome = vkrfuzz::importBytes(partial.get(), bytes.substr(0, n));
    const std::string fault = partialGraphFault(*partial, *full);
    if (outcome.result || !outcome.errorText.empty() || !outcome.errorStream.empty() || !fault.empty()) {
      ++faults;
      ADD_FAILURE() << "cut after " << n << " of " << bytes.size() << " bytes: result " << outcome.result
                    << ", error text \"" << outcome.errorText << "\", " << fault;
    }
  }
}

// The seeds: every property class, a hierarchy with all of them, every
// attribute type and the bitmap-path properties, the sample files.
TEST(Truncation, EveryPrefixOfEverySeedFailsAndLeavesOnlyCompleteElements) {
  const std::vector<std::string> seeds = robustness::filesIn(robustness::fuzzPath("corpus/import"));
  ASSERT_FALSE(seeds.empty());
  for (const std::string& path : seeds) sweep(path);
}

// The checker itself: a graph with a value the file does not hold, or a
// property of another class, is caught.
TEST(Truncation, PartialGraphCheckSeesForeignContent) {
  const std::string bytes = robustness::readFile(robustness::fuzzPath("corpus/import/class-int.vkrb"));
  std::unique_ptr<vkr::Graph> full(vkr::newGraph());
  ASSERT_TRUE(vkrfuzz::importBytes(full.get(), bytes).result);
  {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    ASSERT_TRUE(vkrfuzz::importBytes(g.get(), bytes).result);
    EXPECT_EQ(partialGraphFault(*g, *full), "");
    ASSERT_TRUE(g->findProperty("p")->setNodeStringValue(vkr::node(3), "12345"));
    EXPECT_NE(partialGraphFault(*g, *full), "");
  }
  {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    ASSERT_TRUE(vkrfuzz::importBytes(g.get(), bytes).result);
    g->delLocalProperty("p");
    ASSERT_NE(g->getLocalProperty<vkr::DoubleProperty>("p"), nullptr);
    EXPECT_NE(partialGraphFault(*g, *full), "");
  }
  {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    ASSERT_TRUE(vkrfuzz::importBytes(g.get(), bytes).result);
    g->getAttributes().set("name", std::string("other"));
    EXPECT_NE(partialGraphFault(*g, *full), "");
  }
}

}  // namespace
