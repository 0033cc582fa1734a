// The CLI11 application of vkrb: the one translation unit that sees the
// parser. Commands declare themselves through CommandDefinition.
#include "CommandLine.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <utility>

#include "BashCompletion.h"
#include "CLI/CLI.hpp"
#include "MemoryOption.h"
#include "Command.h"
#include "Failure.h"
#include "GraphInput.h"
#include "vekra/host/FormatTable.h"
#include "vekra/host/OutputFile.h"

namespace vkrb {
namespace {

const char DESCRIPTION[] =
    "Reads, converts and draws graph files (VKRB, JSON, GraphML, GML, DOT, edge lists and what\n"
    "other plugins read) through the Vekra plugins.";

const char FOOTER[] =
    "Run 'vkrb help COMMAND' or 'vkrb COMMAND --help' for the options of a command.\n"
    "\n"
    "Environment:\n"
    "  VEKRA_PLUGIN_PATH  plugin folders joined by ':'; an empty entry is the\n"
    "                     built-in folder\n"
    "  VKRB_PROGRESS_DELAY_MS  milliseconds of work before the progress bar shows\n"
    "                     (default 1000; meant for tests)\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the import, the conversion or the output failed (one line on standard\n"
    "     error says why)\n"
    "  2  wrong usage";

// Help texts that start with the usage line and show each option with its
// value name only.
class HelpFormatter : public CLI::Formatter {
 public:
  // The usage line comes before the description, the reverse of CLI11's own order. The commands
  // use this formatter too, as parseAndRun sets it before it adds them.
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    std::string text = make_usage(app, name);
    if (!app->get_description().empty()) text += app->get_description() + "\n";
    text += make_positionals(app) + make_groups(app, mode) + make_subcommands(app, mode);
    if (!app->get_footer().empty()) text += "\n" + app->get_footer() + "\n";
    return text;
  }
  // "  info FILE    summary..." : a command with its operands.
  std::string make_subcommand(const CLI::App* sub) const override {
    std::string name = sub->get_name();
    for (const CLI::Option* opt : sub->get_options())
      if (opt->get_positional()) name += " " + opt->get_name();
    std::string line = "  " + name;
    // Pads the summary to the column width, which parseAndRun sets to 24: "info FILE" has 9
    // characters, plus 2 of indent, so 24 - 9 - 2 = 13 spaces follow. A name that reaches the
    // column gets one space, so the unsigned subtraction cannot wrap.
    line += std::string(name.size() + 2 < get_column_width() ? get_column_width() - name.size() - 2 : 1, ' ');
    return line + sub->get_description() + "\n";
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    // A type size of 0 marks a flag, which has no value to name; an operand is already shown by
    // its own name.
    if (opt->get_positional() || opt->get_type_size() == 0) return std::string();
    return " " + opt->get_type_name();
  }
};

// Writes text to standard output; false (with the one failure line printed)
// when it could not be written.
bool writeStdout(const std::string& text) {
  // Both the C++ and the C buffer are flushed here because a full disk may show only when the
  // bytes leave the process, and a run that lost its output must not end with status 0.
  std::cout << text;
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  failOutput("-", systemReason(errno));
  return false;
}

// The options keep references into global and write to it while app.parse runs, so global must
// still exist then and holds its defaults until then.
void addGlobalOptions(CLI::App& app, GlobalOptions& global) {
  // Extra arguments are off so that each --plugins takes one folder and does not swallow the words
  // after it. The validator refuses an empty folder name by returning a message; an empty string
  // means the value is accepted.
  app.add_option("--plugins", global.pluginDirs,
                 "load the plugins from DIR (may be repeated) instead of the folders of "
                 "VEKRA_PLUGIN_PATH or the built-in plugin folder")
      ->type_name("DIR")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](const std::string& dir) { return dir.empty() ? std::string("needs a folder") : std::string(); },
          "", "non-empty"));
  app.add_flag("-q,--quiet", global.quiet, "no notes and no progress on standard error");
  // A size that parseByteSize refuses is thrown as a ValidationError, which is a ParseError, so
  // parseAndRun reports it as wrong usage (status 2) and not as a failed run.
  app.add_option_function<std::string>(
         "--max-memory",
         [&global](const std::string& size) {
           if (!parseByteSize(size, global.maxMemory))
             throw CLI::ValidationError("--max-memory", "needs a SIZE such as 512M or 2G, not '" + size + "'");
         },
         "refuse a graph that would need more than SIZE bytes (K, M, G, T: powers of 1024; default: the "
         "physical memory available)")
      ->type_name("SIZE");
  app.add_flag("--allow-writable-plugins", global.allowWritablePlugins,
               "load plugins from folders and files every user may write to (skipped otherwise)");
}

