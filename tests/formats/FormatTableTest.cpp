// The format table built from the plugins' declarations: extensions and names
// to plugins and their parameters, and the choice of a reader by name,
// extension and content, with its warning and its refusals.
#include <algorithm>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "vekra/DataSet.h"
#include "vekra/host/FormatTable.h"
#include "vekra/host/GraphFiles.h"

namespace {

// The expected outcome of one path lookup; importPlugin and separator count only when format is
// not empty.
struct ByFile {
  const char* path;
  const char* format;  // "" when unknown
  const char* importPlugin;
  const char* separator;  // "" when none
};

// Several extensions may lead to one plugin and differ only in the parameters: csv, tsv and edges
// all name Edge List Import, with a comma, a tab and a space as separator.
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

TEST(FormatTable, ByFileExtension) {
  // The table comes from what the plugins declare, so they must be loaded before the first lookup.
  fmt_test::loadFormatPlugins();
  for (const ByFile& c : BY_FILE) {
    // Without its plugin a format has no declaration to be found by, so its rows are left out in
    // such a build instead of being expected to fail.
    if ((std::string(c.format) == "graphml" && !VEKRA_HAVE_GRAPHML) || (std::string(c.format) == "dot" && !VEKRA_HAVE_DOT))
      continue;
    vkr::FileFormat f;
    const bool found = vkr::formatOfFile(c.path, f);
    EXPECT_EQ(found, c.format[0] != '\0') << c.path;
    if (!found) continue;
    EXPECT_EQ(f.name, c.format) << c.path;
    EXPECT_EQ(f.importPlugin, c.importPlugin) << c.path;
    vkr::DataSet ds;
    // Called on the type with the import parameters passed in, filling a fresh data set so that no
    // separator is carried over from the row before.
    vkr::FileFormat::addParameters(f.importParameters, ds);
    std::string separator;
    ds.get<std::string>("text::separator", separator);
    EXPECT_EQ(separator, c.separator) << c.path;
  }
}

TEST(FormatTable, ByNameAndEveryPluginIsRegistered) {
  fmt_test::loadFormatPlugins();
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  for (const std::string& name : vkr::formatNames()) {
    vkr::FileFormat f;
    // Stops the test on failure, since the checks that follow read f.
    ASSERT_TRUE(vkr::formatNamed(name, f)) << name;
    EXPECT_EQ(f.name, name);
    if ((name == "graphml" && !VEKRA_HAVE_GRAPHML) || (name == "dot" && !VEKRA_HAVE_DOT)) continue;
    EXPECT_TRUE(lister->pluginExists(f.importPlugin)) << f.importPlugin;
    EXPECT_TRUE(lister->pluginExists(f.exportPlugin)) << f.exportPlugin;
    // The test program links the VKRB module's code itself; the format plugins come from the folder.
    if (name != "vkrb") {
      EXPECT_NE(lister->pluginLibrary(f.importPlugin), "") << f.importPlugin;
    }
  }
  vkr::FileFormat f;
  // Names are matched without regard to case, and xml is no format although files may carry that
  // extension.
  EXPECT_TRUE(vkr::formatNamed("GraphML", f));
  EXPECT_FALSE(vkr::formatNamed("xml", f));
}

// The plugins' metadata as a host lists them.
TEST(FormatTable, PluginsDescribeThemselves) {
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
    // Null here means either that the plugin is unknown or that it is not an import module.
    const vkr::ImportModule* p = dynamic_cast<const vkr::ImportModule*>(lister->pluginInformation(c.name));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->category(), "Import");
    EXPECT_EQ(p->group(), "File");
    const std::list<std::string> ext = p->fileExtensions();
    EXPECT_NE(std::find(ext.begin(), ext.end(), c.extension), ext.end()) << c.name;
    // Guards the two front() calls below, which need at least one parameter; the file name must be
    // declared first and be mandatory.
    ASSERT_FALSE(p->parameters.parameters.empty());
    EXPECT_EQ(p->parameters.parameters.front().name, "file::filename");
    EXPECT_TRUE(p->parameters.parameters.front().mandatory);
  }
  const vkr::ExportModule* e = dynamic_cast<const vkr::ExportModule*>(lister->pluginInformation("GML Export"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->category(), "Export");
  EXPECT_EQ(e->fileExtension(), "gml");
}

