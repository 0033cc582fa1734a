// In-memory import and export for the fuzz entries and the robustness tests.
#include "FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "JsonDump.h"
#include "VKRBExportImport.h"
#include "VKRBExportModule.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"

namespace vkrfuzz {

namespace {

// An anonymous in-memory file per thread, reached by path through /proc: the
// import opens it by name like any file, at offset 0 each time.
class MemoryFile {
 public:
  MemoryFile() : fd(memfd_create("vkrb-fuzz", MFD_CLOEXEC)) {
    if (fd < 0) throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  ~MemoryFile() { close(fd); }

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

  int fd;
  std::string path;

 private:
  MemoryFile(const MemoryFile&);
  MemoryFile& operator=(const MemoryFile&);
};

}  // namespace

bool headerAsksMoreNodes(const std::uint8_t* data, std::size_t size, std::uint32_t limit) {
  if (size < 12) return false;
  std::uint32_t numNodes;
  std::memcpy(&numNodes, data + 8, sizeof(numNodes));
  return numNodes > limit;
}

ImportOutcome importPath(vkr::Graph* graph, const std::string& path) {
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(graph, &parameters, &progress);
  VKRBImport import(&context);

  std::ostringstream errors;
  vkr::setThreadErrorOutput(&errors);
  ImportOutcome outcome;
  try {
    outcome.result = import.importGraph();
  } catch (...) {
    vkr::setThreadErrorOutput(nullptr);
    throw;
  }
  vkr::setThreadErrorOutput(nullptr);
  outcome.errorText = progress.error();
  outcome.errorStream = errors.str();
  return outcome;
}

std::string memoryFilePath(const std::uint8_t* data, std::size_t size) {
  thread_local MemoryFile file;
  file.fill(data, size);
  return file.path;
}

ImportOutcome importBytes(vkr::Graph* graph, const std::uint8_t* data, std::size_t size) {
  return importPath(graph, memoryFilePath(data, size));
}

bool exportBytes(const vkr::Graph& root, std::string& bytes, std::string& why) {
  std::ostringstream out;
  why.clear();
  const bool ok = writeVkrbGraph(root, out, why);
  bytes = out.str();
  return ok;
}

bool dumpText(const vkr::Graph& root, std::string& text) {
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  if (out == nullptr) return false;
  const bool ok = vkrb::dumpGraphJson(root, out);
  std::fclose(out);
  text.assign(buffer, length);
  std::free(buffer);
  return ok;
}

}  // namespace vkrfuzz
