// binio::provableCount: how many elements of a list the input can still hold.
#include <istream>
#include <streambuf>

#include "vekra/SerializableType.h"

namespace vkr {
namespace binio {

namespace {

// Below this many elements a list grows as it is read: proving more would
// cost more than the growth.
const std::uint32_t SEEK_FROM = 4096;

// The bytes after the position of a seekable stream buffer; -1 when it
// cannot tell. The position is restored.
std::streamoff bytesToEnd(std::streambuf* buffer) {
  const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here == std::streampos(std::streamoff(-1))) return -1;
  const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
  if (buffer->pubseekpos(here, std::ios::in) != here) return -1;
  if (end == std::streampos(std::streamoff(-1)) || end < here) return -1;
  return std::streamoff(end - here);
}

}  // namespace

std::size_t provableCount(std::istream& is, std::uint32_t count, std::size_t least) {
  std::streambuf* const buffer = is.rdbuf();
  if (buffer == nullptr || least == 0) return 0;
  std::streamoff bytes = buffer->in_avail();
  if (bytes < 0) bytes = 0;
  if (count > SEEK_FROM && std::uint64_t(bytes) / least < count) {
    const std::streamoff toEnd = bytesToEnd(buffer);
    if (toEnd > bytes) bytes = toEnd;
  }
  const std::uint64_t fits = std::uint64_t(bytes) / least;
  return static_cast<std::size_t>(fits < count ? fits : count);
}

}  // namespace binio
}  // namespace vkr
