// How the format module's readers recognise their files from the first bytes
// (vkr::ImportModule::recognise): cheap looks at the opening, after a UTF-8
// byte-order mark, white space and the format's comments. Each returns the
// score and the format name of vkr::Recognition; head may end anywhere.
#ifndef VEKRA_FORMATS_FORMATRECOGNITION_H
#define VEKRA_FORMATS_FORMATRECOGNITION_H

#include <string_view>

#include "vekra/FormatDeclaration.h"

namespace vkfmt {

// XML (prolog, comments, doctype allowed) whose root element is graphml: 90.
vkr::Recognition recogniseGraphML(std::string_view head);
// GML: top-level "key value" pairs (strings, numbers; "#" comment lines
// skipped) then "graph [" (80); pairs alone up to the end of a head that was
// cut short: 70 when the first key is Creator or Version, else 30.
vkr::Recognition recogniseGml(std::string_view head);
// DOT: "graph" or "digraph", optionally after "strict", then an optional id
// and "{" (80); C, C++ and "#" comments skipped; keywords in any case.
vkr::Recognition recogniseDot(std::string_view head);
// An edge list: text whose first lines (comments "#", "%" skipped) each hold
// two or three fields: 20 ("csv" when they are separated by commas, "tsv" by
// tabs, else "edgelist"). Only plausible: a file of any other text format
// with two words a line looks alike.
vkr::Recognition recogniseEdgeList(std::string_view head);

}  // namespace vkfmt

#endif
