// Failure, warning and note lines of the vkrb command.
#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "InfoText.h"

namespace vkrb {
namespace {

// Checked by note() alone in the functions here; failures and warnings are printed even in quiet
// mode.
bool quietMode = false;

// Without a line break find gives npos, and substr then returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void printLine(const std::string& line) {
  std::cerr << "vkrb: " << line << '\n';
  std::cerr.flush();
}

}  // namespace

std::string fileLabel(const std::string& path, bool input) {
  if (path.empty()) return "''";
  if (path == "-") return input ? "standard input" : "standard output";
  return printable(path);
}

int fail(const std::string& file, const std::string& what) {
  // Leaves input at its default, so "-" reads as "standard input"; failOutput passes false to name
  // standard output instead.
  printLine(fileLabel(file) + ": " + firstLine(what));
  return EXIT_FAILED;
}

int failOutput(const std::string& file, const std::string& what) {
  printLine(fileLabel(file, false) + ": " + firstLine(what));
  return EXIT_FAILED;
}

int failGeneral(const std::string& what) {
  printLine(firstLine(what));
  return EXIT_FAILED;
}

void warn(const std::string& what) { printLine("warning: " + firstLine(what)); }

void note(const std::string& what) {
  if (!quietMode) printLine(firstLine(what));
}

void setQuiet(bool q) { quietMode = q; }
bool quiet() { return quietMode; }

// Zero gets its own text because strerror(0) describes success, which would mislead in a failure
// line.
std::string systemReason(int err) { return err != 0 ? std::strerror(err) : "input/output error"; }

}  // namespace vkrb
