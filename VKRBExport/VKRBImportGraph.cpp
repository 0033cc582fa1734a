// importGraph: the VKRB reader's driver. Finds and opens the file, reports
// status and the two worded failures, reads the header, creates the nodes and
// the edges, then hands the stream to the section readers in file order.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "VKRBExportImport.h"
#include "VKRBSections.h"
#include "vekra/DataSet.h"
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
constexpr std::streamsize FILE_BUFFER_BYTES = 1 << 16;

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

// Whether new elements of g would get the ids 0, 1, 2, ... that the file's ids
// refer to: g and its root hold no element yet.
const char* whyNotEmpty(vkr::Graph* g) {
  if (g->numberOfNodes() != 0 || g->numberOfEdges() != 0) return "target graph is not empty";
  vkr::Graph* root = g->getRoot();
  if (root != nullptr && (root->numberOfNodes() != 0 || root->numberOfEdges() != 0))
    return "target graph is not empty: its root graph holds elements";
  return nullptr;
}

// Creates the numEdges edges, one block of at most VKRB_BLOCK_RECORDS records
// per read and per addEdges call. An edge with an end that is not one of the
// numNodes nodes fails the import before its block is created.
bool readEdges(std::istream& in, vkr::Graph* graph, unsigned int numNodes, unsigned int numEdges) {
  std::vector<EdgeEnds> block(VKRB_BLOCK_RECORDS);  // allocated once, only shrunk later
  // The handle list of each block: n invalid handles, refilled per block in
  // storage allocated once.
  std::vector<vkr::edge> added;
  added.reserve(VKRB_BLOCK_RECORDS);
  unsigned int remaining = numEdges;
  while (remaining != 0) {
    const unsigned int n = std::min(remaining, VKRB_BLOCK_RECORDS);
    block.resize(n);
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(n * sizeof(EdgeEnds)));
    if (in.fail()) return false;
    if (vkr::highestEnd(block.data(), n) >= numNodes) return false;
    added.assign(n, vkr::edge());
    graph->addEdges(block, added);
    remaining -= n;
  }
  return true;
}

// The whole import of the file dataSet names into graph, reporting to
// progress. May throw std::bad_alloc (and std::length_error for sizes past
// what a container holds); importGraph turns both into a failed import.
bool readFile(vkr::Graph* graph, vkr::DataSet* dataSet, vkr::PluginProgress* pluginProgress) {
  std::string path;
  // The file's stream buffer, 64 KiB rather than the library's 8 KiB: the
  // blocks of 8000 bytes then cost one system call per eight blocks, and the
  // record-by-record values one per 64 KiB. Declared first, so it outlives
  // the stream.
  std::unique_ptr<char[]> fileBuffer(new char[FILE_BUFFER_BYTES]);
  std::ifstream in;
  in.rdbuf()->pubsetbuf(fileBuffer.get(), FILE_BUFFER_BYTES);
  if (dataSet != nullptr && dataSet->exist(FILENAME_PARAMETER)) {
    dataSet->get<std::string>(FILENAME_PARAMETER, path);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
      const int err = errno;
      return reportFailure(pluginProgress, path + ": " + systemMessage(err));
    }
    // A failed open is not reported: the header read below fails on the stream.
    in.open(path, std::ios::in | std::ios::binary);
  }
  pluginProgress->setDisplayFlag(false);
  pluginProgress->setStatusText("Loading " + path + "...");

  // File ids are used as the graph's own handles: they are right only when
  // the new elements are numbered from 0.
  if (const char* why = whyNotEmpty(graph)) return reportFailure(pluginProgress, why);

  VKRBHeader header;
  in.read(reinterpret_cast<char*>(&header), sizeof(header));
  if (in.fail()) return false;
  if (!header.checkCompatibility()) return reportFailure(pluginProgress, "file is not compatible");

  // The counts' cost against the process's budget, before anything is built.
  const std::string overBudget = vkr::checkGraphClaim(header.numNodes, header.numEdges);
  if (!overBudget.empty()) return reportFailure(pluginProgress, overBudget);

  // Nodes have no records to check the header's count against; creating
  // them costs the graph's own structures only, no handle list.
  graph->reserveNodes(header.numNodes);
  graph->createNodes(header.numNodes);
  if (!readEdges(in, graph, header.numNodes, header.numEdges)) return false;

  unsigned int subGraphCount = 0;
  if (!vkrb::readSubGraphSection(in, graph, subGraphCount)) return false;
  if (!vkrb::readPropertySection(in, graph)) return false;
  if (!vkrb::readAttributeSection(in, graph, subGraphCount)) return false;
  return true;
}

}  // namespace

bool VKRBImport::importGraph() {
  // Created without a context: there is nothing to import into or to report to.
  if (graph == nullptr || pluginProgress == nullptr) return false;
  // What was built until the failure stays in graph, released with it.
  try {
    return readFile(graph, dataSet, pluginProgress);
  } catch (const std::bad_alloc&) {
    return reportWithoutThrowing(pluginProgress, "out of memory");
  } catch (const std::length_error&) {
    return reportWithoutThrowing(pluginProgress, "more elements than one graph can hold");
  }
}
