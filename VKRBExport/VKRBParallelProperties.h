// The property section read on several threads: one pass over the section
// in file order (the thread of the import) finds or creates every property,
// reads its defaults and its variable-length lists as the sequential reader
// does, and skips each value list after checking every length and count in
// it against the file (a fixed-size list in one step, the others record by
// record by the layout of their values, without decoding them); a small pool
// of threads decodes the skipped lists meanwhile, each from its own reads of
// the file. Lists of classes other than the framework's own, of graph values
// and of the bitmap-path strings are read in place by the pass. Distinct properties, and
// the node and edge lists of one property, live in distinct containers, so
// the threads share nothing but the job queue.
//
// The outcome is the sequential reader's: the same values on success; on
// failure the same result and the same fault (of all faults the first in
// file order wins). After a failure the graph may hold more than the
// sequential reader would have left in it (records past a rejected value).
#ifndef VKRB_PARALLELPROPERTIES_H
#define VKRB_PARALLELPROPERTIES_H

#include <cstdint>
#include <istream>
#include <string>

namespace vkr {
class Graph;
}

namespace vkrb {

class ReadMeter;

// How many value lists were handed to the pool (decoded apart from the
// pass) since the process started: for tests, whether the pool was used.
std::uint64_t listsDecodedByPool();

// readPropertySection of in, which reads the open file fd (fileBytes long:
// a regular file; -1 when in reads no file). Decodes on several threads when
// vkr::workerThreads() allows it, fd is still a regular file of fileBytes bytes
// (the threads read it with pread on a duplicate of fd, so they read the very
// file in reads, whatever happens to its path meanwhile), and no graph of
// root's hierarchy has listeners (their events run on the importing thread
// while the pool writes values they could read); otherwise sequentially.
// fd stays the caller's.
bool readPropertySectionInParallel(std::istream& in, int fd, std::uint64_t fileBytes, vkr::Graph* root,
                                   ReadMeter* meter);

}  // namespace vkrb

#endif
