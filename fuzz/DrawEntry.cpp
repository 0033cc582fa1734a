// Fuzz entry: `vkrb draw --subgraphs` of whatever the import of one VKRB file
// leaves in the graph. The picture must be well-formed XML whatever the
// names, labels and numbers of the file are.
#include <libxml/parser.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "vekra/Graph.h"
#include "vekra/draw/Draw.h"

namespace vkrfuzz {

namespace {

void ignoreXmlError(void*, const char*, ...) {}

// Whether libxml2 reads text as a well-formed document.
bool wellFormed(const std::string& text) {
  xmlSetGenericErrorFunc(nullptr, &ignoreXmlError);
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_HUGE);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (doc == nullptr) return false;
  xmlFreeDoc(doc);
  return true;
}

}  // namespace

std::string drawImported(const std::uint8_t* data, std::size_t size) {
  if (headerAsksMoreNodes(data, size, MAX_DRAW_NODES)) return std::string();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  importBytes(g.get(), data, size);  // its own contracts are importFile's

  vkr::draw::DrawOptions options;
  options.subgraphs = true;
  std::ostringstream svg;
  std::vector<std::string> notes;
  std::string error;
  // No property is named, so none can be wrong.
  if (!vkr::draw::drawGraph(*g, options, vkr::draw::Format::Svg, svg, notes, error))
    return "the drawing failed: " + error;
  if (!svg) return "the picture could not be written";
  if (!wellFormed(svg.str())) return "the picture is not well-formed XML";
  return std::string();
}

}  // namespace vkrfuzz
