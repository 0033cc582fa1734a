// Matrix Market (.mtx), the coordinate form: a square matrix is a graph's
// adjacency matrix. Mapping, both ways:
//  - row and column numbers 1..n are the nodes (their "id" is the number);
//  - "general" is a directed graph (entry i j: an edge i -> j), "symmetric"
//    an undirected one (each entry of the lower triangle one edge);
//  - "real" and "integer" values are the edge property "weight" (double,
//    int), "pattern" has none.
// Read: "array" matrices, "complex" values and "hermitian"/"skew-symmetric"
// matrices are refused with one line, as are non-square ones. Written: a
// numeric edge "weight" gives real (integer when it is an int property)
// values, else pattern; whatever else the graph holds is left out with a
// warning.
#ifndef VEKRA_FORMATS_MATRIXMARKETFORMAT_H
#define VEKRA_FORMATS_MATRIXMARKETFORMAT_H

#include <string_view>

#include "FormatFunctions.h"
#include "vekra/FormatDeclaration.h"

namespace vkfmt {

ReadSignature readMatrixMarket;
WriteSignature writeMatrixMarket;
vkr::Recognition recogniseMatrixMarket(std::string_view head);

}  // namespace vkfmt

#endif
