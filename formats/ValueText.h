// Typed attribute values as the formats carry them, and their text forms.
// Kinds are ordered by width: a column holding two kinds takes the wider.
#ifndef VEKRA_FORMATS_VALUETEXT_H
#define VEKRA_FORMATS_VALUETEXT_H

#include <string>
#include <string_view>

#include "vekra/Color.h"

namespace vkfmt {

// INT holds 32 bits, LONG 64 bits exactly (graph attributes keep it as a
// long; node and edge columns as LongColumns.h says).
enum class Kind : unsigned char { NONE = 0, BOOL = 1, INT = 2, LONG = 3, DOUBLE = 4, STRING = 5 };

inline Kind wider(Kind a, Kind b) { return a < b ? b : a; }

// One value: booleans, integers and doubles in number (a LONG exactly in
// whole, and rounded in number), strings in text (a number read from a
// text may keep its spelling there too, see inferValue).
struct Value {
  Kind kind = Kind::NONE;
  double number = 0;
  std::string text;
  long long whole = 0;

  static Value boolean(bool b) { return Value{Kind::BOOL, b ? 1.0 : 0.0, std::string()}; }
  static Value string(std::string_view s) { return Value{Kind::STRING, 0, std::string(s)}; }
  // An integer: INT when it fits 32 bits, else LONG.
  static Value integer(long long i);
  static Value real(double d) { return Value{Kind::DOUBLE, d, std::string()}; }
};

// Whole-text parsers; false (out untouched) unless the whole text is one.
// Integers: optional sign, decimal digits. Doubles: the C locale's decimal
// and exponent forms, and inf, -inf, nan when allowSpecial.
bool parseInteger(std::string_view text, long long& out);
bool parseReal(std::string_view text, double& out, bool allowSpecial);
// "true"/"false" in any case, and "1"/"0" when allowDigits.
bool parseBoolean(std::string_view text, bool& out, bool allowDigits);

// The value a bare text stands for: true/false, an integer, a decimal
// number (and inf, -inf, nan as realText writes them), else the text itself
// as a string. A value that is not a string keeps the text it was read
// from in text, so that a column that turns out to hold strings gives back
// "007", "1.50" or "True" as they were written.
Value inferValue(std::string_view text);

// The text of a value: true/false, decimal integers, the shortest form that
// reads back to the same double, the string itself.
std::string valueText(const Value& v);
// realText: vkr::formatDouble (nan, inf, -inf for the non-finite values).
std::string realText(double d);

// "#rgb", "#rrggbb", "#rrggbbaa" and a few colour names; false otherwise.
bool parseColor(std::string_view text, vkr::Color& out);
// "#rrggbb", with "aa" appended when the colour is not opaque.
std::string colorText(const vkr::Color& c);

// Latin-1 bytes as UTF-8, and back: a character above U+00FF (or a byte
// that is not UTF-8) is written as "&#N;" and counted in lost.
std::string latin1ToUtf8(std::string_view text);
std::string utf8ToLatin1(std::string_view text, unsigned int& lost);

// Decodes one UTF-8 sequence at text[i]: its code point, advancing i; a byte
// that starts no valid sequence yields itself and advances by one, with valid
// set to false.
unsigned int decodeUtf8(std::string_view text, std::size_t& i, bool& valid);
// Whether text is well-formed UTF-8 (vkr::isValidUtf8).
bool isUtf8(std::string_view text);
void appendUtf8(std::string& out, unsigned int codePoint);

}  // namespace vkfmt

#endif
