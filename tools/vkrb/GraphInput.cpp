// The choice of reader and writer for a file, and the checks before a read
// that give a clear reason for the common faults (missing, a folder, no read
// permission, empty).
#include "GraphInput.h"

#include "MemoryOption.h"
#include "vekra/MemoryBudget.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "CompressedFile.h"
#include "Failure.h"
#include "OutputFile.h"
#include "PluginHost.h"
#include "ProgressBar.h"
#include "vekra/FormatDeclaration.h"
#include "vekra/Graph.h"
#include "vekra/FormatLookup.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"

namespace vkrb {
namespace {

bool failed(const std::string& path, const std::string& reason) {
  fail(path, reason);
  return false;
}

bool failedOutput(const std::string& path, const std::string& reason) {
  failOutput(path, reason);
  return false;
}

// The extension of path's file name, lower case, without the dot; "" when none.
std::string extensionOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= nameStart || dot + 1 == path.size()) return std::string();
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// NAME in upper case, as files of that format are called in messages.
std::string shoutedName(const vkr::FileFormat& format) {
  std::string name = format.name;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Whether path can be read as a file; reason when not.
bool readableFile(const std::string& path, std::string& reason) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    reason = systemReason(path.empty() ? ENOENT : errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    reason = systemReason(EISDIR);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = systemReason(errno);
    return false;
  }
  close(fd);
  return true;
}

// All bytes of fd; false with errno set when a read fails.
bool readAll(int fd, std::string& bytes) {
  char buf[1 << 16];
  while (true) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

// Standard input copied into an unnamed memory file, so that a plugin reading
// by file name can read it: "/proc/self/fd/N", or "" with reason.
std::string standardInputFile(std::string& reason) {
  const int fd = memfd_create("vkrb-stdin", MFD_CLOEXEC);
  std::string bytes;
  if (fd < 0 || !readAll(0, bytes)) {
    reason = systemReason(errno);
    return std::string();
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = systemReason(errno);
      return std::string();
    }
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);  // kept open until the process ends
}

// A hint for a file a reader refused: what it looks like instead ("" when
// nothing is recognised; only a document that starts like JSON is).
std::string lookHint(const std::string& path) {
  std::string head;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  char buf[64];
  const ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  if (n <= 0) return std::string();
  head.assign(buf, static_cast<std::size_t>(n));
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0 || (first != std::string::npos && (head[first] == '{')))
    return " (it looks like a JSON document: give it the extension .json)";
  return std::string();
}

bool importWithPluginFor(const GlobalOptions& global, const std::string& path, const vkr::FileFormat& format,
                         vkr::Graph& target) {
  const LoadedPlugins& loaded = loadPlugins(global.pluginDirs, global.allowWritablePlugins);
  const std::string plugin = registeredPlugin(format.importPlugin);
  if (plugin.empty()) {
    for (const std::string& e : loaded.errors) warn(e);
    return failed(path, "no plugin reads " + shoutedName(format) + " files " + searchedText(loaded.folders));
  }
  std::string reason;
  std::string source = path;
  if (path == "-") {
    source = standardInputFile(reason);
    if (source.empty()) return failed(path, reason);
  } else if (format.name == "csv-tables") {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return failed(path, "csv-tables are read from a folder (nodes.csv, edges.csv, metadata.json)");
  } else if (!readableFile(path, reason)) {
    return failed(path, reason);
  }
  // Standard input too: its copy is a file like any other.
  if (const vkr::Compression kind = format.name == "csv-tables" ? vkr::Compression::NONE : compressionOfFile(source);
      kind != vkr::Compression::NONE && !readerDecompresses(format.name)) {
    source = decompressedCopy(source, kind, reason);
    if (source.empty()) return failed(path, reason);
  }
  const PluginResult result = importWithPlugin(plugin, source, target, &format);
  if (!result.ok) {
    return failed(path, result.reason + (path != "-" && format.name != "json" ? lookHint(path) : ""));
  }
  std::cerr << result.pluginMessages;
  return true;
}

// Whether a .json file is node-link JSON rather than the command's own form,
// by its content (the node-link plugin's recognition).
bool nodeLinkContent(const GlobalOptions& global, const std::string& path) {
  vkr::FileFormat nodeLink;
  if (!vkr::formatNamed("node-link", nodeLink)) return false;
  loadPlugins(global.pluginDirs, global.allowWritablePlugins);
  const vkr::ImportModule* plugin =
      dynamic_cast<const vkr::ImportModule*>(vkr::PluginLister::instance()->pluginInformation(nodeLink.importPlugin));
  return plugin && plugin->recognise(headOf(path, vkr::RECOGNITION_HEAD_SIZE)).score >= 50;
}

// The reader for path: the format named, else the one of path's extension,
// else a loaded plugin that declares that extension, else VKRB. False with a
// failure line for an unknown format name.
bool inputFormat(const GlobalOptions& global, const std::string& path, const std::string& name,
                 vkr::FileFormat& format) {
  if (!name.empty()) {
    if (vkr::formatNamed(name, format)) return true;
    return failed(path, "unknown format '" + name + "' (known: " + knownFormats() + ")");
  }
  // "g.graphml.gz" is read as "g.graphml" (decompressed whatever its name).
  const std::string named = vkr::withoutCompressionExtension(path);
  if (path != "-" && vkr::formatOfFile(named, format)) return true;
  const std::string extension = path == "-" ? std::string() : extensionOf(named);
  if (!extension.empty()) {
    loadPlugins(global.pluginDirs, global.allowWritablePlugins);
    const std::string plugin = findPlugin(PluginKind::Import, extension);
    if (!plugin.empty()) {
      format = vkr::FileFormat();
      format.name = extension;
      format.importPlugin = plugin;
      return true;
    }
  }
  return vkr::formatNamed("vkrb", format);
}

}  // namespace

