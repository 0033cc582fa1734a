// BlockStreamBuf: an input stream buffer that reads a block of bytes held by
// someone else in place, so that records already read from a file in one
// piece can be parsed with the ordinary stream operations without a copy.
#ifndef VKRB_BLOCKSTREAMBUF_H
#define VKRB_BLOCKSTREAMBUF_H

#include <cstddef>
#include <cstring>
#include <streambuf>

namespace vkrb {

// Delivers the size bytes at data, then end of input; never writes, seeks or
// refills. The bytes stay the caller's and must outlive the buffer and every
// stream reading from it.
class BlockStreamBuf : public std::streambuf {
 public:
  BlockStreamBuf(char* data, std::size_t size) { setg(data, data, data + size); }

  // Takes the next 4 bytes as a u32 in one fixed-size copy, which compiles
  // to one load (a variable-length copy of 4 bytes goes byte by byte, and the
  // value read back from those byte stores stalls). False, taking nothing,
  // when fewer than 4 bytes are left.
  bool takeU32(unsigned int& value) {
    if (egptr() - gptr() < static_cast<std::ptrdiff_t>(sizeof(value))) return false;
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
    setg(eback(), gptr() + n, egptr());
    return n;
  }

 private:
  BlockStreamBuf(const BlockStreamBuf&);
  BlockStreamBuf& operator=(const BlockStreamBuf&);
};

}  // namespace vkrb

#endif
