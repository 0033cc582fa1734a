// BlockInput's one home: its type information lives in the core library, so
// that a stream buffer of the module is recognised by the core's properties.
#include "vekra/BlockInput.h"

namespace vkr {

BlockInput::~BlockInput() {}

}  // namespace vkr
