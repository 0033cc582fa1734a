// The warnings of a writer whose format holds only part of a graph: one line
// naming what is left out (attributes, subgraphs, graph attributes, edge
// identifiers), so that a user knows what the file lost.
#ifndef VEKRA_FORMATS_LEFTOUT_H
#define VEKRA_FORMATS_LEFTOUT_H

#include <initializer_list>
#include <string>

#include "GraphSource.h"

namespace vkfmt {

// What a format holds besides its structure.
struct Holds {
  std::initializer_list<const char*> nodeAttributes;  // written on nodes
  std::initializer_list<const char*> edgeAttributes;  // written on edges
  bool graphAttributes = false;
  bool subgraphs = false;
  bool nodeIds = false;  // the "id" property (a format numbering its nodes holds none)
};

// Whether the node identifiers are the numbers first, first + 1, ... (or
// none came from the "id" property): a format that numbers its nodes loses
// nothing then.
bool numberedFrom(const GraphSource& source, unsigned int first);

// Adds to warnings a line for each kind of thing the format (named as in
// "Matrix Market") cannot hold. A writer that writes no property gives its
// GraphSource warnings of its own to drop (how a property would have been
// written) and these to the user.
void warnLeftOut(const GraphSource& source, const char* format, const Holds& holds, Warnings& warnings);

}  // namespace vkfmt

#endif
