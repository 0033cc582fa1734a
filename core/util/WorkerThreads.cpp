// The process-wide thread setting of the readers and the task runner.
#include "vekra/WorkerThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace vkr {
namespace {

// 0: not decided yet (the environment decides on first use).
std::atomic<unsigned int> setting(0);
constexpr unsigned int AUTOMATIC = ~0u;

unsigned int fromVariable(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  if (*end != '\0' || n == 0) return 0;
  return static_cast<unsigned int>(std::min<unsigned long>(n, MAX_WORKER_THREADS));
}

unsigned int fromEnvironment() {
  if (unsigned int n = fromVariable("VEKRA_THREADS")) return n;
  if (unsigned int n = fromVariable("VEKRA_DECODE_THREADS")) return n;
  return AUTOMATIC;
}

// The processors this process may run on (its affinity mask: a process
// pinned to four cores gets four threads), else the machine's count.
unsigned int usableCpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned int>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void setWorkerThreads(unsigned int threads) { setting.store(threads == 0 ? 0 : std::min(threads, MAX_WORKER_THREADS)); }

unsigned int workerThreads() {
  unsigned int n = setting.load();
  if (n == 0) {
    unsigned int expected = 0;
    setting.compare_exchange_strong(expected, fromEnvironment());
    n = setting.load();
  }
  if (n == AUTOMATIC) n = usableCpus();
  return std::max(1u, std::min(n, MAX_WORKER_THREADS));
}

void runTasks(std::size_t count, unsigned int threads, const std::function<void(std::size_t)>& task) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next(0);
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        task(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const std::size_t helpers = threads <= 1 || count <= 1 ? 0 : std::min<std::size_t>(threads, count) - 1;
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  try {
    for (std::size_t k = 0; k < helpers; ++k) pool.emplace_back(work);
  } catch (...) {
    // No thread to be had: the ones started and this one do the work.
  }
  work();
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& e : failures)
    if (e) std::rethrow_exception(e);
}

}  // namespace vkr
