// Edge lists: one edge per line, "source target [weight ...]", the fields
// split by white space (.txt, .edges, .edgelist), a comma (.csv, with "..."
// quoting, line breaks allowed inside) or a tab (.tsv); the parameter
// "text::separator" ("," "\t" or " ") overrides the extension. Blank lines
// and lines starting with # or % are skipped; a line with one field is a node
// of its own; a UTF-8 byte order mark is skipped. A first row naming a
// source and a target column (source/target, src/dst, from/to, node1/node2,
// any case) is a header: its columns are edge properties by name. Without
// one the third column is "weight", later ones "column4", ... The graph is
// directed. The CSV and TSV writers write such a header and every edge
// attribute; the white-space writer only the weight (as NetworkX reads it).
// The reader parses pieces of the file on vkr::workerThreads() threads and
// hands them to the builder in file order: the same result on any number.
#ifndef VEKRA_FORMATS_EDGELISTFORMAT_H
#define VEKRA_FORMATS_EDGELISTFORMAT_H

#include "EdgeBlocks.h"
#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readEdgeList;
WriteSignature writeEdgeList;
// writeEdgeList with the edges taken from edges; a streamed graph that
// needs more than the edges' ends is refused (whyNotStreamed) unwritten.
StreamedWriteSignature writeEdgeListOf;

}  // namespace vkfmt

#endif
