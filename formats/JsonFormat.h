// The JSON form's recogniser, for the JSON Import plugin and its tests.
#ifndef VEKRA_FORMATS_JSONFORMAT_H
#define VEKRA_FORMATS_JSONFORMAT_H

#include <string_view>

#include "vekra/FormatDeclaration.h"

namespace vkfmt {

// Our document: an object whose top-level member "nodes" holds a number,
// score 90; any other JSON object (or one whose "nodes" lies past head) 10;
// anything else 0. A UTF-8 byte-order mark and white space may come first.
vkr::Recognition recogniseJson(std::string_view head);

}  // namespace vkfmt

#endif
