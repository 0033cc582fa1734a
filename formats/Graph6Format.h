// graph6 (.g6) and sparse6 (.s6): undirected graphs on nodes 0..n-1 packed
// six bits to a printable byte, one graph a line. graph6 holds a simple
// graph (its upper triangle bit by bit), sparse6 also loops and parallel
// edges (a list of edges). Read: the first graph of the file (with a warning
// when more follow), an optional ">>graph6<<"/">>sparse6<<" header; node
// "id"s are the numbers. Written: the structure only; a directed graph is
// written undirected, and graph6 drops loops and repeated edges, each with a
// warning, as is every attribute.
#ifndef VEKRA_FORMATS_GRAPH6FORMAT_H
#define VEKRA_FORMATS_GRAPH6FORMAT_H

#include <string_view>

#include "FormatFunctions.h"
#include "vekra/FormatDeclaration.h"

namespace vkfmt {

ReadSignature readGraph6;
ReadSignature readSparse6;
WriteSignature writeGraph6;
WriteSignature writeSparse6;
vkr::Recognition recogniseGraph6(std::string_view head);
vkr::Recognition recogniseSparse6(std::string_view head);

}  // namespace vkfmt

#endif
