// vkrb plugins: the plugins found, with their metadata.
#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "InfoText.h"
#include "vekra/host/OutputFile.h"
#include "vekra/host/PluginFolders.h"

namespace vkrb {
namespace {

// Lists the plugins on standard output, together with the folders searched. Loading has to come
// first, because the list is written from what it registered.
int runPlugins(const GlobalOptions& global) {
  loadCommandPlugins(global, true);
  const vkr::LoadedPlugins& loaded = vkr::loadPlugins();
  vkr::OutputFile out("-");
  std::string reason;
  if (!out.open(reason)) return failOutput(out.path(), reason);
  writePluginList(out.ostream(), loaded.folders);
  return out.commit(reason) ? 0 : failOutput(out.path(), reason);
}

}  // namespace

// There are no options to keep, so the closure holds only global, which is read when the command
// runs.
CommandRun addPluginsCommand(CommandLineView& cli, const GlobalOptions& global) {
  cli.command("plugins", "the plugins found, with their metadata");
  return [&global] { return runPlugins(global); };
}

}  // namespace vkrb
