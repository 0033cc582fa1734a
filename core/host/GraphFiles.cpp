// The one way a front end reads and writes a graph file.
#include "vekra/host/GraphFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

#include "vekra/DataSet.h"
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

Recognition recognisedBy(const std::string& plugin, std::string_view head) {
  const ImportModule* import = dynamic_cast<const ImportModule*>(PluginLister::instance()->pluginInformation(plugin));
  return import ? import->recognise(head.substr(0, RECOGNITION_HEAD_SIZE)) : Recognition();
}

// text with every occurrence of from that no digit follows replaced by to
// (so "/proc/self/fd/5" leaves "/proc/self/fd/55" alone).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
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

}  // namespace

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
  if (path != "-" && formatOfFile(path, byExtension) && !byExtension.importPlugin.empty()) {
    FileFormat byContent;
    if (content.score >= LIKELY && content.score > recognisedBy(byExtension.importPlugin, head).score &&
        formatNamed(content.format, byContent) && byContent.importPlugin != byExtension.importPlugin) {
      out.warning = "read as " + byContent.name + ", by its content (its extension says " + byExtension.name + ")";
      out.format = std::move(byContent);
    } else {
      out.format = std::move(byExtension);
    }
    return true;
  }
  if (content.score > 0 && formatNamed(content.format, out.format)) return true;
  // An extension no plugin declares: maybe a plugin that did not load.
  const std::string extension = path == "-" ? std::string() : fileExtension(path);
  std::string unknownExtension;
  if (!extension.empty() && !formatOfFile(path, byExtension)) {
    std::string searched = searchedText(loadPlugins().folders);
    searched = searched.substr(1, searched.size() - 2);
    unknownExtension = "; no plugin reads ." + extension + " files, " + searched;
  }
  reason = "cannot tell the format of " + inputLabel(path) + " (looks like " + describeContent(head) +
           unknownExtension + "): give " + hint.input + " (" + formatList() + ")";
  reasonNamesFile = true;
  return false;
}

bool chooseOutputFormat(const std::string& path, const std::string& name, FileFormat& out, std::string& reason,
                        const FormatHint& hint) {
  FileFormat f;
  if (!name.empty()) {
    if (!formatNamed(name, f) || f.exportPlugin.empty()) {
      reason = "unknown output format '" + name + "' (known: " + formatList() + ")";
      return false;
    }
  } else if (path == "-" || !formatOfFile(path, f) || f.exportPlugin.empty()) {
    reason = "cannot tell the format to write from the name '" + path + "'; give " + hint.output + " (" +
             formatList() + ")";
    return false;
  }
  out = std::move(f);
  return true;
}

PluginRunResult importGraphFile(const ImportRequest& request, Graph& target) {
  try {
    loadPlugins();
    const std::string label = inputLabel(request.path);
    InputFile input;
    std::string reason;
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
      if (request.held == HeldMessages::ERRORS) vkr::warning() << warning << std::flush;
    }
    result = runImportPlugin(choice.format.importPlugin, target, parameters, request.held, request.progress);
    const int readErrno = input.finish();
    if (result.ok && readErrno != 0) result = failure(std::strerror(readErrno));
    result.reason = replaced(result.reason, pluginPath, label);
    result.messages = replaced(result.messages, pluginPath, label);
    // A reader's "FILE:LINE:COLUMN: why" names the file already.
    const std::size_t at = label.size() + 1;
    if (!result.ok && result.reason.size() > at && result.reason.compare(0, label.size(), label) == 0 &&
        result.reason[label.size()] == ':' && std::isdigit(static_cast<unsigned char>(result.reason[at])))
      result.reasonNamesFile = true;
    if (result.ok && request.held == HeldMessages::WITH_WARNINGS) result.messages = warning + result.messages;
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

PluginRunResult exportGraphFile(const ExportRequest& request, Graph& graph) {
  try {
    loadPlugins();
    FileFormat format;
    std::string reason;
    if (!chooseOutputFormat(request.path, request.format, format, reason, request.hint)) return failure(reason);
    OutputFile out(request.path);
    if (!out.checkNotAnInput(request.inputs, reason) || !out.open(reason)) return failure(reason);
    DataSet parameters;
    FileFormat::addParameters(format.exportParameters, parameters);
    FileFormat::addParameters(request.parameters, parameters);
    errno = 0;
    PluginRunResult result = runExportPlugin(format.exportPlugin, graph, out.ostream(), parameters, request.held);
    if (!result.ok) {
      const int err = errno;
      // A failed write tells the system's reason (through commit); a refused graph the plugin's.
      if (out.ostream() && !std::ferror(out.stream())) return result;
      out.writeFailed(err);
    }
    if (!out.commit(reason)) return failure(reason);
    result.ok = true;
    result.reason.clear();
    return result;
  } catch (const std::bad_alloc&) {
    return failure("out of memory");
  }
}

}  // namespace vkr
