// Work split into a fixed number of chunks run on a few threads. Each chunk is
// run by exactly one thread and the chunk bounds depend only on the size, so a
// body that writes only its own chunk's elements (and sums per chunk) gives the
// same result whatever the number of threads.
#ifndef VEKRA_DRAW_PARALLEL_H
#define VEKRA_DRAW_PARALLEL_H

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vkr::draw {

// Threads used when the caller names no number: the machine's, at most 6.
inline unsigned int defaultThreads() {
  const unsigned int cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores < 6 ? cores : 6;
}

// Runs body(chunk, first, last) for `chunks` ranges covering [0, n) on up to
// `threads` threads (the calling thread among them); chunks are handed out in
// order as threads become free. Threads are started per call: callers keep
// small jobs on one thread.
template <class Body>
void parallelChunks(std::uint32_t n, unsigned int chunks, unsigned int threads, Body body) {
  auto bound = [n, chunks](unsigned int c) { return std::uint32_t((std::uint64_t(n) * c) / chunks); };
  if (threads <= 1) {
    for (unsigned int c = 0; c < chunks; ++c) body(c, bound(c), bound(c + 1));
    return;
  }
  std::atomic<unsigned int> next{0};
  auto work = [&]() {
    for (unsigned int c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;) body(c, bound(c), bound(c + 1));
  };
  std::vector<std::thread> pool;
  for (unsigned int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& th : pool) th.join();
}

}  // namespace vkr::draw

#endif
