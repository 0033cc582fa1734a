// End-to-end tests of the vkrb command: the real binary, the plugin loaded
// from the build's plugin folder, input files written by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

// 4 nodes, 3 edges; subgraphs 3 and 1 below the root (created in that order)
// and 2 below 1; attribute records out of graph order; no properties.
VkrbBuilder smallFileUpTo(bool wholeFile) {
  // The sections follow in file order: header, edges, subgraph count and records, properties, then
  // attributes. Failure cases cut this file at fixed byte offsets, so changing the header or the
  // edges here moves what those cuts hit.
  VkrbBuilder b;
  b.header(4, 3).edge(0, 1).edge(1, 2).edge(3, 0);
  // The count 3 is written even when only this first record follows. Node and edge sets are lists
  // of ranges with both ends included, so {2, 3} gives nodes 2 and 3.
  b.u32(3).subgraph(3, 0, {{2, 3}}, {});
  // Returning here makes the short form an exact prefix of the whole file.
  // VkrbDump.PartialPrintsWhatWasImportedAndFails uses its size to find where the second subgraph
  // record begins.
  if (!wholeFile) return b;
  // Two ranges, one of them a single node: {0, 1} and {3, 3} give nodes 0, 1 and 3. Edge 0 joins
  // nodes 0 and 1, so both its ends are in the subgraph.
  b.subgraph(1, 0, {{0, 1}, {3, 3}}, {{0, 0}});
  b.subgraph(2, 1, {{1, 1}}, {});
  b.noProperties();
  b.attributes(2, "()");
  // The root's keys are written out of order, so the sorted output cannot come from file order.
  // The string "t" holds a real newline while "title" holds escaped quotes, and the DataSet nests
  // a second list of attributes.
  b.attributes(0,
               "((string \"title\" \"say \\\"hi\\\"\")(double \"w\" 0.1)(float \"f\" 0.1)"
               "(double \"n\" nan)(int \"z\" 1)(int \"\xC3\xA9\" 2)(int \"\xFF\" 3)"
               "(color \"c\" (1,2,3,4))(string \"t\" \"a\nb\")(DataSet \"d\" ((bool \"b\" false))))");
  b.attributes(3, "((coord \"p\" (0.5,-1,2)))");
  b.attributes(1, "((vector<int> \"v\" (1, -2)))");
  return b;
}

std::string smallFile() { return smallFileUpTo(true).data(); }

// Keys sort by unsigned bytes ("z" < "\xC3\xA9" < "\xFF"); the invalid byte
// 0xFF prints as U+FFFD; a float prints in its own shortest form; NaN is a string.
const char SMALL_FILE_JSON[] =
    "{\"nodes\": 4, \"edges\": [[0, 1], [1, 2], [3, 0]], \"graph\": {\"id\": 0, \"attributes\": ["
    "{\"name\": \"c\", \"type\": \"color\", \"value\": [1, 2, 3, 4]}, "
    "{\"name\": \"d\", \"type\": \"DataSet\", \"value\": [{\"name\": \"b\", \"type\": \"bool\", \"value\": false}]}, "
    "{\"name\": \"f\", \"type\": \"float\", \"value\": 0.1}, "
    "{\"name\": \"n\", \"type\": \"double\", \"value\": \"nan\"}, "
    "{\"name\": \"t\", \"type\": \"string\", \"value\": \"a\\nb\"}, "
    "{\"name\": \"title\", \"type\": \"string\", \"value\": \"say \\\"hi\\\"\"}, "
    "{\"name\": \"w\", \"type\": \"double\", \"value\": 0.1}, "
    "{\"name\": \"z\", \"type\": \"int\", \"value\": 1}, "
    "{\"name\": \"\xC3\xA9\", \"type\": \"int\", \"value\": 2}, "
    "{\"name\": \"\xEF\xBF\xBD\", \"type\": \"int\", \"value\": 3}], "
    "\"properties\": [], \"subgraphs\": ["
    "{\"id\": 1, \"nodes\": [0, 1, 3], \"edges\": [0], "
    "\"attributes\": [{\"name\": \"v\", \"type\": \"vector<int>\", \"value\": [1, -2]}], \"properties\": [], "
    "\"subgraphs\": [{\"id\": 2, \"nodes\": [1], \"edges\": [], \"attributes\": [], \"properties\": [], "
    "\"subgraphs\": []}]}, "
    "{\"id\": 3, \"nodes\": [2, 3], \"edges\": [], "
    "\"attributes\": [{\"name\": \"p\", \"type\": \"coord\", \"value\": [0.5, -1, 2]}], \"properties\": [], "
    "\"subgraphs\": []}]}}\n";

