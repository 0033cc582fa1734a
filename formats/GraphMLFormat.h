// GraphML, read with libxml2's SAX2 push parser in blocks of 64 KB (never a
// tree; no network, no entity substitution, no document type: a file with one
// is refused as the declaration starts, before any entity is declared) and
// written by hand with typed key declarations. Keys are typed boolean, int,
// long, float, double or string; nested graphs (inside a node) are subgraphs,
// and the node holding one is named by the subgraph's attribute "node" unless
// our writer marked it as a member of the subgraph or as a container only
// (see GraphMLNesting.h for how subgraphs are nested).
#ifndef VEKRA_FORMATS_GRAPHMLFORMAT_H
#define VEKRA_FORMATS_GRAPHMLFORMAT_H

#include "FormatFunctions.h"

namespace vkfmt {

// The export's parameter: "nested" (the default) or "none" (one flat graph,
// for readers that skip nested graphs; the subgraphs are left out).
extern const char GRAPHML_SUBGRAPHS_PARAMETER[];

ReadSignature readGraphML;
WriteSignature writeGraphML;

}  // namespace vkfmt

#endif