// What completes a value of opt, from its value name: DIR a folder, FORMAT a
// format name, FILE an input, OUT any file, "a|b|c" one of those words.
CompletionOption completionOf(const CLI::Option* opt, const std::string& commandName) {
  CompletionOption o;
  for (const std::string& n : opt->get_lnames()) o.names.push_back("--" + n);
  for (const std::string& n : opt->get_snames()) o.names.push_back("-" + n);
  // CLI11 appends a validator's description to the type name. The validators in this file leave it
  // empty, which keeps names such as "DIR" equal to the words tested below. An operand is
  // classified by its own name instead.
  const std::string type = opt->get_positional() ? opt->get_name() : opt->get_type_name();
  if (!opt->get_positional() && opt->get_items_expected_max() == 0) {
    o.value = CompletionValue::NONE;
  } else if (type == "DIR") {
    o.value = CompletionValue::FOLDER;
  } else if (type == "FORMAT") {
    o.value = CompletionValue::WORDS;
    // completionScript loads the plugins before it gets here, so that their formats can be among
    // the words.
    o.words = vkr::formatNames();
  } else if (type == "FILE" || type == "IN") {
    o.value = CompletionValue::INPUT;
  } else if (type == "OUT") {
    o.value = CompletionValue::OUTPUT;
  } else if (type == "COMMAND" && commandName == "help") {
    o.value = CompletionValue::WORDS;  // filled by the caller: the command names
  } else if (type.find('|') != std::string::npos) {
    o.value = CompletionValue::WORDS;
    // For "auto|all|none" (13 characters) at goes 0, 5, 9 and gives "auto", "all", "none"; the
    // last word finds no bar, so bar is the size, at becomes 14 and the loop ends.
    for (std::size_t at = 0; at <= type.size();) {
      const std::size_t bar = std::min(type.find('|', at), type.size());
      o.words.push_back(type.substr(at, bar - at));
      at = bar + 1;
    }
  } else {
    o.value = CompletionValue::ANYTHING;
  }
  return o;
}

// The extensions of every format a loaded import plugin reads.
std::vector<std::string> readableExtensions() {
  std::vector<std::string> out;
  // A format with an empty importPlugin is left out, since its files are no use as inputs. An
  // extension that two formats share is listed twice.
  for (const vkr::FileFormat& f : vkr::formatTable())
    if (!f.importPlugin.empty()) out.insert(out.end(), f.extensions.begin(), f.extensions.end());
  return out;
}

// The main help's footer, ending with the format names of the plugins loaded
// (those of the --plugins folders when they were given before --help).
std::string mainFooter(const GlobalOptions& global) {
  // knownFormats loads the plugins, so this is called once help is asked for and not while the
  // application is set up.
  return std::string(FOOTER) + "\n\nFormats (--from, --to): " + knownFormats(global);
}

// The completion script of app, as its parser knows it.
std::string completionScript(const CLI::App& app, const GlobalOptions& global) {
  loadCommandPlugins(global);
  CompletionDefinition d;
  // An empty group is how CLI11 hides an option, which keeps --bash-completion out of its own
  // script. Options without a long name are left out too.
  for (const CLI::Option* opt : app.get_options())
    if (!opt->get_lnames().empty() && opt->get_group() != "") d.global.push_back(completionOf(opt, ""));
  std::vector<std::string> commandNames;
  for (const CLI::App* sub : app.get_subcommands({})) {
    CompletionCommand c;
    c.name = sub->get_name();
    commandNames.push_back(c.name);
    for (const CLI::Option* opt : sub->get_options()) {
      if (opt->get_positional())
        c.operands.push_back(completionOf(opt, c.name));
      else if (!opt->get_lnames().empty() && opt->get_group() != "")
        c.options.push_back(completionOf(opt, c.name));
    }
    d.commands.push_back(std::move(c));
  }
  // The operand of the help command needs this second pass: its words are the command names,
  // complete only after the loop above. completionOf leaves it as WORDS with an empty list, which
  // is the mark looked for here.
  for (CompletionCommand& c : d.commands)
    for (CompletionOption& o : c.operands)
      if (o.value == CompletionValue::WORDS && o.words.empty()) o.words = commandNames;
  d.inputExtensions = readableExtensions();
  return bashCompletionScript(d);
}

