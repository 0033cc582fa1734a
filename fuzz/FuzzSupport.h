// What the fuzz entries, the seed generator and the robustness tests share:
// an import of bytes through the import plugin without touching the file
// system, the export of a graph to bytes and its `vkrb dump` document.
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

// Fills this thread's in-memory file (made on first use, reused; nothing is
// written to disk) with the bytes, and returns a path that opens it.
std::string memoryFilePath(const std::uint8_t* data, std::size_t size);

// Imports the bytes into graph through a VKRBImport whose "file::filename" is
// the in-memory file holding them. Allocation failures propagate.
ImportOutcome importBytes(vkr::Graph* graph, const std::uint8_t* data, std::size_t size);
inline ImportOutcome importBytes(vkr::Graph* graph, const std::string& bytes) {
  return importBytes(graph, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Whether VKRB bytes hold a header whose node count is above limit. Nodes
// have no records, so a 16-byte header may rightly ask for gigabytes: the
// entries skip such inputs (the command turns the allocation failure into
// "out of memory"; tests/cli checks that).
bool headerAsksMoreNodes(const std::uint8_t* data, std::size_t size, std::uint32_t limit);

// Imports the file at path into graph through a VKRBImport.
ImportOutcome importPath(vkr::Graph* graph, const std::string& path);

// The VKRB bytes of root (a root graph) as the export plugin writes them;
// false with the reason in why when the export fails.
bool exportBytes(const vkr::Graph& root, std::string& bytes, std::string& why);

// The document `vkrb dump` writes of root (a root graph); false when it could
// not be written.
bool dumpText(const vkr::Graph& root, std::string& text);

// The text the export plugin of that name (e.g. "GML Export", from the format
// module, loaded on first use) writes of root; false when this build has no
// such plugin or the export fails. Defined with the format entries.
bool exportWith(const char* pluginName, const vkr::Graph& root, std::string& text);

}  // namespace vkrfuzz

#endif
