// Imports and exports through the plugin registry.
#include "PluginRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PluginRun.h"

namespace vekra_py {
namespace {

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

// Runs the export plugin into the file temporary; "" when all was written
// (what the plugin said goes to messages), else why not.
std::string exportInto(const vkr::FileFormat& format, vkr::Graph& graph, const std::string& path,
                       const std::string& temporary, std::string& messages) {
  std::ofstream out(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return std::strerror(errno);
  errno = 0;
  const vkr::PluginRunResult run = vkr::runExportPlugin(format.exportPlugin, graph, out, parametersOf(format, path),
                                                        vkr::HeldMessages::WITH_WARNINGS);
  const int err = errno;
  out.close();
  if (run.ok && !out.fail()) {
    messages = run.messages;
    return std::string();
  }
  // A refused graph leaves the plugin's reason; a failed write the system's.
  if (out.fail() && err != 0) return std::strerror(err);
  return run.ok ? "the output was not written completely" : run.reason;
}

}  // namespace

PluginRunResult importFile(const vkr::FileFormat& format, const std::string& path, vkr::Graph& target) {
  PluginRunResult result;
  try {
    const vkr::PluginRunResult run =
        vkr::runImportPlugin(format.importPlugin, target, parametersOf(format, path), vkr::HeldMessages::WITH_WARNINGS);
    result.ok = run.ok;
    result.messages = run.messages;
    if (!run.ok) result.reason = path + ": " + run.reason;
  } catch (const std::bad_alloc&) {
    result = PluginRunResult();
    result.reason = path + ": out of memory";
  }
  return result;
}

PluginRunResult exportFile(const vkr::FileFormat& format, vkr::Graph& graph, const std::string& path) {
  PluginRunResult result;
  std::string temporary;
  const int fd = temporaryBeside(path, temporary);
  if (fd < 0) {
    result.reason = path + ": " + std::strerror(errno);
    return result;
  }
  close(fd);
  std::string why;
  try {
    why = exportInto(format, graph, path, temporary, result.messages);
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  if (why.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  if (why.empty()) {
    result.ok = true;
    return result;
  }
  result.messages.clear();
  std::remove(temporary.c_str());
  result.reason = path + ": " + why;
  return result;
}

}  // namespace vekra_py
