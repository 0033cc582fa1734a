// Node-link JSON, the form NetworkX's node_link_data writes:
// {"directed": B, "multigraph": B, "graph": {...}, "nodes": [{"id": ID, ...}],
//  "links": [{"source": ID, "target": ID, ...}]} ("edges" for "links" too).
// It shares .json with the framework's own JSON form, so it is chosen by its
// content or by name (node-link). Mapping, both ways:
//  - a node's "id" (number or string) is its identifier, the "id" property;
//    written as numbers when every identifier is a decimal integer;
//  - other members of nodes and links are properties (bool, int, double,
//    string); arrays and objects are kept as their JSON text (strings), with
//    a warning;
//  - "directed" is the root attribute; "graph" members are root attributes;
//    a link's "key" (multigraphs) is the edge property "key".
// Written: "multigraph" true when two edges join the same pair; subgraphs
// are left out with a warning.
#ifndef VEKRA_FORMATS_NODELINKFORMAT_H
#define VEKRA_FORMATS_NODELINKFORMAT_H

#include <string_view>

#include "FormatFunctions.h"
#include "vekra/FormatDeclaration.h"

namespace vkfmt {

ReadSignature readNodeLink;
WriteSignature writeNodeLink;
vkr::Recognition recogniseNodeLink(std::string_view head);

}  // namespace vkfmt

#endif
