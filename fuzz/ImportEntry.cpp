// Fuzz entry: the whole import of one VKRB file.
#include <memory>
#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "vekra/Graph.h"

namespace vkrfuzz {

namespace {

// Whatever a graph holds, imported whole or in part, is a graph the export
// writes, whose bytes import again and export to the same bytes.
std::string checkRewrites(const vkr::Graph& g) {
  std::string first, why;
  if (!exportBytes(g, first, why)) return "the imported graph does not export: " + why;
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  const ImportOutcome back = importBytes(again.get(), first);
  if (!back.result) return "the export of the imported graph does not import: " + back.errorText;
  std::string second;
  if (!exportBytes(*again, second, why)) return "the re-imported graph does not export: " + why;
  if (second != first) return "export, import and export again changed the bytes";
  return std::string();
}

}  // namespace

std::string importFile(const std::uint8_t* data, std::size_t size) {
  if (headerAsksMoreNodes(data, size, MAX_IMPORT_NODES)) return std::string();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const ImportOutcome outcome = importBytes(g.get(), data, size);
  // A worded failure writes its text as one line; everything else writes nothing.
  const std::string expectedStream = outcome.errorText.empty() ? std::string() : outcome.errorText + "\n";
  if (outcome.errorStream != expectedStream) return "the error stream got \"" + outcome.errorStream + "\"";
  if (outcome.result && !outcome.errorText.empty()) return "a successful import set an error text";
  return checkRewrites(*g);
}

}  // namespace vkrfuzz
