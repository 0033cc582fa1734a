// Home of NumericProperty's type information.
#include "vekra/NumericProperty.h"

namespace vkr {

NumericProperty::~NumericProperty() {}

}  // namespace vkr
