// The JSON Import and JSON Export plugins as an embedding program reaches
// them: the format looked up by extension, the plugins run by name through
// the registry (no JSON code linked in), Python's json module as the peer.
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "vekra/DataSet.h"
#include "vekra/host/FormatTable.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/host/PluginRun.h"

namespace {

const std::string PEER = std::string(VEKRA_TEST_SOURCE_DIR) + "/json_peer.py";

// The plugin for path's extension, as a host finds it.
vkr::FileFormat formatOf(const std::string& path) {
  // The plugins must be loaded before the lookup, because no JSON code is linked into this
  // program. Several tests come through here more than once, so the loading has to bear being
  // repeated.
  fmt_test::loadFormatPlugins();
  vkr::FileFormat f;
  // This is EXPECT rather than ASSERT because ASSERT can only be used in a function that returns
  // void. On a failed lookup the test is marked failed, and the caller goes on with whatever f
  // then holds.
  EXPECT_TRUE(vkr::formatOfFile(path, f)) << path;
  return f;
}

// The result is returned unchecked, since the refusal tests need to see a failed run. Tests that
// go on to use g must assert r.ok first.
vkr::PluginRunResult load(const std::string& path, vkr::Graph& g, vkr::PluginProgress* progress = nullptr) {
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  return vkr::runImportPlugin(formatOf(path).importPlugin, g, parameters, vkr::HeldMessages::ERRORS, progress);
}

// The name "out.json" only selects the export plugin; the text is collected in a string stream.
// Without a result pointer a failed export fails the test here; with one, the caller receives the
// outcome and must judge it.
std::string save(vkr::Graph& g, const vkr::DataSet& parameters = vkr::DataSet(), vkr::PluginRunResult* result = nullptr) {
  std::ostringstream out;
  const vkr::PluginRunResult r =
      vkr::runExportPlugin(formatOf("out.json").exportPlugin, g, out, parameters, vkr::HeldMessages::ERRORS);
  if (result) *result = r;
  else EXPECT_TRUE(r.ok) << r.reason;
  return out.str();
}

int peer(const std::string& what, const std::string& path) {
  // system() returns a wait status, not the exit code: on Linux an exit with 1 comes back as 256,
  // which the macros below turn into 1 again. A peer ended by a signal gives -1, so it can't pass
  // for success. The quotes keep a path with spaces as one argument.
  const int status = std::system((std::string(VEKRA_PYTHON) + " " + PEER + " " + what + " '" + path + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(JsonPlugins, AnEmbeddingProgramLoadsAndSavesThroughTheRegistry) {
  const std::string karate = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  EXPECT_EQ(formatOf(karate).importPlugin, "JSON Import");
  EXPECT_EQ(formatOf(karate).exportPlugin, "JSON Export");
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::SimplePluginProgress progress;
  const vkr::PluginRunResult r = load(karate, *g, &progress);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(g->numberOfNodes(), 34u);
  EXPECT_EQ(g->numberOfEdges(), 78u);
  EXPECT_GT(progress.progressCalls(), 0u);
  // The last step reported has to reach the maximum, so a reader that stops reporting partway
  // fails even though it made some calls.
  EXPECT_EQ(progress.progressStep(), progress.progressMax());
  // The export writes the sample back byte for byte.
  EXPECT_EQ(save(*g), fmt_test::readFile(karate));
}

TEST(JsonPlugins, PythonsJsonModuleIsAPeerBothWays) {
  // access() does not search PATH, so VEKRA_PYTHON has to be a path to the interpreter; a bare
  // command name would skip the test.
  if (access(VEKRA_PYTHON, X_OK) != 0) GTEST_SKIP() << VEKRA_PYTHON << " is missing";
  TempFolder dir;
  const std::string theirs = dir.path("theirs.json"), ours = dir.path("ours.json");
  ASSERT_EQ(peer("write", theirs), 0);
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkr::PluginRunResult r = load(theirs, *g);
  ASSERT_TRUE(r.ok) << r.reason;
  // Subgraph 7 comes from the peer's file, so finding it by that number shows that the import
  // keeps subgraph ids. The assertion also guards the dereference that follows.
  ASSERT_NE(g->findDescendantGraph(7), nullptr);
  EXPECT_EQ(g->findDescendantGraph(7)->numberOfNodes(), 2u);
  // This writes to the path already held in ours, which the peer then checks.
  dir.write("ours.json", save(*g));
  EXPECT_EQ(peer("check", ours), 0);
}

TEST(JsonPlugins, PrettyParameter) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  g->createNodes(2);
  struct Case {
    const char* value;  // null: not given
    const char* text;   // null: refused
  } cases[] = {
      {nullptr, "{\"nodes\": 2, \"edges\": [], \"graph\": {\"id\": 0, \"attributes\": [], \"properties\": [], "
                "\"subgraphs\": []}}\n"},
      {"false", "{\"nodes\": 2, \"edges\": [], \"graph\": {\"id\": 0, \"attributes\": [], \"properties\": [], "
                "\"subgraphs\": []}}\n"},
      {"true", "{\n  \"nodes\": 2,\n  \"edges\": [],\n  \"graph\": {\n    \"id\": 0,\n    \"attributes\": [],\n"
               "    \"properties\": [],\n    \"subgraphs\": []\n  }\n}\n"},
      {"yes", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    vkr::DataSet parameters;
    // With a null value the parameter is left out altogether, so the first case tests the plugin's
    // default, which must equal "false".
    if (c.value) parameters.set<std::string>("json::pretty", c.value);
    vkr::PluginRunResult r;
    // Passing &r stops save from expecting success, which the "yes" case must not have.
    const std::string text = save(*g, parameters, &r);
    EXPECT_EQ(r.ok, c.text != nullptr) << r.reason;
    if (c.text) EXPECT_EQ(text, c.text);
    else EXPECT_EQ(r.reason, "json::pretty is \"yes\": give true or false");
  }
}

// A refused file fails with the reader's own line, as `vkrb` shows it after "FILE: ".
TEST(JsonPlugins, RefusalsGiveOneLineWithThePlace) {
  TempFolder dir;
  struct Case {
    const char* name;
    const char* text;  // null: no such file
    const char* reason;
  } cases[] = {
      {"not JSON", "{\"nodes\": 2,\n  \"edges\": [[0, 1]", "2:19: Missing a comma or ']' after an array element."},
      {"not our form", "{\"nodes\": 2, \"edges\": [[0, 5]]}", "1:29: edges[0][1]: node 5 is not one of the 2 nodes"},
      {"no nodes", "{\"edges\": []}", "1:13: document: missing member \"nodes\""},
      {"missing file", nullptr, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.text ? dir.write(std::string(c.name) + ".json", c.text) : dir.path("none.json");
    // Each case needs a new graph, because the import refuses one that already has nodes, as the
    // end of this test shows.
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    const vkr::PluginRunResult r = load(path, *g);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, c.reason);
  }
  std::unique_ptr<vkr::Graph> full(vkr::newGraph());
  full->createNodes(1);
  const vkr::PluginRunResult r = load(dir.write("small.json", "{\"nodes\": 1}"), *full);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("the target graph is not empty"), std::string::npos) << r.reason;
}

// How sure the import is that a head is one of its files: our document
// high, other JSON objects low, anything else not at all.
TEST(JsonPlugins, RecognisesOurDocumentAndScoresOtherJsonLow) {
  // This test asks the registry directly instead of going through formatOf, so it has to load the
  // plugins itself.
  fmt_test::loadFormatPlugins();
  const vkr::ImportModule* json =
      dynamic_cast<const vkr::ImportModule*>(vkr::PluginLister::instance()->pluginInformation("JSON Import"));
  ASSERT_NE(json, nullptr);
  struct Case {
    const char* name;
    // A head may break off anywhere, even inside a string. Only a "nodes" key of the outermost
    // object with a number as its value earns 90: in the third case the nested "nodes" with "x" is
    // passed over and the later one counts. The same word as a value, or inside a string after
    // escaped quotes, leaves the score at 10.
    std::string head;
    int score;
  } cases[] = {
      {"our dump", "{\"nodes\": 34, \"edges\": [[0, 1]", 90},
      {"byte-order mark and space", "\xEF\xBB\xBF \n{ \"nodes\" :\t3}", 90},
      {"nodes after other members", "{\"graph\": {\"id\": 0, \"nodes\": \"x\"}, \"edges\": [[1, 2]], \"nodes\": 3}", 90},
      {"cut before nodes", "{\"graph\": {\"attributes\": [{\"name\": \"a\", \"val", 10},
      {"nodes not a number", "{\"nodes\": [\"a\", \"b\"], \"links\": []}", 10},
      {"nodes only nested", "{\"meta\": {\"nodes\": 3}}", 10},
      {"nodes as a value", "{\"kind\": \"nodes\", \"n\": 1}", 10},
      {"escaped quote before", "{\"a\": \"\\\"nodes\\\": 1\", \"b\": 2}", 10},
      {"an array", "[{\"nodes\": 3}]", 0},
      {"GML", "graph [ node [ id 0 ] ]", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    const vkr::Recognition r = json->recognise(c.head);
    EXPECT_EQ(r.score, c.score) << c.name;
    // A format is named for the low score of 10 too; only a score of 0 leaves it empty.
    EXPECT_EQ(r.format, c.score != 0 ? "json" : "") << c.name;
  }
}

}  // namespace
