// The compressed stream buffers: round trips over buffer boundaries, files
// the system's own compressors write and read, concatenated members,
// truncation at every byte, flipped bytes, and decompression bombs.
#include "vekra/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using vkr::Compression;

// Checks the compressing and decompressing stream buffers against each other, against the system's
// command-line tools and against damaged or oversized input. compress and decompress carry whole
// strings through the buffers in memory, and the parameterized tests run them once for each entry
// of CODECS. decompress hands back the text together with the error instead of failing itself, so
// a test can also judge what was delivered before a refusal. The final test stands apart: it
// checks how a compression is recognised from a file name or from leading bytes.
struct Codec {
  Compression kind;
  const char* name;
  const char* tool;  // the system's compressor, "-c" writing to standard output
  const char* extension;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Codec's namespace;
// without it the parameter would be printed as raw bytes.
void PrintTo(const Codec& c, std::ostream* os) { *os << c.name; }

const Codec CODECS[] = {{Compression::GZIP, "gzip", "gzip", ".gz"},
                        {Compression::BZIP2, "bzip2", "bzip2", ".bz2"},
                        {Compression::XZ, "xz", "xz", ".xz"},
                        {Compression::ZSTD, "zstd", "zstd -q", ".zst"}};

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string compress(Compression kind, const std::string& text, int level = -1) {
  std::stringbuf sink;
  vkr::CompressingBuf buf(kind, &sink, level);
  std::ostream os(&buf);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Has to come before sink is read, as the end of the compressed stream is not written until
  // then. A failure is reported, but the bytes are still returned.
  EXPECT_TRUE(buf.finish());
  return sink.str();
}

// An empty error means the stream ended well; otherwise text holds what came out before the error.
struct Outcome {
  std::string text;
  std::string error;
};

// Odd-sized reads cross the buffers' edges.
const std::vector<std::size_t> SMALL_READS = {7777};
// Reads below, at and above the buffer's 64 KiB, in turn: the large ones are
// decoded straight into the caller's block, the rest through the buffer.
const std::vector<std::size_t> MIXED_READS = {1, 65536, 7777, 1 << 20, 3, 65537, 200000};

Outcome decompress(Compression kind, const std::string& bytes, vkr::DecompressionLimit limit = {},
                   const std::vector<std::size_t>& reads = SMALL_READS) {
  std::stringbuf source(bytes);
  vkr::StreambufSource in(&source);
  vkr::DecompressingBuf buf(kind, in, std::string_view(), limit);
  std::ostringstream out;
  std::vector<char> block(*std::max_element(reads.begin(), reads.end()));
  for (std::size_t i = 0;; ++i) {
    const std::streamsize n = buf.sgetn(block.data(), static_cast<std::streamsize>(reads[i % reads.size()]));
    // A short read does not end the loop, only one that yields nothing; buf.error() then tells a
    // proper end from a failure.
    if (n <= 0) break;
    out.write(block.data(), n);
  }
  return {out.str(), buf.error()};
}

// Text with some structure, so that it compresses as graph files do.
std::string sample(std::size_t size) {
  std::string s;
  for (unsigned int i = 0; s.size() < size; ++i)
    s += std::to_string(i * 7919u % 100003u) + " " + std::to_string(i) + "\n";
  s.resize(size);
  return s;
}

class CompressionCodecs : public ::testing::TestWithParam<Codec> {};

TEST_P(CompressionCodecs, RoundTripsAcrossBufferEdges) {
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 3u << 20}) {
    const std::string text = sample(size);
    const std::string packed = compress(GetParam().kind, text);
    EXPECT_EQ(vkr::compressionOfHead(packed), GetParam().kind) << size;
    for (const auto* reads : {&SMALL_READS, &MIXED_READS}) {
      const Outcome back = decompress(GetParam().kind, packed, {}, *reads);
      EXPECT_EQ(back.error, "") << size;
      // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not up to 3 MiB of
      // text.
      EXPECT_TRUE(back.text == text) << size << " bytes came back as " << back.text.size() << " reading "
                                     << reads->size() << " sizes in turn";
    }
  }
}

TEST_P(CompressionCodecs, ReadsAndWritesWhatTheSystemCompressorDoes) {
  TempFolder dir;
  const std::string text = sample(200000);
  const std::string plain = dir.write("plain", text);
  const std::string theirs = dir.path("theirs");
  // Needs the codec's command on the PATH; a missing one gives a non-zero status and ends the test
  // here.
  ASSERT_EQ(std::system((std::string(GetParam().tool) + " -c " + plain + " > " + theirs).c_str()), 0);
  const Outcome read = decompress(GetParam().kind, readBytes(theirs));
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.text == text);

  const std::string ours = dir.write("ours", compress(GetParam().kind, text));
  const std::string back = dir.path("back");
  ASSERT_EQ(std::system((std::string(GetParam().tool) + " -dc " + ours + " > " + back).c_str()), 0);
  EXPECT_TRUE(readBytes(back) == text);
}

