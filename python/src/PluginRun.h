// Running one import or export plugin of a file format (vkr::FileFormat)
// through the registry, with the plugin parameters the format needs, as any
// host does. Failures are one line, in the words the vkrb command uses.
// Neither function touches Python objects: callers run them without the GIL.
#ifndef VEKRA_PYTHON_PLUGINRUN_H
#define VEKRA_PYTHON_PLUGINRUN_H

#include <string>

#include "vekra/FormatLookup.h"

namespace vkr {
class Graph;
}

namespace vekra_py {

struct PluginRunResult {
  bool ok = false;
  // Why it failed, one line "FILE: reason" as the command prints it after
  // "vkrb: "; "" on success.
  std::string reason;
  // What the plugin wrote to the error and warning streams during a
  // successful run, one message a line.
  std::string messages;
};

// Imports path into target (an empty root graph) with the format's import
// plugin, given "file::filename" and the format's parameters. Never throws:
// running out of memory is a failed import; target then keeps what was
// created until that point.
PluginRunResult importFile(const vkr::FileFormat& format, const std::string& path, vkr::Graph& target);

// Writes graph to path with the format's export plugin. The file is written
// under a temporary name in the same folder and renamed to path only when the
// whole graph was written, so a failure leaves an existing path as it was.
// Never throws.
PluginRunResult exportFile(const vkr::FileFormat& format, vkr::Graph& graph, const std::string& path);

}  // namespace vekra_py

#endif
