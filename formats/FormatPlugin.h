// The plugin frame of the format module: one import and one export plugin
// class driven by a constant descriptor per format, and the factories that
// register them while the library loads.
//
// A descriptor is a constant-initialised aggregate of literals and function
// pointers, so a factory of another translation unit may read it during
// static initialisation whatever the order of initialisation is.
#ifndef VEKRA_FORMATS_FORMATPLUGIN_H
#define VEKRA_FORMATS_FORMATPLUGIN_H

#include <list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "EdgeBlocks.h"
#include "FormatFunctions.h"
#include "GraphSource.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/Plugin.h"
#include "vekra/PluginLister.h"

namespace vkr {
class PluginContext;
}  // namespace vkr

namespace vkfmt {

typedef ReadSignature* ReadFunction;
typedef WriteSignature* WriteFunction;
// How sure a reader is that a file starting with head is one of its formats
// (vkr::ImportModule::recognise).
typedef vkr::Recognition RecogniseSignature(std::string_view head);
typedef RecogniseSignature* RecogniseFunction;

// One file format of a descriptor. A list of them ends with a null name.
struct FormatName {
  const char* name;               // the short name, e.g. "csv"
  const char* const* extensions;  // without dots, null-terminated; the first is written
  const char* parameterValue;     // the value of the descriptor's parameter that selects
                                  // this format; null when it sets none
};

struct ImportFormat {
  const char* name;          // the plugin name, e.g. "GraphML Import"
  const char* info;          // one sentence
  const FormatName* formats;  // what it reads
  const char* parameterName;  // an optional second parameter ("" for none)
  const char* parameterHelp;
  ReadFunction read;            // null only for a plugin class that reads the file itself
  RecogniseFunction recognise;  // null: recognises nothing
};

struct ExportFormat {
  const char* name;
  const char* info;
  const FormatName* formats;  // what it writes; the first format's first extension is fileExtension()
  const char* parameterName;
  const char* parameterHelp;
  WriteFunction write;  // null only for a plugin class that writes the graph itself
};

// The declarations of a null-terminated list of formats.
std::vector<vkr::FormatDeclaration> declarations(const FormatName* formats, const char* parameterName);

// What every format plugin says about itself, from its descriptor (an
// ImportFormat or an ExportFormat) over the module class Base.
template <class Base, class Format>
class FormatPluginBase : public Base {
 public:
  FormatPluginBase(vkr::PluginContext* context, const Format& format) : Base(context), format(format) {}
  FormatPluginBase(const FormatPluginBase&) = delete;
  FormatPluginBase& operator=(const FormatPluginBase&) = delete;

  std::string name() const override { return format.name; }
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "22/12/2026"; }
  std::string info() const override { return format.info; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }

 protected:
  const Format& format;
};

// Reads the file named by the parameter "file::filename" into the (empty)
// graph of its creation context. The graph is filled only when the whole
// file was read: a failure leaves it untouched, with the reason on the
// progress object.
class FormatImport : public FormatPluginBase<vkr::ImportModule, ImportFormat> {
 public:
  FormatImport(vkr::PluginContext* context, const ImportFormat& format);
  std::list<std::string> fileExtensions() const override;
  std::vector<vkr::FormatDeclaration> formats() const override;
  vkr::Recognition recognise(std::string_view head) const override;
  bool importGraph() override;

 protected:
  // The file to read (parameter "file::filename"), when there is a graph to
  // read into and it is empty; false with the reason reported otherwise.
  bool importTarget(std::string& path);
};

// Writes the root graph of its creation context to a stream. Warnings (what
// the format cannot hold) go to vkr::warning(), one line each.
class FormatExport : public FormatPluginBase<vkr::ExportModule, ExportFormat> {
 public:
  FormatExport(vkr::PluginContext* context, const ExportFormat& format);
  // "" for a format without an extension of its own (chosen by name).
  std::string fileExtension() const override {
    const char* first = format.formats[0].extensions[0];
    return first ? first : "";
  }
  std::vector<vkr::FormatDeclaration> formats() const override;
  bool exportGraph(std::ostream& os) override;

 protected:
  // True when the graph of the context is a root graph; the reason reported otherwise.
  bool exportable();
  // The end of a write that gave ok: the failure reported (why, else a
  // general reason), or the warnings printed; true for a good os.
  bool finishWrite(bool ok, const Warnings& warnings, const std::string& why, std::ostream& os);
};

// A format plugin that also writes a root graph without edges with the
// edges of a reader's stream, through WRITE (which refuses what it cannot
// write exactly so).
template <StreamedWriteSignature& WRITE>
class StreamingExport : public FormatExport {
 public:
  using FormatExport::FormatExport;
  bool writesEdgeStreams() const override { return true; }
  bool exportStreamed(std::ostream& os, vkr::EdgeStream& edges) override {
    if (!exportable()) return false;
    Warnings warnings;
    std::string why;
    EdgeBlocks blocks(edges);
    const bool ok = WRITE(*graph, blocks, os, dataSet, warnings, why);
    return finishWrite(ok, warnings, why, os);
  }
};

// Reports text as the failure of a run: on the progress object when there is one,
// else on vkr::error().
void reportFailure(vkr::PluginProgress* progress, const std::string& text);

// Registers the plugin of one descriptor when constructed (a namespace-scope
// object of the format's translation unit); creates its objects afterwards.
// PLUGIN is FormatImport, or a class of its own for a format that reads the
// file itself (constructed from the context and the descriptor).
template <const ImportFormat& FORMAT, class PLUGIN = FormatImport>
class ImportFactory : public vkr::FactoryInterface {
 public:
  ImportFactory() { vkr::PluginLister::registerPlugin(this); }
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override { return new PLUGIN(context, FORMAT); }
};

template <const ExportFormat& FORMAT, class PLUGIN = FormatExport>
class ExportFactory : public vkr::FactoryInterface {
 public:
  ExportFactory() { vkr::PluginLister::registerPlugin(this); }
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override { return new PLUGIN(context, FORMAT); }
};

}  // namespace vkfmt

#endif
