// The progress bar: its line for given figures, and end to end that vkrb
// draws it on a terminal (a pseudo-terminal here) and never on a pipe, nor
// with --quiet, nor before the work has lasted its delay.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ProgressBar.h"
#include "RunVkrb.h"
#include "VkrbBuilder.h"

namespace {

struct LineCase {
  const char* label;
  std::uint64_t step, max;
  double seconds;
  std::size_t columns;
  const char* line;
};

const LineCase LINES[] = {
    {"a.vkrb", 0, 1000, 1.0, 80, "a.vkrb [........................]   0%  0 B/s"},
    {"a.vkrb", 500000, 1000000, 2.0, 80, "a.vkrb [############............]  50%  250.0 kB/s  0:02 left"},
    {"a.vkrb", 1000000, 1000000, 0.5, 80, "a.vkrb [########################] 100%  2.0 MB/s  0:00 left"},
    {"a.vkrb", 3000000000ull, 12000000000ull, 10.0, 80,
     "a.vkrb [######..................]  25%  300.0 MB/s  0:30 left"},
    {"a.vkrb", 1000, 1000000, 1.0, 80, "a.vkrb [........................]   0%  1.0 kB/s  16:39 left"},
    {"a.vkrb", 1000, 10000000, 1.0, 80, "a.vkrb [........................]   0%  1.0 kB/s  2:46:39 left"},
    // No total: the bytes and the rate.
    {"-", 1500, 0, 1.0, 80, "-  1.5 kB  1.5 kB/s"},
    // A step past the total counts as the total.
    {"a", 20, 10, 1.0, 80, "a [########################] 100%  20 B/s  0:00 left"},
    // A long label keeps its end; a narrow terminal drops it.
    {"a-rather-long-name.vkrb", 1, 2, 1.0, 60, "...e.vkrb [############............]  50%  1 B/s  0:01 left"},
    {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 1, 2, 1.0, 56, "...\xC3\xA9 [############............]  50%  1 B/s  0:01 left"},
    {"a.vkrb", 1, 2, 1.0, 20, " [############............]  50%  1 B/s  0:01 left"},
};

TEST(ProgressLine, FiguresAndWidth) {
  for (const LineCase& c : LINES) {
    SCOPED_TRACE(c.line);
    const std::string line = vkrb::progressLine(c.label, c.step, c.max, c.seconds, c.columns);
    EXPECT_EQ(line, c.line);
    if (c.columns > 40) {
      EXPECT_LT(line.size(), c.columns);
    }
  }
}

// What vkrb writes to its terminal when standard error (only) is a
// pseudo-terminal and standard output goes to /dev/null; and its exit status.
struct TerminalRun {
  int status = -1;
  std::string terminal;
};

// Why no command can run on a pseudo-terminal here ("" when one can), e.g.
// a root folder without a mounted /dev/pts.
std::string terminalSkip() {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return std::string("no pseudo-terminal can be opened here: ") + std::strerror(errno);
  close(master);
  close(slave);
  return std::string();
}

#define SKIP_WITHOUT_TERMINAL()                                      \
  do {                                                               \
    const std::string why = terminalSkip();                          \
    if (!why.empty()) GTEST_SKIP() << why;                           \
  } while (0)

TerminalRun runOnTerminal(const std::vector<std::string>& args, const char* delayMs) {
  std::vector<std::string> argStrings = {VEKRA_VKRB_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  TerminalRun run;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    unsetenv("VEKRA_PLUGIN_PATH");
    if (delayMs != nullptr) setenv("VKRB_PROGRESS_DELAY_MS", delayMs, 1);
    else unsetenv("VKRB_PROGRESS_DELAY_MS");
    execv(argv[0], argv.data());
    _exit(127);
  }
  char buf[4096];
  while (true) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      run.terminal.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has closed the terminal
    }
  }
  close(master);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}

// 2000 nodes and 3000 edges: several edge blocks, each a progress step.
std::string testFile() {
  VkrbBuilder b;
  b.header(2000, 3000);
  for (unsigned i = 0; i < 3000; ++i) b.edge(i % 2000, (i * 7 + 1) % 2000);
  b.noSubgraphs().noProperties().attributes(0);
  return testFolder().write("progress.vkrb", b.data());
}

std::vector<std::vector<std::string>> commands(const std::string& file) {
  return {{"info", file},
          {"dump", file},
          {"convert", file, testFolder().path("progress-out.json")},
          {"draw", file, testFolder().path("progress-out.svg")}};
}

