// Plugin folders, loading, lookup, and the imports and exports the command
// runs through plugins.
#include "PluginHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <list>
#include <new>

#include "InfoText.h"
#include "ProgressBar.h"
#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/FormatLookup.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginRun.h"

namespace vkrb {
namespace {

// dynamic_cast gives null for a null info as well as for a plugin of the other kind, so both
// simply mean "no". An import plugin may list several extensions, an export plugin has one; the
// comparison is exact, so extension must already be in lower case.
bool handles(const vkr::Plugin* info, PluginKind kind, const std::string& extension) {
  if (kind == PluginKind::Import) {
    const vkr::ImportModule* import = dynamic_cast<const vkr::ImportModule*>(info);
    if (!import) return false;
    const std::list<std::string> extensions = import->fileExtensions();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
  }
  const vkr::ExportModule* exporter = dynamic_cast<const vkr::ExportModule*>(info);
  return exporter != nullptr && exporter->fileExtension() == extension;
}

}  // namespace

std::string builtinPluginDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  // lexically_normal() folds ".." by text alone, without asking the file system, so the folder
  // need not exist.
  return (exe.parent_path() / VEKRA_PLUGIN_RELDIR).lexically_normal().string();
}

std::vector<std::string> pluginFolders(const std::vector<std::string>& commandLineDirs) {
  // Folders from the command line replace the search path; they are not added to it.
  if (!commandLineDirs.empty()) return commandLineDirs;
  return vkr::pluginSearchPath(builtinPluginDir());
}

const LoadedPlugins& loadPlugins(const std::vector<std::string>& commandLineDirs, bool allowWritable) {
  // A function-local static runs the lambda once, so the first call's folders and allowWritable
  // decide for the whole process and later arguments have no effect. The returned reference stays
  // valid until exit.
  static const LoadedPlugins loaded = [&] {
    LoadedPlugins l;
    l.folders = pluginFolders(commandLineDirs);
    vkr::PluginLoadPolicy policy;
    policy.allowWorldWritable = allowWritable;
    for (const std::string& dir : l.folders) vkr::loadPluginsFromDir(dir, l.errors, policy);
    // Adds the hint to those errors that end in this exact text, 22 characters long. It has to
    // match the loader's wording: if that changes, the hint silently disappears.
    for (std::string& e : l.errors)
      if (e.size() > 22 && e.compare(e.size() - 22, 22, "writable by every user") == 0)
        e += " (--allow-writable-plugins loads it anyway)";
    return l;
  }();
  return loaded;
}

std::string searchedText(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ":") + f;
  return "(searched " + (folders.empty() ? std::string("no folder") : text) + ")";
}

// Looks only among plugins already registered, so loadPlugins() has to run first. For "svg" and
// Export the name tried first is "SVG Export".
std::string findPlugin(PluginKind kind, const std::string& extension) {
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  std::string preferred = extension;
  // toupper() is undefined for negative values, which a plain char above 0x7F can be; hence the
  // cast through unsigned char.
  for (char& c : preferred) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  preferred += kind == PluginKind::Import ? " Import" : " Export";
  // The name alone is not enough: the plugin must also be of the right kind and handle the
  // extension, else the search goes on.
  if (handles(lister->pluginInformation(preferred), kind, extension)) return preferred;
  for (const std::string& name : lister->availablePlugins())
    if (handles(lister->pluginInformation(name), kind, extension)) return name;
  return std::string();
}

std::string registeredPlugin(const std::string& name) {
  return !name.empty() && vkr::PluginLister::instance()->pluginExists(name) ? name : std::string();
}

namespace {

// The result of run(), a plugin run, its reason made safe for a terminal (it
// may quote names from the file); "out of memory" when even its parameters
// could not be made.
template <class Run>
PluginResult told(Run run) {
  // The callers build their DataSet inside run(), so running out of memory there is caught here
  // too.
  PluginResult result;
  try {
    const vkr::PluginRunResult r = run();
    result.ok = r.ok;
    result.reason = printable(r.reason);
    result.pluginMessages = r.messages;
  } catch (const std::bad_alloc&) {
    // Starts again from an empty result, as the exception may have struck while the fields were
    // half filled.
    result = PluginResult();
    result.reason = "out of memory";
  }
  return result;
}

}  // namespace

PluginResult importWithPlugin(const std::string& pluginName, const std::string& path, vkr::Graph& target,
                              const vkr::FileFormat* format) {
  // Standard input arrives as a memory file (/proc/self/fd/N).
  const bool standardInput = path.compare(0, 14, "/proc/self/fd/") == 0;
  // Lives outside told(), so its destructor wipes the bar before the caller gets the result and
  // can print a message.
  ProgressBar progress(standardInput ? "standard input" : std::filesystem::path(path).filename().string());
  return told([&] {
    vkr::DataSet parameters;
    parameters.set<std::string>("file::filename", path);
    // Added after the file name, into the same set that the plugin receives.
    if (format) format->addParameters(parameters);
    return vkr::runImportPlugin(pluginName, target, parameters, vkr::HeldMessages::ERRORS, &progress);
  });
}

PluginResult exportWithPlugin(const std::string& pluginName, vkr::Graph& graph, std::ostream& out,
                              const vkr::FileFormat* format) {
  // Unlike an import, this run gets no progress object, so no bar is shown while exporting.
  return told([&] {
    vkr::DataSet parameters;
    if (format) format->addParameters(parameters);
    return vkr::runExportPlugin(pluginName, graph, out, parameters, vkr::HeldMessages::ERRORS);
  });
}

}  // namespace vkrb
