// The recognisers of the format module's readers.
#include "FormatRecognition.h"

#include <cctype>
#include <cstddef>

namespace vkfmt {
namespace {

// Score 0 with an empty format name is how the recognisers below say no; a positive score comes
// with the name of the format found.
vkr::Recognition answer(int score, const char* format) {
  vkr::Recognition r;
  r.score = score;
  r.format = format;
  return r;
}

// substr clips to what is there, so a head of fewer than three bytes fails the comparison and
// comes back unchanged.
std::string_view withoutBom(std::string_view s) {
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

void skipSpace(std::string_view& s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
}

// Drops everything up to and including end; false when end is not in s.
bool skipPast(std::string_view& s, std::string_view end) {
  const std::size_t at = s.find(end);
  // s stays where it was on failure, so the caller decides whether that means giving up or using
  // up the rest, as skipLine does.
  if (at == std::string_view::npos) return false;
  s.remove_prefix(at + end.size());
  return true;
}

void skipLine(std::string_view& s) {
  if (!skipPast(s, "\n")) s = std::string_view();
}

// word must be in lower case already, since only the bytes of s are lowered. The cast keeps bytes
// from 0x80 up from reaching tolower as negative values.
bool startsWithNoCase(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return true;
}

// Bytes from 0x80 up count as name characters, so a name in UTF-8 is not split in the middle.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// s starts with word as a whole word (the next byte, if any, ends it).
bool startsWithWord(std::string_view s, std::string_view word, bool anyCase = false) {
  if (anyCase ? !startsWithNoCase(s, word) : s.substr(0, word.size()) != word) return false;
  // "graph {" and "graph{" pass for the word "graph", "graphs" does not. Text that ends right
  // after the word passes too.
  return s.size() == word.size() || !isNameChar(s[word.size()]);
}

}  // namespace

vkr::Recognition recogniseGraphML(std::string_view head) {
  std::string_view s = withoutBom(head);
  while (true) {
    skipSpace(s);
    // Comments are tested before the general "<!" case, which stops at the first ">": "<!-- a > b
    // -->" would otherwise end inside its text.
    if (s.substr(0, 4) == "<!--") {
      if (!skipPast(s, "-->")) return answer(0, "");
    } else if (s.substr(0, 2) == "<?" || s.substr(0, 2) == "<!") {
      if (!skipPast(s, ">")) return answer(0, "");
    } else {
      break;
    }
  }
  if (s.empty() || s[0] != '<') return answer(0, "");
  s.remove_prefix(1);
  std::size_t end = 0;
  while (end < s.size() && isNameChar(s[end])) ++end;
  std::string_view name = s.substr(0, end);
  // A namespace prefix is dropped, so "g:graphml" is compared as "graphml".
  const std::size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
  if (name != "graphml" || (end < s.size() && !isSpace(s[end]) && s[end] != '>' && s[end] != '/'))
    return answer(0, "");
  return answer(90, "graphml");
}

vkr::Recognition recogniseGml(std::string_view head) {
  std::string_view s = withoutBom(head);
  bool creator = false;  // the opening key is Creator or Version
  // Pairs up to the end: GML only when head was cut before the graph came.
  const bool cut = head.size() >= vkr::RECOGNITION_HEAD_SIZE;
  // A head below the size limit holds the whole file, so pairs without a graph mean no GML there.
  const auto pairsOnly = [&] { return cut ? answer(creator ? 70 : 30, "gml") : answer(0, ""); };
  for (int pairs = 0;; ++pairs) {
    while (true) {
      skipSpace(s);
      if (s.empty() || s[0] != '#') break;
      skipLine(s);
    }
    // Nothing but white space and comments is no evidence, even in a cut head.
    if (s.empty()) return pairs == 0 ? answer(0, "") : pairsOnly();
    std::size_t end = 0;
    while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    if (end == 0 || !std::isalpha(static_cast<unsigned char>(s[0]))) return answer(0, "");
    const std::string_view key = s.substr(0, end);
    if (pairs == 0) creator = key == "Creator" || key == "Version";
    s.remove_prefix(end);
    // The value may follow its key directly only when it opens with a bracket or a quote, as in
    // "graph[".
    if (!s.empty() && !isSpace(s[0]) && s[0] != '[' && s[0] != '"') return answer(0, "");
    skipSpace(s);
    if (s.empty()) return pairsOnly();
    // A DOT file's "graph G {" ends here with 0, because "G" is not the bracket GML needs.
    if (key == "graph") return s[0] == '[' ? answer(80, "gml") : answer(0, "");
    // A top-level value before the graph: a string or a number.
    if (s[0] == '"') {
      s.remove_prefix(1);
      if (!skipPast(s, "\"")) return pairsOnly();
    } else if (s[0] == '-' || s[0] == '+' || s[0] == '.' || std::isdigit(static_cast<unsigned char>(s[0]))) {
      // The scan starts at 1 because the first character was checked above. It is loose about the
      // number's form, but white space or the end of the head must follow.
      std::size_t n = 1;
      while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) || s[n] == '.' || s[n] == 'e' ||
                              s[n] == 'E' || s[n] == '-' || s[n] == '+'))
        ++n;
      if (n < s.size() && !isSpace(s[n])) return answer(0, "");
      s.remove_prefix(n);
    } else {
      return answer(0, "");
    }
  }
}

