// Names shown by `vkrb info` cannot steer the terminal: control characters
// of both sets, bidirectional overrides and isolates are escaped.
#include <gtest/gtest.h>

#include <string>

#include "InfoText.h"

namespace {

TEST(Printable, EscapesEveryControlAndDirectionCharacter) {
  struct Case {
    std::string bytes, shown;
  };
  const Case cases[] = {
      {"plain \xC3\xA9", "plain \xC3\xA9"},
      {"a\nb\tc\rd\x1B[31m", "a\\nb\\tc\\rd\\x1B[31m"},
      {"\x7F", "\\x7F"},
      {"\xC2\x80 \xC2\x9B" "31m \xC2\x9F", "\\u0080 \\u009B31m \\u009F"},
      {"\xC2\xA0", "\xC2\xA0"},  // no-break space is printable
      {"abc\xE2\x80\xAE" "fdp.exe", "abc\\u202Efdp.exe"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202A\\u202B\\u202C\\u202D"},
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
      {"\xE2\x80\xA9", "\xE2\x80\xA9"},  // U+2029 is left alone
      {"\xFF", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(vkrb::printable(c.bytes), c.shown) << c.shown;
}

}  // namespace
