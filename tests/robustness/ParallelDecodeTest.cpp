// The property section decoded on several threads gives what one thread
// gives: the same graph from a rich file and from the seeds of every class,
// and from every way a file can fail the same result, the same words and the
// same graph left behind. Part of suite ConcurrentImport, which `make
// test-tsan` runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RobustnessSupport.h"
#include "Synthetic.h"
#include "VKRBParallelProperties.h"
#include "vekra/WorkerThreads.h"
#include "VkrbBuilder.h"
#include "vekra/Graph.h"
#include "vekra/Observable.h"
#include "vekra/Properties.h"

namespace {

const unsigned int POOL_THREADS = 4;

// The decoding threads of the imports of this thread, for one scope.
class DecodeThreads {
 public:
  explicit DecodeThreads(unsigned int n) { vkr::setWorkerThreads(n); }
  ~DecodeThreads() { vkr::setWorkerThreads(0); }
};

// Everything an import shows: what it returned and said, and the graph it
// left (as the export writes it and as `vkrb dump` shows it).
struct Observed {
  bool result = false;
  std::string errorText;
  std::string errorStream;
  std::string exported;
  std::string dump;
  std::uint64_t poolLists = 0;  // lists the pool decoded
};

Observed observe(const std::string& bytes, unsigned int threads) {
  const DecodeThreads setting(threads);
  const std::uint64_t before = vkrb::listsDecodedByPool();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkrfuzz::ImportOutcome outcome = vkrfuzz::importBytes(g.get(), bytes);
  Observed o;
  o.poolLists = vkrb::listsDecodedByPool() - before;
  o.result = outcome.result;
  o.errorText = outcome.errorText;
  o.errorStream = outcome.errorStream;
  std::string why;
  if (!vkrfuzz::exportBytes(*g, o.exported, why)) o.exported = "export failed: " + why;
  if (!vkrfuzz::dumpText(*g, o.dump)) o.dump = "dump failed";
  return o;
}

// The differences between two observations, "" when there are none.
std::string differences(const Observed& one, const Observed& many) {
  std::string d;
  if (one.result != many.result) d += " result";
  if (one.errorText != many.errorText) d += " error text \"" + one.errorText + "\" / \"" + many.errorText + "\"";
  if (one.errorStream != many.errorStream) d += " error stream";
  if (one.exported != many.exported) d += " exported bytes";
  if (one.dump != many.dump) d += " dump";
  return d;
}

std::string rawDouble(double v) {
  std::string s(sizeof v, '\0');
  std::memcpy(&s[0], &v, sizeof v);
  return s;
}
std::string rawU32(unsigned int v) { return VkrbBuilder().u32(v).data(); }

// ------------------------------------------------------------ whole files

TEST(ConcurrentImport, RichFileGivesTheSameGraphOnOneThreadAndOnSeveral) {
  // The benchmark's rich graph, small: every kind of list it has (dense and
  // sparse, fixed-size, strings, bends, string vectors) over several pieces.
  std::unique_ptr<vkr::Graph> rich(vbench::buildSynthetic(50000, true, 7));
  std::string bytes, why;
  ASSERT_TRUE(vkrfuzz::exportBytes(*rich, bytes, why)) << why;
  const Observed one = observe(bytes, 1);
  ASSERT_TRUE(one.result) << one.errorText;
  EXPECT_EQ(one.poolLists, 0u);
  for (unsigned int threads : {2u, POOL_THREADS, 8u}) {
    const Observed many = observe(bytes, threads);
    EXPECT_EQ(differences(one, many), "") << threads << " threads";
    EXPECT_EQ(many.poolLists, 9u) << threads << " threads";  // 6 node lists, 3 edge lists
  }
}

// Variable-length lists far longer than the pass's window of the file and
// the threads' pieces, with records across both boundaries, and one list
// cut short in its last record.
TEST(ConcurrentImport, LongVariableListsGiveTheSameGraphOnOneThreadAndOnSeveral) {
  const unsigned int N = 40000;
  VkrbBuilder b;
  b.header(N, N);
  for (unsigned int i = 0; i < N; ++i) b.edge(i, (i + 7) % N);
  b.noSubgraphs().u32(2);
  b.property("name", 0, "string").str("").str("").u32(N);
  // Lengths up to 599 bytes of letters: every byte of a length field counts,
  // and whatever a window held before is no length.
  for (unsigned int i = 0; i < N; ++i) b.u32(i).str(std::string(i * 7919u % 600, char('a' + i % 26)));
  b.noValues();
  b.property("tags", 0, "vector<string>").u32(0).u32(0).noValues().u32(N / 2);
  for (unsigned int i = 0; i < N / 2; ++i) {
    b.u32(2 * i).u32(i % 3);
    for (unsigned int k = 0; k < i % 3; ++k) b.str("tag " + std::to_string(i + k));
  }
  const std::string lists = b.data();
  b.attributes(0);
  const struct {
    const char* what;
    std::string bytes;
    bool result;
  } cases[] = {{"whole", b.data(), true}, {"last string cut short", lists.substr(0, lists.size() - 1), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Observed one = observe(c.bytes, 1);
    const Observed many = observe(c.bytes, POOL_THREADS);
    EXPECT_EQ(one.result, c.result) << one.errorText;
    EXPECT_EQ(differences(one, many), "");
    EXPECT_EQ(many.poolLists, c.result ? 2u : 1u);
  }
}

// The seeds whole: every class on nodes and edges, the bitmap-path strings,
// the sample files, a deep hierarchy; and the hierarchy holding every class
// cut at every byte (the pass and the pool meet every list cut short).
TEST(ConcurrentImport, SeedsWholeAndCutGiveTheSameOutcomeOnOneThreadAndOnSeveral) {
  std::uint64_t poolLists = 0;
  for (const std::string& path : robustness::filesIn(robustness::fuzzPath("corpus/import"))) {
    SCOPED_TRACE(path);
    const std::string bytes = robustness::readFile(path);
    const bool cut = path.size() >= 14 && path.compare(path.size() - 14, 14, "hierarchy.vkrb") == 0;
    int faults = 0;
    for (std::size_t n = cut ? 0 : bytes.size(); n <= bytes.size() && faults < 3; ++n) {
      const Observed one = observe(bytes.substr(0, n), 1);
      const Observed many = observe(bytes.substr(0, n), POOL_THREADS);
      poolLists += many.poolLists;
      const std::string d = differences(one, many);
      if (!d.empty()) {
        ++faults;
        ADD_FAILURE() << "first " << n << " of " << bytes.size() << " bytes:" << d;
      }
    }
  }
  EXPECT_GT(poolLists, 0u);
}

// ------------------------------------------------------------ faults

// A file whose first two records have lists the pool takes (3000 doubles in
// three blocks, 3000 strings), then the record under test, then the
// attribute record.
std::string withThirdRecord(const std::string& third) {
  const unsigned int N = 3000;
  VkrbBuilder b;
  b.header(N, N);
  for (unsigned int i = 0; i < N; ++i) b.edge(i, (i + 1) % N);
  b.noSubgraphs().u32(3);
  b.property("w", 0, "double").bytes(rawDouble(0.5)).bytes(rawDouble(-1)).u32(N);
  for (unsigned int i = 0; i < N; ++i) b.u32(i).bytes(rawDouble(i * 0.25));
  b.noValues();
  b.property("label", 0, "string").str("").str("e").u32(N);
  for (unsigned int i = 0; i < N; ++i) b.u32(i).str("n" + std::to_string(i));
  b.noValues();
  b.bytes(third);
  b.attributes(0);
  return b.data();
}

// The defaults and an empty edge list around a node list of a property.
std::string record(const std::string& name, unsigned int graphId, const std::string& type,
                   const std::string& defaults, const std::string& nodeList) {
  return VkrbBuilder().property(name, graphId, type).bytes(defaults).bytes(nodeList).noValues().data();
}

struct FaultCase {
  const char* what;
  std::string third;  // the third record
  bool worded;        // whether the import gives a reason
};

TEST(ConcurrentImport, FaultsAfterQueuedListsGiveTheSameOutcomeOnOneThreadAndOnSeveral) {
  const std::string intDefaults = rawU32(0) + rawU32(0);
  const std::string strDefaults = rawU32(0) + rawU32(0);
  const FaultCase cases[] = {
      {"unknown type name", record("x", 0, "nosuch", "", ""), true},
      {"graph id naming no graph", record("x", 7, "int", intDefaults, rawU32(0)), true},
      {"a name of another class", record("w", 0, "int", intDefaults, rawU32(0)), true},
      {"more fixed-size records than the file holds", record("c", 0, "int", intDefaults, rawU32(1000000) + rawU32(1)),
       false},
      {"a string longer than the file", record("s", 0, "string", strDefaults, rawU32(1) + rawU32(0) + rawU32(1 << 30)),
       false},
      {"more strings in a vector than the file holds",
       record("v", 0, "vector<string>", strDefaults, rawU32(1) + rawU32(2) + rawU32(1000000) + rawU32(1) + "a"),
       false},
      {"more points of bends than the file holds",
       VkrbBuilder().property("b", 0, "layout").bytes(std::string(12, '\0')).u32(0).noValues().u32(1).u32(3).u32(
           1 << 20).data(),
       false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = withThirdRecord(c.third);
    const Observed one = observe(bytes, 1);
    const Observed many = observe(bytes, POOL_THREADS);
    EXPECT_FALSE(one.result);
    EXPECT_EQ(!one.errorText.empty(), c.worded) << one.errorText;
    EXPECT_EQ(differences(one, many), "");
    EXPECT_GE(many.poolLists, 2u);
  }
}

// A property named by two records holds what the second gives; the lists
// the pool still decodes for the first are stored before the second record
// replaces them.
TEST(ConcurrentImport, PropertyReadTwiceHoldsItsLastRecordOnSeveralThreads) {
  VkrbBuilder second;
  second.property("w", 0, "double").bytes(rawDouble(2)).bytes(rawDouble(3)).u32(2);
  second.u32(5).bytes(rawDouble(9)).u32(2999).bytes(rawDouble(8)).noValues();
  const std::string bytes = withThirdRecord(second.data());
  const Observed one = observe(bytes, 1);
  ASSERT_TRUE(one.result) << one.errorText;
  EXPECT_EQ(differences(one, observe(bytes, POOL_THREADS)), "");
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  {
    const DecodeThreads setting(POOL_THREADS);
    ASSERT_TRUE(vkrfuzz::importBytes(g.get(), bytes).result);
  }
  vkr::DoubleProperty* w = g->getLocalProperty<vkr::DoubleProperty>("w");
  EXPECT_EQ(w->numberOfNonDefaultValuatedNodes(), 2u);
  EXPECT_EQ(w->getNodeValue(vkr::node(5)), 9.0);
  EXPECT_EQ(w->getNodeValue(vkr::node(4)), 2.0);
}

// A property that has listeners before the import keeps the pool out: its
// events (the bitmap-path strings) run on the importing thread, and a
// listener may read any value.
TEST(ConcurrentImport, ListenersKeepThePropertySectionOnOneThread) {
  const std::string bytes = withThirdRecord(record("x", 0, "int", rawU32(0) + rawU32(0), rawU32(0)));
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::Observable listener;
  g->getLocalProperty<vkr::IntegerProperty>("x")->addListener(&listener);
  const DecodeThreads setting(POOL_THREADS);
  const std::uint64_t before = vkrb::listsDecodedByPool();
  ASSERT_TRUE(vkrfuzz::importBytes(g.get(), bytes).result);
  EXPECT_EQ(vkrb::listsDecodedByPool(), before);
  EXPECT_EQ(g->getLocalProperty<vkr::StringProperty>("label")->getNodeValue(vkr::node(2999)), "n2999");
}

}  // namespace
