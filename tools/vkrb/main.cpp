// vkrb: the command-line host of the VKRB import plugin. Parses the command
// line, loads the plugins and runs one command.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "InfoText.h"
#include "JsonDump.h"
#include "PluginHost.h"
#include "vekra/Graph.h"

namespace {

const char USAGE[] =
    "Usage: vkrb [OPTIONS] COMMAND [FILE]\n"
    "Reads Vekra binary graph files (.vkrb) through the VKRB import plugin.\n"
    "\n"
    "Commands:\n"
    "  info FILE       summary: counts, the subgraph tree, the properties and\n"
    "                  attributes of each graph\n"
    "  dump FILE       the whole imported graph as one JSON document on standard output\n"
    "  plugins         the plugins found, with their metadata\n"
    "\n"
    "Options:\n"
    "  --plugins DIR   load the plugins from DIR (may be repeated) instead of the\n"
    "                  folders of VEKRA_PLUGIN_PATH or the built-in plugin folder\n"
    "  --partial       dump: print what was imported even when the import fails\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VEKRA_PLUGIN_PATH  plugin folders joined by ':'; an empty entry is the\n"
    "                     built-in folder\n"
    "\n"
    "Exit status: 0 success, 1 the import failed, 2 wrong usage.\n";

struct Options {
  std::string command;
  std::string file;
  std::vector<std::string> pluginDirs;
  bool partial = false;
};

int usageError(const std::string& message) {
  std::cerr << "vkrb: " << message << "\nTry 'vkrb --help' for more information.\n";
  return 2;
}

// Fills options from argv. Returns -1 to go on, otherwise the exit status
// (help and version are done here, usage errors reported here).
int parseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      positional.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << USAGE;
      return 0;
    } else if (arg == "--version") {
      std::cout << "vkrb " << VEKRA_VERSION << "\n";
      return 0;
    } else if (arg == "--partial") {
      options.partial = true;
    } else if (arg == "--plugins" || arg.compare(0, 10, "--plugins=") == 0) {
      std::string dir;
      if (arg == "--plugins") {
        if (i + 1 >= argc) return usageError("option '--plugins' needs a folder");
        dir = argv[++i];
      } else {
        dir = arg.substr(10);
      }
      if (dir.empty()) return usageError("option '--plugins' needs a folder");
      options.pluginDirs.push_back(dir);
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (positional.empty()) return usageError("no command given");
  options.command = positional[0];
  const std::size_t operands = positional.size() - 1;
  if (options.command == "plugins") {
    if (operands != 0) return usageError("'plugins' takes no file");
  } else if (options.command == "info" || options.command == "dump") {
    if (operands == 0) return usageError("'" + options.command + "' needs a FILE");
    if (operands > 1) return usageError("'" + options.command + "' takes one FILE");
    options.file = positional[1];
  } else {
    return usageError("unknown command '" + options.command + "'");
  }
  if (options.partial && options.command != "dump")
    return usageError("option '--partial' applies to 'dump' only");
  return -1;
}

void printLoadErrors(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) std::cerr << "vkrb: warning: " << e << "\n";
}

std::string joined(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ":") + f;
  return text;
}

int outputFailed() {
  std::cerr << "vkrb: cannot write the output: " << std::strerror(errno) << "\n";
  return 1;
}

int runPlugins(const Options& options) {
  const std::vector<std::string> folders = vkrb::pluginFolders(options.pluginDirs);
  printLoadErrors(vkrb::loadPlugins(folders));
  vkrb::writePluginList(std::cout, folders);
  std::cout.flush();
  return std::cout ? 0 : outputFailed();
}

int runImport(const Options& options) {
  const std::vector<std::string> folders = vkrb::pluginFolders(options.pluginDirs);
  const std::vector<std::string> loadErrors = vkrb::loadPlugins(folders);
  const std::string pluginName = vkrb::vkrbImportPluginName();
  if (pluginName.empty()) {
    printLoadErrors(loadErrors);
    std::cerr << "vkrb: cannot import " << options.file << ": no plugin reads VKRB files (searched "
              << (folders.empty() ? std::string("no folder") : joined(folders)) << ")\n";
    return 1;
  }
  std::unique_ptr<vkr::Graph> graph(vkr::newGraph());
  const vkrb::ImportResult result = vkrb::importFile(pluginName, options.file, *graph);
  if (!result.ok) {
    std::cerr << "vkrb: " << result.reason << "\n";
    if (options.command == "dump" && options.partial && !vkrb::dumpGraphJson(*graph, stdout))
      outputFailed();
    return 1;
  }
  std::cerr << result.pluginMessages;
  if (options.command == "dump") return vkrb::dumpGraphJson(*graph, stdout) ? 0 : outputFailed();
  vkrb::writeInfo(std::cout, options.file, *graph);
  std::cout.flush();
  return std::cout ? 0 : outputFailed();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options options;
    const int status = parseArguments(argc, argv, options);
    if (status >= 0) {
      std::cout.flush();
      return status;
    }
    return options.command == "plugins" ? runPlugins(options) : runImport(options);
  } catch (const std::bad_alloc&) {
    std::cerr << "vkrb: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "vkrb: " << e.what() << "\n";
  }
  return 1;
}
