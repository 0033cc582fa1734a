// Value parsing and formatting shared by the format readers and writers.
#include "ValueText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "vekra/DecimalText.h"
#include "vekra/Utf8.h"

namespace vkfmt {
namespace {

// Converts between attribute text and typed values, colours, and UTF-8 or Latin-1 strings.
// inferValue tries the boolean, integer and real parsers from narrowest to widest, and valueText
// turns the result back into text by its kind. Keywords and colour names are compared through one
// ASCII-only case folding that ignores the locale. The Latin-1 conversions work one code point at
// a time through decodeUtf8 and appendUtf8. The functions share no mutable state, and the parsers
// report bad input by returning false.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only a is folded, so b must already be lower case or no text can match it.
bool equalsNoCase(std::string_view a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (lower(a[i]) != b[i]) return false;
  return true;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit; callers must test for the -1
// before combining digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  unsigned char r, g, b;
};

// Names must be in lower case, since the lookup folds only the text it is given. Both spellings of
// gray are listed because each name is matched whole.
const NamedColor COLOR_NAMES[] = {
    {"black", 0, 0, 0},       {"white", 255, 255, 255}, {"red", 255, 0, 0},       {"green", 0, 255, 0},
    {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},    {"magenta", 255, 0, 255},
    {"gray", 192, 192, 192},  {"grey", 192, 192, 192},  {"orange", 255, 165, 0},  {"purple", 160, 32, 240},
    {"brown", 165, 42, 42},   {"pink", 255, 192, 203},  {"lightblue", 173, 216, 230},
    {"lightgrey", 211, 211, 211}, {"lightgray", 211, 211, 211}, {"darkgreen", 0, 100, 0},
};

}  // namespace

// 2147483647 is an INT and 2147483648 a LONG. The whole number goes into both fields because a
// double cannot hold every integer above 2^53.
Value Value::integer(long long i) {
  return Value{i < INT_MIN || i > INT_MAX ? Kind::LONG : Kind::INT, static_cast<double>(i), std::string(), i};
}

bool parseInteger(std::string_view text, long long& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus but no leading plus, so the plus is skipped here.
  if (first != last && *first == '+') ++first;
  if (first == last || (*first == '-' && first + 1 == last)) return false;
  long long v = 0;
  const std::from_chars_result r = std::from_chars(first, last, v);
  // Rejects both overflow and leftovers: "12a" stops at the a, so r.ptr falls short of last. The
  // result stays in v until then, which leaves out untouched on failure.
  if (r.ec != std::errc() || r.ptr != last) return false;
  out = v;
  return true;
}

bool parseReal(std::string_view text, double& out, bool allowSpecial) {
  if (text.empty()) return false;
  std::string_view t = text;
  if (t[0] == '+') t.remove_prefix(1);
  // The text may be empty by now, as it is for a lone "+".
  const bool negative = !t.empty() && t[0] == '-';
  std::string_view magnitude = negative ? t.substr(1) : t;
  if (equalsNoCase(magnitude, "inf") || equalsNoCase(magnitude, "infinity")) {
    if (!allowSpecial) return false;
    out = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (equalsNoCase(magnitude, "nan")) {
    if (!allowSpecial) return false;
    out = std::nan("");
    return true;
  }
  // Digits, one point, one exponent: what from_chars accepts, checked first
  // so that hexadecimal and other strtod extensions are refused.
  bool digit = false;
  // Checks only which characters occur, not their order; from_chars judges the order below, so
  // "1-2" passes here and fails there because parsing stops at the minus.
  for (char c : magnitude) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+') return false;
  }
  // Refuses texts such as "." or "e" that use permitted characters but hold no number.
  if (!digit) return false;
  double v = 0;
  const std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ptr != t.data() + t.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow to infinity or underflow to zero, as strtod gives them.
    const std::string copy(t);
    // from_chars leaves v unchanged when out of range, so strtod supplies the value; it needs the
    // terminated copy because a string_view may not end in a null.
    v = std::strtod(copy.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = v;
  return true;
}

bool parseBoolean(std::string_view text, bool& out, bool allowDigits) {
  if (equalsNoCase(text, "true")) out = true;
  else if (equalsNoCase(text, "false")) out = false;
  else if (allowDigits && text == "1") out = true;
  else if (allowDigits && text == "0") out = false;
  else return false;
  return true;
}

namespace {

Value spelled(Value v, std::string_view text) {
  v.text.assign(text);
  return v;
}

}  // namespace

// The order decides the kind: "42" would also parse as a real, so integers go first, and digits
// are not allowed as booleans, so "1" becomes an INT. "007" becomes the INT 7 with "007" kept in
// text.
Value inferValue(std::string_view text) {
  bool b = false;
  if (parseBoolean(text, b, false)) return spelled(Value::boolean(b), text);
  long long i = 0;
  if (parseInteger(text, i)) return spelled(Value::integer(i), text);
  double d = 0;
  if (parseReal(text, d, false)) return spelled(Value::real(d), text);
  // The texts realText gives the special doubles (other spellings stay
  // strings).
  if (text == "inf" || text == "-inf" || text == "nan") {
    parseReal(text, d, true);
    return spelled(Value::real(d), text);
  }
  // Integers beyond 64 bits read as doubles too.
  return Value::string(text);
}

std::string realText(double d) { return vkr::formatDouble(d); }

// Works from the value, not from a kept spelling: an INT read from "007" gives "7". A value of
// kind NONE gives an empty string.
std::string valueText(const Value& v) {
  switch (v.kind) {
    case Kind::BOOL:
      return v.number != 0 ? "true" : "false";
    case Kind::INT:
      return std::to_string(static_cast<long long>(v.number));
    case Kind::LONG:
      // Taken from whole, since number may be rounded: 9007199254740993 would come out as
      // 9007199254740992.
      return std::to_string(v.whole);
    case Kind::DOUBLE:
      return realText(v.number);
    case Kind::STRING:
      return v.text;
    case Kind::NONE:
      break;
  }
  return std::string();
}

bool parseColor(std::string_view text, vkr::Color& out) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    // Alpha starts opaque and is replaced only by the eight-digit form.
    unsigned char c[4] = {0, 0, 0, 255};
    if (hex.size() == 3) {
      for (int i = 0; i < 3; ++i) {
        const int d = hexDigit(hex[i]);
        if (d < 0) return false;
        // Multiplying by 17 doubles the digit: a is 10, and 170 is hex aa.
        c[i] = static_cast<unsigned char>(d * 17);
      }
    } else if (hex.size() == 6 || hex.size() == 8) {
      for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<unsigned char>(hi * 16 + lo);
      }
    } else {
      return false;
    }
    out = vkr::Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  for (const NamedColor& n : COLOR_NAMES)
    if (equalsNoCase(text, n.name)) {
      out = vkr::Color(n.r, n.g, n.b);
      return true;
    }
  return false;
}

