// What drawing costs beyond the graph, for the command's budget
// (vekra/host/MemoryOption.h).
#ifndef VKRB_MEMORYOPTION_H
#define VKRB_MEMORYOPTION_H

#include <cstdint>

#include "vekra/host/MemoryOption.h"

namespace vkrb {

// What drawing costs per node and per edge beyond the graph itself: the
// scene, the geometry and the layout's levels. Measured: 31 MiB at the peak
// for 100,000 nodes and 200,000 edges without a layout; these give 37 MiB.
constexpr std::uint64_t DRAW_BYTES_PER_NODE = 256;
constexpr std::uint64_t DRAW_BYTES_PER_EDGE = 64;

using vkr::checkCommandBudget;
using vkr::parseByteSize;
using vkr::setCommandBudget;

}  // namespace vkrb

#endif
