// What the fuzz entries, the seed generator and the robustness tests share:
// an import of bytes through the import plugin without touching the file
// system, and the export of a graph to bytes.
#ifndef VEKRA_FUZZ_FUZZSUPPORT_H
#define VEKRA_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace vkr {
class Graph;
}

namespace vkrfuzz {

// What one importGraph call returned and reported.
struct ImportOutcome {
  bool result = false;
  std::string errorText;    // the progress object's error text
  std::string errorStream;  // what reached vkr::error() on this thread during the call
};

// Imports the bytes into graph through a VKRBImport whose "file::filename" is
// an in-memory file holding them (one per thread, reused; nothing is written
// to disk). Allocation failures propagate.
ImportOutcome importBytes(vkr::Graph* graph, const std::uint8_t* data, std::size_t size);
inline ImportOutcome importBytes(vkr::Graph* graph, const std::string& bytes) {
  return importBytes(graph, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Imports the file at path into graph through a VKRBImport.
ImportOutcome importPath(vkr::Graph* graph, const std::string& path);

// The VKRB bytes of root (a root graph) as the export plugin writes them;
// false with the reason in why when the export fails.
bool exportBytes(const vkr::Graph& root, std::string& bytes, std::string& why);

}  // namespace vkrfuzz

#endif
