// EdgeBlocks: the edges a writer writes, block by block, in edge order:
// those of the graph itself, or those of a reader's stream (a conversion
// that never holds the edges; the graph then has none of its own). A writer
// that takes its edges from here writes both alike.
#ifndef VEKRA_FORMATS_EDGEBLOCKS_H
#define VEKRA_FORMATS_EDGEBLOCKS_H

#include <ostream>
#include <string>
#include <utility>

#include "vekra/Node.h"

namespace vkr {
class DataSet;
class EdgeStream;
class Graph;
}  // namespace vkr

namespace vkfmt {

class GraphSource;
class Warnings;

class EdgeBlocks {
 public:
  explicit EdgeBlocks(const vkr::Graph& g) : graph(&g) {}
  explicit EdgeBlocks(vkr::EdgeStream& s) : stream(&s) {}

  bool streamed() const { return stream != nullptr; }
  // Copies the ends of the next at most max edges into ends (room for max)
  // and returns how many: 0 after the last edge or when the stream failed.
  unsigned int next(std::pair<vkr::node, vkr::node>* ends, unsigned int max);
  // Whether the stream failed (never for the graph's own edges).
  bool failed() const;

 private:
  const vkr::Graph* graph = nullptr;
  vkr::EdgeStream* stream = nullptr;
  unsigned int given = 0;  // edges of graph copied so far
};

// Whether source's graph plus a stream of edges writes exactly what the
// graph holding them would: nothing written or told depends on the edges but
// their ends (no edge attribute, no edge ids, no subgraph). "" when it does,
// else why not.
std::string whyNotStreamed(const GraphSource& source);

// A writer whose edges come from EdgeBlocks (the other arguments as for
// WriteSignature); a format plugin that has one writes edge streams.
typedef bool StreamedWriteSignature(const vkr::Graph& root, EdgeBlocks& edges, std::ostream& os,
                                    const vkr::DataSet* params, Warnings& warnings, std::string& why);

}  // namespace vkfmt

#endif
