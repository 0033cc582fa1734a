// End-to-end tests of `vkrb convert`: the real command with the plugins of
// the build. JSON -> VKRB -> JSON gives back the document, VKRB -> JSON ->
// VKRB the bytes; faulty documents are refused with the place of the fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../roundtrip/GraphCompare.h"
#include "../roundtrip/RandomGraph.h"
#include "../roundtrip/RoundTripSupport.h"
#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

// Runs `vkrb convert in out` and expects it to succeed silently.
void convert(const std::string& in, const std::string& out) {
  // No --from or --to is given, so the file extensions alone settle both formats. The three checks
  // are non-fatal: after a failed conversion the caller goes on and its own comparisons run too.
  const RunResult r = runVkrb({"convert", in, out});
  EXPECT_EQ(r.status, 0) << r.err;
  // Anything on standard error fails the check, so a conversion that succeeds with a warning does
  // not pass.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

TEST(VkrbConvert, KarateSampleThroughVkrbGivesBackTheDocument) {
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  const std::string vkrb = testFolder().path("karate.vkrb");
  const std::string json = testFolder().path("karate.json");
  // The sample itself must be in the exact form the JSON writer produces, down to spacing and
  // member order, since the result is compared byte for byte. A reformatted karate.json would fail
  // here although it holds the same graph.
  convert(sample, vkrb);
  convert(vkrb, json);
  // The comparison sits inside EXPECT_TRUE so that a mismatch prints the short message, where
  // EXPECT_EQ would print both whole documents.
  EXPECT_TRUE(readFile(json) == readFile(sample)) << "the document changed on its way through VKRB";

  // Comparing JSON with JSON says nothing about what the file between them holds, so info reads
  // the VKRB file on its own: the counts, and a layout value for each of the 34 nodes.
  const RunResult info = runVkrb({"info", vkrb});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("34 nodes, 78 edges, 2 subgraphs"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("viewLayout  layout  34 node values"), std::string::npos) << info.out;
}

// `vkrb dump` is the JSON export to standard output: compact by default, one
// member per line with --pretty; both read back to the same file.
TEST(VkrbConvert, DumpWritesTheDocumentCompactOrPretty) {
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  const RunResult compact = runVkrb({"dump", sample});
  // A fatal check, since the comparison after it means nothing when the dump has failed.
  ASSERT_EQ(compact.status, 0) << compact.err;
  EXPECT_TRUE(compact.out == readFile(sample)) << "the dump is not the sample";
  const RunResult pretty = runVkrb({"dump", "--pretty", sample});
  ASSERT_EQ(pretty.status, 0) << pretty.err;
  // The pretty form breaks lines between members and between edges but keeps an edge pair on one
  // line: [0, 1] stands whole behind four spaces.
  const std::string head = "{\n  \"nodes\": 34,\n  \"edges\": [\n    [0, 1],\n";
  // substr stops at the end of a shorter text, so a cut-off dump fails the comparison and does not
  // throw.
  EXPECT_EQ(pretty.out.substr(0, head.size()), head);
  const std::string indented = testFolder().write("pretty.json", pretty.out);
  // The indented text cannot be compared with the sample directly. Both are converted to VKRB,
  // where white space leaves no trace, and the two binary files must be equal.
  convert(indented, testFolder().path("pretty.vkrb"));
  convert(sample, testFolder().path("compact.vkrb"));
  EXPECT_TRUE(readFile(testFolder().path("pretty.vkrb")) == readFile(testFolder().path("compact.vkrb")));
}

// The sample as Python's json module rewrites it: keys sorted (so that many
// members come before those they need), indented, non-ASCII escaped, with a
// byte-order mark: each gives the same VKRB file as the sample itself.
TEST(VkrbConvert, DocumentsRewrittenByPythonGiveTheSameFile) {
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  const std::string expected = testFolder().path("expected.vkrb");
  convert(sample, expected);
  // The second item is pasted into the call of json.dump. Sorting puts "graph" before the root's
  // "nodes" and a property's "edgeValues" before its "type", so the reader meets values before it
  // knows the node count or the value type. "subgraphs" still sorts after "id", "nodes", "edges"
  // and "properties", an order the reader insists on.
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"sorted", "sort_keys=True"},
      {"indented", "indent=2"},
      {"sorted-indented-ascii", "sort_keys=True, indent=1, ensure_ascii=True"},
  };
  for (const auto& [name, args] : forms) {
    // The codec utf-8-sig writes the same text as utf-8 with the three bytes EF BB BF in front.
    for (const char* encoding : {"utf-8", "utf-8-sig"}) {
      SCOPED_TRACE(name + " " + encoding);
      const std::string json = testFolder().path(name + "-" + encoding + ".json");
      // The Python program stands in single quotes for the shell, so its own strings use double
      // quotes. The two paths are single-quoted as well and must not contain a single quote
      // themselves.
      const std::string command = "/usr/bin/python3 -c 'import json, sys; json.dump(json.load(open(sys.argv[1])), "
                                  "open(sys.argv[2], \"w\", encoding=\"" + std::string(encoding) + "\"), " + args +
                                  ")' '" + sample + "' '" + json + "'";
      // A missing interpreter or a Python error gives a status other than 0 and ends the test
      // here, before convert is blamed for a document that was never written.
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      const std::string vkrb = testFolder().path(name + "-" + encoding + ".vkrb");
      convert(json, vkrb);
      EXPECT_TRUE(readFile(vkrb) == readFile(expected)) << "the rewritten document gives another file";
    }
  }
}

