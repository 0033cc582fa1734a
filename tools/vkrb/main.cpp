// vkrb: the command-line host of the VKRB import and export plugins. Parses
// the command line, loads the plugins and runs one command.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Draw.h"
#include "InfoText.h"
#include "GraphLifetime.h"
#include "JsonDump.h"
#include "JsonRead.h"
#include "PluginHost.h"
#include "vekra/Graph.h"

namespace {

const char USAGE[] =
    "Usage: vkrb [OPTIONS] COMMAND [FILE...]\n"
    "Reads and writes Vekra binary graph files (.vkrb) through the VKRB plugins.\n"
    "\n"
    "Commands:\n"
    "  info FILE       summary: counts, the subgraph tree, the properties and\n"
    "                  attributes of each graph\n"
    "  dump FILE       the whole imported graph as one JSON document on standard output\n"
    "  convert IN OUT  IN.vkrb to OUT.json (the document of 'dump'), or the\n"
    "                  reverse, IN.json to OUT.vkrb; OUT's extension decides\n"
    "  draw FILE OUT   an SVG picture of the graph in OUT ('-': standard output)\n"
    "  plugins         the plugins found, with their metadata\n"
    "\n"
    "Options:\n"
    "  --plugins DIR   load the plugins from DIR (may be repeated) instead of the\n"
    "                  folders of VEKRA_PLUGIN_PATH or the built-in plugin folder\n"
    "  --partial       dump: print what was imported even when the import fails\n"
    "  --layout NAME   draw: node positions and edge bends from the layout property\n"
    "                  NAME (default viewLayout; an empty NAME: vkrb places the nodes)\n"
    "  --color NAME, --size NAME, --label NAME\n"
    "                  draw: colours, node sizes and node labels from these\n"
    "                  properties (default viewColor, viewSize, viewLabel)\n"
    "  --subgraphs     draw: outline each subgraph\n"
    "  --max-labels N  draw: beyond N nodes (default 500) thin edges, no labels\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VEKRA_PLUGIN_PATH  plugin folders joined by ':'; an empty entry is the\n"
    "                     built-in folder\n"
    "\n"
    "Exit status: 0 success, 1 the import, the conversion or the output failed,\n"
    "2 wrong usage.\n";

struct Options {
  std::string command;
  std::string file;
  std::string output;  // convert: the file to write
  bool toJson = false;  // convert: OUT is a .json file, else a .vkrb file
  std::vector<std::string> pluginDirs;
  bool partial = false;
  vkrb::DrawOptions draw;  // draw: what to draw with
  bool drawOptionSeen = false;
};

// Whether path ends with extension (".json"), letters compared without case.
bool hasExtension(const std::string& path, const char* extension) {
  const std::size_t n = std::strlen(extension);
  if (path.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != extension[i]) return false;
  return true;
}

int usageError(const std::string& message) {
  std::cerr << "vkrb: " << message << "\nTry 'vkrb --help' for more information.\n";
  return 2;
}

// Fills options from argv. Returns -1 to go on, otherwise the exit status
// (help and version are done here, usage errors reported here).
int parseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  std::string drawError;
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
    } else if (int d = vkrb::parseDrawOption(argc, argv, i, options.draw, drawError); d != 0) {
      if (d < 0) return usageError(drawError);
      options.drawOptionSeen = true;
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
  } else if (options.command == "convert") {
    if (operands != 2) return usageError("'convert' needs IN and OUT");
    options.file = positional[1];
    options.output = positional[2];
    if (hasExtension(options.output, ".json"))
      options.toJson = true;
    else if (!hasExtension(options.output, ".vkrb"))
      return usageError("'convert' writes OUT.json or OUT.vkrb, not '" + options.output + "'");
  } else if (options.command == "draw") {
    if (operands != 2) return usageError("'draw' needs FILE and OUT");
    options.file = positional[1];
    options.output = positional[2];
  } else {
    return usageError("unknown command '" + options.command + "'");
  }
  if (options.partial && options.command != "dump")
    return usageError("option '--partial' applies to 'dump' only");
  if (options.drawOptionSeen && options.command != "draw")
    return usageError("the drawing options apply to 'draw' only");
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

