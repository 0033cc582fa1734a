// The command over the host layer's graph files.
#include "GraphInput.h"

#include <filesystem>
#include <iostream>

#include "Failure.h"
#include "InfoText.h"
#include "ProgressBar.h"
#include "vekra/MemoryBudget.h"
#include "vekra/host/GraphFiles.h"
#include "vekra/host/MemoryOption.h"
#include "vekra/host/PluginFolders.h"

namespace vkrb {
namespace {

// Returns false in each case, so that callers can report and return in one statement. A reason
// that names its file is printed without path, which would otherwise appear twice. output matters
// for "-", shown as standard output or standard input.
bool failedRun(const std::string& path, const vkr::PluginRunResult& result, bool output) {
  const std::string reason = printable(result.reason);
  if (result.reasonNamesFile) failGeneral(reason);
  else if (output) failOutput(path, reason);
  else fail(path, reason);
  return false;
}

}  // namespace

// Every function below that needs plugins calls this first, so none depends on an earlier call.
// Load errors stay silent unless warnLoadErrors is set, which importGraph and exportGraph do once
// a missing plugin has made a run fail.
void loadCommandPlugins(const GlobalOptions& global, bool warnLoadErrors) {
  vkr::PluginFolderOptions options;
  options.folders = global.pluginDirs;
  options.allowWritable = global.allowWritablePlugins;
  const vkr::LoadedPlugins& loaded = vkr::loadPlugins(options);
  if (warnLoadErrors)
    for (const std::string& e : loaded.errors) warn(e);
}

bool importGraph(const GlobalOptions& global, const std::string& path, const std::string& format,
                 vkr::Graph& target) {
  // The budget the reader checks its counts against; a command that spends
  // more per element after the import (draw) sets its own before.
  if (vkr::memoryBudget().limit == vkr::MemoryBudget::NO_LIMIT) vkr::setCommandBudget(global.maxMemory, 0, 0);
  loadCommandPlugins(global);
  ProgressBar progress(path == "-" ? "standard input" : std::filesystem::path(path).filename().string());
  vkr::ImportRequest request;
  request.path = path;
  request.format = format;
  // The request holds a plain pointer to the bar, a local here, so the bar has to outlive the
  // import.
  request.progress = &progress;
  request.held = vkr::HeldMessages::ERRORS;
  const vkr::PluginRunResult result = vkr::importGraphFile(request, target);
  // The bar is cleared before anything else goes to standard error, so that a failure or message
  // does not land on its line.
  progress.clear();
  if (!result.ok) {
    // The load errors may explain why no plugin was found, so they are shown as warnings before
    // the failure. The test relies on the host layer's reason starting with these exact 10
    // characters.
    if (result.reason.compare(0, 10, "no plugin ") == 0) loadCommandPlugins(global, true);
    return failedRun(path, result, false);
  }
  std::cerr << result.messages;
  return true;
}

bool exportGraph(const GlobalOptions& global, vkr::Graph& graph, const std::string& path, const std::string& format,
                 const std::vector<std::string>& inputs, const vkr::PluginParameters& parameters) {
  loadCommandPlugins(global);
  vkr::ExportRequest request;
  request.path = path;
  request.format = format;
  // The input paths travel with the request, so the export knows which files the graph came from.
  // No progress bar is set for an export.
  request.inputs = inputs;
  request.parameters = parameters;
  request.held = vkr::HeldMessages::ERRORS;
  const vkr::PluginRunResult result = vkr::exportGraphFile(request, graph);
  if (!result.ok) {
    // As in importGraph, a missing plugin brings up the load errors before the failure line.
    if (result.reason.compare(0, 10, "no plugin ") == 0) loadCommandPlugins(global, true);
    return failedRun(path, result, true);
  }
  std::cerr << result.messages;
  return true;
}

bool streamGraph(const GlobalOptions& global, const std::string& path, const std::string& from,
                 const std::string& out, const std::string& to, bool verbose) {
  // A budget that is already set is kept, as in importGraph.
  if (vkr::memoryBudget().limit == vkr::MemoryBudget::NO_LIMIT) vkr::setCommandBudget(global.maxMemory, 0, 0);
  loadCommandPlugins(global);
  ProgressBar progress(std::filesystem::path(path).filename().string());
  vkr::ImportRequest input;
  input.path = path;
  input.format = from;
  input.progress = &progress;
  vkr::ExportRequest output;
  output.path = out;
  output.format = to;
  output.inputs = {path};
  vkr::PluginRunResult result;
  std::string why;
  // False means the edges were not streamed, with the cause in why. It is not reported as a
  // failure: nothing but the verbose note is printed, and the caller has to read the whole graph
  // instead.
  const bool streamed = vkr::streamGraphFile(input, output, result, why);
  progress.clear();
  if (verbose) note(streamed ? "convert: the edges were streamed" : "convert: the whole graph is read (" + printable(why) + ")");
  if (streamed) std::cerr << result.messages;
  return streamed;
}

std::string knownFormats(const GlobalOptions& global) {
  // Loading first lets the list include the formats of the --plugins folders in global.
  loadCommandPlugins(global);
  return vkr::formatList();
}

}  // namespace vkrb
