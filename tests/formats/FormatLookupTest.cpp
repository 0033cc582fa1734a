// The format lookup: extensions and names to plugins and their parameters,
// and every plugin it names registered by the module folder.
#include <algorithm>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "vekra/DataSet.h"
#include "vekra/FormatLookup.h"

namespace {

// A row with an empty format expects the lookup to fail, and its other two columns are then never
// compared.
struct ByFile {
  const char* path;
  const char* format;  // "" when unknown
  const char* importPlugin;
  const char* separator;  // "" when none
};

// The rows mix the case of extensions (A.JSON, g.Dot) and put dots in directory names:
// dir.gml/file must stay unknown because its dot lies before the last slash. A bare graphml has no
// dot, so it counts as a name without an extension.
const ByFile BY_FILE[] = {
    {"a.vkrb", "vkrb", "VKRB Import", ""},
    {"dir.x/A.JSON", "json", "JSON Import", ""},
    {"g.GraphML", "graphml", "GraphML Import", ""},
    {"g.gml", "gml", "GML Import", ""},
    {"g.gv", "dot", "DOT Import", ""},
    {"g.Dot", "dot", "DOT Import", ""},
    {"g.csv", "csv", "Edge List Import", ","},
    {"g.TSV", "tsv", "Edge List Import", "\t"},
    {"g.edges", "edgelist", "Edge List Import", " "},
    {"g.edgelist", "edgelist", "Edge List Import", " "},
    {"notes.txt", "edgelist", "Edge List Import", " "},
    {"g.xml", "", "", ""},
    {"dir.gml/file", "", "", ""},
    {"graphml", "", "", ""},
    {"-", "", "", ""},
};

TEST(FormatLookup, ByFileExtension) {
  for (const ByFile& c : BY_FILE) {
    // No plugins are loaded first and no row is skipped by build option, so the graphml and dot
    // rows must resolve even in a build without those plugins.
    vkr::FileFormat f;
    const bool found = vkr::formatOfFile(c.path, f);
    EXPECT_EQ(found, c.format[0] != '\0') << c.path;
    if (!found) continue;
    EXPECT_EQ(f.name, c.format) << c.path;
    EXPECT_EQ(f.importPlugin, c.importPlugin) << c.path;
    vkr::DataSet ds;
    f.addParameters(ds);
    // Starts empty, so a row expecting "" passes only if the format's parameters put no other
    // separator there; g.csv must yield a comma.
    std::string separator;
    ds.get<std::string>("text::separator", separator);
    EXPECT_EQ(separator, c.separator) << c.path;
  }
}

TEST(FormatLookup, ByNameAndEveryPluginIsRegistered) {
  fmt_test::loadFormatPlugins();
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  for (const std::string& name : vkr::formatNames()) {
    vkr::FileFormat f;
    ASSERT_TRUE(vkr::formatNamed(name, f)) << name;
    EXPECT_EQ(f.name, name);
    // The name must resolve in any build; only the registration checks below depend on the
    // optional plugins.
    if ((name == "graphml" && !VEKRA_HAVE_GRAPHML) || (name == "dot" && !VEKRA_HAVE_DOT)) continue;
    EXPECT_TRUE(lister->pluginExists(f.importPlugin)) << f.importPlugin;
    EXPECT_TRUE(lister->pluginExists(f.exportPlugin)) << f.exportPlugin;
    // The test program links the VKRB module's code itself; the format plugins come from the folder.
    if (name != "vkrb") {
      EXPECT_NE(lister->pluginLibrary(f.importPlugin), "") << f.importPlugin;
    }
  }
  vkr::FileFormat f;
  EXPECT_TRUE(vkr::formatNamed("GraphML", f));
  EXPECT_FALSE(vkr::formatNamed("xml", f));
}

// The plugins' metadata as a host lists them.
TEST(FormatLookup, PluginsDescribeThemselves) {
  fmt_test::loadFormatPlugins();
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  struct Case {
    const char* name;
    const char* extension;
  } cases[] = {{"GML Import", "gml"}, {"Edge List Import", "csv"}, {"JSON Import", "json"}
#if VEKRA_HAVE_GRAPHML
               , {"GraphML Import", "graphml"}
#endif
#if VEKRA_HAVE_DOT
               , {"DOT Import", "gv"}
#endif
  };
  for (const Case& c : cases) {
    // The cast gives null both for a missing plugin and for one that is no import module, so the
    // assertion below covers both before p is used.
    const vkr::ImportModule* p = dynamic_cast<const vkr::ImportModule*>(lister->pluginInformation(c.name));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->category(), "Import");
    EXPECT_EQ(p->group(), "File");
    // Held in one local list so that begin and end below belong to the same object.
    const std::list<std::string> ext = p->fileExtensions();
    EXPECT_NE(std::find(ext.begin(), ext.end(), c.extension), ext.end()) << c.name;
    // An assertion, not an expectation, because front() on an empty list is undefined.
    ASSERT_FALSE(p->parameters.parameters.empty());
    EXPECT_EQ(p->parameters.parameters.front().name, "file::filename");
    EXPECT_TRUE(p->parameters.parameters.front().mandatory);
  }
  const vkr::ExportModule* e = dynamic_cast<const vkr::ExportModule*>(lister->pluginInformation("GML Export"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->category(), "Export");
  EXPECT_EQ(e->fileExtension(), "gml");
}

}  // namespace
