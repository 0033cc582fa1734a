// Fills a new subgraph from a selection: the nodes and edges the selection
// marks true that are elements of the subgraph's parent. Implemented by the
// property layer, which knows BooleanProperty. Internal to the core.
#ifndef VEKRA_CORE_SELECTIONFILL_H
#define VEKRA_CORE_SELECTIONFILL_H

namespace vkr {

class GraphAbstract;
class BooleanProperty;

void fillSubGraphFromSelection(GraphAbstract* sub, BooleanProperty* selection);

}  // namespace vkr

#endif
