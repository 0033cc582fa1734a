// The command's memory budget: --max-memory SIZE, and what each command will
// spend per element once its graph is read, so that a graph the budget
// cannot hold is refused before it is built (see vekra/MemoryBudget.h).
#ifndef VKRB_MEMORYOPTION_H
#define VKRB_MEMORYOPTION_H

#include <cstdint>
#include <string>

namespace vkrb {

// What drawing costs per node and per edge beyond the graph itself: the
// scene, the geometry and the layout's levels. Measured: 31 MiB at the peak
// for 100,000 nodes and 200,000 edges without a layout; these give 37 MiB.
constexpr std::uint64_t DRAW_BYTES_PER_NODE = 256;
constexpr std::uint64_t DRAW_BYTES_PER_EDGE = 64;

// SIZE: a whole number of bytes, optionally followed by K, M, G or T (powers
// of 1024; "KiB", "kB"-style spellings too). False, bytes untouched, for
// anything else or for 0.
bool parseByteSize(const std::string& text, std::uint64_t& bytes);

// Sets the process's budget for one command: maxMemory bytes (0: the physical
// memory available now; no limit when that cannot be told) and the command's
// own costs per element.
void setCommandBudget(std::uint64_t maxMemory, std::uint64_t perNode, std::uint64_t perEdge);

// The check of a command before it spends perNode/perEdge on a graph already
// read (one that came without counts to check first): "" when it fits.
std::string checkCommandBudget(std::uint64_t nodes, std::uint64_t edges, const std::string& what);

}  // namespace vkrb

#endif
