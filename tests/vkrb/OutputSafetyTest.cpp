// The outputs of the command under faults: OUT that is an input, a write that
// fails halfway, a run killed at a random point, writers racing on one OUT,
// OUT a symbolic link. OUT is always either its old or its new complete
// content, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunVkrb.h"

namespace {

namespace fs = std::filesystem;

// A JSON document of a ring of n nodes with one int property.
std::string ringJson(unsigned n, int value) {
  // The last edge closes the ring through the modulo: n = 3 gives [0, 1], [1, 2], [2, 0]. The
  // value ends up as the node default of property w, so two rings of equal size but different
  // value still give different files.
  std::string text = "{\"nodes\": " + std::to_string(n) + ", \"edges\": [";
  for (unsigned i = 0; i < n; ++i) text += (i ? ", [" : "[") + std::to_string(i) + ", " + std::to_string((i + 1) % n) + "]";
  text += "], \"graph\": {\"properties\": [{\"name\": \"w\", \"type\": \"int\", \"nodeDefault\": " +
          std::to_string(value) + "}]}}";
  return text;
}

// A folder of its own for one test, so leftovers can be counted.
std::string freshFolder(const std::string& name) {
  const std::string dir = testFolder().path(name);
  // Cleared first because testFolder() lives as long as the program: a test repeated in one
  // process would otherwise find its earlier files here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Sorted, since directory iteration has no fixed order and the callers compare with a literal
// list. Hidden names are included, so a leftover dot file shows up too.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts vkrb without waiting, so that a caller can kill it or run several at once; each pid must
// go to waitStatus() afterwards. Unlike runVkrb(), the child keeps the test's environment and
// standard output.
pid_t spawnVkrb(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> words = {VEKRA_VKRB_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the static destructors; a plain exit in the child
    // would destroy its copy of testFolder() and delete the folder the parent still uses.
    _exit(127);
  }
  return pid;
}

// Gives the raw wait status, to be decoded with WIFEXITED and WEXITSTATUS; a wait interrupted by a
// signal is repeated.
int waitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(VkrbOutput, AnOutputThatIsAnInputIsRefused) {
  const std::string dir = freshFolder("same-file");
  const std::string in = dir + "/g.vkrb";
  ASSERT_EQ(runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", in}).status, 0);
  const std::string before = readFile(in);
  fs::create_symlink(in, dir + "/link.vkrb");
  // A hard link has a path of its own and resolves to no other, so comparing resolved paths would
  // miss this alias; device and inode are what the two names share.
  fs::create_hard_link(in, dir + "/hard.vkrb");
  fs::create_symlink(in, dir + "/picture.svg");
  const std::vector<std::vector<std::string>> cases = {
      {"convert", in, in},
      {"convert", in, dir + "/link.vkrb"},
      {"convert", in, dir + "/hard.vkrb"},
      {"convert", dir + "/link.vkrb", in},
      {"draw", in, dir + "/picture.svg"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[2]);
    const RunResult r = runVkrb(args);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(": is the same file as the input "), std::string::npos) << r.err;
    EXPECT_EQ(readFile(in), before);
  }
}

TEST(VkrbOutput, ASymbolicLinkKeepsPointingAtTheNewContent) {
  const std::string dir = freshFolder("symlink");
  const std::string target = dir + "/target.json";
  // The temporary stream is closed at the end of the statement, so the old content is on file
  // before vkrb runs.
  std::ofstream(target) << "old";
  // The relative target is resolved from the link's own folder, not from the working directory of
  // the test.
  fs::create_symlink("target.json", dir + "/link.json");
  const RunResult r = runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", dir + "/link.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir + "/link.json"));
  EXPECT_EQ(readFile(target), readFile(std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json"));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"link.json", "target.json"}));
}

TEST(VkrbOutput, AWriteThatFailsHalfwayLeavesTheOldOutput) {
  const std::string dir = freshFolder("efbig");
  // The input lies outside dir, so the final listing counts only what the convert left. At 8 bytes
  // an edge, 200000 edges take about 1.6 MB, well over the limit set below.
  const std::string in = testFolder().write("efbig-in.json", ringJson(200000, 1));
  const std::string out = dir + "/out.vkrb";
  std::ofstream(out) << "old content";
  // A file-size limit of 512 KiB: the write fails with EFBIG.
  const std::string cmd = "ulimit -f 1024 && exec '" + std::string(VEKRA_VKRB_BINARY) + "' convert '" + in +
                          "' '" + out + "' 2> '" + dir + "/../efbig.err'";
  const int status = std::system(cmd.c_str());
  // exec replaces the shell, so this is vkrb's own status: a death by SIGXFSZ, the default on
  // passing the limit, would fail here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(testFolder().path("efbig.err")), "vkrb: " + out + ": cannot write: File too large\n");
  EXPECT_EQ(readFile(out), "old content");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.vkrb"});
}

TEST(VkrbOutput, FullDeviceAndClosedOutputAreOneLineAndStatus1) {
  const std::string karate = std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json";
  for (const std::string& args : std::vector<std::string>{"dump '" + karate + "' > /dev/full", "dump '" + karate + "' >&-",
                                  "convert '" + karate + "' - > /dev/full", "plugins > /dev/full"}) {
    SCOPED_TRACE(args);
    const std::string err = testFolder().path("full.err");
    const int status = std::system(("'" + std::string(VEKRA_VKRB_BINARY) + "' " + args + " 2> '" + err + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = readFile(err);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("vkrb: standard output: ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

// Killed at a random point of a large convert, many times: OUT is the old
// or the new complete file, never anything else.
TEST(VkrbOutput, AKilledRunLeavesTheOldOrTheNewOutput) {
  const std::string dir = freshFolder("killed");
  const std::string in = testFolder().write("killed-in.json", ringJson(300000, 2));
  const std::string out = dir + "/out.vkrb";
  const std::string expected = testFolder().path("killed-expected.vkrb");
  ASSERT_EQ(runVkrb({"convert", in, expected}).status, 0);
  const std::string fresh = readFile(expected);
  const auto start = std::chrono::steady_clock::now();
  // Times one undisturbed run, started the same way as the runs to be killed, to learn the span
  // the kills must cover.
  ASSERT_EQ(waitStatus(spawnVkrb({"convert", in, testFolder().path("timing.vkrb")})), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20261222);
  for (int round = 0; round < 24; ++round) {
    const int sig = round % 2 ? SIGKILL : SIGTERM;
    SCOPED_TRACE(std::to_string(round) + (sig == SIGKILL ? " SIGKILL" : " SIGTERM"));
    // A SIGKILL that lands in the instant between naming the finished file and
    // renaming it over OUT leaves that hidden name behind (nothing can catch
    // SIGKILL); each round counts only its own leftovers.
    for (const std::string& name : namesIn(dir)) fs::remove(dir + "/" + name);
    std::ofstream(out, std::ios::trunc) << "old content " << round;
    const pid_t pid = spawnVkrb({"convert", in, out});
    // The delay lies between 0 and the whole measured time, both included, so kills fall from
    // before the start of the work to about its end.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
    kill(pid, sig);
    // Until this wait the child's pid stays reserved even if it has already finished, so the kill
    // cannot hit another process. The status is ignored, as either ending is allowed.
    waitStatus(pid);
    const std::string now = readFile(out);
    EXPECT_TRUE(now == "old content " + std::to_string(round) || now == fresh) << now.size() << " bytes";
    if (sig == SIGTERM) {
      EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.vkrb"});
    }
  }
}

// Each input has its own size and default value (20000 nodes with 0 up to 27000 with 7), so a
// mixture of two writers' bytes would equal none of the results made alone.
TEST(VkrbOutput, RacingWritersLeaveOneCompleteResult) {
  const std::string dir = freshFolder("racing");
  const std::string out = dir + "/out.vkrb";
  std::vector<std::string> inputs, results;
  for (int i = 0; i < 8; ++i) {
    inputs.push_back(testFolder().write("racing-" + std::to_string(i) + ".json", ringJson(20000 + 1000 * i, i)));
    const std::string alone = testFolder().path("racing-" + std::to_string(i) + ".vkrb");
    ASSERT_EQ(runVkrb({"convert", inputs.back(), alone}).status, 0);
    results.push_back(readFile(alone));
  }
  for (int trial = 0; trial < 4; ++trial) {
    std::vector<pid_t> pids;
    // All eight are started before the first wait, so that their runs can overlap.
    for (const std::string& in : inputs) pids.push_back(spawnVkrb({"convert", in, out}));
    for (pid_t pid : pids) {
      const int status = waitStatus(pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Which writer comes last is left open; any one complete result will do.
    EXPECT_NE(std::find(results.begin(), results.end(), readFile(out)), results.end()) << "trial " << trial;
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.vkrb"});
  }
}

}  // namespace