// Random hierarchies with every property class and attribute type, in the
// form the document keeps exactly (text is UTF-8), through both directions.
class ConvertRandom : public ::testing::TestWithParam<std::tuple<unsigned int, unsigned int>> {};

// The chain is x (VKRB) to a (JSON) to b (VKRB) to c (JSON). Comparing a with c checks the way
// that starts from JSON, comparing b with x the way that starts from VKRB, so three conversions
// cover both directions.
TEST_P(ConvertRandom, JsonAndVkrbGiveBackEachOther) {
  // The tag joins both parameters, as in "11-40", so that no two instances write to the same file
  // names.
  const std::string tag = std::to_string(std::get<0>(GetParam())) + "-" + std::to_string(std::get<1>(GetParam()));
  // DUMP_FORM limits the random values to those a JSON document keeps exactly. Without that limit
  // a difference could come from the generator's data and not from the converter.
  std::unique_ptr<vkr::Graph> original =
      roundtrip::RandomGraphMaker(std::get<0>(GetParam()), std::get<1>(GetParam()),
                                  roundtrip::RandomGraphMaker::DUMP_FORM)
          .make();
  const std::string first = roundtrip::exportBytes(*original);
  const std::string x = testFolder().write("x" + tag + ".vkrb", first);
  const std::string a = testFolder().path("a" + tag + ".json");
  const std::string b = testFolder().path("b" + tag + ".vkrb");
  const std::string c = testFolder().path("c" + tag + ".json");
  convert(x, a);
  convert(a, b);
  convert(b, c);
  EXPECT_TRUE(readFile(a) == readFile(c)) << "JSON -> VKRB -> JSON changed the document";
  EXPECT_TRUE(readFile(b) == first) << "VKRB -> JSON -> VKRB changed the bytes";
  // Equal bytes only show that b matches the first export. This compares b, read back, with the
  // graph in memory, so something the exporter itself drops is noticed too.
  EXPECT_TRUE(roundtrip::sameGraph(*original, *roundtrip::importGraphFrom(readFile(b))));
}

// Three first values times three second values give nine instances; the second value 0 covers the
// smallest case.
INSTANTIATE_TEST_SUITE_P(SeedsAndSizes, ConvertRandom,
                         ::testing::Combine(::testing::Values(11u, 12u, 13u), ::testing::Values(0u, 40u, 700u)));

