// The JSON Import and JSON Export plugins: the document of `vkrb dump`
// (docs/json.md), read by path straight into the graph and streamed out.
#include "JsonFormat.h"

#include <string>

#include "FormatPlugin.h"
#include "JsonDump.h"
#include "JsonRead.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"

namespace vkfmt {
namespace {

const char PRETTY_PARAMETER[] = "json::pretty";
const char PRETTY_HELP[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html><head></head><body>\n"
    "<table border=\"0\" class=\"paramtable\"><tr><td><b>type</b></td><td>string</td></tr>"
    "<tr><td><b>values</b></td><td>true, false</td></tr><tr><td><b>default</b></td><td>false</td></tr></table>\n"
    "<p class=\"help\">true: one member per line, indented by two spaces per level.</p>\n"
    "</body></html>\n";

// Reads the file itself (mapped, with progress) instead of through a GraphBuilder.
class JsonImport : public FormatImport {
 public:
  using FormatImport::FormatImport;
  bool importGraph() override {
    std::string path;
    if (!importTarget(path)) return false;
    const JsonFileResult read = readGraphJsonFile(path, *graph, pluginProgress);
    if (!read.ok) reportFailure(pluginProgress, read.error);  // "LINE:COLUMN: why", or the system's reason
    return read.ok;
  }
};

class JsonExport : public FormatExport {
 public:
  using FormatExport::FormatExport;
  bool exportGraph(std::ostream& os) override {
    if (!exportable()) return false;
    vkr::JsonWriterOptions options;
    std::string pretty = "false";
    if (dataSet) dataSet->get<std::string>(PRETTY_PARAMETER, pretty);
    if (pretty != "true" && pretty != "false") {
      reportFailure(pluginProgress, std::string(PRETTY_PARAMETER) + " is \"" + pretty + "\": give true or false");
      return false;
    }
    options.pretty = pretty == "true";
    if (!dumpGraphJson(*graph, os, options)) {
      reportFailure(pluginProgress, "the output was not written completely");
      return false;
    }
    return true;
  }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the JSON string that starts at p (on its opening quote), or
// null when it does not end before end.
const char* stringEnd(const char* p, const char* end) {
  for (++p; p != end; ++p) {
    if (*p == '\\') {
      if (++p == end) return nullptr;
    } else if (*p == '"') {
      return p + 1;
    }
  }
  return nullptr;
}

const char* skipSpace(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

const char* const EXTENSIONS[] = {"json", nullptr};
const FormatName FORMATS[] = {{"json", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};

}  // namespace

vkr::Recognition recogniseJson(std::string_view head) {
  const char* p = head.data();
  const char* const end = p + head.size();
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) p += 3;
  p = skipSpace(p, end);
  if (p == end || *p != '{') return vkr::Recognition();
  // An object: look for the member "nodes" among the top level's keys.
  vkr::Recognition r;
  r.score = 10;  // JSON, perhaps another program's
  r.format = "json";
  int depth = 0;
  bool expectKey = false;
  while (p != end) {
    const char c = *p;
    if (c == '"') {
      const char* const stop = stringEnd(p, end);
      if (stop == nullptr) break;
      if (depth == 1 && expectKey) {
        const std::string_view key(p + 1, static_cast<std::size_t>(stop - p - 2));
        const char* q = skipSpace(stop, end);
        if (key == "nodes" && q != end && *q == ':') {
          q = skipSpace(q + 1, end);
          if (q != end && *q >= '0' && *q <= '9') r.score = 90;  // our document's node count
          return r;
        }
        expectKey = false;
      }
      p = stop;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
      expectKey = c == '{' && depth == 1;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) break;
    } else if (c == ',' && depth == 1) {
      expectKey = true;
    }
    ++p;
  }
  return r;
}

extern const ImportFormat JSON_IMPORT = {
    "JSON Import", "Reads a graph from the JSON document of vkrb dump", FORMATS, "", "", nullptr, recogniseJson};
extern const ExportFormat JSON_EXPORT = {
    "JSON Export", "Writes a graph as the JSON document of vkrb dump", FORMATS, PRETTY_PARAMETER, PRETTY_HELP,
    nullptr};

namespace {

ImportFactory<JSON_IMPORT, JsonImport> importFactory;
ExportFactory<JSON_EXPORT, JsonExport> exportFactory;

}  // namespace

}  // namespace vkfmt
