// vkrb help [COMMAND]: the help of vkrb or of one command on standard output.
#include <memory>

#include "CLI/CLI.hpp"
#include "Command.h"
#include "Failure.h"
#include "vekra/host/OutputFile.h"

namespace vkrb {

CommandRun addHelpCommand(CLI::App& app, const GlobalOptions&) {
  auto command = std::make_shared<std::string>();
  CLI::App* help = app.add_subcommand("help", "the help of vkrb, or of COMMAND");
  help->add_option("COMMAND", *command, "the command to explain")
      ->check(CLI::Validator(
          [&app](const std::string& name) {
            for (const CLI::App* sub : app.get_subcommands({}))
              if (sub->get_name() == name) return std::string();
            return "unknown command '" + name + "'";
          },
          "", "a command"));
  return [&app, command] {
    const std::string text = command->empty() ? app.get_formatter()->make_help(&app, "vkrb", CLI::AppFormatMode::Normal)
                                              : app.get_subcommand(*command)->help("vkrb");
    vkr::OutputFile out("-");
    std::string reason;
    if (!out.open(reason)) return failOutput(out.path(), reason);
    out.ostream() << text;
    return out.commit(reason) ? 0 : failOutput(out.path(), reason);
  };
}

}  // namespace vkrb
