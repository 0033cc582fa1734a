// Reading a graph from a file and writing one to a file, with the reader or
// writer chosen in one place each: by the format named, else by the file's
// extension.
#ifndef VKRB_GRAPHINPUT_H
#define VKRB_GRAPHINPUT_H

#include <string>
#include <utility>
#include <vector>

#include "Command.h"

namespace vkr {
class Graph;
}

namespace vkrb {

class OutputFile;

// Reads path ("-": standard input) into target, an empty root graph. format
// names the reader (a short name of vkr::formatNames()); "" picks it by path's extension, VKRB when the extension
// is none of the known ones (and for standard input). Loads the plugins when a
// plugin is needed. On failure prints the one failure line and returns false;
// target keeps what was read until then. Messages a plugin printed during a
// successful import are passed on.
bool importGraph(const GlobalOptions& global, const std::string& path, const std::string& format,
                 vkr::Graph& target);

// The format OUT's name selects (a short name of vkr::formatNames(): "json",
// "vkrb", "graphml", ...), "" when its extension is none the command writes.
std::string outputFormat(const std::string& path);

// The format names the command knows, joined by ", ", for messages and help.
std::string knownFormats();

// Plugin parameters (name, value) beyond those the format declares.
typedef std::vector<std::pair<std::string, std::string>> FormatParameters;

// Writes graph to out (opened) in format (a short format name), with the
// export plugin given parameters too ("json::pretty"), then commits out. On
// failure prints the one failure line and returns false; the old OUT then
// stays as it was.
bool exportGraph(const GlobalOptions& global, vkr::Graph& graph, const std::string& format, OutputFile& out,
                 const FormatParameters& parameters = FormatParameters());

// Writes graph as the tables of csv-tables into the folder dir (made when
// missing): each table through its own OutputFile, so each file in the
// folder is whole, the old one or the new. On failure prints the one failure
// line and returns false; tables already replaced stay replaced.
bool exportTables(const GlobalOptions& global, vkr::Graph& graph, const std::string& dir);

}  // namespace vkrb

#endif
