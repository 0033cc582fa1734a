// DOT, read with Graphviz's cgraph and written by hand. The node names are the
// identifiers; node, edge and graph attributes (all text in DOT) are typed
// by their text (true/false, integers, decimal numbers, else strings); the
// graph's name is the root attribute "name", strictness "strict"; subgraphs
// and clusters are subgraphs, and a subgraph's attributes are those it sets
// differently from its parent. HTML-like labels are kept as "<...>" strings
// and written back as HTML-like labels. A graph with charset=latin1 (or
// ISO-8859-1) is read as Latin-1 and written in Latin-1.
// Memory: cgraph reads the file as a stream but builds its own whole graph
// (every node, edge and attribute string) before ours is made from it, so a
// DOT import holds the graph twice at its peak; DOT files are rarely large.
// cgraph's memory is charged to the read's budget, estimated from the bytes
// it is fed; past the budget the parser is given no more input. cgraph is not reentrant: DOT reads on
// several threads take turns.
#ifndef VEKRA_FORMATS_DOTFORMAT_H
#define VEKRA_FORMATS_DOTFORMAT_H

#include <string>

#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readDot;
WriteSignature writeDot;

// Whether a charset value names Latin-1.
bool isLatin1Charset(const std::string& charset);

}  // namespace vkfmt

#endif
