// What the fuzz entries, the seed generator and the robustness tests share:
// the import harness of the tests (tests/support/ImportHarness.h: an import of
// bytes through the import plugin without touching the file system), the
// export of a graph to bytes and its `vkrb dump` document.
#ifndef VEKRA_FUZZ_FUZZSUPPORT_H
#define VEKRA_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "ImportHarness.h"

namespace vkr {
class Graph;
}

namespace vkrfuzz {

using ::ImportOutcome;
using ::importBytes;
using ::importPath;
using ::memoryFilePath;

// Whether VKRB bytes hold a header whose node count is above limit. Nodes
// have no records, so a 16-byte header may rightly ask for gigabytes: the
// entries skip such inputs (the command turns the allocation failure into
// "out of memory"; tests/cli checks that).
bool headerAsksMoreNodes(const std::uint8_t* data, std::size_t size, std::uint32_t limit);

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
