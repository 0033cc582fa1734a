// Running the interop peers from the format tests: a shell command with its
// exit status and both outputs, and the peers script's path.
#ifndef VEKRA_TESTS_PEERSHELL_H
#define VEKRA_TESTS_PEERSHELL_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FormatHarness.h"

namespace fmt_test {

inline const char* peersScript() { return VEKRA_TEST_SOURCE_DIR "/peers.py"; }

struct Shell {
  int status = -1;
  std::string out, err;
};

// Runs command, its standard output in out, its standard error in err.
inline Shell run(const std::string& command) {
  Shell r;
  char errName[] = "/tmp/vekra-formats-stderr-XXXXXX";
  const int errFd = mkstemp(errName);
  if (errFd >= 0) close(errFd);
  std::FILE* p = popen((command + " 2>" + errName).c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, got);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = readFile(errName);
  std::remove(errName);
  return r;
}

// s as one shell word (s holds no single quote: the tests' scratch paths).
inline std::string quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace fmt_test

#endif
