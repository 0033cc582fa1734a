// vkr::InputFile in process: the head and the whole content for a regular
// file, a stream fed through a pipe and a stream copied for a reader that
// seeks; the memory budget on that copy; a reader that stops early; the
// system's reasons for what cannot be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "vekra/FormatDeclaration.h"
#include "vekra/MemoryBudget.h"
#include "vekra/host/InputFile.h"

namespace {

// 1 MiB and a bit, more than a pipe holds, not a multiple of the chunks.
std::string pattern() {
  std::string s(1 << 20, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
  return s + "tail";
}

std::string readPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Source { REGULAR, FIFO_STREAMED, FIFO_COPIED };

struct SourceCase {
  const char* name;
  Source source;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class InputSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(InputSources, GiveTheHeadAndThenTheWholeContent) {
  const TempFolder folder;
  const std::string content = pattern();
  std::string path = folder.path("input");
  std::thread writer;
  if (GetParam().source == Source::REGULAR) {
    folder.write("input", content);
  } else {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer = std::thread([&] { std::ofstream(path, std::ios::binary) << content; });
  }
  vkr::InputFile input;
  std::string reason, pluginPath;
  ASSERT_TRUE(input.open(path, reason)) << reason;
  EXPECT_EQ(input.head(), content.substr(0, vkr::RECOGNITION_HEAD_SIZE));
  ASSERT_TRUE(input.pluginPath(GetParam().source == Source::FIFO_COPIED, pluginPath, reason)) << reason;
  EXPECT_EQ(pluginPath.rfind("/proc/self/fd/", 0), 0u);
  const std::string whole = readPath(pluginPath);
  EXPECT_EQ(whole.size(), content.size());
  EXPECT_TRUE(whole == content);
  EXPECT_EQ(input.finish(), 0);
  if (writer.joinable()) writer.join();
}

INSTANTIATE_TEST_SUITE_P(Host, InputSources,
                         ::testing::Values(SourceCase{"Regular", Source::REGULAR},
                                           SourceCase{"FifoStreamed", Source::FIFO_STREAMED},
                                           SourceCase{"FifoCopied", Source::FIFO_COPIED}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST(InputFile, ACopyPastTheMemoryBudgetIsRefused) {
  const TempFolder folder;
  const std::string path = folder.path("big");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  signal(SIGPIPE, SIG_IGN);  // the writer's reader goes away early
  std::thread writer([&] { std::ofstream(path, std::ios::binary) << pattern(); });
  const vkr::MemoryBudget before = vkr::memoryBudget();
  vkr::MemoryBudget small;
  small.limit = 64 << 10;
  vkr::setMemoryBudget(small);
  std::string reason, pluginPath;
  {
    vkr::InputFile input;
    ASSERT_TRUE(input.open(path, reason)) << reason;
    EXPECT_FALSE(input.pluginPath(true, pluginPath, reason));
    EXPECT_NE(reason.find("memory budget of 64.0 KiB"), std::string::npos) << reason;
  }
  vkr::setMemoryBudget(before);
  writer.join();
}

TEST(InputFile, AReaderThatStopsEarlyEndsTheFeeding) {
  const TempFolder folder;
  const std::string path = folder.path("stream");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  signal(SIGPIPE, SIG_IGN);
  // The writer never ends on its own: it writes until its reader goes.
  std::thread writer([&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    const std::string block(1 << 16, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  {
    vkr::InputFile input;
    std::string reason, pluginPath;
    ASSERT_TRUE(input.open(path, reason)) << reason;
    ASSERT_TRUE(input.pluginPath(false, pluginPath, reason)) << reason;
    char some[10];
    const int fd = ::open(pluginPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::read(fd, some, sizeof some), 10);
    ::close(fd);
    EXPECT_EQ(input.finish(), 0);
  }  // closes the FIFO: the writer's next write fails
  writer.join();
}

TEST(InputFile, WhatCannotBeReadGivesTheSystemsReason) {
  const TempFolder folder;
  struct Case {
    std::string path;
    int err;
  } cases[] = {{folder.path("missing"), ENOENT}, {folder.dir(), EISDIR}, {"", ENOENT}};
  for (const Case& c : cases) {
    vkr::InputFile input;
    std::string reason;
    EXPECT_FALSE(input.open(c.path, reason)) << c.path;
    EXPECT_EQ(reason, std::strerror(c.err)) << c.path;
  }
}

}  // namespace
