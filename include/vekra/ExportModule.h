// ExportModule: the base of plugins that write a graph to a stream. It takes the
// graph, the parameter values and the progress object out of an
// AlgorithmContext; all three stay the host's.
#ifndef VEKRA_EXPORTMODULE_H
#define VEKRA_EXPORTMODULE_H

#include <ostream>
#include <string>
#include <vector>

#include "vekra/FormatDeclaration.h"

#include "vekra/Plugin.h"

namespace vkr {

class DataSet;
class EdgeStream;
class Graph;
class PluginProgress;

class VEKRA_API ExportModule : public Plugin {
 public:
  explicit ExportModule(PluginContext* context);
  ~ExportModule() override;

  std::string icon() const override;
  std::string category() const override;
  // The file name extension the export writes, without a dot.
  virtual std::string fileExtension() const;
  virtual std::string getGroup() const;
  // The formats the export writes. Default: one format named after
  // fileExtension(), with that extension; none when it is "".
  virtual std::vector<FormatDeclaration> formats() const;
  // Writes graph to os; false when it could not be written completely.
  virtual bool exportGraph(std::ostream& os) = 0;
  // Whether exportStreamed() can write some graphs (a cheap test a host
  // makes before reading anything for it). Default: false.
  virtual bool writesEdgeStreams() const;
  // Writes graph, a root graph without edges, with the edges of edges, as
  // exportGraph() would write graph holding them. Refuses (false, before
  // writing anything) a graph the stream cannot complete exactly for this
  // format, e.g. one with edge values to write; also false when the output
  // or the stream failed. Default: refuses every graph.
  virtual bool exportStreamed(std::ostream& os, EdgeStream& edges);

  Graph* graph;
  PluginProgress* pluginProgress;
  DataSet* dataSet;
};

}  // namespace vkr

#endif
