// importGraph: the VKRB reader's driver. Finds and opens the file, reports
// status and the two worded failures, reads the header, creates the nodes and
// the edges, then hands the stream to the section readers in file order.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FileInput.h"
#include "VKRBExportImport.h"
#include "VKRBFaults.h"
#include "VKRBParallelProperties.h"
#include "VKRBReadMeter.h"
#include "VKRBSections.h"
#include "vekra/DataSet.h"
#include "vekra/EdgeStream.h"
#include "vekra/EndIds.h"
#include "vekra/Graph.h"
#include "vekra/MemoryBudget.h"
#include "vekra/Messages.h"
#include "vekra/PluginProgress.h"

namespace {

using EdgeEnds = std::pair<vkr::node, vkr::node>;
// Edge records are read straight into the pairs handed to addEdges.
static_assert(sizeof(EdgeEnds) == 8, "an edge record is two node handles of one u32 each");

const char FILENAME_PARAMETER[] = "file::filename";

// The system's message for an error number, with either flavour of strerror_r
// (only one of the two overloads is used on a given platform).
[[maybe_unused]] std::string messageOf(int, const char* buffer) { return buffer; }  // XSI: fills buffer
[[maybe_unused]] std::string messageOf(const char* message, const char*) { return message; }  // GNU

std::string systemMessage(int err) {
  char buffer[256] = "";
  return messageOf(strerror_r(err, buffer, sizeof(buffer)), buffer);
}

// A failure worth words: the text goes to the progress object, and what the
// progress object gives back goes to the error stream as one line.
bool reportFailure(vkr::PluginProgress* progress, const std::string& text) {
  progress->setError(text);
  vkr::error() << progress->getError() << std::endl;
  return false;
}

// reportFailure for a failure found while memory runs short: when even the
// message cannot be made, the import fails without it.
bool reportWithoutThrowing(vkr::PluginProgress* progress, const char* text) noexcept {
  try {
    return reportFailure(progress, text);
  } catch (...) {
    return false;
  }
}

// Why header is refused: "file is not compatible", then what was found.
std::string incompatibility(const VKRBHeader& header) {
  const std::string refused = "file is not compatible";
  if (header.magicNumber != VKRB_MAGIC_NUMBER) return refused + ": it does not start with the VKRB signature";
  return refused + ": it is version " + std::to_string(unsigned(header.major)) + "." +
         std::to_string(unsigned(header.minor)) + ", this reader reads version " + std::to_string(VKRB_MAJOR) +
         "." + std::to_string(VKRB_MINOR);
}

// Whether new elements of g would get the ids 0, 1, 2, ... that the file's ids
// refer to: g and its root hold no element yet.
const char* whyNotEmpty(vkr::Graph* g) {
  if (g->numberOfNodes() != 0 || g->numberOfEdges() != 0) return "target graph is not empty";
  vkr::Graph* root = g->getRoot();
  if (root != nullptr && (root->numberOfNodes() != 0 || root->numberOfEdges() != 0))
    return "target graph is not empty: its root graph holds elements";
  return nullptr;
}

// The first of the n pairs at block with an end that is not one of the
// numNodes nodes; n when there is none.
unsigned int firstOutOfRange(const EdgeEnds* block, unsigned int n, unsigned int numNodes) {
  if (n == 0 || vkr::highestEnd(block, n) < numNodes) return n;
  unsigned int k = 0;
  while (block[k].first.id < numNodes && block[k].second.id < numNodes) ++k;
  return k;
}

// The fault of edge number edge, whose ends are ends, one of them not one of
// the numNodes nodes.
vkrb::FileFault endOutOfRange(const EdgeEnds& ends, unsigned int edge, unsigned int numNodes) {
  const bool source = ends.first.id >= numNodes;
  const unsigned long long offset = sizeof(VKRBHeader) + std::uint64_t(edge) * sizeof(EdgeEnds) + (source ? 0 : 4);
  return vkrb::FileFault("edge " + std::to_string(edge) + ": its " + (source ? "source" : "target") + " node " +
                         std::to_string(source ? ends.first.id : ends.second.id) + " at byte " +
                         std::to_string(offset) + " is out of range (the graph has " + std::to_string(numNodes) +
                         " nodes)");
}

// Reads the n records of the edges from firstEdge on into block (room for
// n); false when the file ends first. An edge with an end that is not one of
// the numNodes nodes fails the read (FileFault). The edge stream reads the
// edge section through it.
bool readEdgeBlock(std::istream& in, EdgeEnds* block, unsigned int n, unsigned int firstEdge,
                   unsigned int numNodes) {
  in.read(reinterpret_cast<char*>(block), static_cast<std::streamsize>(n * sizeof(EdgeEnds)));
  if (in.fail()) return false;
  const unsigned int bad = firstOutOfRange(block, n, numNodes);
  if (bad < n) throw endOutOfRange(block[bad], firstEdge + bad, numNodes);
  return true;
}

// Edge records per read: pieces of 256 KB, read straight into the edge
// store, whose two passes (the range check here, the zone bounds in the
// store) then find them in the cache.
constexpr unsigned int EDGES_PER_PIECE = 32 * VKRB_BLOCK_RECORDS;

// Creates the numEdges edges, a piece of at most EDGES_PER_PIECE records per
// read, each read into the room the graph gives for them. The outcome is
// block by block of VKRB_BLOCK_RECORDS: an edge with an end that is not one
// of the numNodes nodes fails the import (FileFault) and a file ending early
// fails it (false), both after creating the complete blocks before them.
// Progress is told per block.
bool readEdges(std::istream& in, vkr::Graph* graph, unsigned int numNodes, unsigned int numEdges,
               vkrb::ReadMeter& meter) {
  unsigned int remaining = numEdges;
  while (remaining != 0) {
    const unsigned int n = std::min(remaining, EDGES_PER_PIECE);
    const unsigned int first = numEdges - remaining;
    unsigned int bad = n;  // the piece's first record out of range, n when none
    EdgeEnds badEnds;
    unsigned int got = 0;   // records of the piece read
    unsigned int kept = 0;  // records of the piece created
    graph->createEdges(n, [&](EdgeEnds* room, unsigned int count) {
      in.read(reinterpret_cast<char*>(room), static_cast<std::streamsize>(count * sizeof(EdgeEnds)));
      got = static_cast<unsigned int>(static_cast<std::uint64_t>(in.gcount()) / sizeof(EdgeEnds));
      bad = firstOutOfRange(room, got, numNodes);
      if (bad < got) badEnds = room[bad];
      const unsigned int usable = std::min(got, bad);
      kept = usable == count ? count : usable / VKRB_BLOCK_RECORDS * VKRB_BLOCK_RECORDS;
      return kept;
    });
    for (unsigned int done = 0; done != kept;) {
      done += std::min(kept - done, VKRB_BLOCK_RECORDS);
      meter.at(sizeof(VKRBHeader) + static_cast<std::uint64_t>(first + done) * sizeof(EdgeEnds));
    }
    // A bad end fails the import when its block was read whole; a block cut
    // short by the end of the file only fails it.
    if (bad < got && std::min(n, (bad / VKRB_BLOCK_RECORDS + 1) * VKRB_BLOCK_RECORDS) <= got)
      throw endOutOfRange(badEnds, first + bad, numNodes);
    if (kept < n) return false;
    remaining -= n;
  }
  return true;
}

// What the whole import and the edge stream share of the file dataSet
// names: opened into file (through in) with its header read and checked,
// the target graph empty, the counts checked against the budget (the edges'
// only when claimEdges). False after the failure was reported.
bool openFile(vkr::Graph* graph, vkr::DataSet* dataSet, vkr::PluginProgress* pluginProgress, vkrb::FileInput& file,
              std::istream& in, std::uint64_t& fileBytes, VKRBHeader& header, bool claimEdges) {
  std::string path;
  fileBytes = 0;  // 0 (no progress told) when it is not a regular file
  if (dataSet != nullptr && dataSet->exist(FILENAME_PARAMETER)) {
    dataSet->get<std::string>(FILENAME_PARAMETER, path);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
      const int err = errno;
      return reportFailure(pluginProgress, path + ": " + systemMessage(err));
    }
    if (S_ISDIR(status.st_mode)) return reportFailure(pluginProgress, path + ": " + systemMessage(EISDIR));
    if (S_ISREG(status.st_mode)) fileBytes = static_cast<std::uint64_t>(status.st_size);
    if (const int err = file.open(path)) return reportFailure(pluginProgress, path + ": " + systemMessage(err));
  }
  pluginProgress->setDisplayFlag(false);
  pluginProgress->setStatusText("Loading " + path + "...");

