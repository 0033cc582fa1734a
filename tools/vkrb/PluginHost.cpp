// Plugin folders, loading, lookup, and the imports and exports the command
// runs through plugins.
#include "PluginHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <list>
#include <memory>
#include <new>
#include <sstream>

#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/FormatLookup.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace vkrb {
namespace {

// Sends vkr::error() of this thread to a string for as long as it lives.
class ErrorCapture {
 public:
  ErrorCapture() { vkr::setThreadErrorOutput(&captured); }
  ~ErrorCapture() { vkr::setThreadErrorOutput(nullptr); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  std::string text() const { return captured.str(); }

 private:
  std::ostringstream captured;
};

bool handles(const vkr::Plugin* info, PluginKind kind, const std::string& extension) {
  if (kind == PluginKind::Import) {
    const vkr::ImportModule* import = dynamic_cast<const vkr::ImportModule*>(info);
    if (!import) return false;
    const std::list<std::string> extensions = import->fileExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
  }
  const vkr::ExportModule* exporter = dynamic_cast<const vkr::ExportModule*>(info);
  return exporter != nullptr && exporter->fileExtension() == extension;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The progress object's error text without a leading "PATH: ", or a general
// reason when the plugin left none.
std::string importFailure(const std::string& path, const std::string& errorText) {
  if (errorText.empty()) return "the file is truncated or malformed";
  std::string line = firstLine(errorText);
  if (line.compare(0, path.size() + 2, path + ": ") == 0) line.erase(0, path.size() + 2);
  return line;
}

}  // namespace

std::string builtinPluginDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return (exe.parent_path() / VEKRA_PLUGIN_RELDIR).lexically_normal().string();
}

std::vector<std::string> pluginFolders(const std::vector<std::string>& commandLineDirs) {
  if (!commandLineDirs.empty()) return commandLineDirs;
  return vkr::pluginSearchPath(builtinPluginDir());
}

const LoadedPlugins& loadPlugins(const std::vector<std::string>& commandLineDirs, bool allowWritable) {
  static const LoadedPlugins loaded = [&] {
    LoadedPlugins l;
    l.folders = pluginFolders(commandLineDirs);
    vkr::PluginLoadPolicy policy;
    policy.allowWorldWritable = allowWritable;
    for (const std::string& dir : l.folders) vkr::loadPluginsFromDir(dir, l.errors, policy);
    for (std::string& e : l.errors)
      if (e.size() > 22 && e.compare(e.size() - 22, 22, "writable by every user") == 0)
        e += " (--allow-writable-plugins loads it anyway)";
    return l;
  }();
  return loaded;
}

std::string searchedText(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ":") + f;
  return "(searched " + (folders.empty() ? std::string("no folder") : text) + ")";
}

std::string findPlugin(PluginKind kind, const std::string& extension) {
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  std::string preferred = extension;
  for (char& c : preferred) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  preferred += kind == PluginKind::Import ? " Import" : " Export";
  if (handles(lister->pluginInformation(preferred), kind, extension)) return preferred;
  for (const std::string& name : lister->availablePlugins())
    if (handles(lister->pluginInformation(name), kind, extension)) return name;
  return std::string();
}

std::string registeredPlugin(const std::string& name) {
  return !name.empty() && vkr::PluginLister::instance()->pluginExists(name) ? name : std::string();
}

PluginResult importWithPlugin(const std::string& pluginName, const std::string& path, vkr::Graph& target,
                              const vkr::FileFormat* format) {
  PluginResult result;
  vkr::SimplePluginProgress progress;
  ErrorCapture capture;
  try {
    vkr::DataSet parameters;
    parameters.set<std::string>("file::filename", path);
    if (format) format->addParameters(parameters);
    vkr::AlgorithmContext context(&target, &parameters, &progress);
    std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(pluginName, &context));
    vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
    if (!import) {
      result.reason = "\"" + pluginName + "\" is not an import plugin";
      return result;
    }
    result.ok = import->importGraph();
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.reason = "out of memory";
    return result;
  }
  if (result.ok)
    result.pluginMessages = capture.text();
  else
    result.reason = importFailure(path, progress.getError());
  return result;
}

PluginResult exportWithPlugin(const std::string& pluginName, vkr::Graph& graph, std::ostream& out,
                              const vkr::FileFormat* format) {
  PluginResult result;
  vkr::SimplePluginProgress progress;
  ErrorCapture capture;  // a failure is told by reason alone
  try {
    vkr::DataSet parameters;
    if (format) format->addParameters(parameters);
    vkr::AlgorithmContext context(&graph, &parameters, &progress);
    std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(pluginName, &context));
    vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
    if (!exporter) {
      result.reason = "\"" + pluginName + "\" is not an export plugin";
      return result;
    }
    result.ok = exporter->exportGraph(out);
    if (!result.ok) {
      result.reason = firstLine(progress.getError());
      if (result.reason.empty()) result.reason = "the output was not written completely";
    } else {
      result.pluginMessages = capture.text();
    }
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.reason = "out of memory";
  }
  return result;
}

}  // namespace vkrb
