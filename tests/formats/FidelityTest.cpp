// Files read, written by one of our exports and read again: both readings
// see what the file says, and a second reading in the same format sees
// exactly what the first did (ids, edges, typed values, attributes,
// subgraphs).
#include <string>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"
#include "vekra/GraphAbstract.h"
#include "vekra/IdListIterator.h"

namespace {

// Sends graphs through import, export and a second import, and checks that nothing the file said
// is lost on the way. Each row of TRIPS names the plugins and files of one such trip; the Fidelity
// test runs it and compares the text forms of the two graphs, in full only when both readings use
// the same importer. The tests outside the table cover what a row cannot express: a warning given
// once, exports that must fail, and a chain of subgraphs built in memory because it is far too
// deep to write out by hand.
struct Trip {
  // Also becomes the last part of the gtest name, so it has to be unique and made of letters,
  // digits and underscores.
  const char* name;      // the test's name
  const char* importer;  // reads file
  const char* file;      // its name decides the separator of edge lists
  // A std::string and not a pointer, because many rows build their text with graphml(), whose
  // result would otherwise be gone once the table is set up.
  std::string content;
  const char* exporter;  // writes what was read ...
  const char* reimporter;
  const char* outFile;   // ... to this name, read again by reimporter
  // Must not be null, and neither must warning: the test reads the first character to see whether
  // there is anything to check. The text may span several lines of graphText, with \n between
  // them.
  const char* expected;  // a line the first reading's graphText holds ("" for none)
  const char* warning;   // a text the warnings of either side hold ("" for none)
};

// gtest prints a parameter through this operator. Without it the raw bytes of the struct would be
// shown, pointers included, and they change from run to run.
std::ostream& operator<<(std::ostream& os, const Trip& t) { return os << t.name; }

class Fidelity : public testing::TestWithParam<Trip> {};

// The three ASSERTs stand where the next step needs the result of the one before: no export
// without a first graph, no second reading without exported text. The comparisons are EXPECTs, so
// one run reports all the differences of a trip.
TEST_P(Fidelity, TheSecondReadingSeesWhatTheFirstDid) {
  const Trip& t = GetParam();
  TempFolder dir;
  const fmt_test::Imported first = fmt_test::importWith(t.importer, dir.write(t.file, t.content));
  ASSERT_TRUE(first.ok) << first.error;
  const std::string text = fmt_test::graphText(*first.graph);
  // Checked on the first reading alone before anything is written, so a fault of the importer
  // shows up here and is not blamed on the exporter.
  if (*t.expected) {
    EXPECT_NE(text.find(t.expected), std::string::npos) << text;
  }
  // An edge list's separator comes from the file name's extension, as vkrb gives it.
  const std::string outFile(t.outFile);
  // Stays empty for other extensions, which leaves the exporter to its default separator.
  vkr::DataSet params;
  // The size test keeps size() - 4 from wrapping below zero and asks for at least one character
  // before the extension. For "o.csv" the size is 5, and the four characters from index 1 are
  // compared with ".csv".
  if (outFile.size() > 4 && outFile.compare(outFile.size() - 4, 4, ".csv") == 0) params.set<std::string>("text::separator", ",");
  if (outFile.size() > 4 && outFile.compare(outFile.size() - 4, 4, ".tsv") == 0) params.set<std::string>("text::separator", "\t");
  const fmt_test::Exported out = fmt_test::exportWith(t.exporter, *first.graph, params);
  ASSERT_TRUE(out.ok) << out.error;
  const fmt_test::Imported second = fmt_test::importWith(t.reimporter, dir.write(t.outFile, out.text));
  ASSERT_TRUE(second.ok) << second.error << "\n" << out.text;
  // The same line must survive the conversion, also between two formats: the long
  // -1152921504606846977 read from GraphML has to be found again after a trip through GML.
  if (*t.expected) {
    EXPECT_NE(fmt_test::graphText(*second.graph).find(t.expected), std::string::npos) << out.text;
  }
  // Two formats need not name nodes or type values alike, so the whole graphs are compared only
  // when one importer did both readings. The std::string makes this a comparison of characters;
  // two const char pointers would compare addresses.
  if (std::string(t.importer) == t.reimporter) {
    EXPECT_EQ(fmt_test::multisetText(*second.graph), fmt_test::multisetText(*first.graph)) << out.text;
  }
  if (*t.warning) {
    // The three texts are joined so that a row need not say which step gives the warning: it may
    // be either reading or the export between them.
    EXPECT_NE((first.warnings + out.warnings + second.warnings).find(t.warning), std::string::npos)
        << first.warnings << out.warnings << second.warnings;
  }
}

// All three nodes carry a "label" value, so a warning given for each element would appear three
// times.
TEST(ExportWarnings, AFaultMetOnEveryElementIsToldOnce) {
  TempFolder dir;
  const fmt_test::Imported read = fmt_test::importWith(
      "GraphML Import", dir.write("l.graphml",
                                  "<graphml><key id=\"l\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>"
                                  "<graph edgedefault=\"undirected\"><node id=\"a\"><data key=\"l\">A</data></node>"
                                  "<node id=\"b\"><data key=\"l\">B</data></node><node id=\"c\"><data key=\"l\">C</data>"
                                  "</node><edge source=\"a\" target=\"b\"/></graph></graphml>"));
  ASSERT_TRUE(read.ok) << read.error;
  const fmt_test::Exported gml = fmt_test::exportWith("GML Export", *read.graph);
  ASSERT_TRUE(gml.ok) << gml.error;
  const std::string told = "\"label\" is a key of GML's own";
  const std::size_t first = gml.warnings.find(told);
  // Has to stop the test when the text is missing: npos + 1 wraps to 0, so the next search would
  // start from the beginning, find nothing and pass.
  ASSERT_NE(first, std::string::npos) << gml.warnings;
  EXPECT_EQ(gml.warnings.find(told, first + 1), std::string::npos) << gml.warnings;
}

// An identifier that a white-space or tab edge list would split, join or
// read as a comment fails that export with its reason; CSV quotes it and
// reads it back.
TEST(EdgeListExport, IdentifiersItCannotHoldFailTheExportAndCsvKeepsThem) {
  struct Case {
    const char* id;
    const char* separator;  // of the export that must fail
  };
  // Each id breaks its separator in its own way: "New York" would come back as two fields, "#tag"
  // and "%x" would start a comment line, blanks at either end would be lost and "x\ny" would end
  // the row early. A tab inside an id is tried with both separators, since it also counts as white
  // space.
  const Case cases[] = {{"New York", " "}, {"#tag", " "}, {"%x", " "}, {"a\tb", " "}, {" a", " "},
                        {"a\tb", "\t"}, {"#tag", "\t"}, {"b ", "\t"}, {"x\ny", "\t"}};
  for (const Case& c : cases) {
    TempFolder dir;
    // The id is always put in quotes, which is what brings it into the graph intact: New York
    // becomes the row "New York",other. A quote inside an id would be doubled, as CSV writes it.
    std::string csv = "\"";
    for (const char* p = c.id; *p; ++p) csv += *p == '"' ? std::string("\"\"") : std::string(1, *p);
    csv += "\",other\n";
    const fmt_test::Imported read = fmt_test::importWith("Edge List Import", dir.write("g.csv", csv));
    ASSERT_TRUE(read.ok) << read.error;
    vkr::DataSet params;
    params.set<std::string>("text::separator", c.separator);
    const fmt_test::Exported out = fmt_test::exportWith("Edge List Export", *read.graph, params);
    // The brackets make blanks at the ends of the id visible in the failure message.
    EXPECT_FALSE(out.ok) << "[" << c.id << "] " << out.text;
    EXPECT_NE(out.error.find("write CSV instead"), std::string::npos) << out.error;
    // The same key is set again and the same graph exported a second time, so the separator is the
    // only difference between the export that fails and the one that must work.
    params.set<std::string>("text::separator", ",");
    const fmt_test::Exported asCsv = fmt_test::exportWith("Edge List Export", *read.graph, params);
    ASSERT_TRUE(asCsv.ok) << asCsv.error;
    // The .csv extension matters here: the importer takes its separator from the file name.
    const fmt_test::Imported back = fmt_test::importWith("Edge List Import", dir.write("o.csv", asCsv.text));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(fmt_test::multisetText(*back.graph), fmt_test::multisetText(*read.graph)) << asCsv.text;
  }
}

// Leaves the graphml element open for graphml() to close. Data in a row refers to the key ids,
// while the graph gets the names: key "n" fills the node property "big" and key "g" the graph
// attribute "gbig".
const char GRAPHML_HEAD[] =
    "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "<key id=\"n\" for=\"node\" attr.name=\"big\" attr.type=\"long\"/>\n"
    "<key id=\"g\" for=\"graph\" attr.name=\"gbig\" attr.type=\"long\"/>\n"
    "<key id=\"s\" for=\"node\" attr.name=\"s\" attr.type=\"string\"/>\n";

// Extra keys go in before the graph element, next to the ones of the head, and need ids other than
// n, g and s. Nothing is escaped, so a body has to be XML already: a tab in an id is written &#9;
// and a < in a value &lt;.
std::string graphml(const std::string& body, const std::string& keys = "") {
  return GRAPHML_HEAD + keys + "<graph edgedefault=\"directed\">" + body + "</graph></graphml>\n";
}

// A name of parts "k" joined by dots.
std::string dotted(std::size_t parts) {
  // The first part is there before the loop, which therefore starts at 1: dotted(3) gives "k.k.k".
  // A name of n parts has 2n - 1 characters, so 200000 parts make 399999.
  std::string s = "k";
  for (std::size_t i = 1; i < parts; ++i) s += ".k";
  return s;
}

// The name goes into an XML attribute as it is, so it must not hold quotes, & or <. Both edges
// carry a value, which lets a row check that "edges 0-1 1-2" survives when the property's name
// clashes with a key of the format.
std::string graphmlWithEdgeKey(const std::string& name) {
  return graphml("<node id=\"0\"/><node id=\"1\"/><node id=\"2\"/><edge source=\"0\" target=\"1\"><data key=\"e\">x</data></edge>"
                 "<edge source=\"1\" target=\"2\"><data key=\"e\">y</data></edge>",
                 "<key id=\"e\" for=\"edge\" attr.name=\"" + name + "\" attr.type=\"string\"/>\n");
}

// The large integers are picked to show a detour through double: 1152921504606846977 is 2^60 + 1,
// and the nearest double is 2^60, ending in 976. 18446744073709551621 is 2^64 + 5, too large for
// 64 bits, and rounds to 2^64. Where a byte order mark comes before text, the literal is split in
// two, because a hex escape takes in every hex digit after it: "\xBFa" would be read as one
// escape.
const Trip TRIPS[] = {
#if VEKRA_HAVE_GRAPHML
    {"graphml_long_graph_attribute_exact", "GraphML Import", "g.graphml",
     graphml("<data key=\"g\">1152921504606846977</data><node id=\"a\"/>"), "GraphML Export", "GraphML Import",
     "o.graphml", "(long \"gbig\" 1152921504606846977)", ""},
    {"graphml_long_node_value_exact", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"n\">1152921504606846977</data></node>"), "GraphML Export", "GraphML Import",
     "o.graphml", "string: a=1152921504606846977 |", ""},
    // A value past 64 bits makes the column a double one: the 64-bit value
    // beside it rounds, and the reader says so.
    {"graphml_long_beyond_64_bits_warned", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"n\">1152921504606846977</data></node>"
             "<node id=\"b\"><data key=\"n\">18446744073709551621</data></node>"),
     "GraphML Export", "GraphML Import", "o.graphml", "double: a=1152921504606846976 b=18446744073709551616 |",
     "beyond 2^53"},
    {"graphml_ids_with_tab_newline_and_space_stay_apart", "GraphML Import", "g.graphml",
     graphml("<node id=\"a&#9;b\"/><node id=\"a&#10;b\"/><node id=\"a b\"/><edge source=\"a&#9;b\" target=\"a b\"/>"),
     "GraphML Export", "GraphML Import", "o.graphml", "nodes a\tb a\nb a b", ""},
    {"graphml_cr_and_crlf_in_values", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"s\">x&#13;&#10;y&#13;z</data></node>"), "GraphML Export", "GraphML Import",
     "o.graphml", "s string: a=x\r\ny\rz", ""},
    {"graphml_subgraphs_flat_by_default_and_restored", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"/><node id=\"h\"><graph id=\"left\"><node id=\"b\"/><node id=\"c\"/>"
             "<node id=\"i\"><graph id=\"inner\"><node id=\"d\"/><edge source=\"d\" target=\"d\"/></graph></node>"
             "<edge source=\"b\" target=\"c\"/></graph></node><edge source=\"a\" target=\"b\"/>",
             "<key id=\"t\" for=\"graph\" attr.name=\"title\" attr.type=\"string\"/>\n"),
     "GraphML Export", "GraphML Import", "o.graphml", "", ""},
    {"graphml_property_named_like_the_flat_layouts_data", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"v\">7</data><graph id=\"inner\"><node id=\"b\"/></graph></node>",
             "<key id=\"v\" for=\"node\" attr.name=\"vekra.subgraphs\" attr.type=\"int\"/>\n"),
     "GraphML Export", "GraphML Import", "o.graphml", "", "subgraphs are written as nested graphs"},
    {"graphml_long_to_gml_exact", "GraphML Import", "g.graphml",
     graphml("<data key=\"g\">-1152921504606846977</data><node id=\"a\"/>"), "GML Export", "GML Import", "o.gml",
     "(long \"gbig\" -1152921504606846977)", ""},
    {"gml_edge_property_named_source", "GraphML Import", "g.graphml", graphmlWithEdgeKey("source"), "GML Export",
     "GML Import", "o.gml", "edges 0-1 1-2", "\"source\" is a key of GML's own"},
    {"gml_edge_property_named_target", "GraphML Import", "g.graphml", graphmlWithEdgeKey("target"), "GML Export",
     "GML Import", "o.gml", "edges 0-1 1-2", "\"target\" is a key of GML's own"},
    {"gml_name_of_100_parts", "GraphML Import", "g.graphml", graphmlWithEdgeKey(dotted(100)), "GML Export",
     "GML Import", "o.gml", "edges 0-1 1-2", "dot-separated parts"},
    {"gml_name_of_200000_parts", "GraphML Import", "g.graphml", graphmlWithEdgeKey(dotted(200000)), "GML Export",
     "GML Import", "o.gml", "edges 0-1 1-2", "dot-separated parts"},
