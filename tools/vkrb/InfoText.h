// The readable outputs of the vkrb command: the summary of `vkrb info` and
// the plugin list of `vkrb plugins`.
#ifndef VKRB_INFOTEXT_H
#define VKRB_INFOTEXT_H

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vkr {
class Graph;
}

namespace vkrb {

// The summary of an imported graph: its counts, the subgraph tree with each
// graph's id and counts, then each graph's properties and attributes. Bytes
// that are not valid UTF-8 and control characters are shown escaped.
void writeInfo(std::ostream& os, const std::string& file, const vkr::Graph& root);

// The same summary as one JSON object and a newline (`vkrb info --json`):
// {"file", "nodes", "edges", "subgraphs", "graphs": [{"id", "parent",
// "depth", "nodes", "edges", "properties": [{"name", "type", "nodeValues",
// "edgeValues"}], "attributes": [as in `vkrb dump`]}]}, the graphs in the
// order of the text summary. Names that are not valid UTF-8 get U+FFFD for
// each bad byte. False when out could not be written completely.
bool writeInfoJson(std::FILE* out, const std::string& file, const vkr::Graph& root);

// Every graph of root's hierarchy with its depth (root 0), depth first,
// subgraphs ascending by id. No recursion.
typedef std::vector<std::pair<const vkr::Graph*, unsigned int>> GraphList;
GraphList graphsInOrder(const vkr::Graph& root);

// The registered plugins with their metadata and the library each came from;
// folders are the ones that were searched, named when nothing was found.
void writePluginList(std::ostream& os, const std::vector<std::string>& folders);

// Text for a terminal: invalid UTF-8 bytes as U+FFFD, control characters
// (and DEL) as \n, \t, \r or \xHH.
std::string printable(const std::string& bytes);

}  // namespace vkrb

#endif