  // File ids are used as the graph's own handles: they are right only when
  // the new elements are numbered from 0.
  if (const char* why = whyNotEmpty(graph)) return reportFailure(pluginProgress, why);

  in.read(reinterpret_cast<char*>(&header), sizeof(header));
  if (in.fail()) return false;
  if (!header.checkCompatibility()) return reportFailure(pluginProgress, incompatibility(header));

  // The counts' cost against the process's budget, before anything is built.
  const std::string overBudget = vkr::checkGraphClaim(header.numNodes, claimEdges ? header.numEdges : 0);
  if (!overBudget.empty()) return reportFailure(pluginProgress, overBudget);
  return true;
}

// The whole import of the file dataSet names into graph, reporting to
// progress. May throw std::bad_alloc (and std::length_error for sizes past
// what a container holds); importGraph turns both into a failed import.
bool readFile(vkr::Graph* graph, vkr::DataSet* dataSet, vkr::PluginProgress* pluginProgress) {
  // The file's stream buffer (64 KiB: the blocks of 8000 bytes cost one
  // system call per eight blocks), whose bytes the value lists are parsed
  // from in place. Declared first, so it outlives the stream.
  vkrb::FileInput file;
  std::istream in(&file);
  std::uint64_t fileBytes = 0;
  VKRBHeader header;
  if (!openFile(graph, dataSet, pluginProgress, file, in, fileBytes, header, true)) return false;

  // Nodes have no records to check the header's count against; creating
  // them costs the graph's own structures only, no handle list.
  graph->reserveNodes(header.numNodes);
  graph->createNodes(header.numNodes);
  // The edge store sized once, for no more edges than the file can hold.
  std::uint64_t edgeRoom = header.numEdges;
  if (fileBytes != 0) edgeRoom = std::min<std::uint64_t>(edgeRoom, (fileBytes - std::min<std::uint64_t>(fileBytes, sizeof(header))) / sizeof(EdgeEnds));
  graph->reserveEdges(static_cast<unsigned int>(edgeRoom));
  vkrb::ReadMeter meter(pluginProgress, fileBytes);
  if (!readEdges(in, graph, header.numNodes, header.numEdges, meter)) return false;

  unsigned int subGraphCount = 0;
  if (!vkrb::readSubGraphSection(in, graph, subGraphCount, &meter)) return false;
  if (!vkrb::readPropertySectionInParallel(in, file.descriptor(), fileBytes, graph, &meter)) return false;
  if (!vkrb::readAttributeSection(in, graph, subGraphCount)) return false;
  meter.at(fileBytes);
  return true;
}

}  // namespace

