// How many threads a reader may use, and a way to spread independent tasks
// over them. One process-wide setting for every parallel reader (the VKRB
// property section, the text formats), so that a host sets it once.
#ifndef VEKRA_WORKERTHREADS_H
#define VEKRA_WORKERTHREADS_H

#include <cstddef>
#include <functional>

#include "vekra/Export.h"

namespace vkr {

// The most threads a reader uses, the calling one included.
constexpr unsigned int MAX_WORKER_THREADS = 8;

// Sets the number of threads (1: sequential); 0 restores the default: the
// environment variable VEKRA_THREADS (or its older name VEKRA_DECODE_THREADS)
// when it holds a positive number, else the processors this process may run
// on. Always capped at MAX_WORKER_THREADS. Safe from any thread.
VEKRA_API void setWorkerThreads(unsigned int threads);
VEKRA_API unsigned int workerThreads();

// Calls task(i) for every i in [0, count) on up to threads threads (the
// calling one among them; tasks are taken in increasing order, each exactly
// once) and returns when all have returned. When tasks throw, the others
// still run and the exception of the lowest such i is rethrown here. With
// threads <= 1 or count <= 1 everything runs on the calling thread, in order.
VEKRA_API void runTasks(std::size_t count, unsigned int threads, const std::function<void(std::size_t)>& task);

}  // namespace vkr

#endif
