// The export plugin of the VKRB format: writes a root graph with its whole
// hierarchy in the form the VKRB import reads back. It lives in the same
// library as the import and registers itself when the library loads.
#ifndef VKRBEXPORTMODULE_H
#define VKRBEXPORTMODULE_H

#include <ostream>
#include <string>

#include "VKRBExportImport.h"
#include "vekra/ExportModule.h"
#include "vekra/Plugin.h"

namespace vkr {
class Graph;
class PluginContext;
}  // namespace vkr

// Writes the graph of its creation context as one VKRB file. Metadata answers
// need no context; exportGraph needs the graph (the progress object, when
// there is one, receives the reason of a failure).
class VKRBExport : public vkr::ExportModule {
 public:
  // Takes graph, parameter set and progress object out of context (an
  // AlgorithmContext, or null). The export has no parameter.
  explicit VKRBExport(vkr::PluginContext* context);
  ~VKRBExport() override;

  std::string icon() const override { return ":/vkrb/vkrb_icon.png"; }
  std::string name() const override { return "VKRB Export"; }
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "13/07/2012"; }
  std::string info() const override { return "Writes a graph in Vekra binary format"; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }
  std::string fileExtension() const override { return "vkrb"; }

  // Writes graph (a root graph) to os: the header, the edges in id order, the
  // subgraphs parent before child (depth first, creation order) with their
  // members as id ranges, every property of every graph with its defaults and
  // its own values in ascending ids, one attribute record per graph. The same
  // graph always gives the same bytes. Output goes through a buffer of its own
  // straight to os's stream buffer; os is not flushed. False, with a reason on
  // the progress object, when there is no graph, graph is a subgraph, a name or
  // value is too long for the format, or os failed (its badbit is then set).
  bool exportGraph(std::ostream& os) override;

 private:
  VKRBExport(const VKRBExport&);
  VKRBExport& operator=(const VKRBExport&);
};

// Writes root (a root graph) to os as exportGraph does; why receives the
// reason of a failure. The writer behind the plugin, for callers that hold
// the module's code directly.
bool writeVkrbGraph(const vkr::Graph& root, std::ostream& os, std::string& why);

#endif
