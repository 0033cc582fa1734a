// The highest end id of a block of edges, for readers that check the ends
// they were given against a node count before creating the edges.
#ifndef VEKRA_ENDIDS_H
#define VEKRA_ENDIDS_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "vekra/Export.h"
#include "vekra/Node.h"

namespace vkr {

// The highest end id of the n pairs (0 for none). One vector loop over the
// 2n ids, cloned for AVX2 where the CPU has it: no per-pair branch.
VEKRA_API std::uint32_t highestEnd(const std::pair<node, node>* ends, std::size_t n);

}  // namespace vkr

#endif
