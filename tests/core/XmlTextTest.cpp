// The XML escaper every XML writer shares: what it escapes, what it replaces
// (and counts), what it copies unchanged.
#include <string>

#include <gtest/gtest.h>

#include "vekra/XmlText.h"

namespace {

// Runs the escaper over a table of inputs, each with its expected text and the number of
// replacements it should return. Escapes such as &amp; do not count; a forbidden character counts
// once, and malformed UTF-8 counts per byte, so a three-byte surrogate and a two-byte overlong
// form give 5.
struct Case {
  const char* name;
  std::string in, out;
  std::size_t replaced;
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class XmlEscape : public testing::TestWithParam<Case> {};

TEST_P(XmlEscape, WritesWhatAnXmlReaderGivesBack) {
  std::string out = "<";  // appended to, never cleared
  EXPECT_EQ(vkr::appendXmlEscaped(out, GetParam().in), GetParam().replaced);
  EXPECT_EQ(out, "<" + GetParam().out);
}

// The last argument turns each case name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlEscape,
    testing::Values(
        Case{"plain", "abc xyz", "abc xyz", 0},
        Case{"markup", "a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;", 0},
        Case{"line_ends_and_tab", "a\tb\nc\r\nd\r", "a&#9;b&#10;c&#13;&#10;d&#13;", 0},
        Case{"c0_controls_and_del", std::string("n\0u\x01l\x1F\x7F", 7), "n\xEF\xBF\xBDu\xEF\xBF\xBDl\xEF\xBF\xBD\xEF\xBF\xBD", 4},
        Case{"u_fffe_and_u_ffff", "x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x\xEF\xBF\xBDy\xEF\xBF\xBDz", 2},
        Case{"u_fffd_and_astral_kept", "\xEF\xBF\xBD\xF0\x9F\x98\x80\xC3\xA9", "\xEF\xBF\xBD\xF0\x9F\x98\x80\xC3\xA9", 0},
        Case{"not_utf8", "a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD", 2},
        Case{"surrogate_and_overlong", "\xED\xA0\x80|\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD", 5},
        Case{"empty", "", "", 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
