// The four compressions behind one codec interface, and the stream buffers
// that drive them.
#include "vekra/Compression.h"

#include <bzlib.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "vekra/MemoryBudget.h"

namespace vkr {

// One compressor or decompressor. step moves bytes from in to out, telling
// how many it took and made; finish says that no input follows.
class CompressionCodec {
 public:
  // MORE also stands for a step that could do nothing with the input and room it got; the caller
  // sees that from inUsed and outUsed. END closes one member of a decoder's input, or an encoder's
  // whole output.
  enum Result { MORE, END, FAILED };
  virtual ~CompressionCodec() {}
  virtual Result step(const char* in, std::size_t inSize, std::size_t& inUsed, char* out, std::size_t outSize,
                      std::size_t& outUsed, bool finish) = 0;
  // Readies a decoder for the next member of a concatenated file.
  virtual bool restart() { return true; }
  std::string why;  // the library's text after FAILED
};

namespace {

const std::size_t BUFFER_SIZE = 1u << 16;
const std::uint64_t XZ_MEMORY_LIMIT = std::uint64_t(256) << 20;
const int ZSTD_WINDOW_LOG_MAX = 27;  // 128 MiB

class GzipCodec : public CompressionCodec {
 public:
  // Adding 16 to the window bits makes deflate write a gzip header and trailer; adding 32 lets
  // inflate accept gzip or zlib, whichever the header shows. The struct is zeroed because zlib
  // reads its allocator fields, where null picks the default ones. A level above 9 makes the start
  // fail, and step then reports it.
  GzipCodec(bool compress, int level) : compress(compress) {
    std::memset(&z, 0, sizeof z);
    ok = (compress ? deflateInit2(&z, level < 0 ? 6 : level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY)
                   : inflateInit2(&z, 15 + 32)) == Z_OK;
  }
  ~GzipCodec() override {
    if (!ok) return;
    if (compress)
      deflateEnd(&z);
    else
      inflateEnd(&z);
  }
  Result step(const char* in, std::size_t inSize, std::size_t& inUsed, char* out, std::size_t outSize,
              std::size_t& outUsed, bool finish) override {
    if (!ok) return fail("cannot start zlib");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = static_cast<uInt>(inSize);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(outSize);
    const int r = compress ? deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH) : inflate(&z, Z_NO_FLUSH);
    inUsed = inSize - z.avail_in;
    outUsed = outSize - z.avail_out;
    if (r == Z_STREAM_END) return END;
    if (r == Z_OK || r == Z_BUF_ERROR) return MORE;
    return fail(z.msg ? z.msg : "zlib error " + std::to_string(r));
  }
  bool restart() override { return inflateReset(&z) == Z_OK; }

 private:
  Result fail(const std::string& text) {
    why = text;
    return FAILED;
  }
  z_stream z;
  bool compress, ok;
};

class Bzip2Codec : public CompressionCodec {
 public:
  // bzlib takes levels 1 to 9 only, so -1, 0 and 12 all become 9.
  Bzip2Codec(bool compress, int level) : compress(compress), level(level < 1 || level > 9 ? 9 : level) {
    start();
  }
  ~Bzip2Codec() override { stop(); }
  Result step(const char* in, std::size_t inSize, std::size_t& inUsed, char* out, std::size_t outSize,
              std::size_t& outUsed, bool finish) override {
    if (!ok) return fail(BZ_MEM_ERROR);
    inUsed = outUsed = 0;
    if (compress && !finish && inSize == 0) return MORE;  // BZ_RUN refuses an empty input
    s.next_in = const_cast<char*>(in);
    s.avail_in = static_cast<unsigned int>(inSize);
    s.next_out = out;
    s.avail_out = static_cast<unsigned int>(outSize);
    const int r = compress ? BZ2_bzCompress(&s, finish ? BZ_FINISH : BZ_RUN) : BZ2_bzDecompress(&s);
    inUsed = inSize - s.avail_in;
    outUsed = outSize - s.avail_out;
    if (r == BZ_STREAM_END) return END;
    if (r == BZ_OK || r == BZ_RUN_OK || r == BZ_FINISH_OK) return MORE;
    return fail(r);
  }
  // bzlib has no reset call, so the decoder is ended and built anew for each member.
  bool restart() override {
    stop();
    start();
    return ok;
  }

