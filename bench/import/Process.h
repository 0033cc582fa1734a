// Child processes of the import benchmark: every measured case runs in a
// process of its own, so that its peak resident memory is its own and no case
// warms or fragments the heap of another. A child reports on standard output
// as "key=value" words; the parent keeps the first 64 KiB of that output and
// counts all of it (the byte count of `vkrb dump` is its JSON size).
#ifndef VEKRA_BENCH_IMPORT_PROCESS_H
#define VEKRA_BENCH_IMPORT_PROCESS_H

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vbench {

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A value of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when absent.
inline uint64_t procStatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
      return std::strtoull(line.c_str() + keyLength + 1, nullptr, 10) * 1024;
  }
  return 0;
}

// What the parent saw of one child.
struct ChildRun {
  bool ok = false;                            // exited with status 0
  int status = 0;                             // raw wait status
  double wallSeconds = 0;                     // fork to exit, measured by the parent
  uint64_t peakRssBytes = 0;                  // ru_maxrss of this child alone (wait4)
  uint64_t outputBytes = 0;                   // everything the child wrote on standard output
  std::string output;                         // its first 64 KiB
  std::map<std::string, std::string> fields;  // "key=value" words of output

  double number(const std::string& key, double fallback = 0) const {
    auto it = fields.find(key);
    return it == fields.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
  }
};

inline void parseFields(ChildRun& run) {
  std::istringstream words(run.output);
  std::string word;
  while (words >> word) {
    const size_t eq = word.find('=');
    if (eq != std::string::npos && eq > 0) run.fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
}

// Runs argv[0] (a path) with argv, standard input from /dev/null, standard
// output into a pipe the parent drains, standard error inherited. Blocks
// until the child has exited.
inline ChildRun runChild(const std::vector<std::string>& argv) {
  ChildRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const double start = now();
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return run;
  }
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
  }
  close(pipeFds[1]);
  static char buffer[1 << 20];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.outputBytes += static_cast<uint64_t>(n);
    if (run.output.size() < (1u << 16))
      run.output.append(buffer,
                        std::min<size_t>(static_cast<size_t>(n), (1u << 16) - run.output.size()));
  }
  close(pipeFds[0]);
  struct rusage usage;
  std::memset(&usage, 0, sizeof(usage));
  while (wait4(pid, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.wallSeconds = now() - start;
  run.peakRssBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
  run.ok = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  parseFields(run);
  return run;
}

}  // namespace vbench

#endif
