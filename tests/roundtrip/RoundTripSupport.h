// Export and import in memory for the round-trip tests: a graph to VKRB
// bytes through the export plugin, and bytes back to a graph through the
// import plugin.
#ifndef VEKRA_TESTS_ROUNDTRIP_ROUNDTRIPSUPPORT_H
#define VEKRA_TESTS_ROUNDTRIP_ROUNDTRIPSUPPORT_H

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "VKRBExportModule.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"

namespace roundtrip {

// What one export call gave.
struct ExportOutcome {
  bool result = false;
  std::string bytes;
  std::string errorText;  // the progress object's error text
};

inline ExportOutcome exportWithPlugin(vkr::Graph* graph) {
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(graph, nullptr, &progress);
  VKRBExport plugin(&context);
  std::ostringstream out;
  ExportOutcome outcome;
  outcome.result = plugin.exportGraph(out);
  outcome.bytes = out.str();
  outcome.errorText = progress.error();
  return outcome;
}

// The bytes of graph; a failed export fails the calling test.
inline std::string exportBytes(vkr::Graph& graph) {
  const ExportOutcome outcome = exportWithPlugin(&graph);
  EXPECT_TRUE(outcome.result) << outcome.errorText;
  return outcome.bytes;
}

// A new graph read from bytes; a failed import fails the calling test.
inline std::unique_ptr<vkr::Graph> importGraphFrom(const std::string& bytes) {
  std::unique_ptr<vkr::Graph> graph = newRoot();
  const ImportOutcome outcome = importBytes(graph.get(), bytes);
  EXPECT_TRUE(outcome.result) << "import failed: " << outcome.errorText;
  return graph;
}

}  // namespace roundtrip

#endif
