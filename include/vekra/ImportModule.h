// ImportModule: the base of plugins that read a graph from a file. It takes the
// target graph, the parameter values and the progress object out of an
// AlgorithmContext; all three stay the host's.
#ifndef VEKRA_IMPORTMODULE_H
#define VEKRA_IMPORTMODULE_H

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "vekra/FormatDeclaration.h"

#include "vekra/Plugin.h"

namespace vkr {

class Graph;
class DataSet;
class PluginProgress;

class VEKRA_API ImportModule : public Plugin {
 public:
  // context, when it is an AlgorithmContext, gives graph, pluginProgress and
  // dataSet; otherwise (or when null) the three stay null.
  explicit ImportModule(PluginContext* context);
  ~ImportModule() override;

  std::string icon() const override;
  std::string category() const override;
  // File name extensions the import reads, without a dot.
  virtual std::list<std::string> fileExtensions() const;
  virtual std::string getGroup() const;
  // The formats the import reads. Default: one format named after the first
  // of fileExtensions(), with all of them; none when there are none.
  virtual std::vector<FormatDeclaration> formats() const;
  // How sure the import is that a file starting with head (its first
  // RECOGNITION_HEAD_SIZE bytes, fewer for a shorter file; decompressed
  // when the file was compressed) is one of its formats. Must not read
  // anything else; cheap. Default: score 0.
  virtual Recognition recognise(std::string_view head) const;
  // Reads into graph; true when the whole input was read.
  virtual bool importGraph() = 0;

  Graph* graph;
  PluginProgress* pluginProgress;
  DataSet* dataSet;
};

}  // namespace vkr

#endif
