// Matrix Market, Pajek, graph6, sparse6, GEXF and node-link JSON through
// their peers: SciPy,
// NetworkX and python-igraph write a graph (peer_files.py), `vkrb convert`
// reads it, keeps it as a .vkrb file and writes it again in the same format,
// and the peer reads that back: it must see the same node identifiers, edge
// multiset, values with their types and directedness as in its own file. A
// missing peer skips the case; the last test prints the count of files and
// cases.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "RunVkrb.h"

namespace {

const char SCRIPT[] = VEKRA_TEST_SOURCE_DIR "/peer_files.py";

struct PeerFile {
  std::string peer, format, graph;
};
void PrintTo(const PeerFile& c, std::ostream* os) { *os << c.peer << " " << c.format << " " << c.graph; }

// Runs a shell command; its status, standard output in out.
int shell(const std::string& command, std::string& out) {
  TempFolder dir;
  const std::string captured = dir.path("out");
  const int status = std::system((command + " > " + captured).c_str());
  out = readFile(captured);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<PeerFile> peerFiles() {
  std::vector<PeerFile> cases;
  std::string listed;
  if (shell(std::string(VEKRA_PYTHON) + " " + SCRIPT + " cases", listed) != 0) return cases;
  std::istringstream lines(listed);
  PeerFile c;
  while (lines >> c.peer >> c.format >> c.graph) cases.push_back(c);
  return cases;
}

std::string extensionOf(const std::string& format) {
  return format == "graph6"       ? "g6"
         : format == "sparse6"    ? "s6"
         : format == "pajek"      ? "net"
         : format == "node-link"  ? "json"
         : format == "csv-tables" ? "tables"
                                  : format;
}

int passed = 0, files = 0;

class PeerFormats : public ::testing::TestWithParam<PeerFile> {};

TEST_P(PeerFormats, PeerReadsOurFileAsItsOwn) {
  const PeerFile& c = GetParam();
  TempFolder dir;
  const std::string ext = "." + extensionOf(c.format);
  const std::string theirs = dir.path("theirs" + ext), kept = dir.path("kept.vkrb"),
                    ours = dir.path("ours" + ext);
  std::string original, again;
  const int wrote = shell(std::string(VEKRA_PYTHON) + " " + SCRIPT + " write " + c.peer + " " + c.format +
                              " " + c.graph + " " + theirs,
                          original);
  if (wrote == 3) GTEST_SKIP() << "python3 module " << c.peer << " is missing";
  ASSERT_EQ(wrote, 0);
  ++files;
  // The first step finds the format by the file's name or content, the
  // second is told it (node-link JSON shares .json with the command's own).
  // A folder of tables has no extension to tell: it is named.
  const RunResult in = c.format == "csv-tables" ? runVkrb({"convert", "-q", theirs, kept, "--from", c.format})
                                                : runVkrb({"convert", "-q", theirs, kept});
  ASSERT_EQ(in.status, 0) << in.err;
  const RunResult out = runVkrb({"convert", "-q", kept, ours, "--to", c.format});
  ASSERT_EQ(out.status, 0) << out.err;
  ASSERT_EQ(shell(std::string(VEKRA_PYTHON) + " " + SCRIPT + " read " + c.peer + " " + c.format + " " + ours,
                  again),
            0)
      << readFile(ours).substr(0, 2000);
  EXPECT_EQ(again, original) << "our file:\n" << readFile(ours).substr(0, 2000);
  if (again == original) ++passed;
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerFormats, ::testing::ValuesIn(peerFiles()),
                         [](const ::testing::TestParamInfo<PeerFile>& i) {
                           std::string name = i.param.peer + "_" + i.param.format + "_" + i.param.graph;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

class CountPrinter : public ::testing::Environment {
 public:
  void TearDown() override {
    if (files > 0)
      std::printf("peer formats: %d peer files, %d of their cases seen the same by the peer\n", files,
                  passed);
  }
};
const auto* const printer = ::testing::AddGlobalTestEnvironment(new CountPrinter);

}  // namespace
