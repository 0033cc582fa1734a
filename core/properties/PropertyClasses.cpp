// The check of the block reading of AbstractProperty: is a property's class
// one of the framework's own?
#include "vekra/PropertyClasses.h"

namespace vkr {

bool isFrameworkPropertyClass(const std::type_info& t) {
  bool own = false;
  forEachPropertyClass([&](auto tag) {
    typedef typename decltype(tag)::type P;
    own = own || t == typeid(P);
  });
  return own;
}

}  // namespace vkr
