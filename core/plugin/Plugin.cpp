// Plugin base classes: metadata defaults, contexts, progress, parameters and
// the import and export bases. Their type information lives here, so casts
// agree across the core, plugin libraries and hosts.
#include "vekra/EdgeStream.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/Plugin.h"
#include "vekra/PluginCategories.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"
#include "vekra/WithParameter.h"

namespace vkr {
namespace {

// Text before the first '.', or the whole text when it has none.
std::string majorPart(const std::string& release) { return release.substr(0, release.find('.')); }

// Text after the first '.', or "" when it has none.
std::string minorPart(const std::string& release) {
  size_t dot = release.find('.');
  // Everything after the first dot is kept, so "4.10.2" gives "10.2" here and "4" from majorPart.
  return dot == std::string::npos ? std::string() : release.substr(dot + 1);
}

}  // namespace

Plugin::~Plugin() {}
std::string Plugin::icon() const { return ":/vekra/gui/icons/32/plugin.png"; }
// The four version parts are cut from release() and vekraRelease() on each call, so they cannot
// drift from those strings.
std::string Plugin::major() const { return majorPart(release()); }
std::string Plugin::minor() const { return minorPart(release()); }
std::string Plugin::vekraMajor() const { return majorPart(vekraRelease()); }
std::string Plugin::vekraMinor() const { return minorPart(vekraRelease()); }
// Every plugin reports 0 unless its class overrides this, so the value does not tell plugins apart
// by default.
int Plugin::id() const { return 0; }
std::string Plugin::programmingLanguage() const { return "C++"; }

FactoryInterface::~FactoryInterface() {}

PluginContext::~PluginContext() {}
AlgorithmContext::~AlgorithmContext() {}

PluginProgress::~PluginProgress() {}
// The default ignores both numbers, so an implementation that does not show this kind of progress
// need not override it.
void PluginProgress::progress(std::uint64_t, std::uint64_t) {}

void ParameterDescriptionList::add(const std::string& type, const std::string& name,
                                   const std::string& help, const std::string& defaultValue,
                                   bool mandatory, ParameterDirection direction) {
  // The first declaration of a name wins. A later one is dropped silently, even with another type
  // or default value, which keeps names unique for find.
  if (find(name)) return;
  parameters.emplace_back(name, type, help, defaultValue, mandatory, direction);
}

const ParameterDescription* ParameterDescriptionList::find(const std::string& name) const {
  // The scan is linear and compares names exactly, including case. The result points into the list
  // itself, so it must not be used after the list is gone.
  for (const ParameterDescription& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

ImportModule::ImportModule(PluginContext* context)
    : graph(nullptr), pluginProgress(nullptr), dataSet(nullptr) {
  if (auto* ac = dynamic_cast<AlgorithmContext*>(context)) {
    graph = ac->graph;
    pluginProgress = ac->pluginProgress;
    dataSet = ac->dataSet;
  }
}
ImportModule::~ImportModule() {}
std::string ImportModule::icon() const { return ":/vekra/gui/icons/32/plugin_import_export.png"; }
std::string ImportModule::category() const { return IMPORT_CATEGORY; }
std::list<std::string> ImportModule::fileExtensions() const { return std::list<std::string>(); }
std::string ImportModule::getGroup() const { return "Import"; }
std::vector<FormatDeclaration> ImportModule::formats() const {
  const std::list<std::string> extensions = fileExtensions();
  if (extensions.empty()) return {};
  FormatDeclaration format;
  format.name = extensions.front();
  format.extensions.assign(extensions.begin(), extensions.end());
  return {format};
}
Recognition ImportModule::recognise(std::string_view) const { return Recognition(); }
std::unique_ptr<EdgeStream> ImportModule::importAllButEdges() { return nullptr; }

EdgeStream::~EdgeStream() {}

ExportModule::ExportModule(PluginContext* context)
    : graph(nullptr), pluginProgress(nullptr), dataSet(nullptr) {
  if (auto* ac = dynamic_cast<AlgorithmContext*>(context)) {
    graph = ac->graph;
    pluginProgress = ac->pluginProgress;
    dataSet = ac->dataSet;
  }
}
ExportModule::~ExportModule() {}
std::string ExportModule::icon() const { return ":/vekra/gui/icons/32/plugin_import_export.png"; }
std::string ExportModule::category() const { return EXPORT_CATEGORY; }
std::string ExportModule::fileExtension() const { return ""; }
std::string ExportModule::getGroup() const { return "Export"; }
bool ExportModule::writesEdgeStreams() const { return false; }
bool ExportModule::exportStreamed(std::ostream&, EdgeStream&) { return false; }
std::vector<FormatDeclaration> ExportModule::formats() const {
  const std::string extension = fileExtension();
  if (extension.empty()) return {};
  FormatDeclaration format;
  format.name = extension;
  format.extensions.push_back(extension);
  return {format};
}

}  // namespace vkr
