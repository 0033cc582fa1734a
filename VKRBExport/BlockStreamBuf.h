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

 protected:
  // Bulk reads copy what is left of the block, up to n bytes, in one piece.
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::streamsize left = egptr() - gptr();
    if (n > left) n = left;
    if (n <= 0) return 0;
    std::memcpy(s, gptr(), static_cast<std::size_t>(n));
    setg(eback(), gptr() + n, egptr());
    return n;
  }

 private:
  BlockStreamBuf(const BlockStreamBuf&);
  BlockStreamBuf& operator=(const BlockStreamBuf&);
};

}  // namespace vkrb

#endif
