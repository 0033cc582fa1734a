// Edge lists: one edge per line, "source target [weight]", the fields split
// by white space (.txt, .edges, .edgelist), a comma (.csv, with "..." quoting)
// or a tab (.tsv); the parameter "text::separator" ("," "\t" or " ") overrides
// the extension. Blank lines and lines starting with # or % are skipped; a
// line with one field is a node of its own. Node identifiers are the tokens;
// the third column becomes the edge property "weight".
#ifndef VEKRA_FORMATS_EDGELISTFORMAT_H
#define VEKRA_FORMATS_EDGELISTFORMAT_H

#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readEdgeList;
WriteSignature writeEdgeList;

}  // namespace vkfmt

#endif
