// The memory a process allows itself for a graph, and what a graph of given
// counts costs, so that a reader or a command refuses a claim the machine
// cannot hold before it builds anything, with a message saying what it would
// need. The budget is one per process (a command sets it from its options);
// reading and setting it are thread-safe.
#ifndef VEKRA_MEMORYBUDGET_H
#define VEKRA_MEMORYBUDGET_H

#include <cstdint>
#include <string>

#include "vekra/Export.h"

namespace vkr {

// What a root graph's own structures cost for that many nodes and edges:
// nodes are a count (0 bytes each); an edge is 8 bytes of ends, counted twice
// for the growth of their array.
VEKRA_API std::uint64_t graphBytes(std::uint64_t nodes, std::uint64_t edges);

// limit: the bytes allowed (by default no limit: a command sets it, from its
// options or from availableMemory()). perNode, perEdge: what the process will
// spend per element once the graph is read (a drawing's layout, say), counted
// with the graph's own cost.
struct MemoryBudget {
  static constexpr std::uint64_t NO_LIMIT = ~std::uint64_t(0);
  std::uint64_t limit = NO_LIMIT;
  std::uint64_t perNode = 0;
  std::uint64_t perEdge = 0;
};

VEKRA_API void setMemoryBudget(const MemoryBudget& budget);
// The budget last set; the default one (available memory, no extras) before.
VEKRA_API MemoryBudget memoryBudget();

// Physical memory available now in bytes (MemAvailable of /proc/meminfo, else
// the free pages); 0 when it cannot be told.
VEKRA_API std::uint64_t availableMemory();

// graphBytes plus the budget's per-element costs, saturating at 2^64 - 1.
VEKRA_API std::uint64_t claimBytes(const MemoryBudget& budget, std::uint64_t nodes,
                                   std::uint64_t edges);

// "" when need fits within limit; otherwise the reason, "<what> would need
// 80.0 GiB of memory, more than the budget of 1.00 GiB".
VEKRA_API std::string checkBudget(std::uint64_t need, std::uint64_t limit, const std::string& what);

// The budget check of a reader that knows its counts before building: checks
// claimBytes(memoryBudget(), nodes, edges) against the budget's limit, what
// naming the counts ("a graph of N nodes and M edges").
VEKRA_API std::string checkGraphClaim(std::uint64_t nodes, std::uint64_t edges);

// A byte count for people: "512 bytes", "1.50 KiB", "80.0 GiB".
VEKRA_API std::string byteText(std::uint64_t bytes);

}  // namespace vkr

#endif