// One file for the choice of its reader: its name, the format asked for,
// its first bytes, and what is chosen ("" : refused) with the warning or the
// refusal that names the problem.
struct Detection {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* label;
  const char* path;
  const char* asked;    // --from; "" for none
  // A std::string rather than a C string, because the binary samples contain zero bytes that would
  // otherwise end them.
  std::string content;
  const char* chosen;   // "" when refused
  const char* message;  // a part of the warning (chosen) or of the reason (refused); "" for none
  const char* needs;    // "graphml", "dot" or "": the plugin the case needs
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Detection. Failures then show the label instead of a dump of the object's bytes.
void PrintTo(const Detection& d, std::ostream* os) { *os << d.label; }

// The root element comes after a byte order mark, an XML declaration, a comment and a doctype, so
// a recogniser has to get past all four to see it.
const std::string GRAPHML =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n"
    "<!DOCTYPE graphml>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "<graph edgedefault=\"directed\"><node id=\"a\"/><node id=\"b\"/><edge source=\"a\" target=\"b\"/></graph>\n"
    "</graphml>\n";
// A comment and a Creator entry stand before the graph key, so the opening word alone does not
// settle the format.
const std::string GML = "# a comment\nCreator \"hand\"\ngraph [\n  node [ id 0 ]\n  node [ id 1 ]\n  edge [ source 0 target 1 ]\n]\n";
// The same syntax with no space between key and bracket.
const std::string GML_BARE = "graph[node[id 0]]";
// Has three comment styles and the word strict ahead of digraph, all to be passed over.
const std::string DOT = "/* a */\n// b\n# c\nstrict digraph \"g\" {\n  a -> b\n}\n";
// Joins a byte order mark with a capitalised keyword. A hex escape takes in all hex digits that
// follow it: G ends this one, but a letter from A to F would be swallowed.
const std::string DOT_UPPER = "\xEF\xBB\xBFGraph {a -- b}";
const std::string CSV = "source,target\n0,1\n1,2\n";
const std::string TSV = "0\t1\n1\t2\n";
// Rows of two and of three fields after a comment line, so the field count may vary within one
// edge list.
const std::string EDGES = "% comment\n0 1\n1 2 0.5\n";
// The length 8 is given because construction from a plain C string would stop at the first zero
// byte; with the eight zeros added the sample is 16 bytes long.
const std::string VKRB = std::string("\x1B\x4C\x79\x22\x01\x00\x00\x00", 8) + std::string(8, '\0');

// The string samples above are copied in when this array is initialised, so they must be defined
// before it. Compare two rows: g.csv holding GRAPHML is read as graphml with a warning, while
// g.tsv holding CSV stays tsv with none. UnknownName shows that a wrong name is refused outright,
// even though extension and content would both give gml.
const Detection DETECTIONS[] = {
    // By name: it wins over extension and content.
    {"NameOverExtension", "g.csv", "GML", CSV, "gml", "", ""},
    {"UnknownName", "g.gml", "nosuch", GML, "", "unknown format 'nosuch'", ""},
    // By extension.
    {"ExtGraphml", "g.GraphML", "", GRAPHML, "graphml", "", "graphml"},
    {"ExtGml", "g.gml", "", GML, "gml", "", ""},
    {"ExtGv", "g.gv", "", DOT, "dot", "", "dot"},
    {"ExtCsv", "g.csv", "", CSV, "csv", "", ""},
    {"ExtTsv", "g.tsv", "", TSV, "tsv", "", ""},
    {"ExtEdges", "g.edges", "", EDGES, "edgelist", "", ""},
    {"ExtVkrb", "g.vkrb", "", VKRB, "vkrb", "", ""},
    // By content: no extension, an unknown one, standard input.
    {"ContentGraphml", "-", "", GRAPHML, "graphml", "", "graphml"},
    {"ContentGml", "graph", "", GML, "gml", "", ""},
    {"ContentGmlBare", "g.data", "", GML_BARE, "gml", "", ""},
    {"ContentDot", "-", "", DOT, "dot", "", "dot"},
    {"ContentDotUpperWithBom", "g.xyz", "", DOT_UPPER, "dot", "", "dot"},
    {"ContentCsv", "-", "", CSV, "csv", "", ""},
    {"ContentTsv", "pairs", "", TSV, "tsv", "", ""},
    {"ContentEdges", "-", "", EDGES, "edgelist", "", ""},
    {"ContentVkrb", "-", "", VKRB, "vkrb", "", ""},
    // A wrong extension: a likely content wins, with a warning naming both.
    {"GraphmlNamedCsv", "g.csv", "", GRAPHML, "graphml", "read as graphml, by its content (its extension says csv)",
     "graphml"},
    {"GmlNamedGraphml", "g.graphml", "", GML, "gml", "its extension says graphml", ""},
    {"DotNamedGml", "g.gml", "", DOT, "dot", "read as dot", "dot"},
    {"VkrbNamedEdges", "g.edges", "", VKRB, "vkrb", "read as vkrb", ""},
    // Plausible content does not overrule an extension; the plugin's own variants stay.
    {"CsvNamedTsv", "g.tsv", "", CSV, "tsv", "", ""},
    {"EdgesNamedGml", "g.gml", "", EDGES, "gml", "", ""},
    // Refusals.
    {"Binary", "blob", "", std::string("\x00\x01\x02garbage", 10), "",
     "cannot tell the format of blob (looks like binary data): give --from NAME", ""},
    {"EmptyStdin", "-", "", "", "", "cannot tell the format of standard input (looks like an empty file)", ""},
    {"OtherXml", "pic.xml", "", "<?xml version=\"1.0\"?><svg width=\"1\"/>", "", "(looks like XML whose root is <svg>; no plugin reads .xml files, searched ", ""},
    {"Prose", "notes", "", "The quick brown fox jumps over it.\n", "", "looks like text starting with \"The quick", ""},
};

// Adds no state of its own; it only gives the parameterised test a fixture that carries one
// Detection.
class Detect : public ::testing::TestWithParam<Detection> {};

TEST_P(Detect, ChoosesTheReader) {
  const Detection& d = GetParam();
  // The skip happens at run time, so the row still appears in the results with its reason instead
  // of vanishing from the list.
  if ((std::string(d.needs) == "graphml" && !VEKRA_HAVE_GRAPHML) || (std::string(d.needs) == "dot" && !VEKRA_HAVE_DOT))
    GTEST_SKIP() << "built without " << d.needs;
  fmt_test::loadFormatPlugins();
  vkr::FormatChoice choice;
  std::string reason;
  bool namesFile = false;
  const bool chosen = vkr::chooseInputFormat(d.path, d.asked, d.content, choice, reason, namesFile);
  // On a mismatch the test ends here, since the branches below read either the choice or the
  // reason depending on this result. For a wrongly refused row the reason is printed.
  ASSERT_EQ(chosen, d.chosen[0] != '\0') << reason;
  if (chosen) {
    EXPECT_EQ(choice.format.name, d.chosen);
    EXPECT_FALSE(choice.format.importPlugin.empty());
    // An empty message demands that there be no warning at all; otherwise the text only has to
    // occur somewhere in the warning.
    if (d.message[0] == '\0') EXPECT_EQ(choice.warning, "");
    else EXPECT_NE(choice.warning.find(d.message), std::string::npos) << choice.warning;
  } else {
    // Only a part is compared, as the full reason can go on with text that depends on the setup:
    // the OtherXml row stops right after "searched ".
    EXPECT_NE(reason.find(d.message), std::string::npos) << reason;
  }
}

// The label completes the test's name, as in FormatTable/Detect.ChoosesTheReader/ExtGml, which
// lets a single row be picked with a filter.
INSTANTIATE_TEST_SUITE_P(FormatTable, Detect, ::testing::ValuesIn(DETECTIONS),
                         [](const ::testing::TestParamInfo<Detection>& info) { return std::string(info.param.label); });

// The recognisers on their own: openings each must take, and look-alikes each must leave.
TEST(FormatTable, RecognisersTakeTheirOpeningsOnly) {
  fmt_test::loadFormatPlugins();
  // Neighbouring rows differ in one detail that flips the answer: graphmlx is not graphml, and
  // "directed x" lacks the number or quoted text that "directed 1" has. The line Creator "x" alone
  // counts as an edge list, but followed by RECOGNITION_HEAD_SIZE spaces it is gml: the head is
  // then full, and a graph may still come after it.
  struct Case {
    std::string head;
    const char* format;  // "" : nobody's
  } cases[] = {
      {"<graphml>", VEKRA_HAVE_GRAPHML ? "graphml" : ""},
      {"<?xml version='1.0'?><!-- <graph> --><y:graphml xmlns:y='u'>", VEKRA_HAVE_GRAPHML ? "graphml" : ""},
      {"<graphmlx>", ""},
      {"<!-- never closed <graphml>", ""},
      {"Version 1\ngraph [ ]", "gml"},
      {"graph\n[", "gml"},
      {"graphs [", ""},
      {"directed 1\ncomment \"a [b]\" graph [", "gml"},
      {"label 1.5e3 graph [", "gml"},
      {"directed x graph [", ""},
      {"0 1\n", "edgelist"},
      {"Creator \"x\"\n" + std::string(vkr::RECOGNITION_HEAD_SIZE, ' '), "gml"},
      {"Creator \"x\"\n", "edgelist"},  // no graph: two fields a line
      {"digraph", VEKRA_HAVE_DOT ? "dot" : ""},
      {"digraph g -> {", ""},
      {"a b c d\n", ""},
      {"a\n", ""},
      {"a,b\n<node>\n", ""},
      {"1 2\n3 4", "edgelist"},
  };
  for (const Case& c : cases) {
    // Only the content is passed, so no extension or requested name can influence the result.
    const vkr::Recognition r = vkr::recogniseContent(c.head);
    EXPECT_EQ(r.format, c.format) << c.head;
    // Ties the two fields together: the score is above zero exactly when a format is named.
    EXPECT_EQ(r.score > 0, c.format[0] != '\0') << c.head;
  }
}

// The writer: the name asked for, else the extension; refusals name what to give.
TEST(FormatTable, OutputFormatByNameThenExtension) {
  fmt_test::loadFormatPlugins();
  // With out.gml and the name edgelist, the name decides. A dash has no extension to fall back on,
  // so it works with a name and is refused without one. An unknown name is refused even though
  // .gml alone would do.
  struct Case {
    const char* path;
    const char* asked;
    const char* chosen;  // "" : refused
    const char* reason;
  } cases[] = {
      {"out.gml", "", "gml", ""},
      {"OUT.CSV", "", "csv", ""},
      {"out.gml", "edgelist", "edgelist", ""},
      {"-", "gml", "gml", ""},
      {"-", "", "", "cannot tell the format to write from the name '-'; give --to NAME ("},
      {"out.data", "", "", "cannot tell the format to write from the name 'out.data'"},
      {"out.gml", "nosuch", "", "unknown output format 'nosuch' (known: "},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each row starts with an empty format and reason, and a
    // refusal cannot match text left by an earlier row.
    vkr::FileFormat f;
    std::string reason;
    const bool chosen = vkr::chooseOutputFormat(c.path, c.asked, f, reason);
    // An expectation rather than an assertion, so one failing row does not keep the remaining ones
    // from running.
    EXPECT_EQ(chosen, c.chosen[0] != '\0') << c.path << " " << reason;
    if (chosen) {
      EXPECT_EQ(f.name, c.chosen) << c.path;
      // A format chosen for output must name a plugin that can write it.
      EXPECT_FALSE(f.exportPlugin.empty()) << c.path;
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
  }
}

}  // namespace
