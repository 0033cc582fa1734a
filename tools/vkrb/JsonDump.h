// The JSON document of `vkrb dump`: the root graph's nodes and edge ends, then
// the hierarchy of graphs with their members, attributes, properties and
// subgraphs, streamed as it is walked.
#ifndef VKRB_JSONDUMP_H
#define VKRB_JSONDUMP_H

#include <cstdio>

#include "JsonWriter.h"

namespace vkr {
class DataSet;
class Graph;
class PropertyInterface;
}  // namespace vkr

namespace vkrb {

// Writes the document of root (a root graph) and a newline to out. Memory
// does not grow with the number of elements; the walk over the hierarchy
// keeps one entry per open graph and needs no recursion. False when the
// output could not be written completely (errno then tells why, when the
// FILE failed); out is flushed either way.
bool dumpGraphJson(const vkr::Graph& root, std::FILE* out);

// One GRAPH object of the document, its subgraphs included.
bool writeGraph(JsonWriter& w, const vkr::Graph& g);

// The entries of a set as an array of {"name", "type", "value"} objects,
// ascending by key bytes compared unsigned; a nested set is such an array.
bool writeAttributes(JsonWriter& w, const vkr::DataSet& set);

// The graph's own properties, ascending by name. Stays an empty array until
// writeProperty(JsonWriter&, const vkr::PropertyInterface&) can write the
// typed values of the property classes.
bool writeProperties(JsonWriter& w, const vkr::Graph& g);

}  // namespace vkrb

#endif