TEST_P(CompressionCodecs, ReadsConcatenatedMembersInOrder) {
  // The empty member in the middle matters: a reader that took its zero bytes for the end would
  // lose "2 3".
  const std::string packed =
      compress(GetParam().kind, "1 2\n") + compress(GetParam().kind, "") + compress(GetParam().kind, "2 3\n");
  const Outcome back = decompress(GetParam().kind, packed);
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.text, "1 2\n2 3\n");
}

TEST_P(CompressionCodecs, FailsOnTruncationAtEveryByte) {
  const std::string packed = compress(GetParam().kind, sample(3000));
  // Starts at 0, so empty input must be an error too, and stops one byte short of the whole
  // stream, which is valid.
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    for (const auto* reads : {&SMALL_READS, &MIXED_READS}) {
      const Outcome back = decompress(GetParam().kind, packed.substr(0, cut), {}, *reads);
      EXPECT_NE(back.error, "") << "cut at " << cut << " of " << packed.size();
    }
  }
}

TEST_P(CompressionCodecs, NeverDeliversFlippedBytesAsGood) {
  const std::string text = sample(3000);
  const std::string packed = compress(GetParam().kind, text);
  for (std::size_t at = 0; at < packed.size(); at += 7) {
    std::string bad = packed;
    bad[at] = static_cast<char>(bad[at] ^ 0x5a);
    const Outcome back = decompress(GetParam().kind, bad);
    // A flip may go unnoticed where it does no harm: bytes 4 to 7 of a gzip header are a time
    // stamp outside the checksum, and the flip at 7 lands there. The text must then be intact.
    if (back.error.empty()) {
      EXPECT_TRUE(back.text == text) << "flip at " << at;
    }
  }
}

TEST_P(CompressionCodecs, StopsADecompressionBomb) {
  const std::string zeros(std::size_t(80) << 20, '0');
  const std::string packed = compress(GetParam().kind, zeros, 9);
  const Outcome ratio = decompress(GetParam().kind, packed);
  // The default limit is tested only on codecs that pack tightly enough: 83886080 bytes must
  // shrink to 83802 or fewer for the quotient to pass 1000.
  if (zeros.size() / packed.size() > 1000) {
    EXPECT_NE(ratio.error.find("refused as a decompression bomb"), std::string::npos) << ratio.error;
    EXPECT_LT(ratio.text.size(), zeros.size());
  }
  vkr::DecompressionLimit small;
  small.maxBytes = 1 << 20;
  // With MIXED_READS the first three reads ask for 73314 bytes together, so the fourth, asking for
  // 1 MiB, would cross the limit within a single call.
  for (const auto* reads : {&SMALL_READS, &MIXED_READS}) {
    const Outcome capped = decompress(GetParam().kind, packed, small, *reads);
    EXPECT_NE(capped.error.find("larger than the limit of 1.00 MiB"), std::string::npos) << capped.error;
    EXPECT_LE(capped.text.size(), std::size_t(1) << 20);
  }
}

INSTANTIATE_TEST_SUITE_P(All, CompressionCodecs, ::testing::ValuesIn(CODECS),
                         [](const ::testing::TestParamInfo<Codec>& i) { return std::string(i.param.name); });

TEST(CompressionNames, KindFromNameAndSignature) {
  struct Case {
    const char* name;
    Compression kind;
    const char* stripped;
  } cases[] = {{"g.graphml.gz", Compression::GZIP, "g.graphml"},
               {"A.EDGES.BZ2", Compression::BZIP2, "A.EDGES"},
               {"x.mtx.xz", Compression::XZ, "x.mtx"},
               {"d/g.gml.zst", Compression::ZSTD, "d/g.gml"},
               {"g.graphml", Compression::NONE, "g.graphml"},
               {".gz", Compression::NONE, ".gz"},
               {"g.tgz", Compression::NONE, "g.tgz"}};
  for (const Case& c : cases) {
    EXPECT_EQ(vkr::compressionOfName(c.name), c.kind) << c.name;
    // Where no compression is recognised, the name must come back unchanged, as for ".gz" and
    // "g.tgz".
    EXPECT_EQ(vkr::withoutCompressionExtension(c.name), c.stripped) << c.name;
  }
  // The xz signature ends in a zero byte, which is kept only by giving the length 6. Its literal
  // is split after \xfd because the 7 would otherwise be read as another hex digit.
  struct Head {
    std::string bytes;
    Compression kind;
  } heads[] = {{"\x1f\x8b\x08", Compression::GZIP},
               {"BZh91AY&SY", Compression::BZIP2},            // the first block's magic
               {"BZh9\x17\x72\x45\x38\x50\x90", Compression::BZIP2},  // an empty stream
               {"BZh8 777777:", Compression::NONE},            // text: an edge list whose first node is BZh8
               {"BZh9", Compression::NONE},
               {"BZhx", Compression::NONE},
               {"\x1f\x8b", Compression::NONE},
               {std::string("\xfd"
                            "7zXZ\0",
                            6),
                Compression::XZ},
               {"\xfd"
                "7zX",
                Compression::NONE},
               {"\x28\xb5\x2f\xfd", Compression::ZSTD},
               {"<?xml", Compression::NONE},
               {"", Compression::NONE}};
  for (const Head& h : heads) EXPECT_EQ(vkr::compressionOfHead(h.bytes), h.kind) << h.bytes;
}

}  // namespace
