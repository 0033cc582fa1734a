// Running the two front ends of the host layer as processes: the vkrb command
// (runVkrb) and a small /usr/bin/python3 program over the vekra package of the
// build tree, which prints its failures as "vekra: MESSAGE" and exits 1.
#ifndef VEKRA_TESTS_HOST_FRONTENDS_H
#define VEKRA_TESTS_HOST_FRONTENDS_H

#include <string>
#include <vector>

#include "RunVkrb.h"

// Whether the Python package was built ("" : it was), else why not.
inline std::string pythonSkip() {
  return std::string(VEKRA_PYTHON_PATH).empty() ? "the Python package is not built" : "";
}

// Runs the Python statement body with sys.argv[2:] = args (sys.argv[1] is the
// vkrb binary, which runVkrb puts first). before: a launcher to run it under
// (unprivilegedLauncher()).
inline RunResult runPython(const std::string& body, const std::vector<std::string>& args,
                           const std::vector<std::string>& before = {}) {
  const std::string script =
      "import sys, vekra\n"
      "try:\n"
      "    " + body + "\n"
      "except vekra.Error as e:\n"
      "    print('vekra:', e, file=sys.stderr)\n"
      "    sys.exit(1)\n";
  std::vector<std::string> launcher = before;
  launcher.push_back("/usr/bin/env");
  launcher.push_back("PYTHONPATH=" + std::string(VEKRA_PYTHON_PATH));
  if (!std::string(VEKRA_PYTHON_PRELOAD).empty()) {
    launcher.push_back("LD_PRELOAD=" + std::string(VEKRA_PYTHON_PRELOAD));
    launcher.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
  }
  for (const char* a : {"/usr/bin/python3", "-c"}) launcher.push_back(a);
  launcher.push_back(script);
  return runVkrb(args, {}, 0, launcher);
}

// Runs shell, a /bin/sh command in which "$0" is the vkrb binary.
inline RunResult runShell(const std::string& shell) { return runVkrb({}, {}, 0, {"/bin/sh", "-c", shell}); }

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

#endif
