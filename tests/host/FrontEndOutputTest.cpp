// Both front ends write their outputs through the host layer's safe output
// file, so `vkrb convert IN OUT` and `vekra.save(vekra.load(IN), OUT)` treat
// every kind of OUT alike: a symbolic link keeps pointing at its replaced
// target, a device and a FIFO are written in place, OUT that is the input is
// refused by the command (Python saves a graph already in memory, so saving
// over the file it came from is an ordinary replacement), a name of 249
// bytes works, a folder that may not be written is refused; no temporary is
// left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "FrontEnds.h"

namespace {

namespace fs = std::filesystem;

const std::string SIGNATURE("\x1B\x4C\x79\x22", 4);

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

enum class FrontEnd { VKRB, PYTHON };

struct OutputCase {
  const char* name;
  // Prepares the case in dir, given the input's path; returns OUT.
  std::function<std::string(const std::string& dir, const std::string& input)> prepare;
  const char* reason;  // "" : written; else a part of the one failure line
  const char* pythonReason;  // the same for vekra.save
  // Checks what is in dir afterwards (OUT, its link, the folder's names).
  std::function<void(const std::string& dir, const std::string& out)> check;
  bool unprivileged = false;  // run as a user who may not write a 0555 folder
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

void expectVkrbFile(const std::string& path) { EXPECT_EQ(readAll(path).substr(0, 4), SIGNATURE) << path; }

const OutputCase CASES[] = {
    {"Symlink",
     [](const std::string& dir, const std::string&) {
       std::ofstream(dir + "/target.vkrb") << "old";
       fs::create_symlink("target.vkrb", dir + "/link.vkrb");
       return dir + "/link.vkrb";
     },
     "", "",
     [](const std::string& dir, const std::string& out) {
       EXPECT_TRUE(fs::is_symlink(out));
       EXPECT_EQ(fs::read_symlink(out), "target.vkrb");
       expectVkrbFile(dir + "/target.vkrb");
       EXPECT_EQ(entries(dir), (std::vector<std::string>{"in.vkrb", "link.vkrb", "target.vkrb"}));
     }},
    {"DanglingSymlink",
     [](const std::string& dir, const std::string&) {
       fs::create_symlink("missing.vkrb", dir + "/link.vkrb");
       return dir + "/link.vkrb";
     },
     "", "",
     [](const std::string& dir, const std::string& out) {
       EXPECT_TRUE(fs::is_symlink(out));
       expectVkrbFile(dir + "/missing.vkrb");
       EXPECT_EQ(entries(dir), (std::vector<std::string>{"in.vkrb", "link.vkrb", "missing.vkrb"}));
     }},
    {"DevNull", [](const std::string&, const std::string&) { return std::string("/dev/null"); }, "", "",
     [](const std::string& dir, const std::string& out) {
       EXPECT_TRUE(fs::is_character_file(out));
       EXPECT_EQ(entries(dir), std::vector<std::string>{"in.vkrb"});
     }},
    {"Fifo",
     [](const std::string& dir, const std::string&) {
       const std::string fifo = dir + "/pipe.vkrb";
       EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
       return fifo;
     },
     "", "",
     [](const std::string& dir, const std::string& out) {
       EXPECT_TRUE(fs::is_fifo(out));
       EXPECT_EQ(entries(dir), (std::vector<std::string>{"in.vkrb", "pipe.vkrb"}));
     }},
    {"SameFileAsInput",
     [](const std::string& dir, const std::string&) {
       fs::create_symlink("in.vkrb", dir + "/alias.vkrb");
       return dir + "/alias.vkrb";
     },
     "is the same file as the input", "", [](const std::string& dir, const std::string&) {
       expectVkrbFile(dir + "/in.vkrb");
       EXPECT_EQ(entries(dir), (std::vector<std::string>{"alias.vkrb", "in.vkrb"}));
     }},
    {"NameOf249Bytes",
     [](const std::string& dir, const std::string&) { return dir + "/" + std::string(244, 'n') + ".vkrb"; }, "", "",
     [](const std::string& dir, const std::string& out) {
       expectVkrbFile(out);
       EXPECT_EQ(entries(dir), (std::vector<std::string>{"in.vkrb", std::string(244, 'n') + ".vkrb"}));
     }},
    {"ReadOnlyFolder",
     [](const std::string& dir, const std::string&) {
       fs::create_directory(dir + "/closed");
       EXPECT_EQ(chmod((dir + "/closed").c_str(), 0555), 0);
       return dir + "/closed/out.vkrb";
     },
     "cannot write: Permission denied", "cannot write: Permission denied",
     [](const std::string& dir, const std::string&) { EXPECT_TRUE(fs::is_empty(dir + "/closed")); }, true},
};

class BothFrontEnds : public ::testing::TestWithParam<std::tuple<OutputCase, FrontEnd>> {};

TEST_P(BothFrontEnds, WriteOutputsAlike) {
  const OutputCase& c = std::get<0>(GetParam());
  const FrontEnd front = std::get<1>(GetParam());
  if (front == FrontEnd::PYTHON && !pythonSkip().empty()) GTEST_SKIP() << pythonSkip();
  std::vector<std::string> launcher;
  if (c.unprivileged) {
    if (!unprivilegedSkip().empty()) GTEST_SKIP() << unprivilegedSkip();
    launcher = unprivilegedLauncher();
  }
  const TempFolder folder(0755);
  const std::string input = folder.path("in.vkrb");
  ASSERT_EQ(runVkrb({"convert", std::string(VEKRA_SAMPLE_DATA_DIR) + "/karate.json", input}).status, 0);
  ASSERT_EQ(chmod(input.c_str(), 0644), 0);
  const std::string out = c.prepare(folder.dir(), input);

  // A FIFO needs its reader; it gets the whole file.
  std::string fromFifo;
  std::thread reader;
  if (fs::is_fifo(out)) reader = std::thread([&] { fromFifo = readAll(out); });
  const RunResult r = front == FrontEnd::VKRB
                          ? runVkrb({"convert", input, out, "--to", "vkrb"}, {}, 0, launcher)
                          : runPython("vekra.save(vekra.load(sys.argv[2]), sys.argv[3], format='vkrb')", {input, out},
                                      launcher);
  if (reader.joinable()) {
    reader.join();
    EXPECT_EQ(fromFifo.substr(0, 4), SIGNATURE);
  }
  const std::string prefix = front == FrontEnd::VKRB ? "vkrb: " : "vekra: ";
  const char* reason = front == FrontEnd::VKRB ? c.reason : c.pythonReason;
  if (reason[0] == '\0') {
    EXPECT_EQ(r.status, 0) << r.err;
  } else {
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    const std::string line = r.errLines()[0];
    EXPECT_EQ(line.rfind(prefix + out + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(reason), std::string::npos) << line;
  }
  c.check(folder.dir(), out);
  chmod(folder.path("closed").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Host, BothFrontEnds, ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Values(FrontEnd::VKRB, FrontEnd::PYTHON)),
    [](const ::testing::TestParamInfo<std::tuple<OutputCase, FrontEnd>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == FrontEnd::VKRB ? "_vkrb" : "_python");
    });

}  // namespace
