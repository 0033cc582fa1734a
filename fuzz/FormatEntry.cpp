// Fuzz entries: the import plugins of the text formats, reached as the
// command reaches them: the format module of the build tree is loaded once
// (its plugins register themselves) and each input is imported through the
// plugin registry from an in-memory file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "GmlFormat.h"
#include "JsonRead.h"
#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/MemoryBudget.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/WorkerThreads.h"

#ifndef VKRFUZZ_FORMAT_MODULE
#error "VKRFUZZ_FORMAT_MODULE names the format module file"
#endif

namespace vkrfuzz {

namespace {

bool formatModuleLoaded() {
  static const bool loaded = [] {
    std::string error;
    if (vkr::loadPluginLibrary(VKRFUZZ_FORMAT_MODULE, error)) return true;
    std::fprintf(stderr, "cannot load %s: %s\n", VKRFUZZ_FORMAT_MODULE, error.c_str());
    return false;
  }();
  return loaded;
}

// Whether g is still the empty root graph it was made as.
bool untouched(const vkr::Graph& g) {
  return g.numberOfNodes() == 0 && g.numberOfEdges() == 0 && g.subGraphs().empty() &&
         g.getLocalPropertyNames().empty() && g.attributes().empty();
}

// What the plugin read is a graph whose dump reads back and dumps the same,
// and whose VKRB bytes import.
std::string checkGraphRead(const vkr::Graph& g) {
  std::string dump, second, error;
  if (!dumpText(g, dump)) return "the graph read does not dump";
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  if (!vkfmt::readGraphJson(dump, *again, error)) return "the dump of the graph read does not read back: " + error;
  if (!dumpText(*again, second) || second != dump) return "dump, read and dump again changed the document";
  std::string bytes, why;
  if (!exportBytes(g, bytes, why)) return "the graph read does not export: " + why;
  std::unique_ptr<vkr::Graph> imported(vkr::newGraph());
  const ImportOutcome back = importBytes(imported.get(), bytes);
  if (!back.result) return "the export of the graph read does not import: " + back.errorText;
  return std::string();
}

// What the format's own export writes of the graph read: a failed export
// with a reason, or a file that the import reads back with every node and
// edge (an output our reader refuses is a writer's fault).
std::string checkWrittenReadsBack(const vkr::Graph& g, const char* exporterName, const char* importerName) {
  vkr::DataSet parameters;
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(const_cast<vkr::Graph*>(&g), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(exporterName, &context));
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
  if (exporter == nullptr) return std::string(exporterName) + " is not a registered export plugin";
  std::ostringstream out, messages;
  vkr::setThreadWarningOutput(&messages);
  const bool written = exporter->exportGraph(out);
  vkr::setThreadWarningOutput(nullptr);
  if (!written) return progress.error().empty() ? std::string(exporterName) + " failed without a reason" : std::string();
  const std::string text = out.str();
  std::unique_ptr<vkr::Graph> back(vkr::newGraph());
  vkr::DataSet readParameters;
  readParameters.set<std::string>("file::filename",
                                  memoryFilePath(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  vkr::SimplePluginProgress readProgress;
  vkr::AlgorithmContext readContext(back.get(), &readParameters, &readProgress);
  std::unique_ptr<vkr::Plugin> reader(vkr::PluginLister::instance()->getPluginObject(importerName, &readContext));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(reader.get());
  if (import == nullptr) return std::string(importerName) + " is not a registered import plugin";
  // A file may hold a graph in fewer bytes than its export (a Pajek count of
  // vertices not listed): the read-back gets a budget in proportion to it.
  const vkr::MemoryBudget before = vkr::memoryBudget();
  if (before.limit != vkr::MemoryBudget::NO_LIMIT) {
    vkr::MemoryBudget roomy = before;
    roomy.limit = std::max<std::uint64_t>(before.limit, 64 * static_cast<std::uint64_t>(text.size()));
    vkr::setMemoryBudget(roomy);
  }
  vkr::setThreadErrorOutput(&messages);
  vkr::setThreadWarningOutput(&messages);
  const bool read = import->importGraph();
  vkr::setThreadErrorOutput(nullptr);
  vkr::setThreadWarningOutput(nullptr);
  vkr::setMemoryBudget(before);
  if (!read) return std::string(importerName) + " refuses what " + exporterName + " wrote: " + readProgress.error();
  if (back->numberOfNodes() != g.numberOfNodes() || back->numberOfEdges() != g.numberOfEdges())
    return std::string(exporterName) + " wrote a graph of " + std::to_string(g.numberOfNodes()) + " nodes and " +
           std::to_string(g.numberOfEdges()) + " edges that reads back with " + std::to_string(back->numberOfNodes()) +
           " and " + std::to_string(back->numberOfEdges());
  return std::string();
}

// The import by the plugin of that name of the file at path: it succeeds, or
// fails with a reason and leaves the graph as it was; what it read, the
// format's export (when exporterName is not null) writes so that it reads
// back (checkWrittenReadsBack).
std::string importPath(const char* pluginName, const std::string& path, const char* exporterName) {
  if (!formatModuleLoaded()) return "the format module does not load";
  vkr::PluginLister* registry = vkr::PluginLister::instance();
  if (!registry->pluginExists(pluginName)) return std::string();  // left out of this build
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g.get(), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(registry->getPluginObject(pluginName, &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
  if (import == nullptr) return std::string(pluginName) + " is not a registered import plugin";

  std::ostringstream messages;  // warnings about the input are expected
  vkr::setThreadErrorOutput(&messages);
  bool ok = false;
  try {
    ok = import->importGraph();
  } catch (...) {
    vkr::setThreadErrorOutput(nullptr);
    throw;
  }
  vkr::setThreadErrorOutput(nullptr);
  if (!ok) {
    if (progress.error().empty()) return "failed without a reason";
    return untouched(*g) ? std::string() : "a failed import changed the graph";
  }
  const std::string problem = checkGraphRead(*g);
  if (!problem.empty() || !exporterName) return problem;
  return checkWrittenReadsBack(*g, exporterName, pluginName);
}

// importPath over the bytes.
std::string importWith(const char* pluginName, const std::uint8_t* data, std::size_t size, const char* exporterName) {
  return importPath(pluginName, memoryFilePath(data, size), exporterName);
}

}  // namespace

bool exportWith(const char* pluginName, const vkr::Graph& root, std::string& text) {
  if (!formatModuleLoaded()) return false;
  vkr::PluginLister* registry = vkr::PluginLister::instance();
  if (!registry->pluginExists(pluginName)) return false;
  vkr::DataSet parameters;
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(const_cast<vkr::Graph*>(&root), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(registry->getPluginObject(pluginName, &context));
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
  if (exporter == nullptr) return false;
  std::ostringstream out;
  if (!exporter->exportGraph(out)) return false;
  text = out.str();
  return true;
}

std::string readGraphML(const std::uint8_t* data, std::size_t size) {
  return importWith("GraphML Import", data, size, "GraphML Export");
}
namespace {

// What the import of path gives (the graph's dump, or the failure and its
// message, and the warnings) on threads threads with the given parameters.
std::string importOutcome(const char* pluginName, const std::string& path, unsigned int threads,
                          const vkr::DataSet& extra) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::DataSet parameters(extra);
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g.get(), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(pluginName, &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
  if (import == nullptr) return "no plugin";
  std::ostringstream messages;
  vkr::setThreadErrorOutput(&messages);
  vkr::setThreadWarningOutput(&messages);
  vkr::setWorkerThreads(threads);
  const bool ok = import->importGraph();
  vkr::setWorkerThreads(0);
  vkr::setThreadErrorOutput(nullptr);
  vkr::setThreadWarningOutput(nullptr);
  std::string dump;
  if (ok && !dumpText(*g, dump)) dump = "(no dump)";
  return (ok ? "read\n" + dump : "failed: " + progress.error()) + "\n" + messages.str();
}

}  // namespace

// Besides importWith's checks: tiny pieces on three threads read what one
// thread reads.
std::string readGml(const std::uint8_t* data, std::size_t size) {
  const std::string problem = importWith("GML Import", data, size, "GML Export");
  if (!problem.empty()) return problem;
  const std::string path = memoryFilePath(data, size);
  vkr::DataSet tiny;
  tiny.set<unsigned int>(vkfmt::GML_PIECE_SIZE_PARAMETER, 7);
  if (importOutcome("GML Import", path, 1, vkr::DataSet()) != importOutcome("GML Import", path, 3, tiny))
    return "GML read in pieces on three threads differs from one thread";
  return std::string();
}
std::string readDot(const std::uint8_t* data, std::size_t size) { return importWith("DOT Import", data, size, "DOT Export"); }
// Also: pieces of a few bytes on three threads read what one piece on one
// thread reads.
std::string readEdgeList(const std::uint8_t* data, std::size_t size) {
  const std::string problem = importWith("Edge List Import", data, size, "Edge List Export");
  if (!problem.empty() || !vkr::PluginLister::instance()->pluginExists("Edge List Import")) return problem;
  const std::string path = memoryFilePath(data, size);
  vkr::DataSet smallPieces;
  smallPieces.set<std::string>("text::piece size", "5");
  const std::string one = importOutcome("Edge List Import", path, 1, vkr::DataSet());
  const std::string three = importOutcome("Edge List Import", path, 3, smallPieces);
  if (one != three) return "pieces of 5 bytes on 3 threads read otherwise than one thread:\n" + one + "\n---\n" + three;
  return std::string();
}

namespace {

// importWith under the budget FORMAT_FUZZ_BUDGET, restoring the one before.
std::string importWithinBudget(const char* pluginName, const std::uint8_t* data, std::size_t size,
                               const char* exporterName) {
  const vkr::MemoryBudget before = vkr::memoryBudget();
  vkr::MemoryBudget budget;
  budget.limit = FORMAT_FUZZ_BUDGET;
  vkr::setMemoryBudget(budget);
  const std::string result = importWith(pluginName, data, size, exporterName);
  vkr::setMemoryBudget(before);
  return result;
}

}  // namespace

std::string readMatrixMarket(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("Matrix Market Import", data, size, "Matrix Market Export");
}
std::string readPajek(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("Pajek Import", data, size, "Pajek Export");
}
std::string readGraph6(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("graph6 Import", data, size, "graph6 Export");
}
std::string readSparse6(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("sparse6 Import", data, size, "sparse6 Export");
}
std::string readGexf(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("GEXF Import", data, size, "GEXF Export");
}
std::string readNodeLink(const std::uint8_t* data, std::size_t size) {
  return importWithinBudget("Node-Link Import", data, size, "Node-Link Export");
}

std::string readCsvTables(const std::uint8_t* data, std::size_t size) {
  char pattern[] = "/tmp/vkrfuzz-tables-XXXXXX";
  if (!mkdtemp(pattern)) return std::string();  // no scratch folder: nothing to check
  const std::string dir = pattern;
  static const char* const NAMES[] = {"metadata.json", "nodes.csv", "edges.csv", "subgraphs.csv"};
  std::size_t start = 0;
  for (int k = 0; k < 4 && start <= size; ++k) {
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data + start, 0, size - start));
    const std::size_t stop = end ? static_cast<std::size_t>(end - data) : size;
    std::FILE* f = stop > start ? std::fopen((dir + "/" + NAMES[k]).c_str(), "wb") : nullptr;
    if (f) {
      std::fwrite(data + start, 1, stop - start, f);
      std::fclose(f);
    }
    start = stop + 1;
  }
  // A folder is no stream: its tables are not written back here.
  const std::string result = importPath("CSV Tables Import", dir, nullptr);
  for (const char* name : NAMES) std::remove((dir + "/" + name).c_str());
  rmdir(dir.c_str());
  return result;
}

}  // namespace vkrfuzz