bool VKRBImport::importGraph() {
  // Created without a context: there is nothing to import into or to report to.
  if (graph == nullptr || pluginProgress == nullptr) return false;
  // What was built until the failure stays in graph, released with it.
  try {
    return readFile(graph, dataSet, pluginProgress);
  } catch (const vkrb::FileFault& fault) {
    return reportWithoutThrowing(pluginProgress, fault.what());
  } catch (const std::bad_alloc&) {
    return reportWithoutThrowing(pluginProgress, "out of memory");
  } catch (const std::length_error&) {
    return reportWithoutThrowing(pluginProgress, "more elements than one graph can hold");
  }
}

namespace {

// Thrown by the property section's reading when a list of edge values
// starts: a file whose edges carry values does not stream.
struct EdgeValuesMet {};

// Takes no list; stops the section at the first non-empty list of edge values.
class NodeValuesOnly : public vkrb::ValueListSink {
 public:
  void beforeRecord(vkr::PropertyInterface*) override {}
  void listStarts(vkr::PropertyInterface*, bool edges, unsigned int count) override {
    if (edges && count != 0) throw EdgeValuesMet();
  }
  bool take(std::istream&, vkr::PropertyInterface*, bool, unsigned int) override { return false; }
};

// The edge section of an open file, read block by block through the
// import's own edge decoding. Holds the file and one 64 KiB buffer; tells
// the progress object of its import how far it has read.
class FileEdgeStream : public vkr::EdgeStream {
 public:
  unsigned int size() const override { return header.numEdges; }
  bool failed() const override { return broken; }
  unsigned int next(std::pair<vkr::node, vkr::node>* ends, unsigned int max) override {
    if (broken || given == header.numEdges || max == 0) return 0;
    const unsigned int n = std::min(max, header.numEdges - given);
    try {
      if (!readEdgeBlock(in, ends, n, given, header.numNodes)) broken = true;
    } catch (const vkrb::FileFault&) {
      broken = true;
    }
    if (broken) return 0;
    given += n;
    meter.at(sizeof(VKRBHeader) + std::uint64_t(given) * sizeof(EdgeEnds));
    return n;
  }

