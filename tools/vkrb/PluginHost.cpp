// Plugin folders, loading, and the imports and exports the command runs.
#include "PluginHost.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <new>
#include <sstream>

#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace vkrb {
namespace {

const char VKRB_IMPORT_NAME[] = "VKRB Import";
const char VKRB_EXPORT_NAME[] = "VKRB Export";
const char VKRB_EXTENSION[] = "vkrb";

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

bool readsVkrb(const vkr::Plugin* info) {
  const vkr::ImportModule* import = dynamic_cast<const vkr::ImportModule*>(info);
  if (!import) return false;
  const std::list<std::string> extensions = import->fileExtensions();
  return std::find(extensions.begin(), extensions.end(), VKRB_EXTENSION) != extensions.end();
}

bool writesVkrb(const vkr::Plugin* info) {
  const vkr::ExportModule* exporter = dynamic_cast<const vkr::ExportModule*>(info);
  return exporter != nullptr && exporter->fileExtension() == VKRB_EXTENSION;
}

// The failure line: the progress object's error text when the plugin left
// one (prefixed with the file unless it already starts with it), else a
// general reason.
std::string failureReason(const std::string& path, const std::string& errorText) {
  if (errorText.empty()) return "cannot import " + path + ": the file is truncated or malformed";
  std::string line = errorText.substr(0, errorText.find('\n'));
  if (line.compare(0, path.size() + 2, path + ": ") == 0) return line;
  return "cannot import " + path + ": " + line;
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

std::vector<std::string> loadPlugins(const std::vector<std::string>& folders) {
  std::vector<std::string> errors;
  for (const std::string& dir : folders) vkr::loadPluginsFromDir(dir, errors);
  return errors;
}

std::string vkrbImportPluginName() {
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  if (readsVkrb(lister->pluginInformation(VKRB_IMPORT_NAME))) return VKRB_IMPORT_NAME;
  for (const std::string& name : lister->availablePlugins())
    if (readsVkrb(lister->pluginInformation(name))) return name;
  return std::string();
}

ImportResult importFile(const std::string& pluginName, const std::string& path, vkr::Graph& target) {
  ImportResult result;
  vkr::SimplePluginProgress progress;
  ErrorCapture capture;
  try {
    vkr::DataSet parameters;
    parameters.set<std::string>("file::filename", path);
    vkr::AlgorithmContext context(&target, &parameters, &progress);
    std::unique_ptr<vkr::Plugin> plugin(
        vkr::PluginLister::instance()->getPluginObject(pluginName, &context));
    vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
    if (!import) {
      result.reason = "cannot import " + path + ": \"" + pluginName + "\" is not an import plugin";
      return result;
    }
    result.ok = import->importGraph();
  } catch (const std::bad_alloc&) {
    result.ok = false;
    result.reason = "cannot import " + path + ": out of memory";
    return result;
  }
  if (result.ok)
    result.pluginMessages = capture.text();
  else
    result.reason = failureReason(path, progress.getError());
  return result;
}

std::string vkrbExportPluginName() {
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  if (writesVkrb(lister->pluginInformation(VKRB_EXPORT_NAME))) return VKRB_EXPORT_NAME;
  for (const std::string& name : lister->availablePlugins())
    if (writesVkrb(lister->pluginInformation(name))) return name;
  return std::string();
}

ExportResult exportFile(const std::string& pluginName, vkr::Graph& graph, const std::string& path) {
  ExportResult result;
  vkr::SimplePluginProgress progress;
  ErrorCapture capture;  // a failure is told by reason alone
  try {
    vkr::AlgorithmContext context(&graph, nullptr, &progress);
    std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(pluginName, &context));
    vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
    if (!exporter) {
      result.reason = "cannot write " + path + ": \"" + pluginName + "\" is not an export plugin";
      return result;
    }
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
      result.reason = "cannot write " + path + ": " + std::strerror(errno);
      return result;
    }
    errno = 0;
    const bool exported = exporter->exportGraph(out);
    out.close();
    if (exported && !out.fail()) {
      result.ok = true;
      return result;
    }
    // A refused graph leaves the plugin's reason; a failed write the system's.
    const int err = errno;
    const std::string why = progress.getError();
    std::string detail = why.substr(0, why.find('\n'));
    if (out.fail() && err != 0) detail = std::strerror(err);
    if (detail.empty()) detail = "the output was not written completely";
    result.reason = "cannot write " + path + ": " + detail;
  } catch (const std::bad_alloc&) {
    result.reason = "cannot write " + path + ": out of memory";
  }
  std::remove(path.c_str());
  return result;
}

}  // namespace vkrb