std::string colorText(const vkr::Color& c) {
  static const char HEX[] = "0123456789abcdef";
  std::string s = "#";
  // The fourth channel, alpha, is written only when it is not 255.
  const unsigned int n = c.getA() == 255 ? 3 : 4;
  for (unsigned int i = 0; i < n; ++i) {
    s += HEX[c[i] >> 4];
    s += HEX[c[i] & 15];
  }
  return s;
}

// The caller must ensure i is below text.size(), as the first byte is read unchecked. For the
// bytes E2 82 AC, cp grows from 2 to 0x82 to 0x20AC and i moves by three.
unsigned int decodeUtf8(std::string_view text, std::size_t& i, bool& valid) {
  const unsigned char b0 = static_cast<unsigned char>(text[i]);
  valid = true;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  unsigned int length = 0, cp = 0, minimum = 0;
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F, minimum = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F, minimum = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07, minimum = 0x10000;
  // A length of 0 means a stray continuation byte or an impossible lead byte; the other test keeps
  // a sequence cut off by the end of the text from being read past it.
  if (length == 0 || i + length > text.size()) {
    valid = false;
    ++i;
    return b0;
  }
  for (unsigned int k = 1; k < length; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      valid = false;
      // Advancing by one byte, not by length, lets the byte that broke the sequence be decoded as
      // a start of its own.
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 80 would decode to 0, below the minimum of 0x80), values past the
  // Unicode range, and surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    valid = false;
    ++i;
    return b0;
  }
  i += length;
  return cp;
}

// The lead byte carries the top bits and each following byte six more: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, unsigned int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isUtf8(std::string_view text) { return vkr::isValidUtf8(text); }

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Without the cast to unsigned char, bytes from 0x80 up could be negative where char is signed
  // and turn into huge code points.
  for (char c : text) appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// Adds to lost without resetting it, so one counter can run over many strings. The euro sign
// becomes "&#8364;" and counts once.
std::string utf8ToLatin1(std::string_view text, unsigned int& lost) {
  std::string out;
  out.reserve(text.size());
  // The loop has no increment because decodeUtf8 advances i by at least one, even on invalid
  // bytes.
  for (std::size_t i = 0; i < text.size();) {
    bool valid = true;
    const unsigned int cp = decodeUtf8(text, i, valid);
    if (valid && cp <= 0xFF) {
      out += static_cast<char>(cp);
    } else {
      out += "&#" + std::to_string(cp) + ";";
      ++lost;
    }
  }
  return out;
}

}  // namespace vkfmt
