// The readable outputs of the vkrb command: the summary of `vkrb info` and
// the plugin list of `vkrb plugins`.
#ifndef VKRB_INFOTEXT_H
#define VKRB_INFOTEXT_H

#include <ostream>
#include <string>
#include <vector>

namespace vkr {
class Graph;
}

namespace vkrb {

// The summary of an imported graph: its counts, the subgraph tree with each
// graph's id and counts, then each graph's properties and attributes. Bytes
// that are not valid UTF-8 and control characters are shown escaped.
void writeInfo(std::ostream& os, const std::string& file, const vkr::Graph& root);

// The registered plugins with their metadata and the library each came from;
// folders are the ones that were searched, named when nothing was found.
void writePluginList(std::ostream& os, const std::vector<std::string>& folders);

// Text for a terminal: invalid UTF-8 bytes as U+FFFD, control characters
// (and DEL) as \n, \t, \r or \xHH.
std::string printable(const std::string& bytes);

}  // namespace vkrb

#endif
