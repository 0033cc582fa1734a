// DOT, read with Graphviz's cgraph and written by hand. The node names are the
// identifiers; node, edge and graph attributes (all text in DOT) are typed
// by their text (true/false, integers, decimal numbers, else strings); the
// graph's name is the root attribute "name", strictness "strict"; subgraphs
// and clusters are subgraphs, and a subgraph's attributes are those it sets
// differently from its parent. An HTML-like value (label=<<b>x</b>>) is the
// string of its text between the outer brackets ("<b>x</b>", as the peers'
// Graphviz bindings give it); the writer gives a string back as an HTML-like
// value when it is tagged text (isHtmlLikeText), every other string quoted,
// so "<tag>" or a record label "<f0> a| <f1>" stays a plain string. A graph with charset=latin1 (or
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
#include <string_view>

#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readDot;
WriteSignature writeDot;

// Whether text is tagged text as an HTML-like value holds it: it starts and
// ends with a tag, its tags nest (<a>..</a>, <br/>), attribute values are
// quoted, '&' starts an entity, no '<' or '>' stands outside a tag.
bool isHtmlLikeText(std::string_view text);
// Whether text cannot be a quoted DOT string (an odd run of backslashes
// before a quote, a line break or the end: cgraph reads those as escapes;
// a lone line feed, which cgraph reads as empty)
// but can be written between angle brackets (its own brackets nest), which
// cgraph gives back unchanged.
bool needsHtmlForm(std::string_view text);

// Whether a charset value names Latin-1.
bool isLatin1Charset(const std::string& charset);

}  // namespace vkfmt

#endif
