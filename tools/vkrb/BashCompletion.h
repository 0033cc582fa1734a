// The bash completion script of vkrb, made from the command line's own
// definition (CommandLine.cpp walks it), so that every command and option is
// offered as the parser knows it. The script needs nothing but bash itself:
// no completion package, no extended globs.
#ifndef VKRB_BASHCOMPLETION_H
#define VKRB_BASHCOMPLETION_H

#include <string>
#include <vector>

namespace vkrb {

// What follows an option, or fills an operand.
enum class CompletionValue {
  NONE,     // a flag: nothing follows
  ANYTHING, // a value with nothing to offer (a number, a name)
  WORDS,    // one of CompletionOption::words
  FOLDER,   // a folder
  INPUT,    // a file of a format vkrb reads (or a folder on the way to one)
  OUTPUT,   // any file name
};

struct CompletionOption {
  std::vector<std::string> names;  // "--color", "-q"; empty for an operand
  CompletionValue value = CompletionValue::NONE;
  std::vector<std::string> words;  // with WORDS
};

struct CompletionCommand {
  std::string name;
  std::vector<CompletionOption> options;
  std::vector<CompletionOption> operands;  // in order; the last one repeats
};

struct CompletionDefinition {
  std::vector<CompletionOption> global;  // taken before and after a command
  std::vector<CompletionCommand> commands;
  // Extensions (without the dot) of the files vkrb reads, matched without case.
  std::vector<std::string> inputExtensions;
};

// The script: a function _vkrb registered with `complete -F _vkrb vkrb`.
std::string bashCompletionScript(const CompletionDefinition& definition);

}  // namespace vkrb

#endif
