// Test support for the format plugins: loads the build's plugin folder once,
// runs imports and exports through the registry by plugin name; scratch
// files go in a TempFolder.
#ifndef VEKRA_TESTS_FORMATHARNESS_H
#define VEKRA_TESTS_FORMATHARNESS_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"  // the scratch folders of the tests
#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace fmt_test {

// Runs one import or export plugin, looked up by name, and gathers everything it produced into a
// plain result struct that tests can inspect. Both runners first make sure the plugin folder is
// loaded; the static local does this once per program, and load errors are dropped, so a plugin
// that failed to load shows up later as a "no import plugin" or "no export plugin" error. Warnings
// are redirected into a local stream just for the duration of the run.
inline void loadFormatPlugins() {
  static const bool loaded = [] {
    std::vector<std::string> errors;
    vkr::loadPluginsFromDir(VEKRA_PLUGIN_DIR, errors);
    return true;
  }();
  (void)loaded;
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// line endings as they are on disk.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Imported {
  std::unique_ptr<vkr::Graph> graph{vkr::newGraph()};
  bool ok = false;
  std::string error;     // the progress object's error text
  std::string warnings;  // what the plugin wrote to vkr::warning()
};

inline Imported importWith(const std::string& plugin, const std::string& path, const vkr::DataSet& extra = vkr::DataSet()) {
  loadFormatPlugins();
  Imported r;
  vkr::DataSet params(extra);
  // The context needs a modifiable DataSet, so the caller's parameters are copied first and the
  // path is added to the copy.
  params.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(r.graph.get(), &params, &progress);
  std::ostringstream warnings;
  vkr::setThreadWarningOutput(&warnings);
  std::unique_ptr<vkr::Plugin> p(vkr::PluginLister::instance()->getPluginObject(plugin, &context));
  // The cast gives null for a null object and for a plugin of another kind, so asking for an
  // exporter here ends in the error text below instead of a call.
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(p.get());
  r.ok = import && import->importGraph();
  // The redirection must end before the local stream it points to is destroyed on return.
  vkr::setThreadWarningOutput(nullptr);
  r.error = import ? progress.getError() : "no import plugin " + plugin;
  r.warnings = warnings.str();
  return r;
}

struct Exported {
  bool ok = false;
  std::string text;
  std::string error;
  std::string warnings;
};

inline Exported exportWith(const std::string& plugin, vkr::Graph& g, const vkr::DataSet& params = vkr::DataSet()) {
  loadFormatPlugins();
  Exported r;
  vkr::DataSet copy(params);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(&g, &copy, &progress);
  std::ostringstream warnings, out;
  vkr::setThreadWarningOutput(&warnings);
  std::unique_ptr<vkr::Plugin> p(vkr::PluginLister::instance()->getPluginObject(plugin, &context));
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(p.get());
  // The plugin writes to memory, so text holds whatever was written even when the export fails;
  // check ok first.
  r.ok = exporter && exporter->exportGraph(out);
  vkr::setThreadWarningOutput(nullptr);
  r.text = out.str();
  r.error = exporter ? progress.getError() : "no export plugin " + plugin;
  r.warnings = warnings.str();
  return r;
}

}  // namespace fmt_test

#endif
