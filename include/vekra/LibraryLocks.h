// Locks for the state of third-party libraries that is process-wide, shared
// by every library of the process that uses them, so that two of our
// libraries never use such a library at once from two threads.
#ifndef VEKRA_LIBRARYLOCKS_H
#define VEKRA_LIBRARYLOCKS_H

#include <mutex>

#include "vekra/Export.h"

namespace vkr {

// Graphviz: cgraph's parser, its error level and message function, and the
// layout context. Held by the DOT reader from the parse to the graph's close
// and by the drawing library's Graphviz layouts for their whole run.
VEKRA_API std::mutex& graphvizLock();

}  // namespace vkr

#endif
