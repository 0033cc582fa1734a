// Fuzz entry: readGraphJson, the reader of the JSON Import plugin.
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "JsonRead.h"
#include "vekra/Graph.h"

namespace vkrfuzz {

namespace {

// Whether the document is an object whose "nodes" asks for more nodes than
// the target takes.
bool claimsTooManyNodes(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return false;
  const rapidjson::Value::ConstMemberIterator it = doc.FindMember("nodes");
  return it != doc.MemberEnd() && it->value.IsUint64() && it->value.GetUint64() > MAX_IMPORT_NODES;
}

}  // namespace

std::string readJson(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (claimsTooManyNodes(text)) return std::string();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::string error;
  if (!vkfmt::readGraphJson(text, *g, error)) return error.empty() ? "failed without a reason" : std::string();
  if (!error.empty()) return "succeeded with a reason: " + error;

  // The dump of what was read is a document that reads back and dumps the
  // same; the graph's VKRB bytes import.
  std::string dump;
  if (!dumpText(*g, dump)) return "the graph read does not dump";
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  if (!vkfmt::readGraphJson(dump, *again, error)) return "the dump does not read back: " + error;
  std::string second;
  if (!dumpText(*again, second) || second != dump) return "dump, read and dump again changed the document";
  std::string bytes, why;
  if (!exportBytes(*g, bytes, why)) return "the graph read does not export: " + why;
  std::unique_ptr<vkr::Graph> imported(vkr::newGraph());
  const ImportOutcome back = importBytes(imported.get(), bytes);
  if (!back.result) return "the export of the graph read does not import: " + back.errorText;
  return std::string();
}

}  // namespace vkrfuzz
