// The commands of vkrb: each adds its CLI11 subcommand (its operands and
// options) to the application and returns what runs it once the command line
// is parsed. One file per command, in commands/.
#ifndef VKRB_COMMAND_H
#define VKRB_COMMAND_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vkrb {

// The options every command takes (before or after its name).
struct GlobalOptions {
  std::vector<std::string> pluginDirs;  // --plugins DIR, in order
  bool quiet = false;                   // --quiet: no notes, no progress
  std::uint64_t maxMemory = 0;          // --max-memory SIZE; 0: the available memory
  bool allowWritablePlugins = false;    // --allow-writable-plugins
};

// Runs a parsed command; returns the exit status.
using CommandRun = std::function<int()>;

CommandRun addInfoCommand(CLI::App& app, const GlobalOptions& global);
CommandRun addDumpCommand(CLI::App& app, const GlobalOptions& global);
CommandRun addConvertCommand(CLI::App& app, const GlobalOptions& global);
CommandRun addDrawCommand(CLI::App& app, const GlobalOptions& global);
CommandRun addPluginsCommand(CLI::App& app, const GlobalOptions& global);
CommandRun addHelpCommand(CLI::App& app, const GlobalOptions& global);

}  // namespace vkrb

#endif
