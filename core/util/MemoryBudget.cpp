// The process's memory budget and the costs of a graph's counts.
#include "vekra/MemoryBudget.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>

namespace vkr {
namespace {

// Estimates what a graph of given counts would cost in bytes and compares that with a process-wide
// budget kept under a mutex. The arithmetic sticks at the largest 64-bit value instead of
// wrapping, so absurd counts cannot look cheap. A check answers with a message, and an empty one
// means the claim fits.
constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t EDGE_BYTES = 2 * 8;  // the ends, with the array's growth

std::mutex budgetMutex;
MemoryBudget processBudget;

std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b) {
  // Dividing first detects the overflow without causing it; b is tested before because it is the
  // divisor.
  return b != 0 && a > ALL / b ? ALL : a * b;
}
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) { return a > ALL - b ? ALL : a + b; }

}  // namespace

std::uint64_t graphBytes(std::uint64_t, std::uint64_t edges) { return saturatingMul(edges, EDGE_BYTES); }

void setMemoryBudget(const MemoryBudget& budget) {
  std::lock_guard<std::mutex> lock(budgetMutex);
  processBudget = budget;
}

MemoryBudget memoryBudget() {
  std::lock_guard<std::mutex> lock(budgetMutex);
  return processBudget;
}

std::uint64_t availableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (meminfo >> key >> kib >> unit)
    if (key == "MemAvailable:") return saturatingMul(kib, 1024);
  // Reached when /proc/meminfo cannot be read or gives no MemAvailable entry. sysconf reports
  // failure as -1, which ends as 0.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return saturatingMul(std::uint64_t(pages), std::uint64_t(pageSize));
}

std::uint64_t claimBytes(const MemoryBudget& budget, std::uint64_t nodes, std::uint64_t edges) {
  // With perNode 100 and perEdge 10, 5 nodes and 2 edges cost 32 + 500 + 20 = 552 bytes.
  return saturatingAdd(graphBytes(nodes, edges),
                       saturatingAdd(saturatingMul(nodes, budget.perNode),
                                     saturatingMul(edges, budget.perEdge)));
}

std::string checkBudget(std::uint64_t need, std::uint64_t limit, const std::string& what) {
  if (need <= limit) return std::string();
  return what + " would need " + byteText(need) + " of memory, more than the budget of " +
         byteText(limit);
}

std::string checkGraphClaim(std::uint64_t nodes, std::uint64_t edges) {
  // One copy serves both the cost and the limit, so a budget set meanwhile by another thread
  // cannot mix the two.
  const MemoryBudget budget = memoryBudget();
  const std::uint64_t need = claimBytes(budget, nodes, edges);
  if (need <= budget.limit) return std::string();
  return checkBudget(need, budget.limit,
                     "a graph of " + std::to_string(nodes) + " nodes and " + std::to_string(edges) + " edges");
}

std::string byteText(std::uint64_t bytes) {
  static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double value = double(bytes) / 1024;
  unsigned int unit = 0;
  while (value >= 1024 && unit + 1 < sizeof(units) / sizeof(units[0])) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  // Keeps about three significant digits: 1536 bytes give "1.50 KiB". Rounding comes after the
  // unit is chosen, so 1048575 bytes show as "1024 KiB".
  std::snprintf(text, sizeof(text), value < 10 ? "%.2f %s" : value < 100 ? "%.1f %s" : "%.0f %s", value,
                units[unit]);
  return text;
}

}  // namespace vkr
