// The bridge plugins over the command's JSON reader and writer.
#include "CommandJsonPlugins.h"

#include <cstdio>
#include <mutex>
#include <ostream>

#include "JsonDump.h"
#include "JsonRead.h"
#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace vkrb {
namespace {

// Shared by import and export so that both declare the same format; recognise() reports this name
// too, so change them together.
vkr::FormatDeclaration jsonFormat() {
  vkr::FormatDeclaration json;
  json.name = "json";
  json.extensions.push_back("json");
  return json;
}

template <class Base>
class JsonPlugin : public Base {
 public:
  using Base::Base;
  // The inherited constructors let Factory build either plugin from a context alone.
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "03/01/2027"; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }
};

class JsonImport : public JsonPlugin<vkr::ImportModule> {
 public:
  using JsonPlugin::JsonPlugin;
  std::string name() const override { return "JSON Import"; }
  std::string info() const override { return "Reads the JSON form of a graph (vkrb dump)"; }
  std::list<std::string> fileExtensions() const override { return {"json"}; }
  std::vector<vkr::FormatDeclaration> formats() const override { return {jsonFormat()}; }

  // Likely (80) for an object whose first member is a numeric "nodes", plausible (40)
  // for any other object.
  vkr::Recognition recognise(std::string_view head) const override {
    // Returned unchanged when the text does not begin like an object. "{ \"nodes\" : 3" scores 80
    // and "{\"a\": 1" scores 40.
    vkr::Recognition r;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || head[first] != '{') return r;
    r.format = "json";
    r.score = 40;
    std::string_view rest = head.substr(first + 1);
    // When only blanks are left the search gives npos, and min turns that into the remaining
    // length, so rest becomes empty instead of the cut running past its end.
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
    if (rest.substr(0, 7) == "\"nodes\"") {
      rest.remove_prefix(7);
      rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
      if (rest.size() >= 2 && rest[0] == ':') r.score = 80;
    }
    return r;
  }

  bool importGraph() override {
    std::string path;
    // A missing graph or file name fails without a message; only an error from reading the file is
    // passed to pluginProgress, with the path in front.
    if (!graph || !dataSet || !dataSet->get<std::string>("file::filename", path)) return false;
    const JsonFileResult read = readGraphJsonFile(path, *graph, pluginProgress);
    if (!read.ok && pluginProgress) pluginProgress->setError(path + ": " + read.error);
    return read.ok;
  }
};

// A stdio stream over a C++ stream, for the writer that writes to a FILE.
ssize_t writeToStream(void* cookie, const char* data, std::size_t size) {
  // The cookie is the address of the stream that exportGraph hands to fopencookie.
  std::ostream& os = *static_cast<std::ostream*>(cookie);
  os.write(data, static_cast<std::streamsize>(size));
  return os ? static_cast<ssize_t>(size) : -1;
}

class JsonExport : public JsonPlugin<vkr::ExportModule> {
 public:
  using JsonPlugin::JsonPlugin;
  std::string name() const override { return "JSON Export"; }
  std::string info() const override { return "Writes the JSON form of a graph (vkrb dump)"; }
  std::string fileExtension() const override { return "json"; }
  std::vector<vkr::FormatDeclaration> formats() const override { return {jsonFormat()}; }

  bool exportGraph(std::ostream& os) override {
    if (!graph) return false;
    JsonWriterOptions options;
    std::string pretty;
    // Only the exact string "true" turns this on; without a data set or the entry the output stays
    // compact.
    options.pretty = dataSet && dataSet->get<std::string>("json::pretty", pretty) && pretty == "true";
    // Only writing is provided. With no close function, fclose leaves os open for the caller.
    cookie_io_functions_t functions = {nullptr, writeToStream, nullptr, nullptr};
    std::FILE* out = fopencookie(&os, "w", functions);
    if (!out) return false;
    const bool written = dumpGraphJson(*graph, out, options);
    // fclose pushes what stdio still buffers through writeToStream, so it must come before
    // os.flush() and its result counts. It is kept out of the return expression so that the FILE
    // is closed even when the dump failed.
    const bool closed = std::fclose(out) == 0;
    return written && closed && os.flush();
  }
};

template <class Plugin>
class Factory : public vkr::FactoryInterface {
 public:
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override { return new Plugin(context); }
};

}  // namespace

// Can be called repeatedly and from several threads: call_once registers the plugins a single
// time.
void registerCommandJsonPlugins() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Static because registerPlugin receives their addresses, which would dangle once the lambda
    // returned if they were locals.
    static Factory<JsonImport> importFactory;
    static Factory<JsonExport> exportFactory;
    vkr::PluginLister::registerPlugin(&importFactory);
    vkr::PluginLister::registerPlugin(&exportFactory);
  });
}

}  // namespace vkrb
