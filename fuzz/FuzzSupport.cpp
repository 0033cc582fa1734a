// Export and dump for the fuzz entries and the robustness tests.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "JsonDump.h"
#include "VKRBExportModule.h"
#include "vekra/Graph.h"

namespace vkrfuzz {

// Peeks at a header's node count before an import is tried, and turns a graph into VKRB bytes or
// dump text held in strings that callers can compare.
bool headerAsksMoreNodes(const std::uint8_t* data, std::size_t size, std::uint32_t limit) {
  // The count takes bytes 8 to 11; shorter input is left to the import.
  if (size < 12) return false;
  std::uint32_t numNodes;
  std::memcpy(&numNodes, data + 8, sizeof(numNodes));
  return numNodes > limit;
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
  const bool ok = vkfmt::dumpGraphJson(root, out);
  // The stream must be closed first: only a flush or close brings buffer and length up to date.
  std::fclose(out);
  text.assign(buffer, length);
  std::free(buffer);
  return ok;
}

}  // namespace vkrfuzz
