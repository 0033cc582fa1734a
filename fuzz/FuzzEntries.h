// The entry functions of the fuzz targets. The same functions are called by
// the libFuzzer programs of this folder and by the replay tests of the normal
// suite (tests/robustness), so a committed input is checked the same way in
// both.
//
// Each takes arbitrary bytes, runs one reader over them, and checks the
// contracts that must hold whatever the bytes are: a failed read leaves its
// stream failed, a successful read writes a form that reads back to the same
// form, a successful import exports and re-imports to the same bytes. They
// return the first broken contract as text, empty when all hold. A crash, a
// leak or a hang is left to the sanitizers and to the fuzzer's limits.
#ifndef VEKRA_FUZZ_FUZZENTRIES_H
#define VEKRA_FUZZ_FUZZENTRIES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace vkrfuzz {

// The whole VKRB import of one file holding the bytes, into a fresh graph,
// through the import plugin's importGraph (the bytes are handed over as an
// in-memory file). Inputs whose header claims more than MAX_IMPORT_NODES nodes
// are skipped: nodes have no records, so a 16-byte header may rightly ask for
// gigabytes, and that allocation failure is the caller's to handle (the vkrb
// command turns it into "out of memory"; tests/cli checks that).
const std::uint32_t MAX_IMPORT_NODES = 1000000;
std::string importFile(const std::uint8_t* data, std::size_t size);

// `vkrb info` and `vkrb dump` of the graph an import of the bytes leaves:
// the summary is fit for a terminal, the dump is UTF-8 and reads back through
// readGraphJson into a graph that dumps the same.
std::string dumpImported(const std::uint8_t* data, std::size_t size);

// `vkrb draw --subgraphs` of the graph an import of the bytes leaves: the
// picture is written and is well-formed XML. Inputs asking for more than
// MAX_DRAW_NODES nodes are skipped: drawing costs time per node whatever the
// file holds.
const std::uint32_t MAX_DRAW_NODES = 100000;
std::string drawImported(const std::uint8_t* data, std::size_t size);

// DataSet::read over the bytes as one serialized attribute set.
std::string readDataSet(const std::uint8_t* data, std::size_t size);

// The text and binary readers of every value type. The first byte chooses the
// value type (low four bits, sixteen types) and the reader (next two bits:
// readb, readb from a stream that delivers a few bytes per refill, read,
// fromString); the rest is the input.
std::string readValue(const std::uint8_t* data, std::size_t size);

// The JSON input of `vkrb convert`, readGraphJson, into a fresh graph.
// Documents whose top-level "nodes" count is above MAX_IMPORT_NODES are
// skipped, for the reason given at importFile.
std::string readJson(const std::uint8_t* data, std::size_t size);

// The import plugins of the text formats ("GraphML Import", "GML Import",
// "DOT Import", "Edge List Import") through the plugin registry, after
// loading the format module once: an import fails with a reason and leaves
// the graph empty, or succeeds with a graph whose dump reads back and dumps
// the same and whose VKRB bytes import. A format the module was built
// without reads nothing.
std::string readGraphML(const std::uint8_t* data, std::size_t size);
std::string readGml(const std::uint8_t* data, std::size_t size);
std::string readDot(const std::uint8_t* data, std::size_t size);
std::string readEdgeList(const std::uint8_t* data, std::size_t size);
// The same for Matrix Market, Pajek, graph6, sparse6, GEXF and node-link
// JSON, under a memory budget of FORMAT_FUZZ_BUDGET: their counts (a size
// line, a vertex count, a sparse6 node count) claim nodes that no line stands
// for, so a few bytes may rightly ask for millions of nodes, which the checks
// of every input (dump, export, read back) then take seconds over; the
// budget refuses such a claim as the command's does (about 350,000 nodes).
const std::uint64_t FORMAT_FUZZ_BUDGET = std::uint64_t(16) << 20;
std::string readMatrixMarket(const std::uint8_t* data, std::size_t size);
std::string readPajek(const std::uint8_t* data, std::size_t size);
std::string readGraph6(const std::uint8_t* data, std::size_t size);
std::string readSparse6(const std::uint8_t* data, std::size_t size);
std::string readGexf(const std::uint8_t* data, std::size_t size);
std::string readNodeLink(const std::uint8_t* data, std::size_t size);
// csv-tables: the bytes split at NUL bytes into metadata.json, nodes.csv,
// edges.csv and subgraphs.csv (missing or empty parts are missing files) in a scratch
// folder, read as a folder of tables.
std::string readCsvTables(const std::uint8_t* data, std::size_t size);

// A decompressing stream over the bytes after the first, whose low two bits
// choose gzip, bzip2, xz or zstd: it ends, delivering data or failing with a
// reason, within its limit (at most DECOMPRESS_FUZZ_LIMIT bytes of output);
// and data compressed by the compressing stream comes back the same.
const std::uint64_t DECOMPRESS_FUZZ_LIMIT = std::uint64_t(16) << 20;
std::string decompress(const std::uint8_t* data, std::size_t size);

// The shortest decimal text of numbers (vkr::writeShortest): the bytes,
// taken 8 at a time as doubles and 4 at a time as floats, are written as
// std::to_chars writes them, byte for byte.
std::string writeDecimal(const std::uint8_t* data, std::size_t size);

}  // namespace vkrfuzz

#endif
