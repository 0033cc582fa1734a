// Helpers of the end-to-end tests of the vkrb command: run the binary as a
// process and collect what it prints, keep generated files in a private
// folder (TempFolder.h), read a file back.
#ifndef VEKRA_TESTS_RUNVKRB_H
#define VEKRA_TESTS_RUNVKRB_H

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"

extern char** environ;

struct RunResult {
  int status = -1;  // exit status; -1 when the process did not exit normally
  std::string out;
  std::string err;

  // The lines of err, without their line ends.
  std::vector<std::string> errLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < err.size()) {
      std::size_t end = err.find('\n', start);
      if (end == std::string::npos) end = err.size();
      lines.push_back(err.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
};

// Environment changes for one run: a value sets the variable, null unsets it.
typedef std::map<std::string, const char*> EnvChanges;

// Runs the vkrb binary with args, standard input closed, and waits for it.
// VEKRA_PLUGIN_PATH is unset unless env sets it, so the built-in folder is used.
// A non-zero addressSpaceKiB runs it through the shell under that ulimit -v.
// launcher, when given, is the command (and its arguments) that runs vkrb.
inline RunResult runVkrb(const std::vector<std::string>& args, EnvChanges env = {},
                         unsigned long addressSpaceKiB = 0, const std::vector<std::string>& launcher = {}) {
  env.emplace("VEKRA_PLUGIN_PATH", nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (env.count(entry.substr(0, entry.find('='))) == 0) envStrings.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (value) envStrings.push_back(name + "=" + value);

  std::vector<std::string> argStrings;
  if (addressSpaceKiB != 0)
    argStrings = {"/bin/sh", "-c", "ulimit -v " + std::to_string(addressSpaceKiB) + " && exec \"$0\" \"$@\""};
  argStrings.insert(argStrings.end(), launcher.begin(), launcher.end());
  argStrings.push_back(VEKRA_VKRB_BINARY);
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error(std::string("cannot run vkrb: ") + std::strerror(spawned));
  }

  // Read both pipes as the data comes, so that neither can fill up and block.
  RunResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return result;
}

// The launcher for runVkrb that runs vkrb as the user nobody (65534) when
// the tests run as root, who may read and write every file: the checks of
// file permissions need an unprivileged process. Empty for any other user,
// who is unprivileged already; unprivilegedSkip() tells when it cannot work.
inline std::vector<std::string> unprivilegedLauncher() {
  if (geteuid() != 0) return {};
  return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// Why the permission checks cannot run here ("" when they can).
inline std::string unprivilegedSkip() {
  if (geteuid() != 0) return std::string();
  if (access("/usr/bin/setpriv", X_OK) != 0)
    return "running as root without /usr/bin/setpriv to drop to the user nobody: root reads and writes every file";
  if (runVkrb({"--version"}, {}, 0, unprivilegedLauncher()).status != 0)
    return "the user nobody cannot run " VEKRA_VKRB_BINARY " (a folder above it is closed to other users)";
  return std::string();
}

// The bytes of the file at path; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