// What dump prints for a graph without nodes. It is expected both for a valid empty file and for a
// partial import that failed at the header.
const char EMPTY_GRAPH_JSON[] =
    "{\"nodes\": 0, \"edges\": [], \"graph\": {\"id\": 0, \"attributes\": [], \"properties\": [], "
    "\"subgraphs\": []}}\n";

// The subgraphs were written as 3, 1, 2 and their attributes as 2, 0, 3, 1, but the expected text
// lists siblings by ascending id and puts the attributes with their own graph.
TEST(VkrbDump, PrintsTheWholeDocumentOfASmallFile) {
  const RunResult r = runVkrb({"dump", testFolder().write("small.vkrb", smallFile())});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, SMALL_FILE_JSON);
}

TEST(VkrbDump, ShortestFileIsTheEmptyGraph) {
  const RunResult r = runVkrb({"dump", testFolder().write("shortest.vkrb", VkrbBuilder::shortestFile().data())});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, EMPTY_GRAPH_JSON);
}

TEST(VkrbDump, PartialPrintsWhatWasImportedAndFails) {
  // Cut inside the record of the second subgraph: the first one stays.
  const std::size_t cut = smallFileUpTo(false).size() + 6;
  // Both forms share their first bytes, so a cut 6 bytes past the short form leaves subgraph 1
  // with an incomplete record. Subgraph 3, just before it, is complete.
  const std::string path = testFolder().write("cut-in-subgraphs.vkrb", smallFileUpTo(true).truncated(cut));
  const RunResult r = runVkrb({"dump", "--partial", path});
  EXPECT_EQ(r.status, 1);
  // With --partial the failure is still reported: one line on standard error and status 1, beside
  // the JSON on standard output.
  EXPECT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_EQ(r.out,
            "{\"nodes\": 4, \"edges\": [[0, 1], [1, 2], [3, 0]], \"graph\": {\"id\": 0, \"attributes\": [], "
            "\"properties\": [], \"subgraphs\": [{\"id\": 3, \"nodes\": [2, 3], \"edges\": [], "
            "\"attributes\": [], \"properties\": [], \"subgraphs\": []}]}}\n");

  // The same cut file without --partial prints nothing on standard output, so a script cannot take
  // a partial graph for a whole one.
  const RunResult without = runVkrb({"dump", path});
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.out, "");
}

TEST(VkrbDump, PartialAfterABadHeaderIsTheEmptyGraph) {
  VkrbBuilder b;
  // Only the major version is wrong; the sections after the header are well formed. The header
  // names 4 nodes, yet the expected output has 0, so no count is taken from a header that was
  // refused.
  b.header(4, 0, VkrbBuilder::MAGIC, 2).noSubgraphs().noProperties().attributes(0);
  const RunResult r = runVkrb({"dump", "--partial", testFolder().write("major2.vkrb", b.data())});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, EMPTY_GRAPH_JSON);
}

