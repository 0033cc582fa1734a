// The command line of vkrb: the global options, the commands (Command.h), the
// help and version texts, usage errors (exit status 2) and the last guard
// against exceptions (status 1).
#ifndef VKRB_COMMANDLINE_H
#define VKRB_COMMANDLINE_H

#include <string>
#include <vector>

namespace vkrb {

// The words of a command line as CLI11 parses them: in reverse order, with
// "--NAME=" (an empty value) split into "--NAME" and "", which CLI11 would
// otherwise take for a missing value.
std::vector<std::string> parserWords(const std::vector<std::string>& args);

// Parses argv and runs the command it names; returns the exit status.
int runCommandLine(int argc, char** argv);

}  // namespace vkrb

#endif