// Long strings and lists (moved into the property, a list of plain scalars
// counted first) come back as they were given, next to short ones; the
// documents are in the dump's own form, so the dump of the VKRB file is the
// document itself.
TEST(VkrbConvert, LongStringsAndListsComeBackUnchanged) {
  // Builds a JSON list in the spacing of the dump: strings(2, "t") gives ["t0", "t1"], and
  // strings(1000, "") gives "0" to "999". The stem goes in unescaped, so it must not hold a quote
  // or a backslash.
  auto strings = [](unsigned int n, const char* stem) {
    std::string list = "[";
    for (unsigned int k = 0; k < n; ++k) list += (k ? ", \"" : "\"") + std::string(stem) + std::to_string(k) + "\"";
    return list + "]";
  };
  // One hundred numbers from 0.5 to 693.5 in steps of 7. A half is exact in binary, so each number
  // is printed again with the same digits.
  std::string numbers = "[";
  for (unsigned int k = 0; k < 100; ++k) numbers += (k ? ", " : "") + std::to_string(k * 7) + ".5";
  numbers += "]";
  // Node 0 gets 40 strings and node 1 only 2, so a long list is followed directly by a short one;
  // edge 1 gets 1000. A buffer or count left over from the long list would show in the short one.
  const std::string vectors = "{\"name\": \"v\", \"type\": \"vector<string>\", \"nodeDefault\": [], "
                              "\"edgeDefault\": [], \"nodeValues\": [[0, " + strings(40, "s") + "], [1, " +
                              strings(2, "t") + "]], \"edgeValues\": [[1, " + strings(1000, "") + "]]}";
  const std::string doubles = "{\"name\": \"w\", \"type\": \"vector<double>\", \"nodeDefault\": [], "
                              "\"edgeDefault\": [], \"nodeValues\": [[1, " + numbers + "]], \"edgeValues\": []}";
  // A string of 100 characters for node 0 and one of a single character for node 2. Node 1 has no
  // record and keeps the empty default, so the dump must not add one for it.
  const std::string labels = "{\"name\": \"x\", \"type\": \"string\", \"nodeDefault\": \"\", "
                             "\"edgeDefault\": \"\", \"nodeValues\": [[0, \"" + std::string(100, 'a') +
                             "\"], [2, \"b\"]], \"edgeValues\": []}";
  const std::string document = "{\"nodes\": 3, \"edges\": [[0, 1], [1, 2]], \"graph\": {\"id\": 0, "
                               "\"attributes\": [], \"properties\": [" + vectors + ", " + doubles + ", " +
                               labels + "], \"subgraphs\": []}}";
  const std::string in = testFolder().write("long.json", document);
  const std::string vkrb = testFolder().path("long.vkrb");
  const std::string out = testFolder().path("long-back.json");
  convert(in, vkrb);
  convert(vkrb, out);
  const std::string back = readFile(out);
  // Each property is searched for as one piece of text, so all its values must come back in order
  // and spacing. The failure message is cut to the start of both texts, because the lists are
  // long.
  for (const std::string& part : {vectors, doubles, labels})
    EXPECT_NE(back.find(part), std::string::npos) << part.substr(0, 60) << "...\nnot in\n" << back.substr(0, 400);
}

// One faulty document, and the message after "vkrb: PATH: ".
struct Faulty {
  // Only a label for the test output; no check depends on it.
  const char* fault;
  // A std::string and not a C string, because some documents contain a NUL byte. Those are joined
  // from std::string(1, '\0'), since a literal appended as a C string would end at the NUL.
  std::string document;
  // Begins with line:column, both counted from 1. An empty message marks a document that must be
  // accepted.
  const char* message;
};

// GoogleTest finds this overload through the namespace of Faulty and prints the label in place of
// the raw bytes of the struct.
void PrintTo(const Faulty& f, std::ostream* os) { *os << f.fault; }

// HEAD is 59 bytes long, so what a row appends starts at column 60. Changing its text shifts the
// expected columns of the rows built on it. It must stay above FAULTY: both are initialised at run
// time, in the order they are written.
const std::string HEAD = "{\"nodes\": 3, \"edges\": [[0, 1], [1, 2]], \"graph\": {\"id\": 0, ";

