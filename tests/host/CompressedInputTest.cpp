// vkr::InputFile over compressed inputs: the head and the whole content are
// the decompressed bytes, streamed or copied for a reader that seeks, from a
// file or a pipe; a truncated stream and a bomb stop with their own reason;
// a reader that stops early ends the decoding.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "vekra/Compression.h"
#include "vekra/FormatDeclaration.h"
#include "vekra/host/InputFile.h"

namespace {

std::string packed(vkr::Compression kind, const std::string& text) {
  std::stringbuf sink;
  {
    vkr::CompressingBuf buf(kind, &sink);
    buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    buf.finish();
  }
  return sink.str();
}

std::string readPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sample(std::size_t bytes = 3u << 20) {
  std::string s;
  for (int i = 0; s.size() < bytes; ++i) s += std::to_string(i) + " " + std::to_string(i * 31 % 977) + "\n";
  return s;
}

struct Case {
  const char* name;
  bool seekable;
  bool fromPipe;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CompressedInput : public ::testing::TestWithParam<Case> {
 protected:
  // The path to open: file itself, or a FIFO that writer fills with its bytes.
  std::string served(const TempFolder& dir, const std::string& file, std::thread& writer) {
    if (!GetParam().fromPipe) return file;
    const std::string fifo = dir.path("fifo");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    writer = std::thread([fifo, file] { std::ofstream(fifo, std::ios::binary) << readPath(file); });
    return fifo;
  }
  // Opens path into input for a reader that streams: the reader's path, ""
  // when it cannot be opened.
  static std::string streamed(vkr::InputFile& input, const std::string& path) {
    std::string reason, pluginPath;
    EXPECT_TRUE(input.open(path, reason) && input.pluginPath(false, pluginPath, reason)) << reason;
    return pluginPath;
  }
};

TEST_P(CompressedInput, IsItsDecompressedBytes) {
  const std::string text = sample();
  for (vkr::Compression kind : {vkr::Compression::GZIP, vkr::Compression::ZSTD}) {
    TempFolder dir;
    std::thread writer;
    const std::string path = served(dir, dir.write("g.txt.z", packed(kind, text)), writer);
    vkr::InputFile input;
    std::string reason, pluginPath;
    ASSERT_TRUE(input.open(path, reason)) << reason;
    EXPECT_EQ(std::string(input.head()), text.substr(0, vkr::RECOGNITION_HEAD_SIZE));
    ASSERT_TRUE(input.pluginPath(GetParam().seekable, pluginPath, reason)) << reason;
    EXPECT_TRUE(readPath(pluginPath) == text) << vkr::compressionName(kind);
    EXPECT_EQ(input.finish(), 0);
    EXPECT_EQ(input.failure(), "");
    if (writer.joinable()) writer.join();
  }
}

TEST_P(CompressedInput, TruncatedStreamTellsWhy) {
  const std::string bytes = packed(vkr::Compression::XZ, sample());
  TempFolder dir;
  std::thread writer;
  const std::string path = served(dir, dir.write("cut.xz", bytes.substr(0, bytes.size() / 2)), writer);
  vkr::InputFile input;
  std::string reason, pluginPath;
  ASSERT_TRUE(input.open(path, reason)) << reason;
  if (input.pluginPath(GetParam().seekable, pluginPath, reason)) {
    EXPECT_LT(readPath(pluginPath).size(), sample().size());
    input.finish();
    EXPECT_EQ(input.failure(), "truncated xz data");
  } else {
    EXPECT_EQ(reason, "truncated xz data");  // the copy for a seeking reader stops there
  }
  if (writer.joinable()) writer.join();
}

// The decoder works ahead of its reader; a reader that goes after a few
// bytes ends it without a failure, whatever it had decoded.
TEST_P(CompressedInput, AReaderThatStopsEarlyEndsTheDecoding) {
  if (GetParam().seekable) GTEST_SKIP() << "a copy for a seeking reader is made whole before it reads";
  signal(SIGPIPE, SIG_IGN);  // the FIFO's writer loses its reader
  const std::string text = sample();
  for (vkr::Compression kind : {vkr::Compression::BZIP2, vkr::Compression::ZSTD}) {
    TempFolder dir;
    std::thread writer;
    {
      vkr::InputFile input;
      const int fd = ::open(streamed(input, served(dir, dir.write("g.txt.z", packed(kind, text)), writer)).c_str(),
                            O_RDONLY);
      ASSERT_GE(fd, 0);
      char some[10];
      EXPECT_EQ(::read(fd, some, sizeof some), 10);
      EXPECT_EQ(std::string(some, sizeof some), text.substr(0, sizeof some));
      ::close(fd);
      EXPECT_EQ(input.finish(), 0);
      EXPECT_EQ(input.failure(), "") << vkr::compressionName(kind);
    }
    if (writer.joinable()) writer.join();
  }
}

// Longer than the pump's ring and its pipe, read by a reader that pauses
// now and then so that both fill: every byte comes through once, in order.
TEST_P(CompressedInput, ALongInputPassesThroughTheRingWhole) {
  if (GetParam().seekable) GTEST_SKIP() << "a copy for a seeking reader has no ring";
  const std::string text = sample(20u << 20);
  TempFolder dir;
  std::thread writer;
  vkr::InputFile input;
  const int fd = ::open(streamed(input, served(dir, dir.write("g.txt.z", packed(vkr::Compression::ZSTD, text)), writer)).c_str(),
                        O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string got;
  std::vector<char> block(77777);
  for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;) {
    got.append(block.data(), static_cast<std::size_t>(n));
    if (got.size() % (1u << 20) < block.size()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(fd);
  EXPECT_TRUE(got == text) << got.size() << " of " << text.size() << " bytes";
  EXPECT_EQ(input.finish(), 0);
  EXPECT_EQ(input.failure(), "");
  if (writer.joinable()) writer.join();
}

const Case CASES[] = {{"file_streamed", false, false},
                      {"file_copied", true, false},
                      {"pipe_streamed", false, true},
                      {"pipe_copied", true, true}};
INSTANTIATE_TEST_SUITE_P(Host, CompressedInput, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
