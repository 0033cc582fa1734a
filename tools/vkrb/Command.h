// The commands of vkrb: each declares its operands and options
// (CommandDefinition) and returns what runs it once the command line is
// parsed. One file per command, in commands/.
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

// One command as its file declares it: its operands, options and flags. The
// parser itself is seen by one translation unit only (CommandLine.cpp),
// which builds its subcommand from these calls; a command file includes no
// parser header. The values are written while the command line is parsed;
// they must outlive the parse (a command keeps them in a shared object that
// its CommandRun holds). Every call returns *this, to chain.
class CommandDefinition {
 public:
  explicit CommandDefinition(CLI::App* command) : app(command) {}

  // An operand, required unless optional: FILE and IN complete as input
  // files, OUT as any file (the bash completion reads these names).
  CommandDefinition& operand(const std::string& name, std::string& value, const std::string& help,
                             bool required = true);
  // An operand that check() accepts ("") or refuses with a reason.
  CommandDefinition& operand(const std::string& name, std::string& value, const std::string& help, bool required,
                             std::function<std::string(const std::string&)> check);
  // An option with a value: valueName says what it is (DIR a folder, FORMAT a
  // format name, "a|b|c" one of those words; others a value to type).
  CommandDefinition& option(const std::string& name, std::string& value, const std::string& help,
                            const std::string& valueName = "TEXT");
  // An option whose value take() checks and keeps: "" accepts it, anything
  // else is the usage error's reason.
  CommandDefinition& option(const std::string& name, const std::string& valueName, const std::string& help,
                            std::function<std::string(const std::string&)> take);
  // The graph file a command reads: the operand FILE ('-': standard input)
  // and its --from FORMAT.
  CommandDefinition& graphFile(std::string& file, std::string& from);
  CommandDefinition& flag(const std::string& name, bool& value, const std::string& help);
  CommandDefinition& flag(const std::string& name, const std::string& help, std::function<void()> onSet);

 private:
  CLI::App* app;
};

// What a command may ask of the whole command line.
class CommandLineView {
 public:
  virtual ~CommandLineView() = default;
  // Adds a command; the definition stays valid as long as the command line.
  virtual CommandDefinition command(const std::string& name, const std::string& help) = 0;
  // The command names, in the order of the main help.
  virtual std::vector<std::string> commandNames() const = 0;
  // The help text of the command named, or of vkrb itself for "".
  virtual std::string helpText(const std::string& command) const = 0;
};

CommandRun addInfoCommand(CommandLineView& cli, const GlobalOptions& global);
CommandRun addDumpCommand(CommandLineView& cli, const GlobalOptions& global);
CommandRun addConvertCommand(CommandLineView& cli, const GlobalOptions& global);
CommandRun addDrawCommand(CommandLineView& cli, const GlobalOptions& global);
CommandRun addPluginsCommand(CommandLineView& cli, const GlobalOptions& global);
CommandRun addHelpCommand(CommandLineView& cli, const GlobalOptions& global);

}  // namespace vkrb

#endif
