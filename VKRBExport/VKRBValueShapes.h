// The layout of a property's binary value forms, as far as a pass over a
// value list needs it to find where each record ends without decoding it:
// a fixed number of bytes, a u32 count of fixed-size elements, or a u32 count
// of strings (each a u32 length and its bytes). Known for the framework's
// property classes only.
#ifndef VKRB_VALUESHAPES_H
#define VKRB_VALUESHAPES_H

#include <cstdint>
#include <streambuf>

namespace vkr {
class PropertyInterface;
}

namespace vkrb {

struct ValueShape {
  enum Kind { UNKNOWN, FIXED, COUNTED, STRINGS };
  Kind kind = UNKNOWN;
  unsigned int bytes = 0;  // FIXED: of a value; COUNTED: of an element
};

// The shape of prop's node values (edges false) or edge values; UNKNOWN for
// a class other than the framework's own, or a form this file does not
// describe (the edge sets of graph values).
ValueShape shapeOf(const vkr::PropertyInterface* prop, bool edges);

// Moves in past count records (u32 id, then one value of shape) starting at
// byte at of a file of fileBytes bytes, checking every length and count
// against what the file still holds. Returns the byte after the last
// record; false when a record does not fit in the file or in cannot deliver
// it (in's position is then unspecified).
bool skipRecords(std::streambuf& in, ValueShape shape, unsigned int count, std::uint64_t at,
                 std::uint64_t fileBytes, std::uint64_t& end);

}  // namespace vkrb

#endif
