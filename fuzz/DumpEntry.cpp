// Fuzz entry: `vkrb info` and `vkrb dump` of whatever the import of one VKRB
// file leaves in the graph (all of it, or the part before a fault, which
// `dump --partial` shows).
#include <memory>
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "InfoText.h"
#include "JsonRead.h"
#include "vekra/Graph.h"
#include "vekra/Utf8.h"

namespace vkrfuzz {

namespace {

// Why text is not fit for a terminal (a byte that is not UTF-8, a control
// character other than a line end), empty when it is.
std::string unfitForTerminal(const std::string& text) {
  if (!vkr::isValidUtf8(text)) return "invalid UTF-8";
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return "a control character";
  return std::string();
}

}  // namespace

std::string dumpImported(const std::uint8_t* data, std::size_t size) {
  if (headerAsksMoreNodes(data, size, MAX_IMPORT_NODES)) return std::string();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  importBytes(g.get(), data, size);  // its own contracts are importFile's

  std::ostringstream info;
  vkrb::writeInfo(info, "input.vkrb", *g);
  if (!info) return "the summary could not be written";
  const std::string unfit = unfitForTerminal(info.str());
  if (!unfit.empty()) return "the summary holds " + unfit;

  // The dump is a document the JSON input reads back into a graph that
  // dumps the same.
  std::string dump;
  if (!dumpText(*g, dump)) return "the imported graph does not dump";
  if (!vkr::isValidUtf8(dump)) return "the dump is not UTF-8";
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  std::string error;
  if (!vkfmt::readGraphJson(dump, *again, error)) return "the dump does not read back: " + error;
  std::string second;
  if (!dumpText(*again, second) || second != dump) return "dump, read and dump again changed the document";
  return std::string();
}

}  // namespace vkrfuzz
