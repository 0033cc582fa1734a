// Attribute section: the attribute set of every graph of the hierarchy, each
// framed by its graph id and a closing ')'.
#include <string>

#include "VKRBFaults.h"
#include "VKRBSections.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkrb {

bool readAttributeSection(std::istream& in, vkr::Graph* root, unsigned int subGraphCount) {
  // One record per graph; the count wraps like the file's u32 counts.
  const unsigned int records = subGraphCount + 1u;
  for (unsigned int i = 0; i < records; ++i) {
    unsigned int id = 0;
    if (!readU32(in, id)) return false;
    vkr::Graph* g = resolveGraph(root, id);
    if (g == nullptr)
      throw FileFault("attribute record" + atByte(in, 4) + ": graph " + std::to_string(id) + " does not exist");
    // The reader's own verdict is not used: the closing character decides.
    vkr::DataSet::read(in, g->getAttributes());
    char closing = '\0';  // stays 0 when the stream is failed or at its end
    in.read(&closing, 1);
    if (closing != ')' && in)
      throw FileFault("the attribute set of graph " + std::to_string(id) + " is malformed" + atByte(in, 1));
    if (closing != ')') return false;
  }
  return true;
}

}  // namespace vkrb
