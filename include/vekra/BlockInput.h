// BlockInput: an input stream buffer over bytes held in memory by someone
// else, read in place. Records that were read from a file in one piece are
// parsed with the ordinary stream operations, without a copy; readers that
// find this class behind a stream (dynamic_cast of rdbuf()) may also take
// fixed-size records straight from its bytes, which is how the properties
// read whole blocks of values.
#ifndef VEKRA_BLOCKINPUT_H
#define VEKRA_BLOCKINPUT_H

#include <cstddef>
#include <cstring>
#include <streambuf>

#include "vekra/Export.h"

namespace vkr {

// Delivers the size bytes at data, then end of input; never writes, seeks or
// refills. The bytes stay the caller's and must outlive the buffer and every
// stream reading from it. Not copyable.
class VEKRA_API BlockInput : public std::streambuf {
 public:
  BlockInput(const char* data, std::size_t size) {
    char* begin = const_cast<char*>(data);  // never written through
    setg(begin, begin, begin + size);
  }
  ~BlockInput() override;

  // The bytes not read yet, and where they start.
  std::size_t available() const { return static_cast<std::size_t>(egptr() - gptr()); }
  const char* position() const { return gptr(); }
  // Consumes n bytes; n must not exceed available().
  void advance(std::size_t n) { gbump(static_cast<int>(n)); }

  // Takes the next 4 bytes as a u32 in one fixed-size copy, which compiles
  // to one load (a variable-length copy of 4 bytes goes byte by byte, and the
  // value read back from those byte stores stalls). False, taking nothing,
  // when fewer than 4 bytes are left.
  bool takeU32(unsigned int& value) {
    if (available() < sizeof(value)) return false;
    std::memcpy(&value, gptr(), sizeof(value));
    gbump(static_cast<int>(sizeof(value)));
    return true;
  }

 protected:
  // Bulk reads copy what is left of the block, up to n bytes, in one piece.
  // The sizes of the fixed-size values (1, 4, 8 and 12 bytes) are copied
  // with constant-size copies: a few moves instead of a call to memcpy, and
  // the caller reads the value back from stores of its own width.
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::streamsize left = egptr() - gptr();
    if (n > left) n = left;
    if (n <= 0) return 0;
    switch (n) {
      case 1: *s = *gptr(); break;
      case 4: std::memcpy(s, gptr(), 4); break;
      case 8: std::memcpy(s, gptr(), 8); break;
      case 12: std::memcpy(s, gptr(), 12); break;
      default: std::memcpy(s, gptr(), static_cast<std::size_t>(n)); break;
    }
    gbump(static_cast<int>(n));
    return n;
  }

 private:
  BlockInput(const BlockInput&);
  BlockInput& operator=(const BlockInput&);
};

}  // namespace vkr

#endif