 private:
  void start() {
    std::memset(&s, 0, sizeof s);
    ok = (compress ? BZ2_bzCompressInit(&s, level, 0, 0) : BZ2_bzDecompressInit(&s, 0, 0)) == BZ_OK;
  }
  void stop() {
    if (!ok) return;
    if (compress)
      BZ2_bzCompressEnd(&s);
    else
      BZ2_bzDecompressEnd(&s);
    ok = false;
  }
  Result fail(int r) {
    why = r == BZ_MEM_ERROR ? "out of memory" : r == BZ_DATA_ERROR_MAGIC ? "not bzip2 data" : "corrupt data";
    return FAILED;
  }
  bz_stream s;
  bool compress, ok = false;
  int level;
};

class XzCodec : public CompressionCodec {
 public:
  // LZMA_CONCATENATED lets the decoder walk through several xz streams by itself. It then reports
  // the end only when told LZMA_FINISH, which is why decode passes sourceEnded to step, and why
  // the inherited restart has nothing to do.
  XzCodec(bool compress, int level) {
    const lzma_ret r = compress ? lzma_easy_encoder(&s, level < 0 || level > 9 ? 6 : level, LZMA_CHECK_CRC64)
                                : lzma_stream_decoder(&s, XZ_MEMORY_LIMIT, LZMA_CONCATENATED);
    ok = r == LZMA_OK;
  }
  ~XzCodec() override { lzma_end(&s); }
  Result step(const char* in, std::size_t inSize, std::size_t& inUsed, char* out, std::size_t outSize,
              std::size_t& outUsed, bool finish) override {
    if (!ok) return fail(LZMA_MEM_ERROR);
    s.next_in = reinterpret_cast<const uint8_t*>(in);
    s.avail_in = inSize;
    s.next_out = reinterpret_cast<uint8_t*>(out);
    s.avail_out = outSize;
    const lzma_ret r = lzma_code(&s, finish ? LZMA_FINISH : LZMA_RUN);
    inUsed = inSize - s.avail_in;
    outUsed = outSize - s.avail_out;
    if (r == LZMA_STREAM_END) return END;
    if (r == LZMA_OK || r == LZMA_BUF_ERROR) return MORE;
    return fail(r);
  }

 private:
  Result fail(lzma_ret r) {
    why = r == LZMA_MEMLIMIT_ERROR ? "needs more than " + byteText(XZ_MEMORY_LIMIT) + " of memory to decode"
          : r == LZMA_MEM_ERROR    ? "out of memory"
          : r == LZMA_FORMAT_ERROR ? "not xz data"
                                   : "corrupt data";
    return FAILED;
  }
  lzma_stream s = LZMA_STREAM_INIT;
  bool ok;
};

class ZstdCodec : public CompressionCodec {
 public:
  // At most one of c and d is set, and step takes a set c to mean compressing. Any negative level
  // gives 3. The checksum flag adds a checksum to the frame, by which a decoder can notice damaged
  // content.
  ZstdCodec(bool compress, int level) {
    if (compress) {
      c = ZSTD_createCCtx();
      ok = c && !ZSTD_isError(ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, level < 0 ? 3 : level)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1));
    } else {
      d = ZSTD_createDCtx();
      ok = d && !ZSTD_isError(ZSTD_DCtx_setParameter(d, ZSTD_d_windowLogMax, ZSTD_WINDOW_LOG_MAX));
    }
  }
  ~ZstdCodec() override {
    ZSTD_freeCCtx(c);
    ZSTD_freeDCtx(d);
  }
  // After a finished frame a decoder begins the next one on the following call, so the inherited
  // restart is enough.
  Result step(const char* in, std::size_t inSize, std::size_t& inUsed, char* out, std::size_t outSize,
              std::size_t& outUsed, bool finish) override {
    if (!ok) {
      why = "cannot start zstd";
      return FAILED;
    }
    ZSTD_inBuffer i = {in, inSize, 0};
    ZSTD_outBuffer o = {out, outSize, 0};
    const std::size_t r = c ? ZSTD_compressStream2(c, &o, &i, finish ? ZSTD_e_end : ZSTD_e_continue)
                            : ZSTD_decompressStream(d, &o, &i);
    inUsed = i.pos;
    outUsed = o.pos;
    if (ZSTD_isError(r)) {
      why = ZSTD_getErrorName(r);
      return FAILED;
    }
    // A decoder's 0 ends a frame; an encoder's ends the stream once asked to.
    return r == 0 && (d || finish) ? END : MORE;
  }

 private:
  ZSTD_CCtx* c = nullptr;
  ZSTD_DCtx* d = nullptr;
  bool ok = false;
};