vkr::Recognition recogniseDot(std::string_view head) {
  std::string_view s = withoutBom(head);
  while (true) {
    skipSpace(s);
    if (s.substr(0, 2) == "//" || s.substr(0, 1) == "#") {
      skipLine(s);
    } else if (s.substr(0, 2) == "/*") {
      if (!skipPast(s, "*/")) return answer(0, "");
    } else {
      break;
    }
  }
  if (startsWithWord(s, "strict", true)) {
    s.remove_prefix(6);
    skipSpace(s);
  }
  if (startsWithWord(s, "digraph", true)) s.remove_prefix(7);
  else if (startsWithWord(s, "graph", true)) s.remove_prefix(5);
  else return answer(0, "");
  skipSpace(s);
  // The head ended before the brace could be seen, so the keyword alone earns the lower score.
  if (s.empty()) return answer(60, "dot");
  if (s[0] == '{') return answer(80, "dot");
  // An id: a name, a number or a quoted string, then "{".
  if (s[0] == '"') {
    s.remove_prefix(1);
    if (!skipPast(s, "\"")) return answer(60, "dot");
  } else {
    std::size_t end = 0;
    while (end < s.size() && isNameChar(s[end])) ++end;
    // GML's "graph [" is turned down here: the bracket is no name character, so no id is found.
    if (end == 0) return answer(0, "");
    s.remove_prefix(end);
  }
  skipSpace(s);
  if (s.empty()) return answer(60, "dot");
  return s[0] == '{' ? answer(80, "dot") : answer(0, "");
}

vkr::Recognition recogniseEdgeList(std::string_view head) {
  std::string_view s = withoutBom(head);
  const bool cut = head.size() >= vkr::RECOGNITION_HEAD_SIZE;  // the last line may be incomplete
  int lines = 0, commas = 0, tabs = 0;
  while (!s.empty()) {
    const std::size_t nl = s.find('\n');
    // A cut last line could show too few fields and spoil the answer, so it is ignored once a full
    // line has been counted.
    if (nl == std::string_view::npos && cut && lines > 0) break;
    std::string_view line = s.substr(0, nl);
    s.remove_prefix(nl == std::string_view::npos ? s.size() : nl + 1);
    // Without this, the carriage return of a CRLF file would be refused below as a control byte.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
    if (first == line.size() || line[first] == '#' || line[first] == '%') continue;
    // Fields split at commas, tabs or runs of spaces; any control byte or a
    // character that opens another format's syntax ends the look.
    int fields = 0;
    bool inField = false;
    for (std::size_t i = first; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c < 0x20 && c != '\t') return answer(0, "");
      if (c == '<' || c == '{' || c == '[' || c == '=' || c == ';') return answer(0, "");
      if (c == ',' || c == '\t' || c == ' ') {
        if (c == ',') ++commas;
        if (c == '\t') ++tabs;
        inField = false;
        continue;
      }
      // A field is counted at its first character, so repeated separators add none: "a,,b" has two
      // fields and "1  2 0.5" has three.
      if (!inField) ++fields;
      inField = true;
    }
    if (fields < 2 || fields > 3) return answer(0, "");
    ++lines;
  }
  if (lines == 0) return answer(0, "");
  // Commas outrank tabs, and both are counted over all lines read: a single comma is enough for
  // "csv".
  if (commas > 0) return answer(20, "csv");
  if (tabs > 0) return answer(20, "tsv");
  return answer(20, "edgelist");
}

}  // namespace vkfmt
