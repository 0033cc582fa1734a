// The text of the bash completion script.
#include "BashCompletion.h"

#include <cctype>
#include <set>

namespace vkrb {
namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Option names and words are the command's own (letters, digits, '-', '_',
// '.', '+'): anything else is left out rather than quoted into the script.
bool plainWord(const std::string& w) {
  // An empty word would leave an empty alternative in a case pattern such as "-a||-b", which bash
  // rejects as a syntax error.
  if (w.empty()) return false;
  for (char c : w)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != '+') return false;
  return true;
}

std::vector<std::string> plain(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words)
    if (plainWord(w)) out.push_back(w);
  return out;
}

// The shell words that complete a value of kind v ("" : offer nothing).
std::string valueAction(const CompletionOption& o) {
  // Each result is one line without a terminator, because the callers add "; return ;;" or " ;;"
  // themselves. It reads $cur, so it works only inside _vkrb or a function called from it.
  switch (o.value) {
    case CompletionValue::WORDS:
      return "COMPREPLY=($(compgen -W \"" + joined(plain(o.words)) + "\" -- \"$cur\"))";
    case CompletionValue::FOLDER:
      return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"))";
    case CompletionValue::INPUT:
      return "_vkrb_inputs";
    case CompletionValue::OUTPUT:
      return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))";
    case CompletionValue::NONE:
    case CompletionValue::ANYTHING:
      break;
  }
  return "COMPREPLY=()";
}

// The names of the options of list that take a value, as a case pattern.
std::string valuedPattern(const std::vector<CompletionOption>& list) {
  // The set lists a name once even if several commands share it, and its sorted order keeps the
  // script the same from run to run.
  std::set<std::string> names;
  for (const CompletionOption& o : list)
    if (o.value != CompletionValue::NONE)
      for (const std::string& n : plain(o.names)) names.insert(n);
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : "|") + n;
  return out;
}

// The names of o as case alternatives ("--plugins|-p").
std::string alternatives(const CompletionOption& o) {
  std::string out;
  for (const std::string& n : plain(o.names)) out += (out.empty() ? "" : "|") + n;
  return out;
}

std::string namesOf(const std::vector<CompletionOption>& list) {
  std::vector<std::string> names;
  for (const CompletionOption& o : list)
    for (const std::string& n : plain(o.names)) names.push_back(n);
  return joined(names);
}

}  // namespace

// Builds the script from fixed text with the definition's parts set in between. When it runs,
// _vkrb first scans the words before the cursor for the command and the number of operands. It
// then tries the previous word as a global option with a value, next as one of the command's own,
// and only then offers options or operands. The early returns keep that order.
std::string bashCompletionScript(const CompletionDefinition& d) {
  std::string s =
      "# Bash completion of vkrb, written by `vkrb --bash-completion` from its\n"
      "# command line: commands, options, their values, and the files of the formats\n"
      "# vkrb reads. Needs bash alone.\n"
      "_vkrb_inputs() {\n"
      "  local f lower\n"
      "  COMPREPLY=()\n"
      "  compopt -o filenames 2>/dev/null\n"
      "  while IFS= read -r f; do\n"
      "    if [[ -d $f ]]; then COMPREPLY+=(\"$f\"); continue; fi\n"
      "    lower=$(printf '%s' \"$f\" | tr '[:upper:]' '[:lower:]')\n"
      "    case $lower in\n";
  // Lower-cased because the script lower-cases each file name before matching; the set then merges
  // spellings such as "JSON" and "json".
  std::set<std::string> extensions;
  for (const std::string& e : plain(d.inputExtensions)) {
    std::string low;
    for (char c : e) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    extensions.insert(low);
  }
  std::string pattern;
  for (const std::string& e : extensions) pattern += (pattern.empty() ? "*." : "|*.") + e;
  // Without extensions the branch is left out, since a case branch needs a pattern; only folders
  // are offered then.
  if (!pattern.empty()) s += "      " + pattern + ") COMPREPLY+=(\"$f\") ;;\n";
  // The loop reads from a process substitution and not from a pipe, which would run it in a
  // subshell and lose COMPREPLY. $cur is the local of _vkrb, visible here through bash's dynamic
  // scoping.
  s += "    esac\n"
       "  done < <(compgen -f -- \"$cur\")\n"
       "}\n"
       "\n"
       "_vkrb() {\n"
       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\"\" command=\"\" operand=0 skip=0 i w\n"
       "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
       "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
       "    w=${COMP_WORDS[i]}\n"
       "    if ((skip)); then skip=0; continue; fi\n"
       "    case $w in\n";
  // The scan does not yet know the command when it meets an option, so it uses the options of all
  // commands together. A name that takes a value in one command is thus treated as taking one
  // everywhere.
  std::vector<CompletionOption> allValued = d.global;
  for (const CompletionCommand& c : d.commands) allValued.insert(allValued.end(), c.options.begin(), c.options.end());
  const std::string valued = valuedPattern(allValued);
  // Has to come before the "-*" branch, as the first match wins. In "--plugins DIR CMD" it makes
  // the scan skip DIR, so that CMD is taken as the command.
  if (!valued.empty()) s += "      " + valued + ") skip=1 ;;\n";
  s += "      -*) ;;\n"
       "      *) if [[ -z $command ]]; then command=$w; else ((operand++)); fi ;;\n"
       "    esac\n"
       "  done\n"
       "  case $prev in\n";
  for (const CompletionOption& o : d.global)
    if (o.value != CompletionValue::NONE && !plain(o.names).empty())
      s += "    " + alternatives(o) + ") " + valueAction(o) + "; return ;;\n";
  s += "  esac\n"
       "  case $command:$prev in\n";
  // Matching command and option together lets the same option offer different values under
  // different commands.
  for (const CompletionCommand& c : d.commands)
    for (const CompletionOption& o : c.options)
      if (o.value != CompletionValue::NONE)
        for (const std::string& n : plain(o.names)) s += "    " + c.name + ":" + n + ") " + valueAction(o) + "; return ;;\n";
  s += "  esac\n"
       "  local options=\"" + namesOf(d.global) + "\"\n"
       "  case $command in\n";
  std::vector<std::string> commandNames;
  for (const CompletionCommand& c : d.commands) commandNames.push_back(c.name);
  s += "    \"\") COMPREPLY=($(compgen -W \"" + joined(plain(commandNames)) + " $options\" -- \"$cur\")); return ;;\n";
  for (const CompletionCommand& c : d.commands) {
    if (!plainWord(c.name)) continue;
    // The return keeps the operand branch below from overwriting the options just offered.
    s += "    " + c.name + ")\n"
         "      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"" + namesOf(c.options) + " $options\" -- \"$cur\")); return; fi\n";
    if (!c.operands.empty()) {
      s += "      case $operand in\n";
      // The last operand gets the "*" branch so that it repeats. With operands IN and OUT, 0
      // completes IN, and 1 or more completes OUT.
      for (std::size_t k = 0; k + 1 < c.operands.size(); ++k)
        s += "        " + std::to_string(k) + ") " + valueAction(c.operands[k]) + " ;;\n";
      s += "        *) " + valueAction(c.operands.back()) + " ;;\n"
           "      esac\n";
    }
    s += "      ;;\n";
  }
  s += "  esac\n"
       "}\n"
       "complete -F _vkrb vkrb\n";
  return s;
}

}  // namespace vkrb
