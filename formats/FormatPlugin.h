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

#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/Plugin.h"
#include "vekra/PluginLister.h"

namespace vkr {
class DataSet;
class Graph;
class PluginContext;
}  // namespace vkr

namespace vkfmt {

class GraphBuilder;
class Warnings;

// Reads the file at path into builder; false with a one-line reason in error
// ("path:line:column: expected ..."). params may be null.
typedef bool (*ReadFunction)(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder,
                             std::string& error);
// Writes root (a root graph) to os; false with a one-line reason in why.
// What the format cannot hold goes to warnings.
typedef bool (*WriteFunction)(const vkr::Graph& root, std::ostream& os, const vkr::DataSet* params,
                              Warnings& warnings, std::string& why);

struct ImportFormat {
  const char* name;          // the plugin name, e.g. "GraphML Import"
  const char* info;          // one sentence
  const char* const* extensions;  // without dots, null-terminated
  const char* parameterName;  // an optional second parameter ("" for none)
  const char* parameterHelp;
  ReadFunction read;
};

struct ExportFormat {
  const char* name;
  const char* info;
  const char* extension;
  const char* parameterName;
  const char* parameterHelp;
  WriteFunction write;
};

// Reads the file named by the parameter "file::filename" into the (empty)
// graph of its creation context. The graph is filled only when the whole
// file was read: a failure leaves it untouched, with the reason on the
// progress object.
class FormatImport : public vkr::ImportModule {
 public:
  FormatImport(vkr::PluginContext* context, const ImportFormat& format);
  ~FormatImport() override;

  std::string name() const override { return format.name; }
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "22/12/2026"; }
  std::string info() const override { return format.info; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }
  std::list<std::string> fileExtensions() const override;
  bool importGraph() override;

 private:
  FormatImport(const FormatImport&);
  FormatImport& operator=(const FormatImport&);
  const ImportFormat& format;
};

// Writes the root graph of its creation context to a stream. Warnings (what
// the format cannot hold) go to vkr::warning(), one line each.
class FormatExport : public vkr::ExportModule {
 public:
  FormatExport(vkr::PluginContext* context, const ExportFormat& format);
  ~FormatExport() override;

  std::string name() const override { return format.name; }
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "22/12/2026"; }
  std::string info() const override { return format.info; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }
  std::string fileExtension() const override { return format.extension; }
  bool exportGraph(std::ostream& os) override;

 private:
  FormatExport(const FormatExport&);
  FormatExport& operator=(const FormatExport&);
  const ExportFormat& format;
};

// Registers the plugin of one descriptor when constructed (a namespace-scope
// object of the format's translation unit); creates its objects afterwards.
template <const ImportFormat& FORMAT>
class ImportFactory : public vkr::FactoryInterface {
 public:
  ImportFactory() { vkr::PluginLister::registerPlugin(this); }
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override {
    return new FormatImport(context, FORMAT);
  }
};

template <const ExportFormat& FORMAT>
class ExportFactory : public vkr::FactoryInterface {
 public:
  ExportFactory() { vkr::PluginLister::registerPlugin(this); }
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override {
    return new FormatExport(context, FORMAT);
  }
};

}  // namespace vkfmt

#endif