std::unique_ptr<CompressionCodec> makeCodec(Compression kind, bool compress, int level) {
  switch (kind) {
    case Compression::GZIP: return std::make_unique<GzipCodec>(compress, level);
    case Compression::BZIP2: return std::make_unique<Bzip2Codec>(compress, level);
    case Compression::XZ: return std::make_unique<XzCodec>(compress, level);
    case Compression::ZSTD: return std::make_unique<ZstdCodec>(compress, level);
    case Compression::NONE: break;
  }
  return nullptr;
}

struct Extension {
  const char* suffix;
  Compression kind;
};
const Extension EXTENSIONS[] = {{".gz", Compression::GZIP},
                                {".bz2", Compression::BZIP2},
                                {".xz", Compression::XZ},
                                {".zst", Compression::ZSTD}};

// Returns the length of the suffix with its dot, or 0 with kind NONE. For NET.GML.GZ, 10
// characters long, the last 3 are compared in lower case with .gz, so kind becomes GZIP and the
// result is 3.
std::size_t compressionSuffix(std::string_view name, Compression& kind) {
  for (const Extension& e : EXTENSIONS) {
    const std::size_t n = std::strlen(e.suffix);
    // A name that is nothing but a suffix, such as .gz, counts as uncompressed: taking the suffix
    // off would leave an empty name.
    if (name.size() <= n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) == e.suffix[i];
    if (same) {
      kind = e.kind;
      return n;
    }
  }
  kind = Compression::NONE;
  return 0;
}

}  // namespace

Compression compressionOfName(std::string_view name) {
  Compression kind;
  compressionSuffix(name, kind);
  return kind;
}

std::string withoutCompressionExtension(const std::string& name) {
  Compression kind;
  return name.substr(0, name.size() - compressionSuffix(name, kind));
}

Compression compressionOfHead(std::string_view h) {
  const auto starts = [&](const char* magic, std::size_t n) {
    return h.size() >= n && std::memcmp(h.data(), magic, n) == 0;
  };
  if (starts("\x1f\x8b\x08", 3)) return Compression::GZIP;  // deflate, the one method gzip defines
  // "BZh" and a block size is plain text too (a first node called BZh8):
  // the first block's magic (the digits of pi) or the end-of-stream magic of
  // an empty stream must follow.
  if (starts("BZh", 3) && h.size() >= 10 && h[3] >= '1' && h[3] <= '9' &&
      (std::memcmp(h.data() + 4, "\x31\x41\x59\x26\x53\x59", 6) == 0 ||
       std::memcmp(h.data() + 4, "\x17\x72\x45\x38\x50\x90", 6) == 0))
    return Compression::BZIP2;
  // The literal is split since the 7 would otherwise be read as part of the hexadecimal escape;
  // the 6 bytes compared include the written zero.
  if (starts("\xfd"
             "7zXZ\0",
             6))
    return Compression::XZ;
  if (starts("\x28\xb5\x2f\xfd", 4)) return Compression::ZSTD;
  return Compression::NONE;
}

const char* compressionName(Compression kind) {
  switch (kind) {
    case Compression::GZIP: return "gzip";
    case Compression::BZIP2: return "bzip2";
    case Compression::XZ: return "xz";
    case Compression::ZSTD: return "zstd";
    case Compression::NONE: break;
  }
  return "none";
}

ByteSource::~ByteSource() {}

