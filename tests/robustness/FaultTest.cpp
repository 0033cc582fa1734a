// Paths and streams that fail underneath the import: a directory, a file the
// process may not read, and a FIFO that delivers the file in small pieces or
// is closed by its writer in the middle. Each ends in a clean result.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "RobustnessSupport.h"
#include "TempFolder.h"
#include "vekra/Graph.h"

namespace {

std::string seed(const std::string& name) { return robustness::readFile(robustness::fuzzPath("corpus/import/" + name)); }

TEST(Faults, DirectoryPathIsRefusedWithTheSystemMessage) {
  TempFolder folder(0755);  // another user reaches the files in it
  const std::string dir = folder.path("a.vkrb");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkrfuzz::ImportOutcome outcome = vkrfuzz::importPath(g.get(), dir);
  EXPECT_FALSE(outcome.result);
  EXPECT_EQ(outcome.errorText, dir + ": " + std::strerror(EISDIR));
  EXPECT_EQ(outcome.errorStream, outcome.errorText + "\n");
  EXPECT_EQ(g->numberOfNodes(), 0u);
}

// Bits of the exit status of the child that imports without permission.
enum { RESULT_TRUE = 1, DENIED_TEXT = 2, DENIED_STREAM = 4, HAS_NODES = 8, NO_NOBODY = 77 };

int importStatus(const std::string& path) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkrfuzz::ImportOutcome outcome = vkrfuzz::importPath(g.get(), path);
  const std::string denied = path + ": " + std::strerror(EACCES);
  return (outcome.result ? RESULT_TRUE : 0) | (outcome.errorText == denied ? DENIED_TEXT : 0) |
         (outcome.errorStream == denied + "\n" ? DENIED_STREAM : 0) | (g->numberOfNodes() != 0 ? HAS_NODES : 0);
}

// Root reads any file, so as root the import runs in a child process that
// has dropped to the user nobody (65534); as any other user it runs here.
TEST(Faults, UnreadableFileIsRefusedWithPermissionDenied) {
  TempFolder folder(0755);  // another user reaches the files in it
  const std::string path = folder.write("locked.vkrb", seed("class-int.vkrb"));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  int status = 0;
  if (geteuid() != 0) {
    status = importStatus(path);
  } else {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(NO_NOBODY);
      _exit(importStatus(path));
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "the child importing as nobody did not exit";
    status = WEXITSTATUS(wstatus);
    if (status == NO_NOBODY) GTEST_SKIP() << "running as root and cannot become nobody: root reads any file";
  }
  EXPECT_EQ(status, DENIED_TEXT | DENIED_STREAM)
      << "result, error text and stream say \"Permission denied\", nodes: " << (status & RESULT_TRUE) << ", "
      << ((status & DENIED_TEXT) != 0) << ", " << ((status & DENIED_STREAM) != 0) << ", "
      << ((status & HAS_NODES) != 0);
}

// Writes bytes into the FIFO at path in pieces of `piece` bytes with a short
// pause after each, then closes it. Gives up opening after a few seconds, so
// that a reader that never comes cannot hang the test.
void feed(const std::string& path, const std::string& bytes, std::size_t piece) {
  int fd = -1;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fd < 0 && std::chrono::steady_clock::now() < giveUp) {
    fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);  // ENXIO until the reader opens
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (fd < 0) return;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::size_t n = std::min(piece, bytes.size() - at);
    if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;  // the reader left
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  close(fd);
}

// Imports from a FIFO fed with bytes in pieces.
vkrfuzz::ImportOutcome importFromFifo(vkr::Graph* g, const std::string& bytes, std::size_t piece) {
  TempFolder folder(0755);  // another user reaches the files in it
  const std::string path = folder.path("pipe.vkrb");
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not end the test
  std::thread writer(feed, path, bytes, piece);
  vkrfuzz::ImportOutcome outcome = vkrfuzz::importPath(g, path);
  writer.join();
  return outcome;
}

// The whole file, a few bytes at a time: the same graph as from a file.
TEST(Faults, FifoFedInPiecesImportsTheWholeGraph) {
  const std::string bytes = seed("hierarchy.vkrb");
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  ASSERT_TRUE(importFromFifo(g.get(), bytes, 7).result);
  std::string again, why;
  ASSERT_TRUE(vkrfuzz::exportBytes(*g, again, why)) << why;
  EXPECT_EQ(again, bytes);
}

// The writer closes the FIFO in the middle: the import fails and keeps only
// complete elements.
TEST(Faults, FifoCutWhileBeingReadFails) {
  const std::string bytes = seed("hierarchy.vkrb");
  std::unique_ptr<vkr::Graph> full(vkr::newGraph());
  ASSERT_TRUE(vkrfuzz::importBytes(full.get(), bytes).result);
  for (std::size_t cut : {std::size_t(10), bytes.size() / 4, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    const vkrfuzz::ImportOutcome outcome = importFromFifo(g.get(), bytes.substr(0, cut), 13);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.errorText, "");
    EXPECT_EQ(robustness::partialGraphFault(*g, *full), "");
  }
}

}  // namespace