TEST(VkrbInfo, ShowsCountsTreePropertiesAndAttributes) {
  const std::string path = testFolder().write("small-info.vkrb", smallFile());
  const RunResult r = runVkrb({"info", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // If the output had no newline, npos + 1 would wrap to 0 and the empty string would fail the
  // comparison instead of throwing.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), path + ": 4 nodes, 3 edges, 3 subgraphs\n");
  // Indentation shows the depth, and graph 1 comes before graph 3 although 3 was created first.
  // The counts also check the singular forms "1 edge" and "1 node".
  EXPECT_NE(r.out.find("subgraph tree:\n"
                       "  graph 0: 4 nodes, 3 edges\n"
                       "    graph 1: 3 nodes, 1 edge\n"
                       "      graph 2: 1 node, 0 edges\n"
                       "    graph 3: 2 nodes, 0 edges\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("graph 3:\n  properties: none\n  attributes:\n    p  coord  (0.5,-1,2)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("graph 2:\n  properties: none\n  attributes: none\n"), std::string::npos) << r.out;
  // Key, type and value text of a root attribute, in aligned columns.
  const std::size_t title = r.out.find("\n    title  string ");
  ASSERT_NE(title, std::string::npos) << r.out;
  // The match starts at the newline before the key, so the line begins one character later and
  // runs to the next newline. The check below starts at the first quote and so does not depend on
  // the width of the padding.
  const std::string line = r.out.substr(title + 1, r.out.find('\n', title + 1) - title - 1);
  EXPECT_EQ(line.substr(line.find('"')), "\"say \\\"hi\\\"\"");
}

// info --json: one JSON object that a script reads back, whatever bytes the
// names hold. Parsed by /usr/bin/python3's json module, which prints what it
// read in an ASCII-only form.
TEST(VkrbInfo, JsonSummaryReadsBack) {
  // The root has 3 nodes and 1 edge, and subgraph 1 has nodes 0 and 1 but no edge. The first
  // property's name mixes a quote, a newline, an invalid byte and a C1 control, which the JSON has
  // to carry without breaking.
  VkrbBuilder b;
  b.header(3, 1).edge(0, 1).u32(1).subgraph(1, 0, {{0, 1}});
  b.u32(2).property("w\"\n\xFF\xC2\x9B", 0, "int").u32(0).u32(0);
  // The length 4 is given because a string built from the literal alone would end at its first
  // zero byte. Nodes 0 and 2 have values and no edge has one, hence the counts 2 and 0 in the
  // expected text.
  b.values({{0, std::string("\x05\0\0\0", 4)}, {2, std::string("\x07\0\0\0", 4)}}).noValues();
  // This property belongs to subgraph 1. A string value uses the builder's own string encoding, so
  // a temporary builder produces the bytes for "x".
  b.property("s", 1, "string").str("").str("").values({{0, VkrbBuilder().str("x").data()}}).noValues();
  b.attributes(0, "((string \"t\\\"\" \"a\nb\")(vector<int> \"v\" (1, -2)))").attributes(1);
  // The file name holds a blank and double quotes because the path itself appears in the JSON as
  // "file" and must be escaped there too.
  const std::string path = testFolder().write("info-json \"quoted\".vkrb", b.data());
  const RunResult r = runVkrb({"info", "--json", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The names and the attribute text contain newlines, so a single newline in the output proves
  // that those were escaped.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
  const std::string json = testFolder().write("info.json", r.out);
  // ascii() turns characters outside ASCII into escapes, so the comparison does not depend on the
  // locale Python runs in. The root's parent reads back as None, which means that the JSON holds
  // null there.
  const std::string script = testFolder().write("read-info.py",
      "import json, sys\n"
      "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "print(ascii(d['file']), d['nodes'], d['edges'], d['subgraphs'])\n"
      "for g in d['graphs']:\n"
      "  print(g['id'], g['parent'], g['depth'], g['nodes'], g['edges'],\n"
      "        ascii([(p['name'], p['type'], p['nodeValues'], p['edgeValues']) for p in g['properties']]),\n"
      "        ascii([(a['name'], a['type'], a['value']) for a in g['attributes']]))\n");
  const std::string printed = testFolder().path("info.txt");
  // json.load raises an exception on malformed input and Python then exits with a nonzero status,
  // so this line alone fails the test if the summary is not valid JSON.
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + json + "' > '" + printed + "'").c_str()), 0);
  EXPECT_EQ(readFile(printed),
            "'" + path + "' 3 1 1\n"
            "0 None 0 3 1 [('w\"\\n\\ufffd\\x9b', 'int', 2, 0)] "
            "[('t\"', 'string', 'a\\nb'), ('v', 'vector<int>', [1, -2])]\n"
            "1 0 1 2 0 [('s', 'string', 1, 0)] []\n");
}

// A failed import: status 1, nothing on standard output, and exactly one
// line on standard error (the plugin's own message is not repeated).
struct FailureCase {
  // Serves both as the trace label and as the stem of the file name, so it must be unique among
  // the cases and usable in a path.
  const char* name;
  std::string bytes;  // the file's content, unless it is absent or a folder
  enum { FILE, ABSENT, FOLDER } kind;
  std::string reason;  // the line after "vkrb: PATH: "
};

// A file of 3 nodes whose property section holds one record of type name
// typeName (its defaults and value lists as an int property's).
std::string withPropertyType(const std::string& typeName) {
  // The property name is "w" followed by U+009B and U+202E, 6 bytes in UTF-8. Its length enters
  // the byte offset expected for the unknown type name, so changing the name changes that message.
  VkrbBuilder b;
  b.header(3, 0).noSubgraphs().u32(1).property("w\xc2\x9b\xe2\x80\xae", 0, typeName);
  // Two 32-bit defaults, for nodes and for edges, then two empty value lists. They suit an int
  // property; for another type name, only a failure at the name itself is meaningful.
  b.u32(0).u32(0).noValues().noValues().attributes(0);
  return b.data();
}

std::vector<FailureCase> failureCases() {
  const std::string whole = smallFile();
  VkrbBuilder swapped, minor1, major2, edgeOut, ownParent, laterParent;
  // For the first three builders only the 16-byte header is written. The cases append the small
  // file's bytes from offset 16, so such a file differs from a valid one in its header alone.
  swapped.header(4, 3, 0x1B4C7922u);
  minor1.header(4, 3, VkrbBuilder::MAGIC, 1, 1);
  major2.header(4, 3, VkrbBuilder::MAGIC, 2, 0);
  // Nodes are numbered 0 to 3, so target 4 is the first number out of range. It lies at byte 28:
  // 16 for the header, 8 for edge 0 and 4 for the source of edge 1.
  edgeOut.header(4, 3).edge(0, 1).edge(1, 4).edge(3, 0).noSubgraphs().noProperties().attributes(0);
  // The first record starts at byte 20, after the header and the 4-byte count. Without ranges it
  // takes 16 bytes, so the record of subgraph 7 starts at byte 36, the offset in the expected
  // message.
  ownParent.header(4, 0).u32(2).subgraph(1, 0).subgraph(7, 7).noProperties();
  // Subgraph 2 does exist in this file, but after subgraph 1 that names it as parent. Records are
  // resolved in the order they are read, so this has to fail.
  laterParent.header(4, 0).u32(2).subgraph(1, 2).subgraph(2, 0).noProperties();
  const std::string truncated = "the file is truncated or malformed";
  const std::string incompatible = "file is not compatible: ";
  const std::string parentLater =
      "subgraph 1 at byte 20: its parent graph 2 does not exist (a parent's record comes before its subgraphs')";
  // Offsets used below: 16 + 8 + 5 = 29 bytes keeps the header, edge 0 and 5 of the 8 bytes of
  // edge 1. The JSON text is 10 bytes, shorter than a header, so it is reported as truncated, with
  // the hint added.
  return {
      {"missing", "", FailureCase::ABSENT, "No such file or directory"},
      {"folder", "", FailureCase::FOLDER, "Is a directory"},
      {"empty", "", FailureCase::FILE, truncated},
      // Plausible JSON does not overrule the extension; the failure names it.
      {"shortJson", "{\"nodes\"}\n", FailureCase::FILE, truncated + " (it looks like json: give --from json)"},
      {"header15", whole.substr(0, 15), FailureCase::FILE, truncated},
      {"swappedMagic", swapped.data() + whole.substr(16), FailureCase::FILE,
       incompatible + "it does not start with the VKRB signature"},
      {"minor1", minor1.data() + whole.substr(16), FailureCase::FILE,
       incompatible + "it is version 1.1, this reader reads version 1.0"},
      {"major2", major2.data() + whole.substr(16), FailureCase::FILE,
       incompatible + "it is version 2.0, this reader reads version 1.0"},
      {"cutInEdges", whole.substr(0, 16 + 8 + 5), FailureCase::FILE, truncated},
      {"edgeEndOutOfRange", edgeOut.data(), FailureCase::FILE,
       "edge 1: its target node 4 at byte 28 is out of range (the graph has 4 nodes)"},
      {"ownParent", ownParent.data(), FailureCase::FILE, "subgraph 7 at byte 36 names itself as its parent"},
      {"parentLater", laterParent.data(), FailureCase::FILE, parentLater},
      // The name's C1 control and bidi override are escaped for the terminal.
      {"unknownType", withPropertyType("integer"), FailureCase::FILE,
       "property \"w\\u009B\\u202E\": unknown type name \"integer\" at byte 38"},
      {"noClosingParen", whole.substr(0, whole.size() - 1), FailureCase::FILE, truncated},
  };
}

TEST(VkrbFailure, OneReasonLineAndStatus1) {
  for (const FailureCase& c : failureCases()) {
    SCOPED_TRACE(c.name);
    std::string path = testFolder().path(std::string(c.name) + ".vkrb");
    // An absent case reaches the command with a path that was never created; the other two kinds
    // are set up here and on the next line.
    if (c.kind == FailureCase::FILE) path = testFolder().write(std::string(c.name) + ".vkrb", c.bytes);
    if (c.kind == FailureCase::FOLDER) std::filesystem::create_directories(path);
    // Both commands import the file first, so they must give the same reason. Comparing the whole
    // vector of lines also catches a second message.
    for (const char* command : {"info", "dump"}) {
      const RunResult r = runVkrb({command, path});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.errLines(), std::vector<std::string>{"vkrb: " + path + ": " + c.reason}) << r.err;
    }
  }
}

// The permission faults, as the user nobody when the tests run as root: a
// file that user may not read, and an OUT in a folder that user may not
// write. Each is status 1 and one line naming the file and the cause.
TEST(VkrbFailure, FilesTheUserMayNotReadOrWrite) {
  const std::string skip = unprivilegedSkip();
  if (!skip.empty()) {
    GTEST_SKIP() << skip;
  }
  const TempFolder shared(0755);  // reachable by nobody
  const std::string readable = shared.write("readable.vkrb", smallFile());
  const std::string locked = shared.write("locked.vkrb", smallFile());
  // Modes are set explicitly, so the result does not depend on the umask the tests run under.
  ASSERT_EQ(chmod(readable.c_str(), 0644), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0600), 0);
  const std::string closedFolder = shared.path("closed");
  std::filesystem::create_directories(closedFolder);
  // Others may enter and list this folder but not create files in it, so reading the input
  // succeeds and creating the output is what fails.
  ASSERT_EQ(chmod(closedFolder.c_str(), 0755), 0);
  if (geteuid() != 0) {  // the owner may read 0600 and write its folder
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(closedFolder.c_str(), 0555), 0);
  }

  struct Case {
    std::vector<std::string> args;
    std::string line;  // the one line on standard error
  };
  // Taken from the C library instead of spelled out, so the expected text follows the wording of
  // the system.
  const std::string denied = std::strerror(EACCES);
  const std::string out = closedFolder + "/out.json";
  // A read failure names the input, even for convert, where an output is given too. A write
  // failure names the output and adds "cannot write". JSON and vkrb outputs are both tried.
  const Case cases[] = {
      {{"info", locked}, "vkrb: " + locked + ": " + denied},
      {{"dump", locked}, "vkrb: " + locked + ": " + denied},
      {{"convert", locked, shared.path("never.json")}, "vkrb: " + locked + ": " + denied},
      {{"convert", readable, out}, "vkrb: " + out + ": cannot write: " + denied},
      {{"convert", readable, closedFolder + "/out.vkrb"}, "vkrb: " + closedFolder + "/out.vkrb: cannot write: " + denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult r = runVkrb(c.args, {}, 0, unprivilegedLauncher());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errLines(), std::vector<std::string>{c.line}) << r.err;
  }
  // The refused conversion must not leave a file behind. The folder stays searchable in both
  // setups, so this check can look inside it.
  EXPECT_FALSE(std::filesystem::exists(out));
  if (geteuid() != 0) chmod(closedFolder.c_str(), 0755);  // so that the folder can be removed
}