// A signal may interrupt the read before any byte came; it is then tried again. Other errors
// return -1 with errno set, which decode turns into its message, and 0 means the end.
std::ptrdiff_t FdSource::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::ptrdiff_t StreambufSource::read(char* buffer, std::size_t size) {
  return static_cast<std::ptrdiff_t>(in->sgetn(buffer, static_cast<std::streamsize>(size)));
}

// head holds bytes already taken from source, for instance to recognise the format. They are
// decoded before source is read again, so source must stand just after them. The input buffer
// grows if head is longer than BUFFER_SIZE.
DecompressingBuf::DecompressingBuf(Compression kind, ByteSource& source, std::string_view head,
                                   DecompressionLimit limit)
    : kind(kind),
      codec(makeCodec(kind, false, -1)),
      source(source),
      limit(limit),
      in(std::max(BUFFER_SIZE, head.size()), '\0'),
      out(BUFFER_SIZE, '\0') {
  if (!codec) error_ = "no compression to undo";
  head.copy(&in[0], head.size());
  inEnd = head.size();
  consumed = head.size();
  setg(&out[0], &out[0], &out[0]);
}

DecompressingBuf::~DecompressingBuf() {}

// decode returns true only with at least one byte made, so the character read at the end exists.
// Once ended is set, a call with nothing buffered gives the end again without touching the codec.
DecompressingBuf::int_type DecompressingBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  std::size_t made = 0;
  if (ended || failed() || !decode(&out[0], out.size(), made)) {
    ended = true;
    return traits_type::eof();
  }
  setg(&out[0], &out[0], &out[0] + made);
  return traits_type::to_int_type(*gptr());
}

// Example: 100000 bytes are asked for with 10000 buffered. Those are copied, then the 90000 left
// exceed the 65536 of out and are decoded straight into s. If that makes 30000, the 60000 left go
// through out by way of underflow. A short count means the end or an error.
std::streamsize DecompressingBuf::xsgetn(char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
      const std::streamsize take = std::min(buffered, n - done);
      std::memcpy(s + done, gptr(), static_cast<std::size_t>(take));
      gbump(static_cast<int>(take));
      done += take;
      continue;
    }
    if (ended || failed()) break;
    // A request at least as large as the buffer is decoded in place: one
    // copy fewer. The codecs take 32-bit sizes.
    const std::size_t want = static_cast<std::size_t>(n - done);
    if (want < out.size()) {
      if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
      continue;
    }
    std::size_t made = 0;
    if (!decode(s + done, std::min<std::size_t>(want, std::size_t(1) << 30), made)) {
      ended = true;
      break;
    }
    done += static_cast<std::streamsize>(made);
  }
  return done;
}

// Returns true with made above 0, or false at the end or on an error, for which error_ is set. It
// loops because a step can take input, such as a header, without making output. Bytes made by a
// step that breaks a limit are not passed on, since the callers ignore made on false.
bool DecompressingBuf::decode(char* into, std::size_t room, std::size_t& made) {
  for (;;) {
    if (inPos == inEnd && !sourceEnded) {
      const std::ptrdiff_t n = source.read(&in[0], in.size());
      if (n < 0) {
        error_ = std::string("read error: ") + std::strerror(errno);
        return false;
      }
      inPos = 0;
      inEnd = static_cast<std::size_t>(n);
      consumed += inEnd;
      sourceEnded = n == 0;
    }
    if (inPos == inEnd && sourceEnded && !memberOpen) return false;
    // Input left after a member's end must be the start of another member, as in files joined with
    // cat.
    if (!memberOpen) {
      if (!codec->restart()) {
        error_ = "cannot restart the decompressor";
        return false;
      }
      memberOpen = true;
    }
    std::size_t used = 0;
    made = 0;
    const CompressionCodec::Result r = codec->step(in.data() + inPos, inEnd - inPos, used, into, room, made, sourceEnded);
    inPos += used;
    if (r == CompressionCodec::FAILED) {
      error_ = std::string(compressionName(kind)) + " data corrupt: " + codec->why;
      return false;
    }
    if (r == CompressionCodec::END) memberOpen = false;
    if (made > 0) {
      produced += made;
      if (produced > limit.maxBytes) {
        error_ = "decompressed data larger than the limit of " + byteText(limit.maxBytes);
        return false;
      }
      // Dividing produced avoids the overflow that multiplying consumed could bring. With a ratio
      // of 1000 and 65536 bytes read, 60000000 bytes pass (60000) and 70000000 are refused
      // (70000). Output up to floorBytes is exempt, and a ratio of 0 switches the check off.
      if (limit.ratio > 0 && produced > limit.floorBytes && produced / limit.ratio > consumed) {
        error_ = "decompressed data grows more than " + std::to_string(limit.ratio) +
                 " times its compressed size (" + byteText(produced) + " from " + byteText(consumed) +
                 "): refused as a decompression bomb";
        return false;
      }
      return true;
    }
    // A decoder that wants more when nothing is left, and took nothing in this step, was cut off
    // inside a member. Without this test the loop would never end.
    if (r == CompressionCodec::MORE && sourceEnded && inPos == inEnd && used == 0) {
      error_ = "truncated " + std::string(compressionName(kind)) + " data";
      return false;
    }
  }
}

