// GraphAbstract: the host's graph class, root and subgraph alike. Every graph
// handed to the import module is one; addSubGraph is how the hierarchy grows.
#ifndef VEKRA_GRAPHABSTRACT_H
#define VEKRA_GRAPHABSTRACT_H

#include <string>

#include "vekra/Graph.h"

namespace vkr {

class BooleanProperty;

class VEKRA_API GraphAbstract : public Graph {
 public:
  // Creates a direct subgraph with exactly that id, owned by this graph, and
  // fills it with the elements selection marks true (none when null). Yields
  // null when id is 0 or already names a graph of this hierarchy.
  Graph* addSubGraph(unsigned int id, BooleanProperty* selection = nullptr,
                     const std::string& name = "");
};

}  // namespace vkr

#endif
