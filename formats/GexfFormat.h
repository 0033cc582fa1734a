// GEXF 1.2/1.3 (.gexf) with typed attributes. Mapping, both ways:
//  - node id: the "id" property; node label: "label" (and viewLabel);
//  - <attributes class="node|edge"> declare typed columns by id and title:
//    integer/long/short/byte -> int (beyond 32 bits: 64-bit, LongColumns.h), double/float ->
//    double, boolean -> bool, everything else (string, anyURI, liststring,
//    date) -> string; an <attvalue for=ID value=V/> is the property named by
//    the title; a <default> is the property's default;
//  - viz:position x y z: properties x, y, z (and viewLayout); viz:color r g b
//    a: "color" (#rrggbb[aa], and viewColor; alpha kept to 1/255); viz:size
//    value: "size"; viz:shape value: "shape";
//  - defaultedgetype "directed" makes the graph directed ("undirected",
//    "mutual" undirected); edges of the other type are kept with a warning;
//  - edge id, label and weight: the edge side of "id", "label", "weight".
// Read, with a warning: dynamic graphs (spells, start/end times are left
// out), nested nodes (read as plain nodes). Written: the same mapping;
// graph attributes but "name" and subgraphs are left out with a warning.
// Version 1.2 (its namespace, which the common readers take) unless the
// export parameter "gexf::version" is "1.3" (the format name "gexf1.3");
// the two differ, in what is written, by their namespaces and version only.
#ifndef VEKRA_FORMATS_GEXFFORMAT_H
#define VEKRA_FORMATS_GEXFFORMAT_H

#include <string_view>

#include "FormatFunctions.h"
#include "vekra/FormatDeclaration.h"

namespace vkfmt {

ReadSignature readGexf;
WriteSignature writeGexf;
vkr::Recognition recogniseGexf(std::string_view head);

}  // namespace vkfmt

#endif
