// Pajek (.net): "*Vertices N" and a line per node "NUMBER "LABEL" [X Y [Z]]
// [SHAPE] [KEY VALUE]...", then "*Arcs" (directed) and/or "*Edges" lines
// "FROM TO [WEIGHT] [KEY VALUE]..." (or "*Arcslist"/"*Edgeslist": "FROM TO
// TO ..."), numbers from 1. Mapping, both ways:
//  - the label is the node's identifier (the "id" property); a node without
//    a line (or a label) is identified by its number;
//  - X Y [Z] are the properties x, y (z) and so viewLayout; SHAPE is the
//    property "shape"; KEY VALUE pairs are properties of that name (values
//    typed: numbers, else strings); the weight is the edge property "weight";
//  - "*Arcs" makes the graph directed, "*Edges" alone undirected (edges of
//    "*Edges" in a file with arcs are read as arcs, with a warning);
//  - "*Network NAME" is the graph attribute "name".
// "*Matrix" sections are refused. Written: the same, "X Y SHAPE" by
// position whenever a node line holds more than its label (0 0 without x and
// y, ellipse without a shape: readers take pairs only after them), no vertex lines
// when every node's identifier is its number and nodes hold nothing else,
// the weight when there is any edge value (1 where none), KEY VALUE for
// every other property; subgraphs and other graph attributes are left out
// with a warning.
#ifndef VEKRA_FORMATS_PAJEKFORMAT_H
#define VEKRA_FORMATS_PAJEKFORMAT_H

#include <string_view>

#include "FormatFunctions.h"
#include "vekra/FormatDeclaration.h"

namespace vkfmt {

ReadSignature readPajek;
WriteSignature writePajek;
vkr::Recognition recognisePajek(std::string_view head);

}  // namespace vkfmt

#endif
