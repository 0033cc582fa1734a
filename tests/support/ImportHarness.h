// Runs one VKRB import the way a host does (AlgorithmContext, DataSet with
// "file::filename", a progress object) and collects everything it reports.
// The one import harness of the tests, the fuzz entries and the seed writer:
// bytes are imported from an in-memory file, so nothing touches the disk.
#ifndef VEKRA_TESTS_IMPORTHARNESS_H
#define VEKRA_TESTS_IMPORTHARNESS_H

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "VKRBExportImport.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"

// What one importGraph call returned and reported.
struct ImportOutcome {
  bool result = false;
  std::string errorText;    // the progress object's error text
  std::string statusText;   // the progress object's status text
  bool displayFlag = true;  // the progress object's display flag afterwards
  std::string errorStream;  // what reached vkr::error() on this thread during the call
};

// Imports into graph through a VKRBImport; path null leaves "file::filename"
// out of the parameters. Exceptions (allocation failures) propagate, after
// the thread's error output has been given back.
inline ImportOutcome importPath(vkr::Graph* graph, const std::string* path) {
  vkr::DataSet parameters;
  if (path != nullptr) parameters.set<std::string>("file::filename", *path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(graph, &parameters, &progress);
  VKRBImport import(&context);

  std::ostringstream errors;
  struct ErrorsTo {
    explicit ErrorsTo(std::ostream* os) { vkr::setThreadErrorOutput(os); }
    ~ErrorsTo() { vkr::setThreadErrorOutput(nullptr); }
  } capture(&errors);
  ImportOutcome outcome;
  outcome.result = import.importGraph();
  outcome.errorText = progress.error();
  outcome.statusText = progress.status();
  outcome.displayFlag = progress.displayFlag();
  outcome.errorStream = errors.str();
  return outcome;
}

inline ImportOutcome importPath(vkr::Graph* graph, const std::string& path) { return importPath(graph, &path); }

// An anonymous in-memory file, reached by path through /proc: the import opens
// it by name like any file, at offset 0 each time.
class MemoryFile {
 public:
  MemoryFile() : fd(memfd_create("vkrb-import", MFD_CLOEXEC)) {
    if (fd < 0) throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  ~MemoryFile() { close(fd); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content with the bytes.
  void fill(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(fd, 0) != 0) throw std::runtime_error("ftruncate failed");
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("pwrite failed");
      done += static_cast<std::size_t>(n);
    }
  }

  const int fd;
  std::string path;
};

// Fills this thread's in-memory file (made on first use, reused) with the
// bytes, and returns a path that opens it; valid until the thread's next call.
inline std::string memoryFilePath(const std::uint8_t* data, std::size_t size) {
  thread_local MemoryFile file;
  file.fill(data, size);
  return file.path;
}

// Imports the bytes into graph from this thread's in-memory file.
inline ImportOutcome importBytes(vkr::Graph* graph, const std::uint8_t* data, std::size_t size) {
  return importPath(graph, memoryFilePath(data, size));
}
inline ImportOutcome importBytes(vkr::Graph* graph, const std::string& bytes) {
  return importBytes(graph, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A fresh root graph, released with its hierarchy.
inline std::unique_ptr<vkr::Graph> newRoot() { return std::unique_ptr<vkr::Graph>(vkr::newGraph()); }

#endif
