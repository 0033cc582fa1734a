// Property section. The property classes are not part of the module yet, so
// only a section without properties can be read: its count must be 0.
#include "VKRBSections.h"

namespace vkrb {

bool readPropertySection(std::istream& in, vkr::Graph* /*root*/) {
  unsigned int count = 0;
  if (!readU32(in, count)) return false;
  return count == 0;
}

}  // namespace vkrb