// The commands' view of the application.
class Application : public CommandLineView {
 public:
  // Keeps references, so app and global must outlive this object; parseAndRun declares both before
  // it.
  Application(CLI::App& app, const GlobalOptions& global) : app(app), global(global) {}
  CommandDefinition command(const std::string& name, const std::string& help) override {
    return CommandDefinition(app.add_subcommand(name, help));
  }
  std::vector<std::string> commandNames() const override {
    std::vector<std::string> names;
    // The empty filter makes CLI11 return the declared commands; called without an argument, it
    // would return the ones found on the command line.
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
  }
  std::string helpText(const std::string& command) const override {
    if (command.empty()) {
      app.footer(mainFooter(global));
      // The formatter is called directly because app.help() hands over to a command already
      // parsed. While "vkrb help" runs, that is the help command itself, and its text would be
      // printed instead of the main help.
      return app.get_formatter()->make_help(&app, "vkrb", CLI::AppFormatMode::Normal);
    }
    // CLI11 throws for a name it does not know, so command has to be one of commandNames().
    return app.get_subcommand(command)->help("vkrb");
  }

 private:
  CLI::App& app;
  const GlobalOptions& global;
};

int usageError(const CLI::App& app, const CLI::ParseError& e) {
  std::string command;
  // Without a filter this gives the commands recognised before the error. A bad option after "vkrb
  // info" thus suggests 'vkrb info --help', and an error before any command suggests 'vkrb
  // --help'.
  for (const CLI::App* sub : app.get_subcommands()) command = sub->get_name() + " ";
  std::cerr << "vkrb: " << e.what() << "\nTry 'vkrb " << command << "--help' for more information.\n";
  return EXIT_USAGE;
}