  // Reads the header, the nodes and every section after the edges into
  // graph, and leaves the file at the first edge record. False when the file
  // cannot stream exactly or is faulty.
  bool open(vkr::Graph* graph, vkr::DataSet* dataSet, vkr::PluginProgress* progress) {
    std::uint64_t fileBytes = 0;
    if (!openFile(graph, dataSet, progress, file, in, fileBytes, header, false)) return false;
    const std::uint64_t edgesEnd = sizeof(VKRBHeader) + std::uint64_t(header.numEdges) * sizeof(EdgeEnds);
    if (fileBytes != 0 && fileBytes < edgesEnd) return false;
    graph->reserveNodes(header.numNodes);
    graph->createNodes(header.numNodes);
    in.seekg(static_cast<std::streamoff>(edgesEnd));
    // A subgraph holds edges by id: only a file without subgraphs streams.
    unsigned int subGraphCount = 0;
    if (in.fail() || !vkrb::readU32(in, subGraphCount) || subGraphCount != 0) return false;
    NodeValuesOnly sink;
    try {
      if (!vkrb::readPropertySection(in, graph, nullptr, &sink)) return false;
    } catch (const EdgeValuesMet&) {
      return false;
    }
    if (!vkrb::readAttributeSection(in, graph, 0)) return false;
    in.clear();
    in.seekg(static_cast<std::streamoff>(sizeof(VKRBHeader)));
    meter = vkrb::ReadMeter(progress, fileBytes);
    return !in.fail();
  }

 private:
  vkrb::FileInput file;  // declared before in, which reads it
  std::istream in{&file};
  VKRBHeader header;
  vkrb::ReadMeter meter{nullptr, 0};  // the host's progress object, told per block
  unsigned int given = 0;
  bool broken = false;
};

}  // namespace

std::unique_ptr<vkr::EdgeStream> VKRBImport::importAllButEdges() {
  if (graph == nullptr || pluginProgress == nullptr) return nullptr;
  try {
    std::unique_ptr<FileEdgeStream> stream(new FileEdgeStream());
    if (!stream->open(graph, dataSet, pluginProgress)) return nullptr;
    return stream;
  } catch (const vkrb::FileFault&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return nullptr;
}