bool importGraph(const GlobalOptions& global, const std::string& path, const std::string& format,
                 vkr::Graph& target) {
  // The budget the reader checks its counts against; a command that spends
  // more per element after the import (draw) sets its own before.
  if (vkr::memoryBudget().limit == vkr::MemoryBudget::NO_LIMIT) setCommandBudget(global.maxMemory, 0, 0);
  vkr::FileFormat chosen;
  if (!inputFormat(global, path, format, chosen)) return false;
  if (chosen.name == "json" && format.empty() && path != "-" && nodeLinkContent(global, path))
    vkr::formatNamed("node-link", chosen);
  return importWithPluginFor(global, path, chosen, target);
}

std::string outputFormat(const std::string& path) {
  vkr::FileFormat format;
  if (!vkr::formatOfFile(vkr::withoutCompressionExtension(path), format)) return std::string();
  return !format.exportPlugin.empty() ? format.name : std::string();
}

std::string knownFormats() {
  std::string names;
  for (const std::string& name : vkr::formatNames()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

bool exportGraph(const GlobalOptions& global, vkr::Graph& graph, const std::string& format, OutputFile& out,
                 const FormatParameters& parameters) {
  std::string reason;
  // "g.graphml.gz" is written compressed.
  const vkr::Compression packing = out.isStandardOutput() ? vkr::Compression::NONE : vkr::compressionOfName(out.path());
  {
    vkr::FileFormat chosen;
    if (!vkr::formatNamed(format, chosen))
      return failedOutput(out.path(), "unknown format '" + format + "' (known: " + knownFormats() + ")");
    chosen.parameters.insert(chosen.parameters.end(), parameters.begin(), parameters.end());
    const LoadedPlugins& loaded = loadPlugins(global.pluginDirs, global.allowWritablePlugins);
    const std::string plugin = registeredPlugin(chosen.exportPlugin);
    if (plugin.empty()) {
      for (const std::string& e : loaded.errors) warn(e);
      return failedOutput(out.path(), "no plugin writes " + shoutedName(chosen) + " files " + searchedText(loaded.folders));
    }
    errno = 0;
    PluginResult result;
    if (packing == vkr::Compression::NONE) {
      result = exportWithPlugin(plugin, graph, out.ostream(), &chosen);
    } else {
      const bool written = writeCompressed(packing, out.ostream(), [&](std::ostream& os) {
        result = exportWithPlugin(plugin, graph, os, &chosen);
        return result.ok;
      });
      if (result.ok && !written) out.writeFailed(errno);
    }
    if (!result.ok) {
      const int err = errno;
      // A failed write tells the system's reason; a refused graph the plugin's.
      if (!out.ostream() || std::ferror(out.stream())) {
        out.writeFailed(err);
      } else {
        return failedOutput(out.path(), result.reason);
      }
    }
  }
  if (!out.commit(reason)) return failedOutput(out.path(), reason);
  return true;
}

bool exportTables(const GlobalOptions& global, vkr::Graph& graph, const std::string& dir) {
  vkr::FileFormat chosen;
  if (!vkr::formatNamed("csv-tables", chosen)) return failedOutput(dir, "unknown format 'csv-tables'");
  const LoadedPlugins& loaded = loadPlugins(global.pluginDirs, global.allowWritablePlugins);
  const std::string plugin = registeredPlugin(chosen.exportPlugin);
  if (plugin.empty()) {
    for (const std::string& e : loaded.errors) warn(e);
    return failedOutput(dir, "no plugin writes csv-tables " + searchedText(loaded.folders));
  }
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return failedOutput(dir, systemReason(errno));
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return failedOutput(dir, "csv-tables are written into a folder");
  bool hasSubgraphs = !graph.subGraphs().empty();
  for (const char* table : {"nodes", "edges", "subgraphs", "metadata"}) {
    const std::string name = std::string(table) == "metadata" ? "metadata.json" : std::string(table) + ".csv";
    OutputFile out(dir + "/" + name);
    if (std::string(table) == "subgraphs" && !hasSubgraphs) {
      // No subgraphs: no table, and none left from an earlier run.
      unlink(out.path().c_str());
      continue;
    }
    std::string reason;
    if (!out.open(reason)) return failedOutput(out.path(), reason);
    vkr::FileFormat one = chosen;
    one.parameters.emplace_back("tables::table", table);
    errno = 0;
    const PluginResult result = exportWithPlugin(plugin, graph, out.ostream(), &one);
    if (!result.ok) {
      if (!out.ostream() || std::ferror(out.stream())) out.writeFailed(errno);
      else return failedOutput(out.path(), result.reason);
    }
    if (!out.commit(reason)) return failedOutput(out.path(), reason);
  }
  return true;
}

}  // namespace vkrb
