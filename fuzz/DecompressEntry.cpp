// Fuzz entry: the decompressing stream buffer over arbitrary bytes, and the
// compressing one over the same bytes as data.
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "vekra/Compression.h"

namespace vkrfuzz {

// Uses the bytes after the first in two ways: as a compressed stream, which may fail but must keep
// to the output limit and a one-line reason, and then as plain data, which must come back
// unchanged from compressing and decompressing in the same format.
std::string decompress(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::string();
  static const vkr::Compression KINDS[] = {vkr::Compression::GZIP, vkr::Compression::BZIP2,
                                           vkr::Compression::XZ, vkr::Compression::ZSTD};
  // The mask keeps the index within the four kinds: a first byte of 6 gives 2, XZ.
  const vkr::Compression kind = KINDS[data[0] & 3];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::stringbuf source(bytes);
  vkr::StreambufSource in(&source);
  vkr::DecompressionLimit limit;
  limit.maxBytes = DECOMPRESS_FUZZ_LIMIT;
  vkr::DecompressingBuf unpack(kind, in, std::string_view(), limit);
  char block[4096];
  std::uint64_t got = 0;
  // A failure also ends this loop, since sgetn then delivers nothing more, so failed() is asked
  // only afterwards.
  for (std::streamsize n; (n = unpack.sgetn(block, sizeof block)) > 0;) got += static_cast<std::uint64_t>(n);
  if (got > DECOMPRESS_FUZZ_LIMIT) return "more output than the limit allows";
  if (unpack.failed() && unpack.error().find('\n') != std::string::npos)
    return "a reason of more than one line";

  std::stringbuf packed;
  {
    vkr::CompressingBuf pack(kind, &packed, 1);
    if (pack.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size())) !=
            static_cast<std::streamsize>(bytes.size()) ||
        !pack.finish())
      return "compressing failed";
  }
  std::stringbuf back(packed.str());
  vkr::StreambufSource backIn(&back);
  vkr::DecompressingBuf again(kind, backIn);
  std::ostringstream out;
  for (std::streamsize n; (n = again.sgetn(block, sizeof block)) > 0;) out.write(block, n);
  if (again.failed()) return "our own compressed data does not decompress: " + again.error();
  if (out.str() != bytes) return "our own compressed data decompresses to other bytes";
  return std::string();
}

}  // namespace vkrfuzz