// Columns count bytes, without a leading byte-order mark. Syntax faults point at the offending
// byte; a wrong number or string is placed just past its end: in [[0, 3]] the 3 is column 28 and
// the message says 29. A missing member is reported at the closing brace. In the path, subgraphs
// and records go by index and properties by name, so subgraphs[1] is the second subgraph whatever
// its id, and nodeValues[2][1] is the value of the third record.
const Faulty FAULTY[] = {
    {"control: a valid document", HEAD + "\"attributes\": []}}", ""},
    {"a value record that is not a pair",
     HEAD + "\"subgraphs\": [{\"id\": 1, \"nodes\": [0, 1], \"edges\": [0]}, {\"id\": 2, \"nodes\": [1, 2], "
            "\"properties\": [{\"name\": \"w\", \"type\": \"double\", "
            "\"nodeValues\": [[1, 0.5], [2, 1.5], [0, 2], [1, 2, 3]]}]}]}}",
     "1:241: graph.subgraphs[1].properties[\"w\"].nodeValues[3]: expected [id, value]"},
    {"a syntax error on the third line", "{\"nodes\": 3,\n  \"edges\": [[0, 1],\n            [1 2]],\n  \"graph\": {}}",
     "3:16: Missing a comma or ']' after an array element."},
    {"an empty file", "", "1:1: The document is empty."},
    {"text after the document", HEAD + "\"attributes\": []}} {}",
     "1:79: The document root must not be followed by other values."},
    {"a string that is not UTF-8", HEAD + "\"attributes\": [{\"name\": \"a\xC3\", \"type\": \"int\", \"value\": 1}]}}",
     "1:86: Invalid encoding in string."},
    {"a NUL byte after the document", HEAD + "\"attributes\": []}}" + std::string(1, '\0'),
     "1:78: a NUL byte, which JSON does not allow"},
    {"a NUL byte in a string", HEAD + "\"attributes\": [{\"name\": \"a" + std::string(1, '\0') + "\"}]}}",
     "1:86: a NUL byte, which JSON does not allow"},
    {"a byte-order mark, then a valid document", "\xEF\xBB\xBF" + HEAD + "\"attributes\": []}}", ""},
    {"a syntax error after a byte-order mark", "\xEF\xBB\xBF{\"nodes\" 3}", "1:10: Missing a colon after a name of object member."},
    {"a minimal document", "{\"nodes\": 3, \"edges\": [[0, 1]]}", ""},
    {"a fault in a member read after the type",
     "{\"edges\": [[0, 1]], \"graph\": {\"properties\": [{\"edgeValues\": [[0, 2]], \"name\": \"c\", "
     "\"nodeDefault\": \"#ff000080\", \"nodeValues\": [[1, \"#00ff00\"]], \"type\": \"color\"}], "
     "\"subgraphs\": [{\"attributes\": [], \"edges\": [0], \"id\": 1, \"nodes\": [0, 1]}]}, \"nodes\": 3}",
     "1:67: graph.properties[\"c\"].edgeValues[0][1]: expected [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {"a colour text that is not one", HEAD + "\"properties\": [{\"name\": \"c\", \"type\": \"color\", \"nodeDefault\": \"#12345\"}]}}",
     "1:129: graph.properties[\"c\"].nodeDefault: expected [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {"subgraphs before the id", HEAD + "\"subgraphs\": [{\"subgraphs\": [], \"id\": 1}]}}",
     "1:86: graph.subgraphs[0]: \"id\" must come before \"subgraphs\""},
    {"members after the subgraphs", HEAD + "\"subgraphs\": [{\"id\": 1, \"subgraphs\": [], \"nodes\": [0]}]}}",
     "1:108: graph.subgraphs[0]: \"nodes\" must come before \"subgraphs\""},
    {"not an object", "[]", "1:1: document: expected an object"},
    {"a missing node count", "{\"edges\": []}", "1:13: document: missing member \"nodes\""},
    {"a subgraph without id", HEAD + "\"subgraphs\": [{\"nodes\": [1]}]}}", "1:87: graph.subgraphs[0]: missing member \"id\""},
    {"an unknown member", HEAD + "\"nodez\": []}}", "1:67: graph: unknown member \"nodez\""},
    {"a negative node count", "{\"nodes\": -1, \"edges\": [], \"graph\": {\"id\": 0}}",
     "1:13: nodes: expected a node count (an integer from 0 to 4294967294)"},
    {"an edge end that is no node", "{\"nodes\": 3, \"edges\": [[0, 3]], \"graph\": {\"id\": 0}}",
     "1:29: edges[0][1]: node 3 is not one of the 3 nodes"},
    {"a root id other than 0", "{\"nodes\": 3, \"edges\": [], \"graph\": {\"id\": 4}}",
     "1:44: graph.id: expected 0, the root graph's id"},
    {"members listed in the root graph", HEAD + "\"nodes\": [0]}}",
     "1:67: graph: the root graph's elements are the document's \"nodes\" and \"edges\", not members of \"graph\""},
    {"a subgraph id used twice",
     HEAD + "\"subgraphs\": [{\"id\": 1}, {\"id\": 2, \"subgraphs\": [{\"id\": 1}]}]}}",
     "1:117: graph.subgraphs[1].subgraphs[0].id: the id 1 is already used by another graph"},
    {"a member its parent does not hold",
     HEAD + "\"subgraphs\": [{\"id\": 1, \"nodes\": [0], \"subgraphs\": [{\"id\": 2, \"nodes\": [2]}]}]}}",
     "1:133: graph.subgraphs[0].subgraphs[0].nodes[0]: node 2 is not one of the parent graph's"},
    {"an unknown property type", HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"Double\"}]}}",
     "1:105: graph.properties[\"p\"].type: unknown property type \"Double\""},
    {"a property name used twice",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"int\"}, {\"name\": \"p\", \"type\": \"bool\"}]}}",
     "1:133: graph.properties[\"p\"].name: a property named \"p\" is given twice"},
    {"a colour component above 255",
     HEAD + "\"properties\": [{\"name\": \"c\", \"type\": \"color\", \"nodeDefault\": [1, 2, 256, 4]}]}}",
     "1:131: graph.properties[\"c\"].nodeDefault[2]: expected an integer from 0 to 255"},
    {"an integer beyond 32 bits",
     HEAD + "\"properties\": [{\"name\": \"i\", \"type\": \"int\", \"edgeValues\": [[0, 2147483648]]}]}}",
     "1:133: graph.properties[\"i\"].edgeValues[0][1]: expected an integer from -2147483648 to 2147483647"},
    {"a point of two components",
     HEAD + "\"properties\": [{\"name\": \"l\", \"type\": \"layout\", \"nodeValues\": [[0, [1, 2]]]}]}}",
     "1:131: graph.properties[\"l\"].nodeValues[0][1]: expected [x, y, z]"},
    {"a non-finite double in another spelling",
     HEAD + "\"properties\": [{\"name\": \"d\", \"type\": \"double\", \"nodeDefault\": \"NaN\"}]}}",
     "1:127: graph.properties[\"d\"].nodeDefault: expected a number, or \"nan\", \"inf\" or \"-inf\""},
    {"the invalid element id",
     HEAD + "\"properties\": [{\"name\": \"i\", \"type\": \"int\", \"nodeValues\": [[4294967295, 1]]}]}}",
     "1:130: graph.properties[\"i\"].nodeValues[0][0]: expected a node id (an integer from 0 to 4294967294)"},
    {"a graph value naming no subgraph",
     HEAD + "\"properties\": [{\"name\": \"g\", \"type\": \"graph\", \"nodeValues\": [[0, 5]]}]}}",
     "1:126: graph.properties[\"g\"].nodeValues[0][1]: no subgraph has the id 5"},
    {"an unknown attribute type in a nested set",
     HEAD + "\"attributes\": [{\"name\": \"d\", \"type\": \"DataSet\", \"value\": "
            "[{\"name\": \"x\", \"type\": \"matrix\", \"value\": 1}]}]}}",
     "1:160: graph.attributes[0].value[0].type: unknown attribute type \"matrix\""},
    {"an attribute key used twice",
     HEAD + "\"attributes\": [{\"name\": \"k\", \"type\": \"int\", \"value\": 1}, "
            "{\"name\": \"k\", \"type\": \"int\", \"value\": 2}]}}",
     "1:129: graph.attributes[1].name: an attribute named \"k\" is given twice"},
    // Long lists are read past the parser while their records are plain; a
    // fault after plain records, or a record the parser must read itself,
    // is reported as the parser would.
    {"an edge end that is no node, after plain records",
     "{\"nodes\": 3, \"edges\": [[0, 1], [1, 2], [2, 0], [0, 3]], \"graph\": {\"id\": 0}}",
     "1:53: edges[3][1]: node 3 is not one of the 3 nodes"},
    {"a trailing comma after plain records", "{\"nodes\": 3, \"edges\": [[0, 1], [1, 2],], \"graph\": {\"id\": 0}}",
     "1:39: Invalid value."},
    {"a leading zero after a plain record", "{\"nodes\": 3, \"edges\": [[0, 1], [01, 2]], \"graph\": {\"id\": 0}}",
     "1:34: Missing a comma or ']' after an array element."},
    {"a value of the wrong kind after plain values",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"double\", \"nodeValues\": [[0, 1.5], [1, 2.5], [2, \"x\"]]}]}}",
     "1:149: graph.properties[\"p\"].nodeValues[2][1]: expected a number, or \"nan\", \"inf\" or \"-inf\""},
    {"a double too big after plain values",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"double\", \"edgeValues\": [[0, 1.5], [1, 2.5e-3], [2, 1.5e400]]}]}}",
     "1:149: Number too big to be stored in double."},
    {"plain values around an escaped string",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"string\", \"nodeValues\": [[0, \"a\"], [1, \"b\\\"c\"], [2, \"d\"]]}]}}",
     ""},
    {"a fault after an escaped string among plain values",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"string\", \"nodeValues\": [[0, \"a\"], [1, \"b\\\"c\"], [2, 5]]}]}}",
     "1:150: graph.properties[\"p\"].nodeValues[2][1]: expected a string"},
    {"a trailing comma after plain values",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"int\", \"nodeValues\": [[0, 1], [1, 2],]}]}}",
     "1:134: Invalid value."},
    {"an element of the wrong kind in a vector after plain vectors",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"vector<string>\", "
            "\"nodeValues\": [[0, [\"a\", \"b\"]], [1, []], [2, [\"c\", 3]]]}]}}",
     "1:167: graph.properties[\"p\"].nodeValues[2][1][1]: expected a string"},
    {"a string that is not UTF-8 after plain strings",
     HEAD + "\"properties\": [{\"name\": \"p\", \"type\": \"string\", \"nodeValues\": [[0, \"a\"], [1, \"\xC3\xA9\"], [2, \"\xC3\"]]}]}}",
     "1:148: Invalid encoding in string."},
    {"a member its parent does not hold, after plain members",
     HEAD + "\"subgraphs\": [{\"id\": 1, \"nodes\": [0, 1, 2, 5]}]}}",
     "1:104: graph.subgraphs[0].nodes[3]: node 5 is not one of the parent graph's"},
    {"a float attribute out of range",
     HEAD + "\"attributes\": [{\"name\": \"f\", \"type\": \"float\", \"value\": 1e300}]}}",
     "1:120: graph.attributes[0].value: number out of the range of a float"},
};

