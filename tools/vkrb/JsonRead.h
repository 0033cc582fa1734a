// Reading the JSON document of `vkrb dump` back into a graph: the input of
// `vkrb convert IN.json OUT.vkrb`.
#ifndef VKRB_JSONREAD_H
#define VKRB_JSONREAD_H

#include <string>

namespace vkr {
class Graph;
}

namespace vkrb {

// Fills root, an empty root graph, from text, a JSON document of the form
// `vkrb dump` writes: nodes and edges, the subgraphs with their members, the
// properties with their defaults and values, the attributes. Numbers are read
// exactly (the shortest round-trip texts give back the same doubles and
// floats); "nan", "inf" and "-inf" stand for non-finite doubles. Members of an
// object may come in any order; missing optional members ("attributes",
// "properties", "subgraphs", members, defaults, value lists) are empty or the
// type's default, unknown or repeated members are refused.
// Returns false when text is not JSON (error: "LINE:COLUMN: reason") or not
// that form (error: "PATH: reason", PATH such as
// "graph.subgraphs[1].properties[0].nodeValues[3]"); root then keeps what was
// built before the fault. Allocation failures propagate as std::bad_alloc.
// Stack use does not grow with the nesting of the document.
bool readGraphJson(const std::string& text, vkr::Graph& root, std::string& error);

}  // namespace vkrb

#endif