CompressingBuf::CompressingBuf(Compression kind, std::streambuf* sink, int level)
    : codec(makeCodec(kind, true, level)), sink(sink), in(BUFFER_SIZE, '\0'), out(BUFFER_SIZE, '\0') {
  failed_ = !codec || !sink;
  setp(&in[0], &in[0] + in.size());
}

// The result of this late finish is lost, so a caller who must know whether everything was written
// calls finish itself.
CompressingBuf::~CompressingBuf() {
  if (!finished) finish();
}

// Failure is final: failed_ stays set and later calls return at once. A sink that takes fewer
// bytes than offered counts as a failure.
bool CompressingBuf::push(const char* data, std::size_t size, bool last) {
  if (failed_) return false;
  for (;;) {
    std::size_t used = 0, made = 0;
    const CompressionCodec::Result r = codec->step(data, size, used, &out[0], out.size(), made, last);
    if (r == CompressionCodec::FAILED ||
        (made > 0 &&
         sink->sputn(out.data(), static_cast<std::streamsize>(made)) != static_cast<std::streamsize>(made))) {
      failed_ = true;
      return false;
    }
    data += used;
    size -= used;
    if (r == CompressionCodec::END) return true;
    // A full out may mean that the codec holds more, so another step follows even with no input
    // left. With last set, only END stops the loop successfully, as the remaining output and
    // trailer may take several steps.
    if (!last && size == 0 && made < out.size()) return true;
  }
}

// Called with the end-of-file value it only empties the buffer, and not_eof reports success.
// Otherwise c goes in as the first character of the emptied buffer.
CompressingBuf::int_type CompressingBuf::overflow(int_type c) {
  if (finished || !push(pbase(), static_cast<std::size_t>(pptr() - pbase()), false))
    return traits_type::eof();
  setp(&in[0], &in[0] + in.size());
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize CompressingBuf::xsputn(const char* s, std::streamsize n) {
  if (finished) return 0;
  if (n <= epptr() - pptr()) {
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  // What is buffered goes first to keep the order; s then goes to the codec without a copy through
  // in.
  if (!push(pbase(), static_cast<std::size_t>(pptr() - pbase()), false) ||
      !push(s, static_cast<std::size_t>(n), false))
    return 0;
  setp(&in[0], &in[0] + in.size());
  return n;
}

// The codec is not told to flush, so it may hold bytes back: after a sync the sink has what was
// made so far, yet only finish makes the data complete.
int CompressingBuf::sync() {
  if (finished) return failed_ ? -1 : 0;
  if (!push(pbase(), static_cast<std::size_t>(pptr() - pbase()), false)) return -1;
  setp(&in[0], &in[0] + in.size());
  return sink->pubsync();
}

bool CompressingBuf::finish() {
  if (finished) return !failed_;
  const bool ok = push(pbase(), static_cast<std::size_t>(pptr() - pbase()), true);
  finished = true;
  setp(nullptr, nullptr);
  return ok && sink->pubsync() == 0 && !failed_;
}

}  // namespace vkr