// The lines of err as a terminal shows them ("\n" as "\r\n").
std::string onTerminal(const std::string& err) {
  std::string text;
  for (char c : err) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

TEST(ProgressBar, DrawnOnATerminalAndWipedBeforeAnythingElse) {
  SKIP_WITHOUT_TERMINAL();
  const std::string file = testFile();
  for (const std::vector<std::string>& args : commands(file)) {
    SCOPED_TRACE(args[0]);
    const TerminalRun run = runOnTerminal(args, "0");
    EXPECT_EQ(run.status, 0) << run.terminal;
    const std::string& t = run.terminal;
    ASSERT_EQ(t.rfind("\rprogress.vkrb [", 0), 0u) << t;
    EXPECT_NE(t.find("%  "), std::string::npos) << t;
    EXPECT_NE(t.find("B/s"), std::string::npos) << t;
    // Wiped (blanks, then a return), then what the command says on a pipe
    // (the notes of draw).
    const std::size_t wipe = t.rfind(" \r");
    ASSERT_NE(wipe, std::string::npos) << t;
    EXPECT_GT(t.find('\n'), wipe) << t;  // no line before the wipe
    const RunResult piped = runVkrb(args, {{"VKRB_PROGRESS_DELAY_MS", "0"}});
    EXPECT_EQ(t.substr(wipe + 2), onTerminal(piped.err)) << t;
  }
}

// The text readers tell their progress themselves (the JSON reader, and the
// format plugins a block of the file at a time): 2000 nodes, 20000 edges.
std::vector<std::pair<std::string, std::string>> textFiles() {
  std::string json = "{\"nodes\":2000,\"edges\":[", edges, gml = "graph [\n", graphml =
      "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
      "<graph edgedefault=\"directed\">\n";
  for (unsigned n = 0; n < 2000; ++n) {
    gml += "node [ id " + std::to_string(n) + " ]\n";
    graphml += "<node id=\"n" + std::to_string(n) + "\"/>\n";
  }
  for (unsigned i = 0; i < 20000; ++i) {
    const std::string a = std::to_string(i % 2000), b = std::to_string((i * 7 + 1) % 2000);
    json += (i ? ",[" : "[") + a + "," + b + "]";
    edges += a + " " + b + "\n";
    gml += "edge [ source " + a + " target " + b + " ]\n";
    graphml += "<edge source=\"n" + a + "\" target=\"n" + b + "\"/>\n";
  }
  return {{"progress.json", json + "]}"},
          {"progress.edges", edges},
          {"progress.gml", gml + "]\n"},
          {"progress.graphml", graphml + "</graph>\n</graphml>\n"}};
}

TEST(ProgressBar, DrawnWhileReadingText) {
  SKIP_WITHOUT_TERMINAL();
  for (const auto& [name, text] : textFiles()) {
    SCOPED_TRACE(name);
    const std::string file = testFolder().write(name, text);
    const TerminalRun run = runOnTerminal({"convert", file, testFolder().path("progress-text.vkrb")}, "0");
    EXPECT_EQ(run.status, 0) << run.terminal;
    ASSERT_EQ(run.terminal.rfind("\r" + name + " [", 0), 0u) << run.terminal;
    EXPECT_NE(run.terminal.find("%  "), std::string::npos) << run.terminal;
    const std::size_t wipe = run.terminal.rfind(" \r");
    ASSERT_NE(wipe, std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.substr(wipe + 2), "") << run.terminal;
  }
}

TEST(ProgressBar, NeverOnAPipeWithQuietOrBeforeTheDelay) {
  SKIP_WITHOUT_TERMINAL();
  const std::string file = testFile();
  for (const std::vector<std::string>& args : commands(file)) {
    SCOPED_TRACE(args[0]);
    const RunResult piped = runVkrb(args, {{"VKRB_PROGRESS_DELAY_MS", "0"}});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
    EXPECT_EQ(piped.err.find("B/s"), std::string::npos) << piped.err;
    std::vector<std::string> quiet = args;
    quiet.insert(quiet.begin(), "--quiet");
    const TerminalRun q = runOnTerminal(quiet, "0");
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.terminal, "");
    // The import of this file takes far less than the default second.
    const TerminalRun soon = runOnTerminal(args, nullptr);
    EXPECT_EQ(soon.status, 0);
    EXPECT_EQ(soon.terminal, onTerminal(piped.err));
  }
}

// A failure line after a bar starts on a wiped line.
TEST(ProgressBar, FailureLineFollowsTheWipedBar) {
  SKIP_WITHOUT_TERMINAL();
  VkrbBuilder b;
  b.header(2000, 3000);
  for (unsigned i = 0; i < 3000; ++i) b.edge(i % 2000, (i * 7 + 1) % 2000);
  const std::string path = testFolder().write("progress-cut.vkrb", b.data());
  const TerminalRun run = runOnTerminal({"info", path}, "0");
  EXPECT_EQ(run.status, 1);
  const std::string failure = "\rvkrb: " + path + ": the file is truncated or malformed\r\n";
  ASSERT_GE(run.terminal.size(), failure.size()) << run.terminal;
  EXPECT_EQ(run.terminal.substr(run.terminal.size() - failure.size()), failure) << run.terminal;
}

}  // namespace
