// GraphType: graph node values name a subgraph by its id.
#include "vekra/Graph.h"
#include "vekra/PropertyTypes.h"

namespace vkr {

// Saves a graph pointer as the graph's id and finds the graph again on reading. The readers all
// end in resolve, where 0 means no graph and other ids must belong to a descendant of root; with a
// null root only 0 resolves. An id that is not found leaves v unchanged.
bool GraphType::resolve(unsigned int id, const Graph* root, RealType& v) {
  if (id == 0) {
    v = nullptr;
    return true;
  }
  Graph* g = root != nullptr ? root->findDescendantGraph(id) : nullptr;
  if (g == nullptr) return false;
  v = g;
  return true;
}

void GraphType::write(std::ostream& os, const RealType& v) {
  textio::writeUInt(os, v != nullptr ? v->getId() : 0);
}

bool GraphType::read(std::istream& is, RealType& v, const Graph* root) {
  unsigned int id;
  if (!textio::readUInt(is, id)) return false;
  if (resolve(id, root, v)) return true;
  // The number itself was read well, so the stream would still look good; failbit makes the
  // unknown id count as a failed read.
  is.setstate(std::ios_base::failbit);
  return false;
}

void GraphType::writeb(std::ostream& os, const RealType& v) {
  binio::writeU32(os, v != nullptr ? v->getId() : 0);
}

bool GraphType::readb(std::istream& is, RealType& v, const Graph* root) {
  std::uint32_t id;
  if (!binio::readU32(is, id)) return false;
  if (resolve(id, root, v)) return true;
  is.setstate(std::ios_base::failbit);
  return false;
}

std::string GraphType::toString(const RealType& v) {
  char buf[textio::FORMAT_BUFFER_SIZE];
  return std::string(buf, textio::formatUInt(buf, v != nullptr ? v->getId() : 0));
}

bool GraphType::fromString(RealType& v, const std::string& s, const Graph* root) {
  // The lambda carries root along, since the helper passes only the stream and the value.
  return textio::readFromString(
      s, v, [root](std::istream& is, RealType& x) { return read(is, x, root); }, true);
}

}  // namespace vkr
