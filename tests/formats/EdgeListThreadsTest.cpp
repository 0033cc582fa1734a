// Edge lists, CSV and TSV read on several threads give what one thread gives:
// the same nodes in the same order, edges, properties, warnings and error
// text, with pieces so small that every file is cut into many of them (and
// into many blocks), so that rows, quoted line breaks, the header row and
// errors fall on every side of a piece boundary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FormatHarness.h"
#include "GraphText.h"
#include "PeerShell.h"
#include "vekra/Compression.h"
#include "vekra/WorkerThreads.h"

namespace {

struct ThreadCase {
  const char* name;
  const char* file;  // its extension picks the separator
  std::string (*text)();
  // What the one-thread read must give, so that the comparison does not
  // only compare a fault with itself: the error's end (empty: it reads),
  // or the start of the node list.
  const char* error;
  const char* nodesStart;
};

void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

std::string numericText() {
  std::string s = "# numbered, with weights, blanks and comments\n";
  for (int i = 0; i < 300; ++i) {
    s += std::to_string(i % 37) + " " + std::to_string((i * 7) % 41);
    if (i % 3 == 0) s += " " + std::to_string(i) + ".5";
    s += i % 17 == 0 ? "\n\n% comment\n" : "\n";
  }
  return s;
}

std::string namedText() {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "n" + std::to_string((i * 13) % 97) + "\tm" + std::to_string(i % 11) + "\n";
  return s;
}

// Canonical numbers, names, numbers that are not canonical, lone nodes and
// an unnumbered start (1 before 0), so both id paths interleave.
std::string mixedText() {
  std::string s = "1 0\n";
  for (int i = 0; i < 200; ++i) {
    if (i % 5 == 0) s += "007 x" + std::to_string(i) + "\n";
    else if (i % 7 == 0) s += "lone" + std::to_string(i) + "\n";
    else s += std::to_string(i) + " " + std::to_string(i / 2) + " w" + std::to_string(i) + " " + std::to_string(i) + "\n";
  }
  return s;
}

// A header, quoted fields with "" and line breaks (some longer than a
// piece), CR-LF ends and values of several types.
std::string quotedCsvText() {
  std::string s = "Source,Target,weight,label\r\n";
  for (int i = 0; i < 120; ++i) {
    s += "a" + std::to_string(i % 23) + "," + std::to_string(i % 9) + "," + std::to_string(i * 0.25) + ",";
    if (i % 4 == 0) s += "\"two\r\nlines, \"\"quoted\"\"\"";
    else if (i % 9 == 1) s += "\"" + std::string(40, 'x') + "\n" + std::string(40, 'y') + "\n\"";
    else s += "plain" + std::to_string(i);
    s += "\r\n";
  }
  return s;
}

// Comments longer than a block before the header; its columns swapped; a
// column it leaves unnamed (a warning); a last line without an end of line
// that keeps its \r.
std::string tsvHeaderText() {
  std::string s = "# " + std::string(300, '-') + "\n% more\n\n";
  s += "\tTO\tkind\tFROM\n";
  for (int i = 0; i < 150; ++i)
    s += std::to_string(i) + "\t" + "t" + std::to_string(i % 13) + "\t" + (i % 2 ? "odd" : "even") + "\t" +
         "f" + std::to_string(i % 7) + "\n";
  return s + "9\tlast\tend\tf1\r";
}

// A byte order mark and CR-LF ends on a white-space list.
std::string bomText() {
  std::string s = "\xEF\xBB\xBF";
  for (int i = 0; i < 200; ++i) s += "v" + std::to_string(i % 31) + " " + std::to_string(i) + "\r\n";
  return s;
}

std::string tooFewFieldsText() {
  std::string s = "a,b,source,target\n";
  for (int i = 0; i < 150; ++i) s += "x,y," + std::to_string(i) + "," + std::to_string(i + 1) + "\n";
  return s + "only,two\n" + "x,y,1,2\n";
}

std::string missingIdText() {
  std::string s;
  for (int i = 0; i < 96; ++i) s += "\"n" + std::to_string(i) + "\",\"line\nbreak\"\n";
  return s + ",x\n";
}

std::string unclosedQuoteText() {
  std::string s = "source,target\n";
  for (int i = 0; i < 160; ++i) s += std::to_string(i) + "," + std::to_string(i + 2) + "\n";
  return s + "5,  \"never\nclosed\n1,2\n";
}

const ThreadCase CASES[] = {
    {"Numeric", "a.txt", numericText, "", "0 1 7 2 14 "},
    {"Named", "a.tsv", namedText, "", "n0 m0 n13 m1 n26 m2 "},
    {"Mixed", "a.edges", mixedText, "", "1 0 007 x0 2 3 "},
    {"QuotedCsv", "a.csv", quotedCsvText, "", "a0 0 a1 1 a2 2 "},
    {"TsvHeaderAfterComments", "a.tsv", tsvHeaderText, "", "f0 t0 f1 t1 "},
    {"ByteOrderMarkCrLf", "a.txt", bomText, "", "v0 0 v1 1 "},
    {"TooFewFields", "a.csv", tooFewFieldsText, ":152:6: expected 4 fields, as the header row names", nullptr},
    {"MissingIdentifier", "a.csv", missingIdText, ":193:1: expected a node identifier", nullptr},
    {"UnclosedQuote", "a.csv", unclosedQuoteText, ":162:5: expected a closing quote", nullptr},
};

struct Outcome {
  bool ok = false;
  std::string error, warnings, graph;
};

Outcome readWith(const std::string& path, unsigned int threads, const char* pieceBytes) {
  vkr::DataSet params;
  if (pieceBytes) params.set<std::string>("text::piece size", pieceBytes);
  vkr::setWorkerThreads(threads);
  const fmt_test::Imported r = fmt_test::importWith("Edge List Import", path, params);
  vkr::setWorkerThreads(0);
  Outcome o;
  o.ok = r.ok;
  // The error and warnings name the file: compare what follows the name.
  o.error = r.error.substr(0, path.size()) == path ? r.error.substr(path.size()) : r.error;
  o.warnings = r.warnings;
  o.graph = fmt_test::graphText(*r.graph);
  return o;
}

std::string gzipped(const std::string& text) {
  std::stringbuf sink;
  vkr::CompressingBuf buf(vkr::Compression::GZIP, &sink);
  std::ostream os(&buf);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
  EXPECT_TRUE(buf.finish());
  return sink.str();
}

class EdgeListThreads : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(EdgeListThreads, ReadTheSameOnAnyThreadCountAndPieceSize) {
  const ThreadCase& c = GetParam();
  const std::string text = c.text();
  const std::string path = testFolder().write(c.name + std::string("-") + c.file, text);
  const Outcome one = readWith(path, 1, nullptr);
  if (*c.error) {
    EXPECT_FALSE(one.ok);
    EXPECT_EQ(one.error, c.error);
  } else {
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.graph.find(std::string("\nnodes ") + c.nodesStart), one.graph.find('\n')) << one.graph;
  }
  for (const char* pieceBytes : {"1", "7", "64", "1000"})
    for (unsigned int threads : {1u, 3u, 8u}) {
      const Outcome many = readWith(path, threads, pieceBytes);
      SCOPED_TRACE(std::string("piece size ") + pieceBytes + ", threads " + std::to_string(threads));
      EXPECT_EQ(many.ok, one.ok);
      EXPECT_EQ(many.error, one.error);
      EXPECT_EQ(many.warnings, one.warnings);
      EXPECT_EQ(many.graph, one.graph);
    }
  // Compressed input goes through the same blocks.
  const std::string packed = testFolder().write(c.name + std::string("-gz-") + c.file, gzipped(text));
  const Outcome unpacked = readWith(packed, 3, "7");
  EXPECT_EQ(unpacked.ok, one.ok);
  EXPECT_EQ(unpacked.error, one.error);
  EXPECT_EQ(unpacked.graph, one.graph);
}

