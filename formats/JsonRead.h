// Reading the JSON document of `vkrb dump` back into a graph: the reader of
// the JSON Import plugin. docs/json.md describes the document.
#ifndef VEKRA_FORMATS_JSONREAD_H
#define VEKRA_FORMATS_JSONREAD_H

#include <string>
#include <string_view>

namespace vkr {
class Graph;
class PluginProgress;
}

namespace vkfmt {

// Fills root, an empty root graph, from text, a JSON document of the form
// `vkrb dump` writes (a UTF-8 byte-order mark first is skipped): the node
// count, the edges, the hierarchy of graphs with their members, the
// properties with their defaults and values, the attributes. Only "nodes" is
// needed; every other member is empty or the type's default when absent.
// Numbers are read exactly (the shortest round-trip texts give back the same
// doubles and floats); "nan", "inf" and "-inf" stand for non-finite doubles;
// colours are [r, g, b, a], "#rrggbb" or "#rrggbbaa". Members of an object
// may come in any order, except that a subgraph's "id" comes before its
// "subgraphs" and its "nodes" and "edges" do not come after them; unknown or
// repeated members are refused.
//
// One pass, building the graph as the text is parsed (no document tree): a
// member that needs another one given after it is skipped and read again
// from its offset later. Stack use does not grow with the nesting.
// Returns false with error "LINE:COLUMN: reason" when text is not JSON, and
// "LINE:COLUMN: PATH: reason" when it is not that form (PATH such as
// graph.subgraphs[1].properties["weight"].nodeValues[3]); root then keeps what
// was built before the fault. Allocation failures propagate as std::bad_alloc.
bool readGraphJson(std::string_view text, vkr::Graph& root, std::string& error);

// The same for the file at path ("-": standard input, read from where it
// stands and left open): mapped when it is a regular file (the pages
// read are given back as the reading goes, so the text costs little
// resident memory), read whole otherwise (a pipe). readable is false when
// the file could not be opened or read, error then being the system's reason.
// progress, when given, is told the bytes read of the text's size as the
// reading goes.
struct JsonFileResult {
  bool readable = false;
  bool ok = false;
  std::string error;
};
JsonFileResult readGraphJsonFile(const std::string& path, vkr::Graph& root,
                                 vkr::PluginProgress* progress = nullptr);

}  // namespace vkfmt

#endif
