// Every committed fuzz input, the seeds and each finding's input, replayed
// through the entry function of its target: the contracts the fuzzers check
// hold in the normal suite too, under whichever sanitizer it is built with.
#include <ostream>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FuzzEntries.h"
#include "RobustnessSupport.h"

namespace {

// Feeds the bytes of stored input files to fuzz entry functions and takes an empty returned string
// as success; other text is the failure that gtest prints. A table at the end pairs a folder name
// with an entry function, and both test bodies run once for each row. The folders are listed when
// a test runs, so the inputs are not named in the code.
struct FuzzTarget {
  const char* name;  // the folder below fuzz/corpus/ and fuzz/regressions/
  std::string (*entry)(const std::uint8_t*, std::size_t);
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const FuzzTarget& c, std::ostream* os) { *os << c.name; }

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

// The local string owns the bytes for the whole call, so the pointer given to the entry is valid
// only until it returns. An empty file still gives a non-null pointer, with size 0.
std::string run(const FuzzTarget& target, const std::string& path) {
  const std::string bytes = robustness::readFile(path);
  return target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST_P(CorpusReplay, SeedsKeepTheContracts) {
  const std::vector<std::string> seeds = robustness::filesIn(robustness::fuzzPath("corpus/") + GetParam().name);
  // Without this check an empty seed list would skip the loop and the test would pass having
  // replayed nothing.
  ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam().name;
  // EXPECT rather than ASSERT lets the remaining seeds run after one fails, each failure naming
  // its file.
  for (const std::string& path : seeds) EXPECT_EQ(run(GetParam(), path), "") << path;
}

// Unlike the seeds, an empty list passes here, since a target may have no findings.
TEST_P(CorpusReplay, FindingsStayFixed) {
  for (const std::string& path : robustness::filesIn(robustness::fuzzPath("regressions/") + GetParam().name))
    EXPECT_EQ(run(GetParam(), path), "") << path;
}

// Each name is both folder and test suffix: "gml" reads corpus/gml and regressions/gml and gives
// Fuzz/CorpusReplay.SeedsKeepTheContracts/gml. GoogleTest needs these suffixes to be unique and
// free of characters such as dashes or spaces.
INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(FuzzTarget{"import", &vkrfuzz::importFile},
                                           FuzzTarget{"dataset", &vkrfuzz::readDataSet},
                                           FuzzTarget{"values", &vkrfuzz::readValue},
                                           FuzzTarget{"decimal", &vkrfuzz::writeDecimal},
                                           FuzzTarget{"json", &vkrfuzz::readJson},
                                           FuzzTarget{"dump", &vkrfuzz::dumpImported},
                                           FuzzTarget{"draw", &vkrfuzz::drawImported},
                                           FuzzTarget{"graphml", &vkrfuzz::readGraphML},
                                           FuzzTarget{"gml", &vkrfuzz::readGml},
                                           FuzzTarget{"dot", &vkrfuzz::readDot},
                                           FuzzTarget{"edgelist", &vkrfuzz::readEdgeList},
                                           FuzzTarget{"mtx", &vkrfuzz::readMatrixMarket},
                                           FuzzTarget{"pajek", &vkrfuzz::readPajek},
                                           FuzzTarget{"graph6", &vkrfuzz::readGraph6},
                                           FuzzTarget{"sparse6", &vkrfuzz::readSparse6},
                                           FuzzTarget{"gexf", &vkrfuzz::readGexf},
                                           FuzzTarget{"nodelink", &vkrfuzz::readNodeLink},
                                           FuzzTarget{"tables", &vkrfuzz::readCsvTables},
                                           FuzzTarget{"decompress", &vkrfuzz::decompress}),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