#endif
#if VEKRA_HAVE_DOT && VEKRA_HAVE_GRAPHML
    {"dot_ids_with_backslashes_at_the_end_and_before_a_line_break", "GraphML Import", "g.graphml",
     graphml("<node id=\"]\"/><node id=\"]\\\"/><node id=\"]\\&#10;\"/><node id=\"q\\&quot;r\"/>"), "DOT Export",
     "DOT Import", "o.dot", "nodes ] ]\\ ]\\\n q\\\"r", ""},
    {"dot_plain_strings_shaped_like_tags", "GraphML Import", "g.graphml",
     graphml("<node id=\"a\"><data key=\"s\">&lt;tag&gt;</data></node><node id=\"b\"><data key=\"s\">&lt;x&gt; + &lt;y&gt;</data></node>"
             "<node id=\"c\"><data key=\"s\">&lt;b&gt;bold&lt;/b&gt; &amp; &lt;i&gt;</data></node>"
             "<node id=\"d\"><data key=\"s\">&lt;f0&gt; 0x10ba8| &lt;f1&gt;</data></node>"),
     "DOT Export", "DOT Import", "o.dot", "s string: a=<tag> b=<x> + <y> c=<b>bold</b> & <i> d=<f0> 0x10ba8| <f1> |", ""},
    {"dot_html_label_to_graphml_without_the_outer_brackets", "DOT Import", "g.dot",
     "digraph { h [label=<<b>bold</b> &amp; <i>x</i>>]; t [label=<<TABLE><TR><TD>1</TD></TR></TABLE>>]; }",
     "GraphML Export", "GraphML Import", "o.graphml", "label string: h=<b>bold</b> &amp; <i>x</i> t=<TABLE><TR><TD>1</TD></TR></TABLE> |", ""},
