// Import and export runs of registered plugins, for the command and the
// Python package.
#include "vekra/host/PluginRun.h"

#include <cerrno>
#include <memory>
#include <new>
#include <sstream>
#include <utility>

#include "vekra/DataSet.h"
#include "vekra/EdgeStream.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace vkr {
namespace {

// Sends this thread's error (and, if asked, warning) messages to a string for
// as long as it lives.
class MessageCapture {
 public:
  // Without WITH_WARNINGS the warning output is left as it is, and captured collects errors only.
  explicit MessageCapture(HeldMessages held) : warnings(held == HeldMessages::WITH_WARNINGS) {
    setThreadErrorOutput(&captured);
    if (warnings) setThreadWarningOutput(&captured);
  }
  ~MessageCapture() {
    // Resets to null rather than to an earlier stream, so two captures on one thread must not
    // overlap: the end of the inner one would cut off the outer one. The warning output is touched
    // only if the constructor set it.
    setThreadErrorOutput(nullptr);
    if (warnings) setThreadWarningOutput(nullptr);
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
  std::string text() const { return captured.str(); }

 private:
  const bool warnings;
  std::ostringstream captured;
};

// A plugin's edge stream with the progress object it reports to.
class ProgressOwningStream : public EdgeStream {
 public:
  ProgressOwningStream(std::unique_ptr<PluginProgress> progress, std::unique_ptr<EdgeStream> stream)
      : progress(std::move(progress)), stream(std::move(stream)) {}
  unsigned int size() const override { return stream->size(); }
  unsigned int next(std::pair<node, node>* ends, unsigned int max) override { return stream->next(ends, max); }
  bool failed() const override { return stream->failed(); }

 private:
  std::unique_ptr<PluginProgress> progress;  // declared first: outlives stream
  std::unique_ptr<EdgeStream> stream;
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The progress object's error text without a leading "PATH: ", or a general
// reason when the plugin left none.
std::string importFailure(const DataSet& parameters, const std::string& errorText) {
  if (errorText.empty()) return "the file is truncated or malformed";
  std::string line = firstLine(errorText);
  std::string path;
  // Example: with the file name a.gml and the line "a.gml: bad edge", the first 5 + 2 characters
  // match and are erased, leaving "bad edge". A line that starts otherwise is returned whole.
  if (parameters.get("file::filename", path) && line.compare(0, path.size() + 2, path + ": ") == 0)
    line.erase(0, path.size() + 2);
  return line;
}

}  // namespace

PluginRunResult runImportPlugin(const std::string& pluginName, Graph& target, const DataSet& parameters,
                                HeldMessages held, PluginProgress* callerProgress) {
  PluginRunResult result;
  SimplePluginProgress ownProgress;
  PluginProgress& progress = callerProgress != nullptr ? *callerProgress : ownProgress;
  MessageCapture capture(held);
  try {
    DataSet ownParameters(parameters);
    // Declared before plugin, so the context, the parameter copy and the progress object are still
    // there when the plugin is destroyed.
    AlgorithmContext context(&target, &ownParameters, &progress);
    std::unique_ptr<Plugin> plugin(PluginLister::instance()->getPluginObject(pluginName, &context));
    // dynamic_cast turns a null pointer and a plugin of another kind alike into null, so both end
    // in the same reason.
    ImportModule* import = dynamic_cast<ImportModule*>(plugin.get());
    if (!import) {
      result.reason = "\"" + pluginName + "\" is not an import plugin";
      return result;
    }
    result.ok = import->importGraph();
    if (result.ok)
      result.messages = capture.text();
    else
      result.reason = importFailure(parameters, progress.getError());
  } catch (const std::bad_alloc&) {
    // The exception may come after importGraph returned true, while the captured text is copied,
    // so ok must be taken back. Nothing here undoes what the import already put into target.
    result.ok = false;
    result.messages.clear();
    result.reason = "out of memory";
  }
  return result;
}

// Null stands alike for a plugin of another kind, an import that gave no stream, and a lack of
// memory; messages holds what was captured up to then. The plugin and its parameter copy are gone
// when this returns, so a stream must not refer to them.
std::unique_ptr<EdgeStream> runImportAllButEdges(const std::string& pluginName, Graph& target,
                                                 const DataSet& parameters, std::string& messages,
                                                 PluginProgress* callerProgress) {
  // The progress object a stream reports to while it is read: the caller's,
  // else one the returned stream owns.
  auto ownProgress = std::make_unique<SimplePluginProgress>();
  // The reference stays valid when ownProgress is moved into the returned stream, since moving a
  // unique_ptr leaves the object where it is. A caller's own object must outlive the stream.
  PluginProgress& progress = callerProgress != nullptr ? *callerProgress : *ownProgress;
  MessageCapture capture(HeldMessages::WITH_WARNINGS);
  std::unique_ptr<EdgeStream> edges;
  try {
    DataSet ownParameters(parameters);
    AlgorithmContext context(&target, &ownParameters, &progress);
    std::unique_ptr<Plugin> plugin(PluginLister::instance()->getPluginObject(pluginName, &context));
    if (ImportModule* import = dynamic_cast<ImportModule*>(plugin.get())) edges = import->importAllButEdges();
    // Both pointers are moved into the wrapper before reset stores it, so edges is empty by then
    // and reset deletes nothing.
    if (edges && callerProgress == nullptr) edges.reset(new ProgressOwningStream(std::move(ownProgress), std::move(edges)));
  } catch (const std::bad_alloc&) {
    edges.reset();
  }
  messages = capture.text();
  return edges;
}

PluginRunResult runExportPlugin(const std::string& pluginName, Graph& graph, std::ostream& out,
                                const DataSet& parameters, HeldMessages held, EdgeStream* edges) {
  PluginRunResult result;
  SimplePluginProgress progress;
  MessageCapture capture(held);  // a failure is told by reason alone
  // Starts as the errno on entry, which is what the caller gets back if memory runs out before the
  // export returns.
  int exportErrno = errno;
  try {
    DataSet ownParameters(parameters);
    AlgorithmContext context(&graph, &ownParameters, &progress);
    std::unique_ptr<Plugin> plugin(PluginLister::instance()->getPluginObject(pluginName, &context));
    ExportModule* exporter = dynamic_cast<ExportModule*>(plugin.get());
    if (!exporter) {
      result.reason = "\"" + pluginName + "\" is not an export plugin";
      return result;
    }
    result.ok = edges != nullptr ? exporter->exportStreamed(out, *edges) : exporter->exportGraph(out);
    // Taken before the texts are built and the plugin is destroyed, as either may change errno. It
    // is put back just before the final return, so the caller can still look up why a write
    // failed.
    exportErrno = errno;
    if (result.ok) {
      result.messages = capture.text();
    } else {
      result.reason = firstLine(progress.getError());
      if (result.reason.empty()) result.reason = "the output was not written completely";
    }
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.messages.clear();
    result.reason = "out of memory";
  }
  errno = exportErrno;
  return result;
}

}  // namespace vkr
