// The memory budget a host sets from its options (vkrb --max-memory SIZE),
// with what its command will spend per element once its graph is read, so
// that a graph the budget cannot hold is refused before it is built (see
// vekra/MemoryBudget.h).
#ifndef VEKRA_HOST_MEMORYOPTION_H
#define VEKRA_HOST_MEMORYOPTION_H

#include <cstdint>
#include <string>

#include "vekra/Export.h"

namespace vkr {

// SIZE: a whole number of bytes, optionally followed by K, M, G or T (powers
// of 1024; "KiB", "kB"-style spellings too). False, bytes untouched, for
// anything else or for 0.
VEKRA_API bool parseByteSize(const std::string& text, std::uint64_t& bytes);

// Sets the process's budget: maxMemory bytes (0: the physical memory
// available now; no limit when that cannot be told) and the caller's own
// costs per element.
VEKRA_API void setCommandBudget(std::uint64_t maxMemory, std::uint64_t perNode, std::uint64_t perEdge);

// The check before spending the budget's perNode/perEdge on a graph already
// read (one that came without counts to check first): "" when it fits.
VEKRA_API std::string checkCommandBudget(std::uint64_t nodes, std::uint64_t edges, const std::string& what);

}  // namespace vkr

#endif
