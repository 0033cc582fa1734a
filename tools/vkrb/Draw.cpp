/*
 * Turns the words of a draw command line into fields of DrawOptions, one option per call of
 * parseDrawOption. The two switches are handled there directly; for the others optionValue finds
 * the value, as the next word or after '=', and setValued stores or parses it. The caller's index
 * i moves on when the value is a word of its own, so a caller can continue with the word after i.
 * Parsers that refuse a number or a label mode leave the field as it was, and the error text is
 * built in one place, at the end of setValued.
 */
#include "Draw.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "vekra/draw/Draw.h"

namespace vkrb {
namespace {

bool parseCount(const std::string& value, unsigned int& out) {
  // strtoull reports overflow through errno but does not clear it on success, so an old value
  // would refuse a good count.
  errno = 0;
  char* end = nullptr;
  const unsigned long long count = std::strtoull(value.c_str(), &end, 10);
  // The first character must be a digit because strtoull skips spaces and accepts a sign: "-1"
  // would wrap to its largest value. "12x" fails on the character left at end, and a number above
  // UINT_MAX is refused before the cast could cut it.
  if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || errno != 0 || count > UINT_MAX)
    return false;
  out = static_cast<unsigned int>(count);
  return true;
}

bool parseLength(const std::string& value, double& out, double max) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // "100px" is refused for the text left at end, and zero, negative values, infinity and NaN are
  // refused too. max itself is allowed.
  if (value.empty() || *end != '\0' || !std::isfinite(v) || !(v > 0) || v > max) return false;
  out = v;
  return true;
}

// The value of option arg: the next word or the text after '='. 0: not this option.
int optionValue(int argc, char** argv, int& i, const std::string& option, std::string& value, std::string& error) {
  const std::string arg = argv[i];
  if (arg == option) {
    if (i + 1 >= argc) {
      error = "option '" + option + "' needs a value";
      return -1;
    }
    // The next word is taken whatever it looks like, even if it starts with dashes. i is left on
    // the value, not after it.
    value = argv[++i];
    return 1;
  }
  // The '=' is part of the comparison, so "--labels=all" does not match "--label", whose pattern
  // is "--label=". "--layout=" matches and gives an empty value.
  if (arg.compare(0, option.size() + 1, option + "=") == 0) {
    value = arg.substr(option.size() + 1);
    return 1;
  }
  return 0;
}

bool labelsByName(const std::string& value, DrawOptions::Labels& out) {
  const std::pair<const char*, DrawOptions::Labels> names[] = {{"auto", DrawOptions::Labels::Auto},
                                                               {"all", DrawOptions::Labels::All},
                                                               {"none", DrawOptions::Labels::None}};
  // The match is exact and case-sensitive; out is written on a match only.
  for (const auto& [name, labels] : names)
    if (value == name) {
      out = labels;
      return true;
    }
  return false;
}

// Sets the option called option from value; false with error set when the value is bad.
bool setValued(const std::string& option, const std::string& value, DrawOptions& o, std::string& error) {
  struct Named {
    const char* option;
    std::string* value;
    bool* named;
  };
  // These values are stored as given, without a check here. The Named flags record that the user
  // chose a value, which the text alone cannot tell from a default; nullptr marks options that
  // keep no such record.
  const Named names[] = {{"--layout", &o.layout, &o.layoutNamed}, {"--color", &o.color, &o.colorNamed},
                         {"--size", &o.size, &o.sizeNamed},       {"--label", &o.label, &o.labelNamed},
                         {"--edge-color", &o.edgeColor, nullptr}, {"--edge-width", &o.edgeWidth, nullptr},
                         {"--label-rank", &o.labelRank, nullptr}, {"--engine", &o.engine, nullptr}};
  for (const Named& n : names)
    if (option == n.option) {
      *n.value = value;
      if (n.named) *n.named = true;
      return true;
    }
  // Each branch below sets ok and, after the comma, the wording for the error, which is used when
  // ok is false: "--max-labels -5" gives "option '--max-labels' needs a count, not '-5'". An
  // option without a branch would leave ok true and set nothing.
  bool ok = true;
  std::string wanted;
  if (option == "--max-labels")
    ok = parseCount(value, o.maxLabels), wanted = "a count";
  else if (option == "--width")
    ok = parseLength(value, o.width, vkr::draw::MAX_PIXELS), wanted = "a length in pixels";
  else if (option == "--height")
    ok = parseLength(value, o.height, vkr::draw::MAX_PIXELS), wanted = "a length in pixels";
  else if (option == "--dpi")
    ok = parseLength(value, o.dpi, vkr::draw::MAX_DPI), wanted = "a resolution up to 2400";
  else if (option == "--background")
    ok = vkr::draw::parseColor(value, o.background), wanted = "a colour (#rrggbb, white, black or none)";
  else if (option == "--labels")
    ok = labelsByName(value, o.labels), wanted = "auto, all or none";
  else if (option == "--cmap")
    ok = vkr::draw::colorMapByName(value, o.colorMap), wanted = std::string("one of ") + vkr::draw::colorMapNames();
  if (!ok) error = "option '" + option + "' needs " + wanted + ", not '" + value + "'";
  return ok;
}

}  // namespace

int parseDrawOption(int argc, char** argv, int& i, DrawOptions& options, std::string& error) {
  const std::string arg = argv[i];
  // The switches take no value, so "--relayout=x" does not match here and ends as 0, no draw
  // option.
  if (arg == "--subgraphs" || arg == "--relayout") {
    (arg == "--subgraphs" ? options.subgraphs : options.relayout) = true;
    return 1;
  }
  // Each name here needs an entry or a branch in setValued as well; a name missing here is never
  // looked for. The order does not matter, since optionValue matches whole names.
  static const char* const VALUED[] = {"--layout",     "--color",      "--size",   "--label",  "--edge-color",
                                       "--edge-width", "--cmap",       "--width",  "--height", "--dpi",
                                       "--background", "--max-labels", "--labels", "--label-rank",
                                       "--engine"};
  for (const char* option : VALUED) {
    std::string value;
    const int found = optionValue(argc, argv, i, option, value, error);
    if (found == 0) continue;
    // A missing value and a bad one both end as -1; error was set by whichever function refused
    // it.
    if (found < 0 || !setValued(option, value, options, error)) return -1;
    return 1;
  }
  return 0;
}

}  // namespace vkrb
