// The edges a writer writes, from the graph or from a stream.
#include "EdgeBlocks.h"

#include "GraphSource.h"
#include "vekra/EdgeStream.h"
#include "vekra/Graph.h"

namespace vkfmt {

// Takes edge ends from the stream if there is one, else from the graph, where given moves on by
// the count copied so the next call resumes there.
unsigned int EdgeBlocks::next(std::pair<vkr::node, vkr::node>* ends, unsigned int max) {
  if (stream != nullptr) return stream->next(ends, max);
  const unsigned int got = graph->copyEnds(given, max, ends);
  given += got;
  return got;
}

bool EdgeBlocks::failed() const { return stream != nullptr && stream->failed(); }

std::string whyNotStreamed(const GraphSource& source) {
  const vkr::Graph& g = source.graph();
  // These would be left out without a word, as next never reads the graph once a stream is set.
  if (g.numberOfEdges() != 0) return "the graph holds edges of its own";
  if (!g.subGraphs().empty()) return "the graph has subgraphs";
  if (source.edgeIds() != nullptr) return "the edges have identifiers";
  // Attributes on nodes alone do not stop streaming.
  for (const Attribute& a : source.attributes())
    if (a.onEdges) return "the edges have attribute \"" + a.name + "\"";
  return "";
}

}  // namespace vkfmt
