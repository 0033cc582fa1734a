// EdgeStream: a graph's edges handed over block by block by the reader of a
// file, for a writer that writes them as they come (a conversion whose
// memory does not grow with the number of edges). The edges are those the
// whole import would create, in their order: edge k of the stream is edge k
// of the graph.
#ifndef VEKRA_EDGESTREAM_H
#define VEKRA_EDGESTREAM_H

#include <utility>

#include "vekra/Export.h"
#include "vekra/Node.h"

namespace vkr {

class VEKRA_API EdgeStream {
 public:
  virtual ~EdgeStream();
  // How many edges the stream gives in all.
  virtual unsigned int size() const = 0;
  // Copies the ends of the next at most max edges into ends (room for max
  // pairs, owned by the caller) and returns how many it copied: 0 after the
  // last edge or on a failed read, failed() telling which. A failed read
  // (a short file, an end that names no node) is sticky.
  virtual unsigned int next(std::pair<node, node>* ends, unsigned int max) = 0;
  virtual bool failed() const = 0;
};

}  // namespace vkr

#endif
