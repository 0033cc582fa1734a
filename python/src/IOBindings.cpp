// vekra.load and vekra.save: thin callers of the host layer's graph files
// (vekra/host/GraphFiles.h), as the vkrb command is: the format by format=
// (a format name or a file extension), else the file name's extension, else
// (load) the content; the output written through the safe output file. The
// plugins are loaded once, on first use, from VEKRA_PLUGIN_PATH or the core
// library's plugin folder. Imports and exports run without the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bindings.h"
#include "Errors.h"
#include "Hierarchy.h"
#include "Text.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"
#include "vekra/host/FormatTable.h"
#include "vekra/host/GraphFiles.h"
#include "vekra/host/PluginFolders.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

// A failed import or export: the one-line reason the vkrb command prints.
struct ImportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A type of its own, so that bindIO can map it to ExportError while ImportFailure becomes
// GraphImportError.
struct ExportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Must be called with the GIL held: it is given up while the plugins load and taken back on
// return.
const vkr::LoadedPlugins& ensurePlugins() {
  py::gil_scoped_release release;
  return vkr::loadPlugins();
}

// How Python callers name a format, in messages.
vkr::FormatHint pythonHint() {
  vkr::FormatHint hint;
  hint.input = "format=NAME";
  hint.output = "format=NAME";
  return hint;
}

// The format name format= stands for: a format name, or a file extension
// ("gv"); "" for None; ValueError for neither.
std::string formatName(const py::object& name) {
  // An empty name leaves the choice to the file's extension or, on load, its content.
  if (name.is_none()) return std::string();
  const std::string n = fromPyStr(name, "the format");
  ensurePlugins();
  vkr::FileFormat format;
  // The text is tried as a format name first, then as an extension by way of a made-up file name:
  // "gv" is looked up as "file.gv".
  if (!vkr::formatNamed(n, format) && !vkr::formatOfFile("file." + n, format))
    throw py::value_error("unknown format \"" + n + "\" (formats: " + vkr::formatList() + ")");
  return format.name;
}

std::string pathOf(const py::object& path) {
  // os.fspath accepts path objects such as pathlib.Path besides strings, and raises TypeError for
  // a value that is not a path.
  return fromPyStr(py::module_::import("os").attr("fspath")(path), "the path");
}

// One Python warning per line a plugin wrote ("warning: " left out).
void warnPluginMessages(const std::string& messages) {
  // Splits at newlines and skips empty lines: "warning: a\n\nb" gives the two warnings "a" and
  // "b". A last line without a newline ends at the size of the text.
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    std::string line = messages.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 9, "warning: ") == 0) line.erase(0, 9);
    // PyErr_WarnEx returns nonzero when the user's warning filter turns warnings into errors; that
    // Python error must be passed on, and the remaining lines are dropped.
    if (!line.empty() && PyErr_WarnEx(PyExc_UserWarning, line.c_str(), 1) != 0) throw py::error_already_set();
  }
}

GraphRef load(const py::object& pathObject, const py::object& format) {
  vkr::ImportRequest request;
  request.path = pathOf(pathObject);
  request.format = formatName(format);
  request.hint = pythonHint();
  ensurePlugins();
  // The import fills a new hierarchy that no other thread can reach yet, so a failure simply
  // discards it with whatever was read.
  GraphRef g = newRootGraph();
  const vkr::PluginRunResult result =
      lockedWithoutGil(*g.hierarchy, [&] { return vkr::importGraphFile(request, *g.graph); });
  // The path is put in front only when the reason does not already name the file.
  if (!result.ok) throw ImportFailure(result.reasonNamesFile ? result.reason : request.path + ": " + result.reason);
  warnPluginMessages(result.messages);
  return g;
}

void save(const GraphRef& g, const py::object& pathObject, const py::object& format) {
  vkr::ExportRequest request;
  request.path = pathOf(pathObject);
  request.format = formatName(format);
  request.hint = pythonHint();
  ensurePlugins();
  vkr::FileFormat chosen;
  std::string reason;
  // An output format that cannot be determined is reported as ValueError before the export starts;
  // failures of the export itself become ExportError.
  if (!vkr::chooseOutputFormat(request.path, request.format, chosen, reason, request.hint))
    throw py::value_error(request.path + ": " + reason);
  // The mutex is held for the whole export, so the file shows one state of the graph while other
  // Python threads keep running.
  const vkr::PluginRunResult result =
      lockedWithoutGil(*g.hierarchy, [&] { return vkr::exportGraphFile(request, *g.graph); });
  if (!result.ok) throw ExportFailure(request.path + ": " + result.reason);
  // The file is already written here, so a warning turned into an error makes save raise after a
  // successful export.
  warnPluginMessages(result.messages);
}

// An import plugin may list several extensions, an export plugin has one, and a plugin of neither
// kind gives an empty list.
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
  // The call returns a new reference, which reinterpret_steal takes over without counting it
  // again.
  py::object error = py::reinterpret_steal<py::object>(
      PyErr_NewExceptionWithDoc("vekra.Error", "A failed import or export.", base.ptr(), nullptr));
  m.attr("Error") = error;
  // Both failure classes derive from vekra.Error, so catching that one covers imports and exports
  // alike.
  m.attr("GraphImportError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "vekra.GraphImportError", "An import failed; the message names the file and why, as vkrb prints it.",
      error.ptr(), nullptr));
  m.attr("ExportError") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "vekra.ExportError", "An export failed; the message names the file and why, as vkrb prints it.", error.ptr(),
      nullptr));
  // pybind11 tries the translator registered last first. Both failures derive from
  // std::runtime_error, so these must be registered after registerDecodedBuiltinErrors, or they
  // would surface as RuntimeError.
  registerDecodedException<ImportFailure>(m.attr("GraphImportError"));
  registerDecodedException<ExportFailure>(m.attr("ExportError"));

  m.def("load", &load, py::arg("path"), py::arg("format") = py::none(),
        "a new root graph read from the file: its format by format= (a name or an extension), else by the "
        "file's extension, else by its content; a wrong extension that the content overrules is a warning");
  m.def("save", &save, py::arg("graph"), py::arg("path"), py::arg("format") = py::none(),
        "writes the graph to the file with the export plugin of format= or of its extension, through a "
        "temporary that replaces it only when whole (a symbolic link keeps pointing at its replaced target; "
        "a device or a FIFO is written in place)");
  m.def("plugins", &plugins, "the registered plugins: name, category, extensions, library");
  m.def("formats", [] {
    ensurePlugins();
    return vkr::formatNames();
  }, "the names of the file formats (format=...)");
  // The lambda returns the errors by value, so Python gets a list of its own.
  m.def("plugin_load_errors", [] { return ensurePlugins().errors; },
        "the plugin libraries that failed to load, with the reason");
}

}  // namespace vekra_py
