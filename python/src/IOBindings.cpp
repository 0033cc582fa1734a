// vekra.load and vekra.save: imports and exports through the plugin registry,
// the plugin for a file chosen by its extension (or the format given). The
// plugins are loaded once, on first use, from the core library's plugin
// folder (vkr::defaultPluginDir: the build's lib/vekra/plugins, or the
// installed one), or from VEKRA_PLUGIN_PATH. Imports and exports run without
// the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bindings.h"
#include "Hierarchy.h"
#include "PluginHost.h"
#include "Text.h"
#include "vekra/ExportModule.h"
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
    pluginLoadErrors() = vkrb::loadPlugins(vkr::pluginSearchPath(vkr::defaultPluginDir()));
  });
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The extension of a path, lower-case, without the dot; "" when it has none.
std::string extensionOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return lowered(path.substr(dot + 1));
}

std::list<std::string> extensionsOf(const vkr::Plugin* info, bool import) {
  if (import) {
    const vkr::ImportModule* m = dynamic_cast<const vkr::ImportModule*>(info);
    return m ? m->fileExtensions() : std::list<std::string>();
  }
  const vkr::ExportModule* m = dynamic_cast<const vkr::ExportModule*>(info);
  return m ? std::list<std::string>{m->fileExtension()} : std::list<std::string>();
}

// The registered import (or export) plugin for a format, a file extension;
// ValueError naming the formats there are when none handles it.
std::string pluginFor(const std::string& format, bool import) {
  ensurePlugins();
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  std::vector<std::string> known;
  for (const std::string& name : lister->availablePlugins())
    for (const std::string& ext : extensionsOf(lister->pluginInformation(name), import)) {
      if (lowered(ext) == format) return name;
      known.push_back(ext);
    }
  std::string list;
  for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
  throw py::value_error(std::string(import ? "no import plugin reads" : "no export plugin writes") + " the format \"" +
                        format + "\" (" + (list.empty() ? "no plugins found" : "formats: " + list) + ")");
}

std::string formatOf(const std::string& path, const py::object& format) {
  if (!format.is_none()) return lowered(fromPyStr(format, "the format"));
  const std::string ext = extensionOf(path);
  if (ext.empty()) throw py::value_error("no format for " + path + ": it has no extension (give format=...)");
  return ext;
}

std::string pathOf(const py::object& path) {
  return fromPyStr(py::module_::import("os").attr("fspath")(path), "the path");
}

GraphRef load(const py::object& pathObject, const py::object& format) {
  const std::string path = pathOf(pathObject);
  const std::string plugin = pluginFor(formatOf(path, format), true);
  GraphRef g = newRootGraph();
  vkrb::ImportResult result =
      lockedWithoutGil(*g.hierarchy, [&] { return vkrb::importFile(plugin, path, *g.graph); });
  if (!result.ok) throw ImportFailure(result.reason);
  if (!result.pluginMessages.empty())
    PyErr_WarnEx(PyExc_UserWarning, result.pluginMessages.substr(0, result.pluginMessages.find_last_not_of('\n') + 1).c_str(), 1);
  return g;
}

void save(const GraphRef& g, const py::object& pathObject, const py::object& format) {
  const std::string path = pathOf(pathObject);
  const std::string plugin = pluginFor(formatOf(path, format), false);
  vkrb::ExportResult result =
      lockedWithoutGil(*g.hierarchy, [&] { return vkrb::exportFile(plugin, *g.graph, path); });
  if (!result.ok) throw ExportFailure(result.reason);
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
  py::register_exception<ImportFailure>(m, "ImportError", error);
  py::register_exception<ExportFailure>(m, "ExportError", error);
  m.attr("ImportError").attr("__doc__") = "An import failed; the message names the file and why, as vkrb prints it.";
  m.attr("ExportError").attr("__doc__") = "An export failed; the message names the file and why, as vkrb prints it.";

  m.def("load", &load, py::arg("path"), py::arg("format") = py::none(),
        "a new root graph read from the file by the import plugin of its extension (or of format)");
  m.def("save", &save, py::arg("graph"), py::arg("path"), py::arg("format") = py::none(),
        "writes the graph to the file with the export plugin of its extension (or of format)");
  m.def("plugins", &plugins, "the registered plugins: name, category, extensions, library");
  m.def("plugin_load_errors", [] {
    ensurePlugins();
    return pluginLoadErrors();
  }, "the plugin libraries that failed to load, with the reason");
}

}  // namespace vekra_py
