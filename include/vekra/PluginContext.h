// What a plugin object is created with. The context and what it points to stay
// the caller's.
#ifndef VEKRA_PLUGINCONTEXT_H
#define VEKRA_PLUGINCONTEXT_H

#include "vekra/Export.h"

namespace vkr {

class Graph;
class DataSet;
class PluginProgress;

class VEKRA_API PluginContext {
 public:
  virtual ~PluginContext();
};

// The context of algorithms, imports and exports: the graph to work on, the
// parameter values and the progress object.
class VEKRA_API AlgorithmContext : public PluginContext {
 public:
  AlgorithmContext(Graph* graph = nullptr, DataSet* dataSet = nullptr,
                   PluginProgress* pluginProgress = nullptr)
      : graph(graph), dataSet(dataSet), pluginProgress(pluginProgress) {}
  ~AlgorithmContext() override;

  Graph* graph;
  DataSet* dataSet;
  PluginProgress* pluginProgress;
};

}  // namespace vkr

#endif
