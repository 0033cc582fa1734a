// `vkrb` over compressed files end to end: inputs compressed by the system's
// own compressors (recognised by their first bytes, whatever the name), and
// outputs named .gz/.bz2/.xz/.zst that those compressors and NetworkX read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RunVkrb.h"

namespace {

struct Packer {
  const char* name;
  const char* tool;  // compresses or (-d) decompresses standard input to standard output
  const char* extension;
};
void PrintTo(const Packer& p, std::ostream* os) { *os << p.name; }

const Packer PACKERS[] = {{"gzip", "gzip -c", ".gz"},
                          {"bzip2", "bzip2 -c", ".bz2"},
                          {"xz", "xz -c", ".xz"},
                          {"zstd", "zstd -q -c", ".zst"}};

std::string shell(const std::string& command) {
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return command;
}

class CompressedFiles : public ::testing::TestWithParam<Packer> {
 protected:
  std::string pack(const std::string& plain, const std::string& packed) {
    shell(std::string(GetParam().tool) + " < " + plain + " > " + packed);
    return packed;
  }
  std::string unpack(const std::string& packed) {
    const std::string plain = packed + ".plain";
    shell(std::string(GetParam().tool) + " -d < " + packed + " > " + plain);
    return readFile(plain);
  }
};

// SNAP's datasets: edge lists with # comment lines, tab separated, gzipped.
TEST_P(CompressedFiles, SnapStyleEdgeListsReadWithOrWithoutTheExtension) {
  TempFolder dir;
  const std::string plain = dir.write(
      "snap.txt",
      "# Directed graph: example.txt\n# Nodes: 4 Edges: 3\n# FromNodeId\tToNodeId\n0\t1\n1\t2\n2\t3\n");
  for (const std::string& name :
       {std::string("snap.txt") + GetParam().extension, std::string("snap.edges")}) {
    const RunResult r = runVkrb({"info", pack(plain, dir.path(name))});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_NE(r.out.find("4 nodes, 3 edges"), std::string::npos) << name << ": " << r.out;
  }
}

TEST_P(CompressedFiles, OutputsOfEveryFormatDecompressToThePlainOutput) {
  TempFolder dir;
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  for (const char* format : {"graphml", "gml", "json", "vkrb", "edges"}) {
    SCOPED_TRACE(format);
    const std::string plain = dir.path(std::string("k.") + format);
    const std::string packed = plain + GetParam().extension;
    ASSERT_EQ(runVkrb({"convert", sample, plain}).status, 0);
    const RunResult w = runVkrb({"convert", sample, packed});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(unpack(packed) == readFile(plain));
    // Read back by its signature: the reader never sees the compressed bytes.
    const RunResult r = runVkrb({"info", packed});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("34 nodes, 78 edges"), std::string::npos) << r.out;
  }
}

TEST_P(CompressedFiles, TruncatedInputFailsWithOneLine) {
  TempFolder dir;
  const std::string sample = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  for (const char* format : {"gml", "graphml"}) {
    const std::string packed = dir.path(std::string("k.") + format + GetParam().extension);
    ASSERT_EQ(runVkrb({"convert", sample, packed}).status, 0);
    const std::string bytes = readFile(packed);
    const std::string cut =
        dir.write(std::string("cut.") + format + GetParam().extension, bytes.substr(0, bytes.size() / 2));
    const RunResult r = runVkrb({"info", cut});
    EXPECT_EQ(r.status, 1) << format;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(std::string("truncated ") + GetParam().name + " data"), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(All, CompressedFiles, ::testing::ValuesIn(PACKERS),
                         [](const ::testing::TestParamInfo<Packer>& i) { return std::string(i.param.name); });

// Standard input is recognised by its first bytes as well, for readers that
// stream (GML) and for those that read a decompressed copy (VKRB).
TEST(CompressedFilesStdin, ReadByTheirSignature) {
  TempFolder dir;
  for (const char* format : {"gml", "vkrb"}) {
    const std::string packed = dir.path(std::string("k.") + format + ".xz");
    ASSERT_EQ(runVkrb({"convert", "-q", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", packed}).status,
              0);
    const std::string copy = dir.path(std::string("copy-") + format + ".vkrb");
    shell(std::string(VEKRA_VKRB_BINARY) + " convert -q --from " + format + " - " + copy + " < " + packed);
    const RunResult r = runVkrb({"info", copy});
    EXPECT_NE(r.out.find("34 nodes, 78 edges"), std::string::npos) << format << ": " << r.out << r.err;
  }
}

TEST(CompressedFilesPeers, NetworkXReadsAGzippedGraphMLOutput) {
  TempFolder dir;
  const std::string out = dir.path("k.graphml.gz");
  ASSERT_EQ(runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", out}).status, 0);
  const std::string report = dir.path("report");
  shell(
      "/usr/bin/python3 -c 'import networkx as nx, sys; g = nx.read_graphml(sys.argv[1]); "
      "print(g.number_of_nodes(), g.number_of_edges())' " +
      out + " > " + report);
  EXPECT_EQ(readFile(report), "34 78\n");
}

// A small file that expands far beyond the memory budget is stopped while it
// is decompressed, with one line, for a reader that streams (an edge list)
// and for one that needs the bytes in memory (VKRB).
TEST(CompressedFilesBombs, StoppedByTheRatioLimitOrTheBudget) {
  TempFolder dir;
  const std::string edges = dir.path("bomb.edges.xz");
  shell(
      "/usr/bin/python3 -c 'import lzma, sys; f = lzma.open(sys.argv[1], \"wb\", preset=9)\n"
      "for i in range(160): f.write(b\"1 2\\n\" * (1 << 20))' " +
      edges);
  const RunResult ratio = runVkrb({"info", edges});
  EXPECT_EQ(ratio.status, 1);
  EXPECT_EQ(ratio.errLines().size(), 1u) << ratio.err;
  EXPECT_NE(ratio.err.find("refused as a decompression bomb"), std::string::npos) << ratio.err;

  const std::string vkrb = dir.path("bomb.vkrb.gz");
  // Compressible about 2 times: the ratio limit lets it through, the budget does not.
  shell("/usr/bin/python3 -c 'import gzip, os, sys; "
        "gzip.open(sys.argv[1], \"wb\", 1).write(os.urandom(48 << 20).hex().encode())' " + vkrb);
  const RunResult budget = runVkrb({"info", "--max-memory", "64M", vkrb});
  EXPECT_EQ(budget.status, 1);
  EXPECT_EQ(budget.errLines().size(), 1u) << budget.err;
  EXPECT_NE(budget.err.find("more than the memory budget of 64.0 MiB"), std::string::npos) << budget.err;
}

}  // namespace
