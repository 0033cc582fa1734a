// csv-tables: a graph as a folder of RFC 4180 tables with a header row, for
// engines that load node and edge tables (Spark GraphFrames, DuckDB, bulk
// loaders):
//   nodes.csv      "id", then one column per node property;
//   edges.csv      "src", "dst" (node ids), then one column per edge property;
//   subgraphs.csv  "graph", "parent", "name", "node", "edge": a row per
//                  subgraph (node and edge empty) and a row per member (the
//                  node's id, or the edge's row number in edges.csv from 0);
//   metadata.json  {"format": "csv-tables", "directed": B, "attributes": {KEY:
//                  {"type": T, "value": V}}, "subgraphs": {NUMBER: {KEY: ...}},
//                  "nodes": {COLUMN: T}, "edges": {COLUMN: T}} with T bool,
//                  int, long (64-bit integers, exact; "int64" is read as
//                  long too), double or string.
// Numbers and booleans are written bare, strings quoted when they hold a
// comma, a quote, a line break or leading/trailing blanks; an empty field is
// a value left unset. A plugin writes one table to its stream, chosen by the
// parameter "tables::table" (nodes, edges, subgraphs, metadata); the host
// writes the four into the folder. The reader takes the folder's path. What
// is lost, with a warning: attributes that are not scalars, edge ids.
// A folder without metadata.json (tables another tool wrote) is read as a
// directed graph with the column types inferred from the values.
#ifndef VEKRA_FORMATS_CSVTABLESFORMAT_H
#define VEKRA_FORMATS_CSVTABLESFORMAT_H

#include "EdgeBlocks.h"
#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readCsvTables;
WriteSignature writeCsvTables;
// writeCsvTables with the edges taken from edges (the edges table reads
// them; the other tables need none); a streamed graph that needs more than
// the edges' ends is refused (whyNotStreamed) unwritten.
StreamedWriteSignature writeCsvTablesOf;

}  // namespace vkfmt

#endif
