// Imports and exports through the plugin registry.
#include "PluginRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace vekra_py {
namespace {

// Sends vkr::error() and vkr::warning() of this thread to a string for as
// long as it lives.
class MessageCapture {
 public:
  MessageCapture() {
    vkr::setThreadErrorOutput(&captured);
    vkr::setThreadWarningOutput(&captured);
  }
  ~MessageCapture() {
    vkr::setThreadErrorOutput(nullptr);
    vkr::setThreadWarningOutput(nullptr);
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
  std::string text() const { return captured.str(); }

 private:
  std::ostringstream captured;
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The import's failure line: the progress object's error text when the
// plugin left one (prefixed with the file unless it starts with it), else a
// general reason.
std::string importFailure(const std::string& path, const std::string& errorText) {
  if (errorText.empty()) return path + ": the file is truncated or malformed";
  const std::string line = firstLine(errorText);
  if (line.compare(0, path.size() + 2, path + ": ") == 0) return line;
  return path + ": " + line;
}

vkr::DataSet parametersOf(const vkr::FileFormat& format, const std::string& path) {
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  format.addParameters(parameters);
  return parameters;
}

// A new file beside path, open for writing: its name goes to name. -1 with
// errno set when none can be made.
int temporaryBeside(const std::string& path, std::string& name) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<char> pattern(folder.begin(), folder.end());
  const std::string rest = "." + base + ".XXXXXX";
  pattern.insert(pattern.end(), rest.begin(), rest.end());
  pattern.push_back('\0');
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return -1;
  // mkstemp makes it private; a saved graph gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  name = pattern.data();
  return fd;
}

// Runs the export plugin into the open file; "" when all was written, else why not.
std::string exportInto(const vkr::FileFormat& format, vkr::Graph& graph, const std::string& path,
                       const std::string& temporary) {
  vkr::SimplePluginProgress progress;
  vkr::DataSet parameters = parametersOf(format, path);
  vkr::AlgorithmContext context(&graph, &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(format.exportPlugin, &context));
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
  if (!exporter) return "\"" + format.exportPlugin + "\" is not an export plugin";
  std::ofstream out(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return std::strerror(errno);
  errno = 0;
  const bool exported = exporter->exportGraph(out);
  out.close();
  if (exported && !out.fail()) return std::string();
  // A refused graph leaves the plugin's reason; a failed write the system's.
  const int err = errno;
  std::string detail = firstLine(progress.getError());
  if (out.fail() && err != 0) detail = std::strerror(err);
  return detail.empty() ? "the output was not written completely" : detail;
}

}  // namespace

PluginRunResult importFile(const vkr::FileFormat& format, const std::string& path, vkr::Graph& target) {
  PluginRunResult result;
  vkr::SimplePluginProgress progress;
  MessageCapture capture;
  try {
    vkr::DataSet parameters = parametersOf(format, path);
    vkr::AlgorithmContext context(&target, &parameters, &progress);
    std::unique_ptr<vkr::Plugin> plugin(vkr::PluginLister::instance()->getPluginObject(format.importPlugin, &context));
    vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
    if (!import) {
      result.reason = path + ": \"" + format.importPlugin + "\" is not an import plugin";
      return result;
    }
    result.ok = import->importGraph();
  } catch (const std::bad_alloc&) {
    result.reason = path + ": out of memory";
    return result;
  }
  if (result.ok)
    result.messages = capture.text();
  else
    result.reason = importFailure(path, progress.getError());
  return result;
}

PluginRunResult exportFile(const vkr::FileFormat& format, vkr::Graph& graph, const std::string& path) {
  PluginRunResult result;
  MessageCapture capture;  // a failure is told by reason alone
  std::string temporary;
  const int fd = temporaryBeside(path, temporary);
  if (fd < 0) {
    result.reason = path + ": " + std::strerror(errno);
    return result;
  }
  close(fd);
  std::string why;
  try {
    why = exportInto(format, graph, path, temporary);
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  if (why.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  if (why.empty()) {
    result.ok = true;
    result.messages = capture.text();
    return result;
  }
  std::remove(temporary.c_str());
  result.reason = path + ": " + why;
  return result;
}

}  // namespace vekra_py
