// The GraphML plugins.
#include "GraphMLFormat.h"
#include "FormatRecognition.h"

#include "FormatPlugin.h"

namespace vkfmt {
namespace {
const char* const EXTENSIONS[] = {"graphml", nullptr};
// Neither array carries a count: the entry of null pointers marks the end, so a new format or
// extension goes before it.
const FormatName FORMATS[] = {{"graphml", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
const char SUBGRAPHS_HELP[] =
    "<p class=\"help\">How subgraphs are written: \"flat\" (the default) every node and edge once in the root "
    "graph, with the subgraphs in \"vekra.subgraphs\" data (every reader sees each element once); \"nested\" as "
    "nested graphs; \"none\" left out.</p>";
}  // namespace

extern const char GRAPHML_SUBGRAPHS_PARAMETER[] = "graphml::subgraphs";

// Without extern, a const object at namespace scope would have internal linkage, visible in this
// source file only.
extern const ImportFormat GRAPHML_IMPORT = {"GraphML Import", "Reads a graph in GraphML", FORMATS, "", "",
                                            readGraphML, recogniseGraphML};
extern const ExportFormat GRAPHML_EXPORT = {"GraphML Export", "Writes a graph in GraphML with typed keys", FORMATS,
                                            GRAPHML_SUBGRAPHS_PARAMETER, SUBGRAPHS_HELP, writeGraphML};

namespace {
// The descriptor is a template argument, so it must have static storage; being defined above, it
// is also initialised before this object.
ImportFactory<GRAPHML_IMPORT> importFactory;
ExportFactory<GRAPHML_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
