// How the vkrb command tells what went wrong: one line on standard error per
// failure or warning, "vkrb: FILE: what" (or "vkrb: what" when no file is
// concerned), with the file name made safe for a terminal.
#ifndef VKRB_FAILURE_H
#define VKRB_FAILURE_H

#include <string>

namespace vkrb {

// Exit status of a failed command (the import, the conversion or an output
// failed); 2 is wrong usage, told by the command line parser.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// The name a file is shown by: printable text, "''" for the empty name and
// "standard input" / "standard output" for "-" (input selects which).
std::string fileLabel(const std::string& path, bool input = true);

// Print "vkrb: FILE: what" (FILE by fileLabel, as an input or as an output)
// or "vkrb: what", and return EXIT_FAILED. Only the first line of what is
// printed: every failure is one line.
int fail(const std::string& file, const std::string& what);
int failOutput(const std::string& file, const std::string& what);
int failGeneral(const std::string& what);

// Prints "vkrb: warning: what" (the first line of what).
void warn(const std::string& what);

// Prints "vkrb: note" for things done differently than asked, unless quiet.
void note(const std::string& what);
void setQuiet(bool quiet);
bool quiet();

// The text of errno value err ("No such file or directory"); "input/output
// error" when err is 0.
std::string systemReason(int err);

}  // namespace vkrb

#endif
