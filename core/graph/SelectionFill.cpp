// Placeholder until the property layer provides the selection fill: adds
// nothing. The property layer replaces this body.
#include "SelectionFill.h"

namespace vkr {

void fillSubGraphFromSelection(GraphAbstract*, BooleanProperty*) {}

}  // namespace vkr