// The plugins of the folders, loaded; their load errors are printed by the
// caller when a needed plugin is missing.
std::vector<std::string> loadPluginsFor(const Options& options, std::vector<std::string>& folders) {
  folders = vkrb::pluginFolders(options.pluginDirs);
  return vkrb::loadPlugins(folders);
}

std::string searched(const std::vector<std::string>& folders) {
  return "(searched " + (folders.empty() ? std::string("no folder") : joined(folders)) + ")";
}

// convert IN.vkrb OUT.json: the dump, to a file.
int convertToJson(const Options& options) {
  std::vector<std::string> folders;
  const std::vector<std::string> loadErrors = loadPluginsFor(options, folders);
  const std::string pluginName = vkrb::vkrbImportPluginName();
  if (pluginName.empty()) {
    printLoadErrors(loadErrors);
    std::cerr << "vkrb: cannot import " << options.file << ": no plugin reads VKRB files " << searched(folders)
              << "\n";
    return 1;
  }
  vkrb::GraphUntilExit graph(vkr::newGraph());
  const vkrb::ImportResult result = vkrb::importFile(pluginName, options.file, *graph);
  if (!result.ok) {
    std::cerr << "vkrb: " << result.reason << "\n";
    return 1;
  }
  std::cerr << result.pluginMessages;
  std::FILE* out = std::fopen(options.output.c_str(), "wb");
  if (out == nullptr) {
    std::cerr << "vkrb: cannot write " << options.output << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  errno = 0;
  bool written = vkrb::dumpGraphJson(*graph, out);
  int err = errno;
  if (std::fclose(out) != 0 && written) {
    written = false;
    err = errno;
  }
  if (written) return 0;
  std::remove(options.output.c_str());
  std::cerr << "vkrb: cannot write " << options.output << ": "
            << (err != 0 ? std::strerror(err) : "the output was not written completely") << "\n";
  return 1;
}

// convert IN.json OUT.vkrb: the document back to a graph, written by the
// export plugin.
int convertToVkrb(const Options& options) {
  vkrb::GraphUntilExit graph(vkr::newGraph());
  const vkrb::JsonFileResult read = vkrb::readGraphJsonFile(options.file, *graph);
  if (!read.ok) {
    std::cerr << "vkrb: cannot " << (read.readable ? "convert " : "read ") << options.file << ": " << read.error
              << "\n";
    return 1;
  }
  std::vector<std::string> folders;
  const std::vector<std::string> loadErrors = loadPluginsFor(options, folders);
  const std::string pluginName = vkrb::vkrbExportPluginName();
  if (pluginName.empty()) {
    printLoadErrors(loadErrors);
    std::cerr << "vkrb: cannot write " << options.output << ": no plugin writes VKRB files " << searched(folders)
              << "\n";
    return 1;
  }
  const vkrb::ExportResult result = vkrb::exportFile(pluginName, *graph, options.output);
  if (!result.ok) {
    std::cerr << "vkrb: " << result.reason << "\n";
    return 1;
  }
  return 0;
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
  vkrb::GraphUntilExit graph(vkr::newGraph());
  const vkrb::ImportResult result = vkrb::importFile(pluginName, options.file, *graph);
  if (!result.ok) {
    std::cerr << "vkrb: " << result.reason << "\n";
    if (options.command == "dump" && options.partial && !vkrb::dumpGraphJson(*graph, stdout))
      outputFailed();
    return 1;
  }
  std::cerr << result.pluginMessages;
  if (options.command == "dump") return vkrb::dumpGraphJson(*graph, stdout) ? 0 : outputFailed();
  if (options.command == "draw") return vkrb::runDraw(*graph, options.output, options.draw);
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
    if (options.command == "plugins") return runPlugins(options);
    if (options.command == "convert") return options.toJson ? convertToJson(options) : convertToVkrb(options);
    return runImport(options);
  } catch (const std::bad_alloc&) {
    std::cerr << "vkrb: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "vkrb: " << e.what() << "\n";
  }
  return 1;
}