class ConvertFaulty : public ::testing::TestWithParam<Faulty> {};

TEST_P(ConvertFaulty, IsRefusedWithThePlaceOfTheFault) {
  const Faulty& f = GetParam();
  const std::string in = testFolder().write("faulty.json", f.document);
  const std::string out = testFolder().path("faulty.vkrb");
  // The rows share one output name. A file left by an accepted row would make the last check fail
  // for a faulty one, or hide that a valid document produced nothing. Removing a file that does
  // not exist is no error.
  std::filesystem::remove(out);
  const RunResult r = runVkrb({"convert", in, out});
  // The accepted rows are the controls: they show that HEAD, a byte-order mark and an escaped
  // string are no faults in themselves, so the refusals near them have the cause their label
  // names.
  if (std::string(f.message).empty()) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(out));
    return;
  }
  EXPECT_EQ(r.status, 1);
  // The whole of standard error is compared, so there must be exactly one line, with the input
  // path as it was given on the command line.
  EXPECT_EQ(r.err, "vkrb: " + in + ": " + f.message + "\n");
  EXPECT_FALSE(std::filesystem::exists(out)) << "an output was written for a faulty document";
}

INSTANTIATE_TEST_SUITE_P(Documents, ConvertFaulty, ::testing::ValuesIn(FAULTY));