#endif
#if VEKRA_HAVE_DOT
    {"dot_clusters_and_their_node_defaults_through_graphml", "DOT Import", "g.dot",
     "digraph G { label=\"top\"; subgraph cluster_0 { label=\"C0\"; node [color=red]; a; subgraph cluster_1 { b; } } c; a -> b; }",
     "GraphML Export", "GraphML Import", "o.graphml", "color string: a=red b=red |", ""},
    {"dot_html_label_stays_html", "DOT Import", "g.dot", "digraph { h [label=<<b>bold</b>>]; p [label=\"<b>\"]; }",
     "DOT Export", "DOT Import", "o.dot", "label string: h=<b>bold</b> p=<b> |", ""},
    {"dot_record_label", "DOT Import", "g.dot", "digraph { n [shape=record, label=\"<f0> 0x10ba8| <f1>\"]; }",
     "DOT Export", "DOT Import", "o.dot", "label string: n=<f0> 0x10ba8| <f1> |", ""},
    {"dot_quotes_and_backslashes", "DOT Import", "g.dot", "digraph { a [v=\"say \\\"hi\\\"\", w=\"p\\\\q\"]; }",
     "DOT Export", "DOT Import", "o.dot", "v string: a=say \"hi\" |\nw string: a=p\\\\q |", ""},
    {"dot_weight_zero_kept", "DOT Import", "g.dot", "digraph { edge [weight=1]; a -> b [weight=\"0\"]; a -> c; }",
     "DOT Export", "DOT Import", "o.dot", "weight int: | 1=1", ""},
    {"dot_zero_weights_on_some_edges_kept", "DOT Import", "g.dot", "digraph { a -> b [weight=\"0\"]; a -> c; }",
     "DOT Export", "DOT Import", "o.dot", "weight string: | 0=0", ""},
    {"dot_inf_and_nan_doubles", "DOT Import", "g.dot", "digraph { a [v=inf]; b [v=\"-inf\"]; c [v=nan]; d [v=1.5]; }",
     "DOT Export", "DOT Import", "o.dot", "v double: a=inf b=-inf c=nan d=1.5 |", ""},
    {"dot_text_columns_keep_number_spellings", "DOT Import", "g.dot",
     "digraph { a [v=\"007\"]; b [v=x]; c [v=\"1.50\"]; d [v=True]; e [v=\"-0\"]; }", "DOT Export", "DOT Import",
     "o.dot", "v string: a=007 b=x c=1.50 d=True e=-0 |", ""},
    {"dot_with_bom", "DOT Import", "g.dot", "\xEF\xBB\xBF" "digraph { a -> b; }", "DOT Export", "DOT Import", "o.dot",
     "edges a-b", ""},
    {"dot_graph_name", "DOT Import", "g.dot", "digraph \"my graph\" { a; }", "DOT Export", "DOT Import", "o.dot",
     "(string \"name\" \"my graph\")", ""},
