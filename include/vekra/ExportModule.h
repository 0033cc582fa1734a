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

class Graph;
class DataSet;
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

  Graph* graph;
  PluginProgress* pluginProgress;
  DataSet* dataSet;
};

}  // namespace vkr

#endif
