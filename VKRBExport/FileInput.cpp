// FileInput's reads and positions.
#include "FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vkrb {

// Serves a file's bytes through the stream buffer interface, reading with read(2) into one fixed
// block. A successful open() has to come first, as it allocates the block and leaves it empty.
// From then on underflow, ensure and xsgetn take bytes from the block and call fill when it runs
// short, while seekoff turns each real move into an absolute offset for seekpos. The end of the
// file and a read error look the same to callers: both arrive as zero bytes.
FileInput::FileInput() : vkr::BlockInput(nullptr, 0), fd(-1), endOffset(0), fileSize(-1) {}

FileInput::~FileInput() {
  if (fd >= 0) ::close(fd);
}

// The new file is opened before the old one is closed, so a failed call leaves the previous
// descriptor, block and position in use.
int FileInput::open(const std::string& path) {
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (opened < 0) return errno != 0 ? errno : EIO;
  if (fd >= 0) ::close(fd);
  fd = opened;
  struct stat status;
  // The size is taken once, here; bytes appended later do not move the end that seekoff counts
  // from.
  fileSize = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? std::int64_t(status.st_size) : -1;
  if (!buffer) buffer.reset(new char[BUFFER_BYTES]);
  setg(buffer.get(), buffer.get(), buffer.get());
  endOffset = 0;
  return 0;
}

// May return fewer than n bytes before the end of the file, so callers loop; only 0 means stop.
std::size_t FileInput::readSome(char* s, std::size_t n) {
  if (fd < 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fd, s, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

std::size_t FileInput::fill() {
  if (!buffer) return 0;
  char* const begin = buffer.get();
  const std::size_t unread = available();
  if (egptr() == begin + BUFFER_BYTES || gptr() == egptr()) {
    // Full, or nothing left to keep: the unread bytes move to the front.
    if (unread != 0 && gptr() != begin) std::memmove(begin, gptr(), unread);
    setg(begin, begin, begin + unread);
  }
  const std::size_t got = readSome(egptr(), static_cast<std::size_t>(begin + BUFFER_BYTES - egptr()));
  setg(begin, gptr(), egptr() + got);
  endOffset += got;
  return got;
}

bool FileInput::ensure(std::size_t n) {
  if (n > BUFFER_BYTES) return false;
  if (available() >= n) return true;
  // Room for n bytes from the read position on.
  if (static_cast<std::size_t>(buffer.get() + BUFFER_BYTES - gptr()) < n) {
    const std::size_t unread = available();
    std::memmove(buffer.get(), gptr(), unread);
    setg(buffer.get(), buffer.get(), buffer.get() + unread);
  }
  while (available() < n)
    if (fill() == 0) return false;
  return true;
}

FileInput::int_type FileInput::underflow() {
  if (gptr() < egptr() || fill() != 0) return traits_type::to_int_type(*gptr());
  return traits_type::eof();
}

// A request for 300 bytes with 100 held copies those 100, refills, then copies 200. The result
// falls below n only at the end of the file or on an error.
std::streamsize FileInput::xsgetn(char* s, std::streamsize n) {
  if (n <= 0) return 0;
  if (static_cast<std::size_t>(n) <= available()) return vkr::BlockInput::xsgetn(s, n);
  std::streamsize done = 0;
  while (done < n) {
    const std::size_t left = static_cast<std::size_t>(n - done);
    const std::size_t held = available();
    if (held != 0) {
      const std::size_t take = held < left ? held : left;
      std::memcpy(s + done, gptr(), take);
      advance(take);
      done += static_cast<std::streamsize>(take);
    } else if (left >= BUFFER_BYTES) {
      // A large piece goes straight to its destination.
      const std::size_t got = readSome(s + done, left);
      if (got == 0) break;
      endOffset += got;
      done += static_cast<std::streamsize>(got);
    } else if (fill() == 0) {
      break;
    }
  }
  return done;
}

FileInput::pos_type FileInput::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  const pos_type fail = pos_type(off_type(-1));
  if (!(which & std::ios_base::in) || fd < 0) return fail;
  // With endOffset at 65536 and 536 bytes unread, the position is 65000.
  const off_type here = off_type(endOffset) - off_type(available());
  if (dir == std::ios_base::cur) {
    if (off == 0) return pos_type(here);
    return seekpos(pos_type(here + off), which);
  }
  if (dir == std::ios_base::end) {
    if (fileSize < 0) return fail;
    return seekpos(pos_type(off_type(fileSize) + off), which);
  }
  return seekpos(pos_type(off), which);
}

FileInput::pos_type FileInput::seekpos(pos_type pos, std::ios_base::openmode which) {
  const pos_type fail = pos_type(off_type(-1));
  if (!(which & std::ios_base::in) || fd < 0 || off_type(pos) < 0) return fail;
  const std::uint64_t target = static_cast<std::uint64_t>(off_type(pos));
  const std::uint64_t bufferStart = endOffset - static_cast<std::uint64_t>(egptr() - eback());
  if (target >= bufferStart && target <= endOffset) {
    setg(eback(), eback() + (target - bufferStart), egptr());
    return pos;
  }
  // Outside the buffered bytes: the file itself moves, the buffer empties.
  if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return fail;
  setg(buffer.get(), buffer.get(), buffer.get());
  endOffset = target;
  return pos;
}

}  // namespace vkrb