#endif
    {"edge_list_inf_and_nan_weights", "Edge List Import", "g.txt", "a b inf\nb c nan\nc a 2.5\n", "Edge List Export",
     "Edge List Import", "o.txt", "weight double: | 0=inf 1=nan 2=2.5", ""},
    {"csv_text_columns_keep_number_spellings", "Edge List Import", "g.csv", "a,b,007\nb,c,x\nc,a,1.50\n",
     "Edge List Export", "Edge List Import", "o.csv", "weight string: | 0=007 1=x 2=1.50", ""},
    {"csv_header_row_as_pandas_writes_it", "Edge List Import", "g.csv", "source,target,weight\n0,1,4.0\n1,2,2.5\n",
     "Edge List Export", "Edge List Import", "o.csv", "weight double: | 0=4 1=2.5", ""},
    {"csv_header_with_pandas_index_and_columns_in_any_order", "Edge List Import", "g.csv",
     ",weight,Target,Source\n0,1.5,b,a\n", "Edge List Export", "Edge List Import", "o.csv",
     "edges a-b\nweight double: | 0=1.5", "a column without a name in the header row is left out"},
    {"csv_more_columns_by_header_name", "Edge List Import", "g.csv",
     "src,dst,weight,kind,rank\na,b,1,x,3\nb,c,,\"y,z\",\n", "Edge List Export", "Edge List Import", "o.csv",
     "kind string: | 0=x 1=y,z\nrank int: | 0=3", ""},
    {"edge_list_more_columns_without_header", "Edge List Import", "g.txt", "a b 1 extra\n", "Edge List Export",
     "Edge List Import", "o.tsv", "column4 string: | 0=extra", ""},
    {"csv_quoted_line_breaks", "Edge List Import", "g.csv", "\"a\nb\",c\n\"x\n\n\"\"y\"\"\",c\n", "Edge List Export",
     "Edge List Import", "o.csv", "nodes a\nb c x\n\n\"y\"", ""},
    {"csv_blanks_at_the_ends_of_ids", "Edge List Import", "g.csv", "\"a\",\"a \"\n\" a\",a\n", "Edge List Export",
     "Edge List Import", "o.csv", "nodes a a   a\nedges a-a   a-a", ""},
    {"csv_lone_nodes_written", "Edge List Import", "g.csv", "a,b\nc\n", "Edge List Export", "Edge List Import",
     "o.csv", "nodes a b c", ""},
    {"edge_lists_are_directed", "Edge List Import", "g.edges", "b a\n", "GML Export", "GML Import", "o.gml",
     "attributes ((bool \"directed\" true))", ""},
    {"edge_list_first_edge_that_looks_like_a_header", "Edge List Import", "g.csv", "source,target\nsource,target\nb,c\n",
     "Edge List Export", "Edge List Import", "o.txt", "nodes source target b c", ""},
    {"edge_list_first_edge_that_looks_like_a_header_the_other_way", "Edge List Import", "g.csv",
     "source,target,weight\ndst,src,1.5\n", "Edge List Export", "Edge List Import", "o.txt",
     "nodes dst src\nedges dst-src\nweight double: | 0=1.5", ""},
    {"edge_list_first_id_starting_with_a_bom", "Edge List Import", "g.txt", "\xEF\xBB\xBF\xEF\xBB\xBF" "a b\n",
     "Edge List Export", "Edge List Import", "o.txt", "nodes \xEF\xBB\xBF" "a b", ""},
    {"edge_list_lone_node_that_is_a_bom", "Edge List Import", "g.txt", "\xEF\xBB\xBF\xEF\xBB\xBF\n",
     "Edge List Export", "Edge List Import", "o.txt", "nodes \xEF\xBB\xBF", ""},
    {"edge_list_with_bom", "Edge List Import", "g.txt", "\xEF\xBB\xBF" "a b\n", "Edge List Export",
     "Edge List Import", "o.txt", "nodes a b", ""},
    {"csv_with_bom_before_header", "Edge List Import", "g.csv", "\xEF\xBB\xBF" "source,target\na,b\n",
     "Edge List Export", "Edge List Import", "o.csv", "nodes a b", ""},
    {"gml_nan_and_infinities_as_the_peers_write_them", "GML Import", "g.gml",
     "graph [ node [ id 0 a NAN b +INF c -INF d Inf e -Inf f NaN g inf ] ]", "GML Export", "GML Import", "o.gml",
     "a double: 0=nan |\nb double: 0=inf |\nc double: 0=-inf |\nd double: 0=inf |\ne double: 0=-inf |\nf double: 0=nan |", ""},
    {"mtx_integers_past_2_to_53_exact", "Matrix Market Import", "g.mtx",
     "%%MatrixMarket matrix coordinate integer general\n2 2 2\n1 2 1152921504606846977\n2 1 -9223372036854775808\n",
     "Matrix Market Export", "Matrix Market Import", "o.mtx",
     "weight string: | 0=1152921504606846977 1=-9223372036854775808", ""},
    {"gml_with_bom", "GML Import", "g.gml", "\xEF\xBB\xBF" "graph [ node [ id 1 ] ]", "GML Export", "GML Import",
     "o.gml", "nodes 1", ""},
};