TEST(VkrbConvert, InputAndOutputFailures) {
  const std::string karate = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  const std::string missing = testFolder().path("missing.json");
  const std::string truncated = testFolder().write("truncated.vkrb", VkrbBuilder::shortestFile().truncated(20));
  const std::string noFolder = testFolder().path("no-such-folder/out.vkrb");
  const std::string out = testFolder().path("failed.json");
  // args holds the command, the input and the output in that order; the loop relies on it, using
  // args[1] as the trace and args[2] as the file that must not exist.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"convert", missing, out + ".vkrb"}, "vkrb: " + missing + ": No such file or directory\n"},
      {{"convert", truncated, out}, "vkrb: " + truncated + ": the file is truncated or malformed\n"},
      {{"convert", karate, noFolder}, "vkrb: " + noFolder + ": cannot write: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const RunResult r = runVkrb(c.args);
    // Status 1 stands for a conversion that was understood but failed; a wrong command line gives
    // 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(c.args[2]));
  }
}

TEST(VkrbConvert, WrongUsage) {
  // Too few files, too many, an unknown extension, an unknown format name, and an option that
  // convert does not take. The test creates none of the named files, so the command line has to be
  // judged before the input is opened; otherwise a missing file would give status 1.
  const std::vector<std::vector<std::string>> cases = {
      {"convert"},
      {"convert", "a.json"},
      {"convert", "a.json", "b.vkrb", "c.vkrb"},
      {"convert", "a.json", "b.xyz"},
      {"convert", "a.json", "b.vkrb", "--to", "nope"},
      {"--partial", "convert", "a.vkrb", "b.json"},
  };
  for (const std::vector<std::string>& args : cases) {
    const RunResult r = runVkrb(args);
    EXPECT_EQ(r.status, 2) << args.back();
    // Only the six characters of the prefix are compared, so the wording of the usage messages may
    // change freely.
    EXPECT_EQ(r.err.compare(0, 6, "vkrb: "), 0) << r.err;
  }
}

