// The framework's one UTF-8 check: whether bytes are well-formed UTF-8, and
// their repair. Well-formed means shortest form, no surrogate code points and
// nothing above U+10FFFF.
#ifndef VEKRA_UTF8_H
#define VEKRA_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

#include "vekra/Export.h"

namespace vkr {

// Length of the well-formed UTF-8 sequence at the start of bytes (1 to 4), or
// 0 when bytes is empty or does not start with one.
VEKRA_API std::size_t utf8SequenceLength(std::string_view bytes);

// True when bytes is well-formed UTF-8 throughout (ASCII runs are checked
// 8 bytes at a time).
VEKRA_API bool isValidUtf8(std::string_view bytes);

// Appends bytes to out with each byte that is not part of a well-formed UTF-8
// sequence replaced by U+FFFD. Valid input is copied unchanged.
VEKRA_API void appendSanitizedUtf8(std::string& out, std::string_view bytes);

}  // namespace vkr

#endif
