// The import and export plugin classes behind every format descriptor.
#include "FormatPlugin.h"

#include <new>

#include "GraphBuilder.h"
#include "GraphSource.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"

namespace vkfmt {
namespace {

// Runs an import or export from a constant descriptor: the constructors declare parameters from
// it, and the run methods call its read or write function pointer. An import checks its target,
// lets the reader fill a GraphBuilder, and changes the graph only once the budget and the read
// result have passed. An export requires a root graph, writes it, and leaves the outcome to
// finishWrite, which streamed exports share. Failures go through reportFailure; warnings are
// printed only after a successful read or write.
const char FILENAME_HELP[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html><head></head><body>\n"
    "<table border=\"0\" class=\"paramtable\"><tr><td><b>type</b></td><td>pathname</td></tr></table>\n"
    "<p class=\"help\">The file to import.</p>\n"
    "</body></html>\n";

void printWarnings(const char* plugin, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) vkr::warning() << "warning: " << plugin << ": " << line << "\n";
}

}  // namespace

void reportFailure(vkr::PluginProgress* progress, const std::string& text) {
  if (progress) progress->setError(text);
  else vkr::error() << text << "\n";
}

// The base class keeps a reference to the descriptor, not a copy, so it must outlive the plugin;
// the factories bind it as a template argument, which has static storage.
FormatImport::FormatImport(vkr::PluginContext* context, const ImportFormat& format)
    : FormatPluginBase(context, format) {
  addInParameter<std::string>("file::filename", FILENAME_HELP, "", true);
  if (format.parameterName[0] != '\0') addInParameter<std::string>(format.parameterName, format.parameterHelp, "", false);
}

std::vector<vkr::FormatDeclaration> declarations(const FormatName* formats, const char* parameterName) {
  std::vector<vkr::FormatDeclaration> out;
  for (const FormatName* f = formats; f->name; ++f) {
    vkr::FormatDeclaration d;
    d.name = f->name;
    for (const char* const* e = f->extensions; *e; ++e) d.extensions.push_back(*e);
    // Both halves are needed: parameter name "text::separator" with value "," gives the pair
    // ("text::separator", ","), while a null value or the name "" adds nothing.
    if (f->parameterValue && parameterName[0] != '\0') d.parameters.emplace_back(parameterName, f->parameterValue);
    out.push_back(std::move(d));
  }
  return out;
}

// Flattens the extensions of all formats in descriptor order; one listed by two formats appears
// twice.
std::list<std::string> FormatImport::fileExtensions() const {
  std::list<std::string> out;
  for (const FormatName* f = format.formats; f->name; ++f)
    for (const char* const* e = f->extensions; *e; ++e) out.push_back(*e);
  return out;
}

std::vector<vkr::FormatDeclaration> FormatImport::formats() const {
  return declarations(format.formats, format.parameterName);
}

vkr::Recognition FormatImport::recognise(std::string_view head) const {
  return format.recognise ? format.recognise(head) : vkr::Recognition();
}

// The order of the tests matters: the last one dereferences graph and names the path in its
// message, so both must be settled before it.
bool FormatImport::importTarget(std::string& path) {
  if (!graph) {
    reportFailure(pluginProgress, std::string(format.name) + ": no graph to import into");
    return false;
  }
  if (!dataSet || !dataSet->get<std::string>("file::filename", path) || path.empty()) {
    reportFailure(pluginProgress, std::string(format.name) + ": no file given (parameter \"file::filename\")");
    return false;
  }
  if (graph->numberOfNodes() != 0 || graph->numberOfEdges() != 0) {
    reportFailure(pluginProgress, path + ": the target graph is not empty");
    return false;
  }
  return true;
}

bool FormatImport::importGraph() {
  std::string path;
  if (!importTarget(path)) return false;
  GraphBuilder builder;
  builder.readProgress().setTarget(pluginProgress);
  std::string error;
  // The pointer is called unchecked, so a plugin whose descriptor has a null read must override
  // importGraph.
  const bool read = format.read(path, dataSet, builder, error);
  // A reader past the budget stops where it notices; whatever it says then,
  // the budget is the reason.
  if (builder.budget().exceeded()) {
    reportFailure(pluginProgress, builder.budget().reason(path));
    return false;
  }
  if (!read) {
    reportFailure(pluginProgress, error);
    return false;
  }
  if (builder.decodeLatin1IfNotUtf8())
    builder.warn(path + ": not UTF-8 text: read as Latin-1 (one character per byte)");
  // Every failure return lies above this first change to the graph, so a failed import leaves it
  // as empty as importTarget found it.
  builder.finish(*graph);
  printWarnings(format.name, builder.warnings());
  return true;
}

FormatExport::FormatExport(vkr::PluginContext* context, const ExportFormat& format)
    : FormatPluginBase(context, format) {
  if (format.parameterName[0] != '\0') addInParameter<std::string>(format.parameterName, format.parameterHelp, "", false);
}

std::vector<vkr::FormatDeclaration> FormatExport::formats() const {
  return declarations(format.formats, format.parameterName);
}

bool FormatExport::exportable() {
  if (graph && graph->getSuperGraph() == nullptr) return true;
  reportFailure(pluginProgress, std::string(format.name) + ": only a root graph can be written");
  return false;
}

// The root check comes first because it also rules out a null graph before the dereference below.
bool FormatExport::exportGraph(std::ostream& os) {
  if (!exportable()) return false;
  Warnings warnings;
  std::string why;
  const bool ok = format.write(*graph, os, dataSet, warnings, why);
  return finishWrite(ok, warnings, why, os);
}

bool FormatExport::finishWrite(bool ok, const Warnings& warnings, const std::string& why, std::ostream& os) {
  if (!ok) {
    reportFailure(pluginProgress, why.empty() ? "the output was not written completely" : why);
    return false;
  }
  printWarnings(format.name, warnings.all());
  return os.good();
}

}  // namespace vkfmt
