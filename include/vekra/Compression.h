// Compressed files: which compression a file name or its first bytes show,
// and stream buffers that decompress while a reader pulls bytes and compress
// while a writer pushes them (gzip, bzip2, xz, zstd), so that neither side
// ever holds the whole uncompressed file. A decompressing buffer refuses
// output that grows out of proportion to its input (a decompression bomb)
// with one line instead of feeding a reader without end.
#ifndef VEKRA_COMPRESSION_H
#define VEKRA_COMPRESSION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

#include "vekra/Export.h"

namespace vkr {

enum class Compression : unsigned char { NONE, GZIP, BZIP2, XZ, ZSTD };

// One library's (de)compressor behind the two buffers (Compression.cpp).
class CompressionCodec;

// The compression the last extension of name selects (".gz", ".bz2", ".xz",
// ".zst", any case); NONE for every other name.
VEKRA_API Compression compressionOfName(std::string_view name);
// name without that extension ("g.graphml.gz" -> "g.graphml"); name itself
// when it has none.
VEKRA_API std::string withoutCompressionExtension(const std::string& name);
// The compression whose signature head starts with; NONE when none does or
// head is shorter than the signature. COMPRESSION_HEAD_SIZE bytes suffice.
VEKRA_API Compression compressionOfHead(std::string_view head);
constexpr std::size_t COMPRESSION_HEAD_SIZE = 6;
// "gzip", "bzip2", "xz", "zstd"; "none".
VEKRA_API const char* compressionName(Compression kind);

// Where a decompressing buffer takes its compressed bytes from.
class VEKRA_API ByteSource {
 public:
  virtual ~ByteSource();
  // Up to size bytes into buffer: the count read, 0 at the end, -1 on an
  // error (errno tells it).
  virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

// A file descriptor, read with read(2); not closed.
class VEKRA_API FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd(fd) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  int fd;
};

// Another stream buffer; not owned.
class VEKRA_API StreambufSource : public ByteSource {
 public:
  explicit StreambufSource(std::streambuf* in) : in(in) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  std::streambuf* in;
};

// When a decompressing buffer stops: after more than maxBytes of output, or
// once the output passes floorBytes and exceeds ratio times the compressed
// bytes consumed (a ratio of 0: no ratio limit). Ordinary graph files
// compress 3 to 30 times; a bomb built for it reaches thousands.
struct DecompressionLimit {
  std::uint64_t ratio = 1000;
  std::uint64_t floorBytes = std::uint64_t(64) << 20;
  std::uint64_t maxBytes = ~std::uint64_t(0);
};

// An input stream buffer delivering the decompressed bytes of source, the
// compressed stream starting with head (bytes already taken from source by
// whoever detected the compression). Concatenated members (gzip, bzip2, xz)
// and frames (zstd) are read one after another. On corrupt or truncated
// data, a source error or a broken limit it reports the end of input and
// failed() turns true, error() holding one line ("truncated xz data"). Memory:
// the codec's state (zstd and xz: their window, at most 128 MiB for zstd and
// 256 MiB for xz) and two 64 KiB buffers. The source must outlive the buffer.
class VEKRA_API DecompressingBuf : public std::streambuf {
 public:
  DecompressingBuf(Compression kind, ByteSource& source, std::string_view head = std::string_view(),
                   DecompressionLimit limit = DecompressionLimit());
  ~DecompressingBuf() override;
  DecompressingBuf(const DecompressingBuf&) = delete;
  DecompressingBuf& operator=(const DecompressingBuf&) = delete;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::uint64_t compressedBytes() const { return consumed; }
  std::uint64_t decompressedBytes() const { return produced; }

 protected:
  int_type underflow() override;
  // Requests at least as large as the internal buffer are decoded straight
  // into the caller's buffer.
  std::streamsize xsgetn(char* s, std::streamsize n) override;

 private:
  // Decodes the next bytes into room bytes at into; made tells how many
  // (more than 0 on true). false at the end of the data or on an error.
  bool decode(char* into, std::size_t room, std::size_t& made);
  Compression kind;
  std::unique_ptr<CompressionCodec> codec;
  ByteSource& source;
  DecompressionLimit limit;
  std::string in, out, error_;
  std::size_t inPos = 0, inEnd = 0;
  bool sourceEnded = false, memberOpen = true, ended = false;
  std::uint64_t consumed = 0, produced = 0;
};

// An output stream buffer compressing what is written to it into sink (not
// owned, which must outlive it). finish() ends the compressed stream; the
// destructor calls it when nobody did. level: the codec's own scale, -1 its
// default (gzip 6, bzip2 9, xz 6, zstd 3).
class VEKRA_API CompressingBuf : public std::streambuf {
 public:
  CompressingBuf(Compression kind, std::streambuf* sink, int level = -1);
  ~CompressingBuf() override;
  CompressingBuf(const CompressingBuf&) = delete;
  CompressingBuf& operator=(const CompressingBuf&) = delete;

  // Compresses what is buffered, writes the end of the stream and flushes
  // sink; false when the codec or a write to sink failed (also on a second
  // call after such a failure). Writing after finish() fails.
  bool finish();
  bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool push(const char* data, std::size_t size, bool last);
  std::unique_ptr<CompressionCodec> codec;
  std::streambuf* sink;
  std::string in, out;
  bool finished = false, failed_ = false;
};

}  // namespace vkr

#endif
