// The GraphML plugins.
#include "GraphMLFormat.h"

#include "FormatPlugin.h"

namespace vkfmt {
namespace {
const char* const EXTENSIONS[] = {"graphml", nullptr};
}  // namespace

extern const ImportFormat GRAPHML_IMPORT = {"GraphML Import", "Reads a graph in GraphML", EXTENSIONS, "", "",
                                            readGraphML};
extern const ExportFormat GRAPHML_EXPORT = {"GraphML Export", "Writes a graph in GraphML with typed keys", "graphml",
                                            "", "", writeGraphML};

namespace {
ImportFactory<GRAPHML_IMPORT> importFactory;
ExportFactory<GRAPHML_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