// A CSV as pandas writes it (its index column, CR-LF ends, a text column
// with line breaks and quotes) reads the same on any thread count.
TEST(EdgeListThreadsPeer, PandasCsvReadsTheSameOnAnyThreadCount) {
  const std::string path = testFolder().path("pandas-threads.csv");
  const fmt_test::Shell made = fmt_test::run(
      std::string(VEKRA_PYTHON) + " -c 'import sys, pandas as pd\n"
      "n = 400\n"
      "pd.DataFrame({\"source\": [\"s%d\" % (i % 37) for i in range(n)], \"target\": [i % 11 for i in range(n)],\n"
      "  \"note\": [(\"two\\nlines, \\\"%d\\\"\" % i) if i % 3 == 0 else \"x%d\" % i for i in range(n)],\n"
      "  \"weight\": [i * 0.5 for i in range(n)]}).to_csv(sys.argv[1], lineterminator=\"\\r\\n\")' " +
      fmt_test::quote(path));
  if (made.status != 0) GTEST_SKIP() << "pandas does not write here: " << made.err;
  const Outcome one = readWith(path, 1, nullptr);
  ASSERT_TRUE(one.ok) << one.error;
  std::unique_ptr<vkr::Graph> g = std::move(fmt_test::importWith("Edge List Import", path).graph);
  EXPECT_EQ(g->numberOfEdges(), 400u);
  const std::string notes = "string: | 0=two\nlines, \"0\" 1=x1 2=x2 3=two\nlines, \"3\" 4=x4";
  EXPECT_EQ(fmt_test::propertyText(*g, "note").substr(0, notes.size()), notes);
  for (const char* pieceBytes : {"3", "50"})
    for (unsigned int threads : {3u, 8u}) {
      const Outcome many = readWith(path, threads, pieceBytes);
      SCOPED_TRACE(std::string("piece size ") + pieceBytes + ", threads " + std::to_string(threads));
      EXPECT_EQ(many.ok, one.ok);
      EXPECT_EQ(many.warnings, one.warnings);
      EXPECT_EQ(many.graph, one.graph);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EdgeListThreads, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });

}  // namespace
