// The one way a front end reads and writes a graph file.
#include "vekra/host/GraphFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>
#include <new>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "vekra/Compression.h"
#include "vekra/DataSet.h"
#include "vekra/EdgeStream.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginLister.h"
#include "vekra/host/InputFile.h"
#include "vekra/host/OutputFile.h"
#include "vekra/host/PluginFolders.h"

namespace vkr {
namespace {

// A content score from which the content overrules the extension.
const int LIKELY = 50;

std::string inputLabel(const std::string& path) { return path == "-" ? "standard input" : path; }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The score of one given plugin, to set against the best score over all plugins. A plugin that is
// no importer gets a default Recognition.
Recognition recognisedBy(const std::string& plugin, std::string_view head) {
  const ImportModule* import = dynamic_cast<const ImportModule*>(PluginLister::instance()->pluginInformation(plugin));
  return import ? import->recognise(head.substr(0, RECOGNITION_HEAD_SIZE)) : Recognition();
}

// text with every occurrence of from that no digit follows replaced by to
// (so "/proc/self/fd/5" leaves "/proc/self/fd/55" alone).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after each inserted text, so a replacement that itself contains from is not
  // replaced again. from must not be empty: an empty match would not move the search past the
  // existing text.
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    const std::size_t end = at + from.size();
    if (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      at = end;
      continue;
    }
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

PluginRunResult failure(std::string reason) {
  PluginRunResult r;
  r.reason = std::move(reason);
  return r;
}

std::string noPluginReason(const char* verb, const FileFormat& format) {
  return std::string("no plugin ") + verb + " " + upper(format.name) + " files " + searchedText(loadPlugins().folders);
}

// The format whose file is a folder of tables: the host hands the folder to
// the import plugin as it is, and has the export plugin write each table
// ("tables::table") into its own safe file in the folder.
const char FOLDER_FORMAT[] = "csv-tables";
// Each pair holds the value passed as "tables::table" and the file written for it. The order is
// that of the messages, and exportFolder finds the edges table by its index 1, so a change of
// order must be made in both places.
const char* const FOLDER_TABLES[][2] = {
    {"nodes", "nodes.csv"}, {"edges", "edges.csv"}, {"subgraphs", "subgraphs.csv"}, {"metadata", "metadata.json"}};

// A folder cannot go through InputFile and the choice by extension or content, so this path skips
// them and hands the plugin the request's own path.
PluginRunResult importFolder(const ImportRequest& request, Graph& target) {
  struct stat st;
  if (stat(request.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return failure(std::string(FOLDER_FORMAT) + " are read from a folder (nodes.csv, edges.csv, metadata.json)");
  FileFormat format;
  if (!formatNamed(FOLDER_FORMAT, format) || format.importPlugin.empty())
    return failure(noPluginReason("reads", format));
  DataSet parameters;
  parameters.set<std::string>("file::filename", request.path);
  return runImportPlugin(format.importPlugin, target, parameters, request.held, request.progress);
}

// Declared early because exportFolder calls it before its definition near the end of the file. The
// default argument may stand only once, so the definition does not repeat it.
PluginRunResult writeGraphFile(const ExportRequest& request, const FileFormat& format, Graph& graph,
                               EdgeStream* edges = nullptr);

// With edges (a streamed conversion), the edges table is written first, so
// that a stream that fails leaves no table and no new folder behind; the
// messages keep the tables' order.
PluginRunResult exportFolder(const ExportRequest& request, const FileFormat& format, Graph& graph,
                             EdgeStream* edges = nullptr) {
  struct stat st;
  // Recorded before mkdir, since afterwards a folder made by this call looks like one that was
  // there already.
  const bool existed = stat(request.path.c_str(), &st) == 0;
  // EEXIST is let through because the path may be a folder already; the stat after it refuses
  // anything else of that name.
  if (::mkdir(request.path.c_str(), 0777) != 0 && errno != EEXIST) return failure(std::strerror(errno));
  if (stat(request.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return failure(std::string(FOLDER_FORMAT) + " are written into a folder");
  const std::size_t EDGES_TABLE = 1;
  const std::size_t tables = sizeof(FOLDER_TABLES) / sizeof(FOLDER_TABLES[0]);
  std::vector<std::size_t> order;
  // With a stream the order of writing is 1, 0, 2, 3 (edges, nodes, subgraphs, metadata); without
  // one it is 0, 1, 2, 3.
  if (edges != nullptr) order.push_back(EDGES_TABLE);
  for (std::size_t k = 0; k < tables; ++k)
    if (edges == nullptr || k != EDGES_TABLE) order.push_back(k);
  // Indexed by table and not by time of writing, so joining them below gives the order of
  // FOLDER_TABLES even when the edges went first. A skipped table leaves an empty string.
  std::vector<std::string> messages(tables);
  for (const std::size_t k : order) {
    const auto& table = FOLDER_TABLES[k];
    const std::string path = request.path + "/" + table[1];
    // No subgraphs: no table, and none left from an earlier run.
    if (std::string(table[0]) == "subgraphs" && graph.subGraphs().empty()) {
      ::unlink(path.c_str());
      continue;
    }
    // A copy for each table, so that the path and the "tables::table" parameter of one table do
    // not reach the next.
    ExportRequest one = request;
    one.path = path;
    one.format = format.name;
    one.parameters.emplace_back("tables::table", table[0]);
    PluginRunResult result = writeGraphFile(one, format, graph, edges);
    if (!result.ok) {
      // Only a folder made by this call is removed, and rmdir itself refuses one that is not
      // empty. When a later table fails, the folder and the tables already written stay.
      if (edges != nullptr && k == EDGES_TABLE && !existed) ::rmdir(request.path.c_str());
      result.reason = path + ": " + result.reason;
      return result;
    }
    messages[k] = result.messages;
  }
  PluginRunResult all;
  all.ok = true;
  for (const std::string& m : messages) all.messages += m;
  return all;
}

// Whether path is a regular file (through links) whose first bytes are not
// those of a compressed stream: one a failed stream can read again.
bool plainRegularFile(const std::string& path) {
  struct stat st;
  // The type is checked before opening: opening a FIFO could block until a writer comes, and
  // reading it would consume bytes that cannot be read again.
  if (path == "-" || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char head[16];
  // A file shorter than 16 bytes is no error; only the bytes really read are looked at.
  const std::size_t got = std::fread(head, 1, sizeof(head), f);
  std::fclose(f);
  return compressionOfHead(std::string_view(head, got)) == Compression::NONE;
}

// Whether OUT would be written through a temporary (a failed write leaves
// nothing): not standard output, not an existing file other than a regular
// one (a device, a FIFO); for a folder format, a folder or nothing.
bool writtenThroughTemporary(const std::string& path, bool folder) {
  if (path == "-") return false;
  struct stat st;
  // A missing target counts as true, since the write will create it. Any other stat error, such as
  // a folder on the way that may not be searched, counts as false.
  if (stat(followLinks(path).c_str(), &st) != 0) return errno == ENOENT;
  return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

// Tries, in order, the name given by the user, the file's extension unless the content clearly
// contradicts it, and then the content alone. A format found by name or by content may lack an
// importer, so callers must check importPlugin.
bool chooseInputFormat(const std::string& path, const std::string& name, std::string_view head, FormatChoice& out,
                       std::string& reason, bool& reasonNamesFile, const FormatHint& hint) {
  reasonNamesFile = false;
  out = FormatChoice();
  if (!name.empty()) {
    if (formatNamed(name, out.format)) return true;
    reason = "unknown format '" + name + "' (known: " + formatList() + ")";
    return false;
  }
  const Recognition content = recogniseContent(head);
  FileFormat byExtension;
  // "g.graphml.gz" is a GraphML file (head is what it decompresses to).
  const std::string named = withoutCompressionExtension(path);
  if (path != "-" && formatOfFile(named, byExtension) && !byExtension.importPlugin.empty()) {
    FileFormat byContent;
    // The content wins only with a score of at least 50 that also beats what the extension's own
    // plugin gives the same head, and only when it leads to another plugin. With 80 against 30 the
    // content is followed; with 80 against 80, or 40 against 0, the extension stands.
    if (content.score >= LIKELY && content.score > recognisedBy(byExtension.importPlugin, head).score &&
        formatNamed(content.format, byContent) && byContent.importPlugin != byExtension.importPlugin) {
      out.warning = "read as " + byContent.name + ", by its content (its extension says " + byExtension.name + ")";
      out.format = std::move(byContent);
    } else {
      out.format = std::move(byExtension);
    }
    return true;
  }
  // With no usable extension to contradict, any score above zero is enough.
  if (content.score > 0 && formatNamed(content.format, out.format)) return true;
  // An extension no plugin declares: maybe a plugin that did not load.
  const std::string extension = path == "-" ? std::string() : fileExtension(named);
  std::string unknownExtension;
  // The extra text is for an extension that no plugin declares. One that is declared for writing
  // only gets the plain message.
  if (!extension.empty() && !formatOfFile(named, byExtension)) {
    std::string searched = searchedText(loadPlugins().folders);
    // Drops the first and last characters, as the text is placed inside the parentheses this
    // message opens itself. The text must not be empty, or substr throws.
    searched = searched.substr(1, searched.size() - 2);
    unknownExtension = "; no plugin reads ." + extension + " files, " + searched;
  }
  reason = "cannot tell the format of " + inputLabel(path) + " (looks like " + describeContent(head) +
           unknownExtension + "): give " + hint.input + " (" + formatList() + ")";
  // The reason holds the input's label already, so a caller need not put the file name before it.
  reasonNamesFile = true;
  return false;
}

// A given name takes precedence over the extension, and either way the format must have an
// exporter. Standard output has no extension, so it needs a name. The search fills a local record,
// so out is unchanged on failure.
bool chooseOutputFormat(const std::string& path, const std::string& name, FileFormat& out, std::string& reason,
                        const FormatHint& hint) {
  FileFormat f;
  if (!name.empty()) {
    if (!formatNamed(name, f) || f.exportPlugin.empty()) {
      reason = "unknown output format '" + name + "' (known: " + formatList() + ")";
      return false;
    }
  } else if (path == "-" || !formatOfFile(withoutCompressionExtension(path), f) || f.exportPlugin.empty()) {
    reason = "cannot tell the format to write from the name '" + path + "'; give " + hint.output + " (" +
             formatList() + ")";
    return false;
  }
  out = std::move(f);
  return true;
}

PluginRunResult importGraphFile(const ImportRequest& request, Graph& target) {
  try {
    // The plugins must be loaded before any lookup, because the format table is built from those
    // the lister knows.
    loadPlugins();
    const std::string label = inputLabel(request.path);
    std::string reason;
    // Tested before the input is opened, since a folder is not read as a file.
    if (request.format == FOLDER_FORMAT) return importFolder(request, target);
    InputFile input;
    if (!input.open(request.path, reason)) return failure(reason);
    FormatChoice choice;
    PluginRunResult result;
    if (!chooseInputFormat(request.path, request.format, input.head(), choice, result.reason,
                           result.reasonNamesFile, request.hint))
      return result;
    if (choice.format.importPlugin.empty()) return failure(noPluginReason("reads", choice.format));
    std::string pluginPath;
    if (!input.pluginPath(choice.format.needsSeekableInput, pluginPath, reason)) return failure(reason);
    DataSet parameters;
    parameters.set<std::string>("file::filename", pluginPath);
    FileFormat::addParameters(choice.format.importParameters, parameters);
    std::string warning;
    if (!choice.warning.empty()) {
      warning = "warning: " + label + ": " + choice.warning + "\n";
      // The local string hides the stream function of the same name, hence the qualified call.
      // With ERRORS the warning is shown before the import starts; with WITH_WARNINGS it is put
      // before the returned messages, and only if the import succeeds.
      if (request.held == HeldMessages::ERRORS) vkr::warning() << warning << std::flush;
    }
    result = runImportPlugin(choice.format.importPlugin, target, parameters, request.held, request.progress);
    // Called once the plugin has run, because reading errors can appear up to the end. A failure
    // of the input replaces even a successful result, while a plain read error replaces only a
    // success, so that a reader's own reason is kept.
    const int readErrno = input.finish();
    // A compressed input that stopped early: its reason, not the reader's.
    if (!input.failure().empty()) result = failure(input.failure());
    else if (result.ok && readErrno != 0) result = failure(std::strerror(readErrno));
    // The plugin may have been given another path than the user's, such as a descriptor under
    // /proc/self/fd; the messages must show the name the user knows.
    result.reason = replaced(result.reason, pluginPath, label);
    result.messages = replaced(result.messages, pluginPath, label);
    // A reader's "FILE:LINE:COLUMN: why" names the file already.
    const std::size_t at = label.size() + 1;
    // With the label "g.gml" of 5 characters, at is 6: "g.gml:12:3: bad" has a colon at 5 and a
    // digit at 6, so the file counts as named. "g.gml: bad" has a space at 6 and does not.
    if (!result.ok && result.reason.size() > at && result.reason.compare(0, label.size(), label) == 0 &&
        result.reason[label.size()] == ':' && std::isdigit(static_cast<unsigned char>(result.reason[at])))
      result.reasonNamesFile = true;
    if (result.ok && request.held == HeldMessages::WITH_WARNINGS) result.messages = warning + result.messages;
    // Suggests another format only when the user named none and the content has not overruled the
    // extension already. Here any score above zero counts, so content too weak to change the
    // choice can still explain the failure. The word NAME in the hint is replaced by the suggested
    // format.
    if (!result.ok && request.format.empty() && choice.warning.empty()) {
      const Recognition content = recogniseContent(input.head());
      FileFormat other;
      if (content.score > 0 && formatNamed(content.format, other) && other.importPlugin != choice.format.importPlugin)
        result.reason += " (it looks like " + other.name + ": give " +
                         replaced(request.hint.input, "NAME", other.name) + ")";
    }
    return result;
  } catch (const std::bad_alloc&) {
    return failure("out of memory");
  }
}

// Converts without holding all the edges in the graph: everything else is imported first, then the
// writer takes the edges from the stream. False means that this way did not work out, with the
// cause in why and result untouched, so the caller can fall back on a full import and export.
bool streamGraphFile(const ImportRequest& input, const ExportRequest& output, PluginRunResult& result,
                     std::string& why) {
  try {
    loadPlugins();
    FileFormat to;
    // The conditions on the writer, the input and the output are tested before the input is opened
    // for reading, so most refusals cost little.
    if (!chooseOutputFormat(output.path, output.format, to, why, output.hint)) return false;
    const ExportModule* writer =
        dynamic_cast<const ExportModule*>(PluginLister::instance()->pluginInformation(to.exportPlugin));
    if (writer == nullptr || !writer->writesEdgeStreams()) {
      why = "the " + to.name + " writer takes the whole graph";
      return false;
    }
    if (input.format == FOLDER_FORMAT) {
      why = "the input is a folder";
      return false;
    }
    if (!plainRegularFile(input.path)) {
      why = "the input is not a regular uncompressed file";
      return false;
    }
    if (!writtenThroughTemporary(output.path, to.name == FOLDER_FORMAT)) {
      why = "the output is written in place";
      return false;
    }
    InputFile file;
    if (!file.open(input.path, why)) return false;
    FormatChoice choice;
    bool namesFile = false;
    if (!chooseInputFormat(input.path, input.format, file.head(), choice, why, namesFile, input.hint)) return false;
    if (choice.format.importPlugin.empty()) {
      why = "no plugin reads " + choice.format.name;
      return false;
    }
    std::string pluginPath;
    if (!file.pluginPath(choice.format.needsSeekableInput, pluginPath, why)) return false;
    DataSet parameters;
    parameters.set<std::string>("file::filename", pluginPath);
    FileFormat::addParameters(choice.format.importParameters, parameters);
    // The stream is declared after the input file and the graph it was made from, so it is
    // destroyed before both. Keep this order.
    std::unique_ptr<Graph> graph(newGraph());
    std::string importMessages;
    std::unique_ptr<EdgeStream> edges =
        runImportAllButEdges(choice.format.importPlugin, *graph, parameters, importMessages, input.progress);
    if (!edges) {
      why = "the " + choice.format.name + " reader does not stream this file";
      return false;
    }
    ExportRequest request = output;
    // Replaces the caller's setting so that the writer's messages come back in the result, where
    // they are joined with the import's.
    request.held = HeldMessages::WITH_WARNINGS;
    PluginRunResult written = to.name == FOLDER_FORMAT ? exportFolder(request, to, *graph, edges.get())
                                                       : writeGraphFile(request, to, *graph, edges.get());
    // A writer that reports success is not enough: a stream that broke off, or an input that
    // failed at its end, could have looked to it like a normal end of the edges.
    if (!written.ok || edges->failed() || file.finish() != 0 || !file.failure().empty()) {
      why = "the " + to.name + " writer does not stream this graph, or the stream failed";
      return false;
    }
    const std::string label = inputLabel(input.path);
    result = written;
    // The messages end up in the order of a separate import and export: the warning about the
    // format, the reader's, then the writer's. Only the reader saw the plugin path, so only its
    // text is rewritten.
    result.messages = replaced(importMessages, pluginPath, label) + written.messages;
    if (!choice.warning.empty()) result.messages = "warning: " + label + ": " + choice.warning + "\n" + result.messages;
    return true;
  } catch (const std::bad_alloc&) {
    why = "out of memory";
    return false;
  }
}

PluginRunResult exportGraphFile(const ExportRequest& request, Graph& graph) {
  try {
    loadPlugins();
    FileFormat format;
    std::string reason;
    if (!chooseOutputFormat(request.path, request.format, format, reason, request.hint)) return failure(reason);
    // A folder format needs one output file per table, which exportFolder arranges by calling
    // writeGraphFile for each.
    if (format.name == FOLDER_FORMAT) return exportFolder(request, format, graph);
    return writeGraphFile(request, format, graph);
  } catch (const std::bad_alloc&) {
    return failure("out of memory");
  }
}

namespace {

PluginRunResult writeGraphFile(const ExportRequest& request, const FileFormat& format, Graph& graph,
                               EdgeStream* edges) {
  {
    std::string reason;
    OutputFile out(request.path);
    // The check against the inputs must come before open, so that a path that is also an input is
    // refused before anything is done to it.
    if (!out.checkNotAnInput(request.inputs, reason) || !out.open(reason)) return failure(reason);
    DataSet parameters;
    FileFormat::addParameters(format.exportParameters, parameters);
    FileFormat::addParameters(request.parameters, parameters);
    // Cleared so that a value found after the run does not stem from an earlier, unrelated call.
    errno = 0;
    // "g.graphml.gz" is written compressed, as the plugin writes.
    const Compression packing = request.path == "-" ? Compression::NONE : compressionOfName(request.path);
    PluginRunResult result;
    if (packing == Compression::NONE) {
      result = runExportPlugin(format.exportPlugin, graph, out.ostream(), parameters, request.held, edges);
    } else {
      // The plugin writes into os, whose buffer compresses into the output's own buffer. Declared
      // in this order, the stream goes first and the compressor second, while the output still
      // exists.
      CompressingBuf compressing(packing, out.ostream().rdbuf());
      std::ostream os(&compressing);
      result = runExportPlugin(format.exportPlugin, graph, os, parameters, request.held, edges);
      // The flush must come before finish, which ends the compressed data; bytes still held back
      // would otherwise miss it. A failure without an errno is recorded as EIO, so that an error
      // code is never zero.
      os.flush();
      if (!compressing.finish() && result.ok) out.writeFailed(errno ? errno : EIO);
    }
    if (!result.ok) {
      // Saved at once, because the calls that follow may change errno.
      const int err = errno;
      // A failed write tells the system's reason (through commit); a refused graph the plugin's.
      if (out.ostream() && !std::ferror(out.stream())) return result;
      out.writeFailed(err);
    }
    // The output counts as written only after commit. A plugin's refusal returned above before
    // reaching it, while a recorded write error gets its reason here.
    if (!out.commit(reason)) return failure(reason);
    result.ok = true;
    result.reason.clear();
    return result;
  }
}

}  // namespace

}  // namespace vkr
