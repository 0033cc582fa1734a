// FileInput: the import's stream buffer over its file. It reads the file
// with read(2) into a buffer of its own and is the framework's BlockInput,
// so that the property readers take whole blocks of fixed-size values from
// its bytes in place: after ensure(n), the next n bytes of the file sit in
// the buffer in one piece, and no second copy of them is made.
//
// Positions (tellg, and the seeks of a reader proving a count against the
// bytes left) are file offsets, answered without a system call while they
// stay within the buffer. A read error ends the input, as it does for a
// file stream. Not copyable; one reader at a time.
#ifndef VKRB_FILEINPUT_H
#define VKRB_FILEINPUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vekra/BlockInput.h"

namespace vkrb {

class FileInput : public vkr::BlockInput {
 public:
  // The largest n ensure() can make contiguous.
  static constexpr std::size_t BUFFER_BYTES = std::size_t(1) << 16;

  FileInput();
  ~FileInput() override;

  // Opens path for reading; 0, or the error number of the failure.
  int open(const std::string& path);

  // The open file's descriptor, -1 before open() or after a failed one;
  // owned by this buffer (closed with it). Positioned reads (pread) on it or
  // on a duplicate leave this buffer's position alone.
  int descriptor() const { return fd; }

  // Makes the next n bytes of the file (n at most BUFFER_BYTES) available in
  // one piece; false when the file ends first, what it held still available.
  bool ensure(std::size_t n);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  FileInput(const FileInput&);
  FileInput& operator=(const FileInput&);

  // Reads once more at the end of the buffered bytes (after moving the
  // unread ones to the front when the buffer is full); the bytes read, 0 at
  // the end of the file or on an error.
  std::size_t fill();
  // read(2) of up to n bytes at s, retried when interrupted; 0 at the end or
  // on an error.
  std::size_t readSome(char* s, std::size_t n);

  int fd;
  std::unique_ptr<char[]> buffer;
  std::uint64_t endOffset;  // the file offset of egptr()
  std::int64_t fileSize;    // -1 when the file is not a regular one
};

}  // namespace vkrb

#endif
