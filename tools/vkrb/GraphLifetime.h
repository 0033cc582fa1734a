// How long the command's graphs live: until the process ends. The kernel
// takes their memory back in one step at exit, where destroying millions of
// elements and values one by one costs about a tenth of a rich import. Only
// the command does this, never the library; builds with a sanitizer destroy
// the graph as usual, so that their leak checks still see everything.
#ifndef VKRB_GRAPHLIFETIME_H
#define VKRB_GRAPHLIFETIME_H

#include <memory>

#include "vekra/Graph.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VKRB_DESTROY_GRAPHS_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VKRB_DESTROY_GRAPHS_AT_EXIT 1
#endif
#endif

namespace vkrb {

// Holds a graph and, when it goes out of scope, leaves it to the end of the
// process instead of destroying it (see above).
class GraphUntilExit {
 public:
  explicit GraphUntilExit(vkr::Graph* g) : graph(g) {}
  GraphUntilExit(const GraphUntilExit&) = delete;
  GraphUntilExit& operator=(const GraphUntilExit&) = delete;
  ~GraphUntilExit() {
#ifndef VKRB_DESTROY_GRAPHS_AT_EXIT
    (void)graph.release();
#endif
  }
  vkr::Graph& operator*() const { return *graph; }
  vkr::Graph* get() const { return graph.get(); }

 private:
  std::unique_ptr<vkr::Graph> graph;
};

}  // namespace vkrb

#endif
