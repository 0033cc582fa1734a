// Text helpers shared by the outputs of the vkrb command: making arbitrary
// bytes valid UTF-8 and writing doubles and floats in their shortest exact form.
#ifndef VKRB_TEXT_H
#define VKRB_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace vkrb {

// Length of the well-formed UTF-8 sequence at the start of bytes (1 to 4), or
// 0 when bytes is empty or does not start with one. Well-formed means shortest
// form, no surrogate code points and nothing above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view bytes);

// Appends bytes to out with each byte that is not part of a well-formed UTF-8
// sequence replaced by U+FFFD. Valid input is copied unchanged.
void appendSanitizedUtf8(std::string& out, std::string_view bytes);

// True when bytes is well-formed UTF-8 throughout (then no copy is needed).
bool isValidUtf8(std::string_view bytes);

// Room for the longest text formatDouble writes ("-2.2250738585072014e-308").
constexpr std::size_t DOUBLE_TEXT_SIZE = 32;

// Writes the shortest decimal text that reads back to exactly d (as
// std::to_chars does) into buf and returns its length; "nan", "inf" or "-inf"
// for the non-finite values. Never writes more than DOUBLE_TEXT_SIZE bytes.
std::size_t formatDouble(double d, char (&buf)[DOUBLE_TEXT_SIZE]);
std::string formatDouble(double d);

// The same for a binary32 value: the shortest text that reads back (as a
// float) to exactly f, so 0.55f gives "0.55".
std::size_t formatFloat(float f, char (&buf)[DOUBLE_TEXT_SIZE]);
std::string formatFloat(float f);

}  // namespace vkrb

#endif
