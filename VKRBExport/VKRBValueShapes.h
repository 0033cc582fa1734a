// The layout of a property's binary value forms, as far as a pass over a
// value list needs it to find where each record ends without decoding it:
// a fixed number of bytes, a u32 count of fixed-size elements, or a u32 count
// of strings (each a u32 length and its bytes). Known for the framework's
// property classes only.
#ifndef VKRB_VALUESHAPES_H
#define VKRB_VALUESHAPES_H

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Exactly bytes bytes of the file fd at offset into to; false when the
// file ends first or cannot be read.
bool readAt(int fd, char* to, std::size_t bytes, std::uint64_t offset);

// The u32 fields of a file of fileBytes bytes, read through a window of it
// (pread into a buffer of its own, moved forward as the fields are asked
// for): the walk over a list reads the lengths and counts only, and skips
// what they measure without reading it. The descriptor stays the caller's.
class FileWindow {
 public:
  FileWindow(int fd, std::uint64_t fileBytes);
  std::uint64_t fileBytes() const { return fileBytes_; }
  // The u32 at byte at; false when the file ends first.
  bool u32(std::uint64_t at, unsigned int& value);

 private:
  int fd_;
  std::uint64_t fileBytes_;
  std::vector<char> buffer_;
  std::uint64_t start_ = 0;  // the file offset of buffer_[0]
  std::size_t filled_ = 0;   // bytes of buffer_ holding the file
};

// The end of count records (u32 id, then one value of shape) that start at
// byte at of file: every length and count checked against the file's size.
// False when a record does not fit in the file.
bool skipRecords(FileWindow& file, ValueShape shape, unsigned int count, std::uint64_t at, std::uint64_t& end);

}  // namespace vkrb

#endif
