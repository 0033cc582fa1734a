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

  // Writes graph (a root graph) to os as the import reads it, the same graph
  // always giving the same bytes; output is buffered here and handed straight
  // to os's stream buffer, which is not flushed. False, with a reason on the
  // progress object, for no graph, a subgraph, a name or value too long for
  // the format, or a failed os (its badbit then set); what the format cannot
  // say (a "viewFont"/"viewTexture" string holding the marker text with no
  // bitmap directory before it, a graph value naming the root) is written as
  // it is and reads back otherwise.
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