int parseAndRun(int argc, char** argv) {
  CLI::App app(DESCRIPTION, "vkrb");
  app.set_version_flag("--version", std::string("vkrb ") + VEKRA_VERSION, "show the version and exit");
  app.set_help_flag("-h,--help", "show this help and exit");
  app.require_subcommand(1, 1);
  // Lets a global option follow the command, as in "vkrb info --quiet FILE": what the command does
  // not know is tried on the main application. A command copies this setting, the help flag and
  // the formatter from app when it is added, so all of them must be set before the loop below.
  app.fallthrough();
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(24);
  formatter->label("SUBCOMMAND", "COMMAND");
  formatter->label("Subcommands", "Commands");
  formatter->label("Positionals", "Operands");
  app.formatter(formatter);
  GlobalOptions global;
  addGlobalOptions(app, global);
  // Hidden (no group): the build writes the installed completion script with it.
  bool completion = false;
  app.add_flag("--bash-completion", completion, "print the bash completion script and exit")->group("");
  Application cli(app, global);
  std::vector<std::pair<CLI::App*, CommandRun>> commands;
  for (CommandRun (*add)(CommandLineView&, const GlobalOptions&) :
       {addInfoCommand, addDumpCommand, addConvertCommand, addDrawCommand, addPluginsCommand, addHelpCommand}) {
    // Each add function has to declare one command, since the newest entry of app's list is taken
    // as the command that run belongs to.
    CommandRun run = add(cli, global);
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  // A command copies the footer at its creation as well, so setting it earlier would repeat it in
  // the help of each command.
  app.footer(FOOTER);  // the main help's alone
  try {
    std::vector<std::string> words = parserWords(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before the parse, because require_subcommand would turn a lone --bash-completion
    // into a usage error. The script is therefore built with the default global options.
    if (words.size() == 1 && words[0] == "--bash-completion") return writeStdout(completionScript(app, global)) ? 0 : EXIT_FAILED;
    app.parse(words);
  } catch (const CLI::CallForHelp&) {
    // app.help() hands over to the command parsed, if there is one, so this footer shows for "vkrb
    // --help" and not for "vkrb info --help".
    app.footer(mainFooter(global));
    return writeStdout(app.help()) ? 0 : EXIT_FAILED;
  } catch (const CLI::CallForVersion& e) {
    return writeStdout(std::string(e.what()) + "\n") ? 0 : EXIT_FAILED;
  } catch (const CLI::ParseError& e) {
    // Exit code 0 marks a request that CLI11 raises as an exception, not a mistake, so it gets the
    // help text on standard output.
    if (e.get_exit_code() == 0) return writeStdout(app.help()) ? 0 : EXIT_FAILED;
    return usageError(app, e);
  }
  // global is filled in by now. Quiet mode and the signal clean-up are set before a command runs,
  // as its run may print notes and write files.
  setQuiet(global.quiet);
  vkr::OutputFile::cleanUpOnSignals();
  // The parse has let exactly one command through, so the first one marked as parsed is the one to
  // run, and its result is the exit status.
  for (auto& [sub, run] : commands)
    if (sub->parsed()) return run();
  return EXIT_USAGE;
}

}  // namespace

CommandDefinition& CommandDefinition::operand(const std::string& name, std::string& value, const std::string& help,
                                              bool required) {
  // A name without dashes makes this a positional in CLI11. value is bound by reference and
  // written during the parse, so it must live until then; it keeps its content when an optional
  // operand is absent.
  CLI::Option* o = app->add_option(name, value, help);
  if (required) o->required();
  return *this;
}

CommandDefinition& CommandDefinition::operand(const std::string& name, std::string& value, const std::string& help,
                                              bool required, std::function<std::string(const std::string&)> check) {
  // check returns an empty string to accept the value, or else the reason for refusing it, which
  // ends as a usage error.
  CLI::Option* o = app->add_option(name, value, help)->check(CLI::Validator(check, "", name));
  if (required) o->required();
  return *this;
}

CommandDefinition& CommandDefinition::option(const std::string& name, std::string& value, const std::string& help,
                                             const std::string& valueName) {
  app->add_option(name, value, help)->type_name(valueName);
  return *this;
}

CommandDefinition& CommandDefinition::option(const std::string& name, const std::string& valueName,
                                             const std::string& help,
                                             std::function<std::string(const std::string&)> take) {
  // No variable is bound here: the validator hands the value to take during the parse, and a
  // non-empty return refuses it. The lambda holds its own copy of take because it runs after this
  // method has returned.
  app->add_option(name, help)
      ->type_name(valueName)
      ->check(CLI::Validator([take](std::string& value) { return take(value); }, "", name));
  return *this;
}

CommandDefinition& CommandDefinition::graphFile(std::string& file, std::string& from) {
  // FILE and FORMAT are more than help text: completionOf compares them to choose what the shell
  // completes, so a new wording here needs a change there.
  return operand("FILE", file, "the graph file ('-': standard input)")
      .option("--from", from, "FILE's format, by name (default: by its extension, then its content)", "FORMAT");
}

CommandDefinition& CommandDefinition::flag(const std::string& name, bool& value, const std::string& help) {
  app->add_flag(name, value, help);
  return *this;
}

CommandDefinition& CommandDefinition::flag(const std::string& name, const std::string& help,
                                           std::function<void()> onSet) {
  // onSet runs during the parse, before the command's own run, and not at all when the flag is
  // absent.
  app->add_flag_callback(name, std::move(onSet), help);
  return *this;
}

std::vector<std::string> parserWords(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  bool ended = false;  // after "--" every word is an operand
  for (const std::string& a : args) {
    ended = ended || a == "--";
    // "--from=" becomes "--from" and an empty word. The size test leaves "--=" whole, as it has no
    // name to split off.
    if (!ended && a.size() > 3 && a.compare(0, 2, "--") == 0 && a.back() == '=') {
      words.push_back(a.substr(0, a.size() - 1));
      words.emplace_back();
    } else {
      words.push_back(a);
    }
  }
  // CLI11 takes words from the back of the vector, so "info g --from=" is returned as "",
  // "--from", "g", "info".
  return std::vector<std::string>(words.rbegin(), words.rend());
}

int runCommandLine(int argc, char** argv) {
  try {
    // Parse errors do not get this far, since parseAndRun turns them into a status itself.
    // bad_alloc has to be caught before std::exception, its base class, or its own message would
    // never be used.
    return parseAndRun(argc, argv);
  } catch (const std::bad_alloc&) {
    return failGeneral("out of memory");
  } catch (const std::exception& e) {
    return failGeneral(e.what());
  }
}

}  // namespace vkrb