// Every format by its extension, and by --from/--to through standard input
// and output: the karate sample keeps its counts on the way back to VKRB.
TEST(VkrbConvert, EveryFormatByExtensionAndByName) {
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  const std::string vkrb = testFolder().path("formats.vkrb");
  ASSERT_EQ(runVkrb({"convert", sample, vkrb}).status, 0);
  // "JSON" in capitals checks that the case of an extension does not matter. Several extensions
  // may lead to the same format, as dot and gv do.
  for (const std::string ext : {"graphml", "gml", "dot", "gv", "csv", "tsv", "edges", "edgelist", "txt", "JSON"}) {
    const std::string out = testFolder().path("formats." + ext);
    const RunResult to = runVkrb({"convert", vkrb, out});
    ASSERT_EQ(to.status, 0) << ext << ": " << to.err;
    // The extension goes into the name before .vkrb, so each format has its own file on the way
    // back and cannot pass on the result of the one before.
    const std::string back = testFolder().path("formats-" + ext + ".vkrb");
    const RunResult from = runVkrb({"convert", out, back});
    ASSERT_EQ(from.status, 0) << ext << ": " << from.err;
    const RunResult info = runVkrb({"info", back});
    // The leading space keeps a number such as 178 from matching. Only the edge count is looked
    // for; the node count is left open.
    EXPECT_NE(info.out.find(" 78 edges"), std::string::npos) << ext << ": " << info.out;
  }
  const std::string named = testFolder().path("formats-named.out");
  // Here the format comes from --to and not from the file name. The way back needs --from for the
  // same reason.
  const RunResult to = runVkrb({"convert", "--to", "gml", vkrb, named});
  ASSERT_EQ(to.status, 0) << to.err;
  // A GML file written here starts with the word graph, which shows that --to chose the writer
  // before the file is read again.
  EXPECT_EQ(readFile(named).compare(0, 5, "graph"), 0);
  const std::string back = testFolder().path("formats-named.vkrb");
  ASSERT_EQ(runVkrb({"convert", "--from", "gml", named, back}).status, 0);
  EXPECT_NE(runVkrb({"info", back}).out.find(" 78 edges"), std::string::npos);
}

TEST(VkrbConvert, TheExportIsRegisteredByTheModuleLibrary) {
  const RunResult r = runVkrb({"plugins"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t block = r.out.find("VKRB Export\n");
  // This has to be fatal: with block at npos the substr below would throw.
  ASSERT_NE(block, std::string::npos) << r.out;
  // Cuts out one plugin's entry, up to the next blank line, so that a category or extension of
  // another plugin cannot satisfy the checks. For the last entry the inner find may give npos; the
  // length is then huge and substr stops at the end of the text.
  const std::string text = r.out.substr(block, r.out.find("\n\n", block) - block);
  EXPECT_NE(text.find("  category:       Export\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  extensions:     vkrb\n"), std::string::npos) << text;
  // The exporter is expected from the same library whose name speaks of the import.
  EXPECT_NE(text.find("libvkrbimport.so"), std::string::npos) << text;
}

}  // namespace
