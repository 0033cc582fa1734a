// The readers' thread setting and the task runner.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "vekra/WorkerThreads.h"

namespace {

// Exercises the process-wide thread count and runTasks, which is given its own count as an
// argument. The default is only bounded, between 1 and the maximum, as it may differ by machine.
TEST(WorkerThreads, SettingIsCappedAndZeroRestoresTheDefault) {
  vkr::setWorkerThreads(3);
  EXPECT_EQ(vkr::workerThreads(), 3u);
  vkr::setWorkerThreads(1000);
  EXPECT_EQ(vkr::workerThreads(), vkr::MAX_WORKER_THREADS);
  vkr::setWorkerThreads(0);
  EXPECT_GE(vkr::workerThreads(), 1u);
  EXPECT_LE(vkr::workerThreads(), vkr::MAX_WORKER_THREADS);
}

TEST(WorkerThreads, EveryTaskRunsOnceWhateverTheThreadCount) {
  for (unsigned int threads : {1u, 3u, 8u}) {
    std::vector<std::atomic<int>> runs(1000);
    // Counters are atomic because tasks may run at the same time; a skipped task would leave 0, a
    // repeated one 2.
    vkr::runTasks(runs.size(), threads, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << i << " on " << threads;
  }
}

TEST(WorkerThreads, TheLowestFailingTaskIsRethrownAfterAllRan) {
  for (unsigned int threads : {1u, 4u}) {
    std::atomic<int> ran(0);
    try {
      vkr::runTasks(50, threads, [&](std::size_t i) {
        ran.fetch_add(1);
        // Task 7 must win even if 30 throws first. Counting before the throw brings the total to
        // 50, failing tasks included.
        if (i == 7 || i == 30) throw std::runtime_error(std::to_string(i));
      });
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "7");
    }
    EXPECT_EQ(ran.load(), 50);
  }
}

}  // namespace