// Each trip can be run alone by its name, for example
// Files/Fidelity.TheSecondReadingSeesWhatTheFirstDid/gml_with_bom.
INSTANTIATE_TEST_SUITE_P(Files, Fidelity, testing::ValuesIn(TRIPS),
                         [](const testing::TestParamInfo<Trip>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A chain of nested subgraphs, the deepest holding the one node (so every
// subgraph does): every writer walks it without recursion, its output
// linear in the depth.
TEST(DeepSubgraphs, AreWrittenIterativelyAndLinearly) {
  // At this depth a writer that calls itself once per level would be likely to run out of stack.
  const unsigned int depth = 100000;
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> added;
  g->addNodes(1, added);
  // The one node's id in the form the iterator below reads; the same list serves every level.
  const std::vector<unsigned int> one{added[0].id};
  vkr::GraphAbstract* sg = dynamic_cast<vkr::GraphAbstract*>(g.get());
  for (unsigned int i = 1; i <= depth; ++i) {
    // sg moves down to the subgraph just made, so the next one is added inside it and not beside
    // it. The ids and the names s1, s2 and so on follow the level.
    sg = dynamic_cast<vkr::GraphAbstract*>(sg->addSubGraph(i, nullptr, "s" + std::to_string(i)));
    // A new iterator for each level, since the one before has been used up. The node is added from
    // the top down, so a parent holds it before its subgraph does.
    vkr::IdListIterator<vkr::node> it(one);
    sg->addNodes(&it);
  }
  struct Writer {
    const char* exporter;
    const char* layout;  // graphml::subgraphs, or null
  };
  // GraphML is written in its default layout and in the nested one, DOT in the only way used here.
  for (const Writer w : {Writer{"GraphML Export", nullptr}, Writer{"GraphML Export", "nested"}, Writer{"DOT Export", nullptr}}) {
#if !VEKRA_HAVE_GRAPHML
    // A writer that is not built is passed over before it is asked for, while the list above stays
    // the same in every build.
    if (std::string(w.exporter) == "GraphML Export") continue;
#endif
#if !VEKRA_HAVE_DOT
    if (std::string(w.exporter) == "DOT Export") continue;
#endif
    vkr::DataSet params;
    if (w.layout) params.set<std::string>("graphml::subgraphs", w.layout);
    const fmt_test::Exported out = fmt_test::exportWith(w.exporter, *g, params);
    ASSERT_TRUE(out.ok) << w.exporter << ": " << out.error;
    // 500 bytes a level allow 50,000,000 in all. A writer that indents by depth, or repeats the
    // path from the root, goes far beyond that: a single byte of indentation per level already
    // adds up to 1 + 2 + ... + 100000, about 5 * 10^9.
    EXPECT_LT(out.text.size(), 500u * depth) << w.exporter << (w.layout ? w.layout : "");
    // Only GraphML in its default layout is read back; for the other two the export and its size
    // are the whole check.
    if (std::string(w.exporter) != "GraphML Export" || w.layout) continue;
    TempFolder dir;
    const fmt_test::Imported back = fmt_test::importWith("GraphML Import", dir.write("deep.graphml", out.text));
    ASSERT_TRUE(back.ok) << back.error;
    const vkr::Graph* sg = back.graph.get();
    unsigned int levels = 0;
    // Follows the first subgraph of each level with a loop, so the test itself needs no deep stack
    // either. back owns the graphs and has to outlive the walk.
    while (!sg->subGraphs().empty()) {
      sg = sg->subGraphs()[0];
      ++levels;
      // An ASSERT, so that a node lost near the top gives one message and not one for each of the
      // levels below.
      ASSERT_EQ(sg->numberOfNodes(), 1u) << "level " << levels;
    }
    // The root is not counted, so the number of steps down equals the number of subgraphs added. A
    // chain that came back flattened or cut short would give fewer.
    EXPECT_EQ(levels, depth);
  }
}

}  // namespace
