// vekra.load and vekra.save: imports and exports through the plugin registry,
// the plugin for a file chosen by its extension or the format given
// (vkr::formatOfFile, vkr::formatNamed: the command's choice too). The
// plugins are loaded once, on first use, from the core library's plugin
// folder (vkr::defaultPluginDir: the build's lib/vekra/plugins, or the
// installed one), or from VEKRA_PLUGIN_PATH. Imports and exports run without
// the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bindings.h"
#include "Errors.h"
#include "Hierarchy.h"
#include "PluginRun.h"
#include "Text.h"
#include "vekra/ExportModule.h"
#include "vekra/FormatLookup.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

// A failed import or export: the one-line reason the vkrb command prints.
struct ImportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ExportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The messages of the plugin libraries that failed to load.
std::vector<std::string>& pluginLoadErrors() {
  static std::vector<std::string> errors;
  return errors;
}

void ensurePlugins() {
  static std::once_flag once;
  py::gil_scoped_release release;
  std::call_once(once, [] {
    for (const std::string& dir : vkr::pluginSearchPath(vkr::defaultPluginDir()))
      vkr::loadPluginsFromDir(dir, pluginLoadErrors());
  });
}

std::string formatList() {
  std::string list;
  for (const std::string& n : vkr::formatNames()) list += (list.empty() ? "" : ", ") + n;
  return list;
}

// The format of a file: the one named (a format name or a file extension),
// else the one of path's extension, with its plugin registered; ValueError
// otherwise.
vkr::FileFormat formatFor(const std::string& path, const py::object& name, bool import) {
  vkr::FileFormat format;
  if (!name.is_none()) {
    const std::string n = fromPyStr(name, "the format");
    if (!vkr::formatNamed(n, format) && !vkr::formatOfFile("file." + n, format))
      throw py::value_error("unknown format \"" + n + "\" (formats: " + formatList() + ")");
  } else if (!vkr::formatOfFile(path, format)) {
    throw py::value_error("no format for " + path + " by its extension (formats: " + formatList() +
                          "; or give format=...)");
  }
  const std::string& plugin = import ? format.importPlugin : format.exportPlugin;
  if (plugin.empty())
    throw py::value_error("the " + format.name + " form has no plugin: it is the vkrb command's own (vkrb convert)");
  ensurePlugins();
  if (!vkr::PluginLister::instance()->pluginExists(plugin)) {
    std::string folders;
    for (const std::string& dir : vkr::pluginSearchPath(vkr::defaultPluginDir()))
      folders += (folders.empty() ? "" : ":") + dir;
    throw py::value_error("no plugin \"" + plugin + "\" for the " + format.name + " format (searched " + folders + ")");
  }
  return format;
}

std::string pathOf(const py::object& path) {
  return fromPyStr(py::module_::import("os").attr("fspath")(path), "the path");
}

// One Python warning per line a plugin wrote ("warning: " left out).
void warnPluginMessages(const std::string& messages) {
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    std::string line = messages.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 9, "warning: ") == 0) line.erase(0, 9);
    if (!line.empty() && PyErr_WarnEx(PyExc_UserWarning, line.c_str(), 1) != 0) throw py::error_already_set();
  }
}

GraphRef load(const py::object& pathObject, const py::object& format) {
  const std::string path = pathOf(pathObject);
  const vkr::FileFormat f = formatFor(path, format, true);
  GraphRef g = newRootGraph();
  PluginRunResult result = lockedWithoutGil(*g.hierarchy, [&] { return importFile(f, path, *g.graph); });
  if (!result.ok) throw ImportFailure(result.reason);
  warnPluginMessages(result.messages);
  return g;
}

void save(const GraphRef& g, const py::object& pathObject, const py::object& format) {
  const std::string path = pathOf(pathObject);
  const vkr::FileFormat f = formatFor(path, format, false);
  PluginRunResult result = lockedWithoutGil(*g.hierarchy, [&] { return exportFile(f, *g.graph, path); });
  if (!result.ok) throw ExportFailure(result.reason);
  warnPluginMessages(result.messages);
}

std::list<std::string> extensionsOf(const vkr::Plugin* info, bool import) {
  if (import) {
    const vkr::ImportModule* m = dynamic_cast<const vkr::ImportModule*>(info);
    return m ? m->fileExtensions() : std::list<std::string>();
  }
  const vkr::ExportModule* m = dynamic_cast<const vkr::ExportModule*>(info);
  return m ? std::list<std::string>{m->fileExtension()} : std::list<std::string>();
}

py::list plugins() {
  ensurePlugins();
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  py::list out;
  for (const std::string& name : lister->availablePlugins()) {
    const vkr::Plugin* info = lister->pluginInformation(name);
    if (info == nullptr) continue;
    const bool import = dynamic_cast<const vkr::ImportModule*>(info) != nullptr;
    const std::list<std::string> exts = extensionsOf(info, import);
    py::dict d;
    d["name"] = toPyStr(name);
    d["category"] = toPyStr(info->category());
    d["extensions"] = std::vector<std::string>(exts.begin(), exts.end());
    d["library"] = toPyStr(lister->pluginLibrary(name));
    out.append(d);
  }
  return out;
}

}  // namespace

void bindIO(py::module_& m) {
  py::object base = py::module_::import("builtins").attr("Exception");
  py::object error = py::reinterpret_steal<py::object>(
      PyErr_NewExceptionWithDoc("vekra.Error", "A failed import or export.", base.ptr(), nullptr));
  m.attr("Error") = error;
  m.attr("GraphImportError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "vekra.GraphImportError", "An import failed; the message names the file and why, as vkrb prints it.",
      error.ptr(), nullptr));
  m.attr("ExportError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "vekra.ExportError", "An export failed; the message names the file and why, as vkrb prints it.", error.ptr(),
      nullptr));
  registerDecodedException<ImportFailure>(m.attr("GraphImportError"));
  registerDecodedException<ExportFailure>(m.attr("ExportError"));

  m.def("load", &load, py::arg("path"), py::arg("format") = py::none(),
        "a new root graph read from the file by the import plugin of its extension (or of format)");
  m.def("save", &save, py::arg("graph"), py::arg("path"), py::arg("format") = py::none(),
        "writes the graph to the file with the export plugin of its extension (or of format)");
  m.def("plugins", &plugins, "the registered plugins: name, category, extensions, library");
  m.def("formats", &vkr::formatNames, "the names of the file formats (format=...)");
  m.def("plugin_load_errors", [] {
    ensurePlugins();
    return pluginLoadErrors();
  }, "the plugin libraries that failed to load, with the reason");
}

}  // namespace vekra_py
