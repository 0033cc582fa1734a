// vkrb help [COMMAND]: the help of vkrb or of one command on standard output.
#include <memory>

#include "Command.h"
#include "Failure.h"
#include "vekra/host/OutputFile.h"

namespace vkrb {

// Registers the help command and returns the closure that prints the text through an OutputFile on
// standard output. The operand is optional, and command stays empty without it.
CommandRun addHelpCommand(CommandLineView& cli, const GlobalOptions&) {
  auto command = std::make_shared<std::string>();
  cli.command("help", "the help of vkrb, or of COMMAND")
      .operand("COMMAND", *command, "the command to explain", false, [&cli](const std::string& name) {
        // The name is checked against the registered commands during parsing; an empty result
        // accepts it.
        for (const std::string& known : cli.commandNames())
          if (known == name) return std::string();
        return "unknown command '" + name + "'";
      });
  // cli is held by reference and must still exist when the command runs.
  return [&cli, command] {
    const std::string text = cli.helpText(*command);
    vkr::OutputFile out("-");
    std::string reason;
    if (!out.open(reason)) return failOutput(out.path(), reason);
    out.ostream() << text;
    return out.commit(reason) ? 0 : failOutput(out.path(), reason);
  };
}

}  // namespace vkrb
