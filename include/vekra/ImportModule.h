// ImportModule: the base of plugins that read a graph from a file. It takes the
// target graph, the parameter values and the progress object out of an
// AlgorithmContext; all three stay the host's.
#ifndef VEKRA_IMPORTMODULE_H
#define VEKRA_IMPORTMODULE_H

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vekra/FormatDeclaration.h"

#include "vekra/Plugin.h"

namespace vkr {

class DataSet;
class EdgeStream;
class Graph;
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
  // Reads into graph everything importGraph() would read but the edges, and
  // hands back the edges as a stream over the input (the stream opens and
  // owns what it reads through, so it may outlive this plugin object, not
  // the input file itself), when nothing beyond the edge records refers to an edge (no
  // subgraph, no edge value): graph plus the stream is then exactly the
  // graph importGraph() gives. Null when the import cannot do that, for any
  // reason, faults of the input included; graph then holds an unspecified
  // part of the input and is to be discarded (importGraph() on a fresh graph
  // tells what is wrong, if anything). The stream tells how far it has read
  // to pluginProgress, which must outlive it. Default: null.
  virtual std::unique_ptr<EdgeStream> importAllButEdges();

  Graph* graph;
  PluginProgress* pluginProgress;
  DataSet* dataSet;
};

}  // namespace vkr

#endif