TEST(VkrbFailure, NodeCountsCostNoMemoryToHold) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // A root graph holds its nodes as a count: 4,000,000,000 or 0xFFFFFFFF of
  // them import within 2 GiB of address space.
  for (const std::uint32_t nodes : {4000000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(nodes);
    VkrbBuilder b;
    b.header(nodes, 0).noSubgraphs().noProperties().attributes(0);
    const std::string path = testFolder().write("many-nodes-" + std::to_string(nodes) + ".vkrb", b.data());
    // The limit is given in KiB: 2 << 20 is 2,097,152 KiB, or 2 GiB. Even one byte per node would
    // need about 3.7 GiB for 4,000,000,000 nodes, so such storage would make this run fail.
    const RunResult r = runVkrb({"info", path}, {}, 2ul << 20);
    EXPECT_EQ(r.status, 0) << r.err;
    // Both counts are above the largest signed 32-bit number, so printing them through a signed
    // type would show a negative number and fail here.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), path + ": " + std::to_string(nodes) + " nodes, 0 edges, 0 subgraphs");
  }
}

TEST(VkrbUsage, WrongUsageIsStatus2WithAHint) {
  // In order: no command, an unknown command, a missing operand, one operand too many, an operand
  // where none is taken, an unknown option, an option without its value, an empty value, and an
  // option of dump given with info. The named files are not created: usage is judged first, as a
  // missing file would give status 1.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"info"},
      {"dump", "a.vkrb", "b.vkrb"},
      {"plugins", "a.vkrb"},
      {"--frob", "info", "a.vkrb"},
      {"info", "a.vkrb", "--plugins"},
      {"--plugins=", "plugins"},
      {"--partial", "info", "a.vkrb"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVkrb(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = r.errLines();
    // Stops the test here when the count is wrong, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0].rfind("vkrb: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Try 'vkrb ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("--help' for more information."), std::string::npos) << lines[1];
  }
}

TEST(VkrbUsage, HelpAndVersionGoToStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::vector<const char*> words;  // each found in the text
  };
  const std::vector<const char*> mainWords = {"info FILE", "dump FILE", "convert IN OUT", "draw FILE OUT",
                                              "plugins", "help", "--plugins DIR", "--quiet", "--version"};
  // Help is reachable by option and by command, in general and for one command. In the last case
  // it wins over the missing OUT operand, which would otherwise be a usage error.
  const Case cases[] = {
      {{"--help"}, mainWords},
      {{"-h"}, mainWords},
      {{"help"}, mainWords},
      {{"info", "--help"}, {"Usage: vkrb info", "FILE"}},
      {{"help", "info"}, {"Usage: vkrb info", "FILE"}},
      {{"dump", "--help"}, {"Usage: vkrb dump", "--partial"}},
      {{"help", "draw"}, {"Usage: vkrb draw", "--max-labels N", "--layout NAME"}},
      {{"convert", "a.json", "--help"}, {"Usage: vkrb convert", "IN", "OUT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult r = runVkrb(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: vkrb", 0), 0u) << r.out;
    for (const char* word : c.words) EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  const RunResult v = runVkrb({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.err, "");
  EXPECT_EQ(v.out.rfind("vkrb ", 0), 0u);
  // The first newline is the last character, so the version is exactly one line. With empty output
  // both sides would be npos, a case the prefix check above already fails.
  EXPECT_EQ(v.out.find('\n'), v.out.size() - 1);
}

// Help and version fail like any output when standard output cannot take them.
TEST(VkrbUsage, AFailedHelpOrVersionWriteIsStatus1) {
  // These strings go to the shell unquoted, so that "help draw" becomes two arguments.
  for (const char* args : {"--help", "--version", "help draw", "info --help"}) {
    // /dev/full accepts being opened but fails writes with "no space left", while ">&-" starts the
    // command with standard output closed. Both must be noticed, including when the text is only
    // written out at a flush.
    for (const char* redirect : {"> /dev/full", ">&-"}) {
      SCOPED_TRACE(std::string(args) + " " + redirect);
      const std::string err = testFolder().path("help-write.err");
      const std::string cmd =
          std::string("'") + VEKRA_VKRB_BINARY + "' " + args + " " + redirect + " 2> '" + err + "'";
      const int status = std::system(cmd.c_str());
      // The shell passes on the exit status of the command, so the status checked next is that of
      // vkrb.
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
      const std::string text = readFile(err);
      EXPECT_EQ(text.rfind("vkrb: standard output: ", 0), 0u) << text;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
  }
}

// The "  key: value" lines of one plugin's block of `vkrb plugins`.
std::map<std::string, std::string> pluginBlock(const std::string& out, const std::string& name) {
  std::map<std::string, std::string> fields;
  std::size_t pos = out.find(name + "\n");
  // An unknown plugin gives an empty map. Looking up a field then yields an empty string, so the
  // caller's comparisons fail with a readable message.
  if (pos == std::string::npos) return fields;
  pos += name.size() + 1;
  // The block ends at the first line that is not indented by two blanks, such as the name of the
  // next plugin.
  while (pos < out.size() && out.compare(pos, 2, "  ") == 0) {
    const std::size_t end = out.find('\n', pos);
    const std::string line = out.substr(pos + 2, end - pos - 2);
    const std::size_t colon = line.find(':');
    // Only the first colon separates key from value, and the blanks after it are skipped. A value
    // may thus start with a colon itself, as the icon path ":/vkrb/vkrb_icon.png" does.
    fields[line.substr(0, colon)] = line.substr(line.find_first_not_of(' ', colon + 1));
    pos = end + 1;
  }
  return fields;
}

TEST(VkrbPlugins, ListsTheImportWithItsMetadata) {
  const RunResult r = runVkrb({"plugins"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::map<std::string, std::string> f = pluginBlock(r.out, "VKRB Import");
  EXPECT_EQ(f["group"], "File");
  EXPECT_EQ(f["category"], "Import");
  EXPECT_EQ(f["release"], "1.0");
  EXPECT_EQ(f["date"], "13/07/2012");
  EXPECT_EQ(f["info"], "Reads a graph in Vekra binary format");
  EXPECT_EQ(f["icon"], ":/vkrb/vkrb_icon.png");
  EXPECT_EQ(f["extensions"], "vkrb");
  // Checked first because std::filesystem::equivalent throws when a path does not exist. It
  // compares the files themselves, so a different spelling of the same path still matches.
  ASSERT_FALSE(f["library"].empty()) << r.out;
  EXPECT_TRUE(std::filesystem::equivalent(f["library"],
                                          std::filesystem::path(VEKRA_PLUGIN_DIR) / "libvkrbimport.so"))
      << f["library"];
}

TEST(VkrbPlugins, CommandLineFolderThenEnvironmentThenBuiltIn) {
  const std::string sample = testFolder().write("plugins-order.vkrb", VkrbBuilder::shortestFile().data());
  std::filesystem::create_directories(testFolder().path("no-plugins"));
  const std::string none = testFolder().path("no-plugins");

  // The folder exists but is empty. The message lists it as the only place searched, which shows
  // that the environment variable replaces the built-in folder and is not merely added to it.
  const RunResult fromEnvEmpty = runVkrb({"info", sample}, {{"VEKRA_PLUGIN_PATH", none.c_str()}});
  EXPECT_EQ(fromEnvEmpty.status, 1);
  ASSERT_EQ(fromEnvEmpty.errLines().size(), 1u) << fromEnvEmpty.err;
  EXPECT_NE(fromEnvEmpty.err.find("; no plugin reads .vkrb files, searched " + none + "): give --from NAME"),
            std::string::npos)
      << fromEnvEmpty.err;

  // The variable alone would make this fail, as the run above shows, so success means that the
  // option takes its place.
  const RunResult optionWins =
      runVkrb({"--plugins", VEKRA_PLUGIN_DIR, "info", sample}, {{"VEKRA_PLUGIN_PATH", none.c_str()}});
  EXPECT_EQ(optionWins.status, 0) << optionWins.err;

  // The option replaces the built-in folder as well: there is no fallback when the folder it names
  // has no plugin.
  const RunResult optionEmpty = runVkrb({"--plugins", none, "info", sample});
  EXPECT_EQ(optionEmpty.status, 1);

  // The trailing colon makes two entries, the empty folder and an empty string. The empty entry
  // stands for the built-in folder, where the plugin is then found.
  const std::string emptyEntryMeansBuiltIn = none + ":";
  const RunResult builtIn = runVkrb({"info", sample}, {{"VEKRA_PLUGIN_PATH", emptyEntryMeansBuiltIn.c_str()}});
  EXPECT_EQ(builtIn.status, 0) << builtIn.err;

  // The option is accepted after the command too. Finding no plugin is a valid answer to a
  // listing, so the status is 0, unlike for info, which needs one.
  const RunResult listNone = runVkrb({"plugins", "--plugins", none});
  EXPECT_EQ(listNone.status, 0);
  EXPECT_EQ(listNone.out, "no plugins found in: " + none + "\n");
}

TEST(VkrbSample, TheDemoFileImportsWithItsHierarchyAndAttributes) {
  const std::string path = testFolder().path("sample.vkrb");
  const std::string cmd = std::string(VEKRA_SAMPLE_BINARY) + " " + path + " > /dev/null";
  // Without the sample file the checks below would only report follow-on failures, so the test
  // ends here if the generator fails.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const RunResult r = runVkrb({"dump", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"nodes\": 10, \"edges\": [[0, 1], ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\"subgraphs\": [{\"id\": 1, "), std::string::npos);
  // A subgraph list that starts with graph 2 can only be a nested one here: as a sibling, graph 2
  // would follow graph 1 in the root's list. With the count of 2 subgraphs checked below, it must
  // lie under graph 1.
  EXPECT_NE(r.out.find("\"subgraphs\": [{\"id\": 2, "), std::string::npos);
  EXPECT_NE(r.out.find("\"value\": \"sample \\\"ring\\\" graph\""), std::string::npos);
  EXPECT_NE(r.out.find("\"type\": \"DataSet\""), std::string::npos);
  EXPECT_NE(r.out.find("\"type\": \"color\""), std::string::npos);
  const RunResult info = runVkrb({"info", path});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find(": 10 nodes, 12 edges, 2 subgraphs\n"), std::string::npos) << info.out;
}

}  // namespace
