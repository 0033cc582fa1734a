// The JSON document of `vkrb dump` (docs/json.md): the root graph's nodes and
// edge ends, then the hierarchy of graphs with their members, attributes,
// properties and subgraphs, streamed as it is walked.
#ifndef VEKRA_FORMATS_JSONDUMP_H
#define VEKRA_FORMATS_JSONDUMP_H

#include <cstdio>
#include <ostream>

#include "vekra/JsonWriter.h"

namespace vkr {
class Graph;
}  // namespace vkr

namespace vkfmt {

// Writes the document of root (a root graph) and a newline to out. Memory
// does not grow with the number of elements, except for a sorted copy of the
// ids of a property whose sparse store does not give them in order; the walk
// over the hierarchy keeps one entry per open graph and needs no recursion.
// False when the output could not be written completely (errno then tells
// why, when the FILE failed); out is flushed either way. options.pretty
// indents the document (`vkrb dump --pretty`).
bool dumpGraphJson(const vkr::Graph& root, std::FILE* out,
                   vkr::JsonWriterOptions options = vkr::JsonWriterOptions());
bool dumpGraphJson(const vkr::Graph& root, std::ostream& out,
                   vkr::JsonWriterOptions options = vkr::JsonWriterOptions());

// One GRAPH object of the document, its subgraphs included.
bool writeGraph(vkr::JsonWriter& w, const vkr::Graph& g);

// The graph's own properties, ascending by name, each with its defaults and
// its own values in ascending ids; a property of a class other than the
// fifteen of the framework has its values as their text forms.
bool writeProperties(vkr::JsonWriter& w, const vkr::Graph& g);

}  // namespace vkfmt

#endif
