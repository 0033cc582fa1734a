// Text and binary codecs shared by the value types, and the two value-type
// templates built on them: SerializableType<T> (a scalar with a text form) and
// SerializableVectorType<VT, openParen> (a vector of fixed-size elements).
//
// Text is parsed and formatted by hand, independent of the stream's locale and
// format flags (the result is the classic-locale, default-format text), and
// without allocating for fixed-size values. Readers report failure by returning
// false with the stream's failbit set; they never throw on bad input.
#ifndef VEKRA_SERIALIZABLETYPE_H
#define VEKRA_SERIALIZABLETYPE_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Export.h"
#include "vekra/TypeInterface.h"
#include "vekra/Vector.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "binary value forms are the little-endian in-memory images of the values");

namespace vkr {

namespace textio {

// The six white-space characters of the classic locale: space, \t \n \v \f \r.
inline bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space and returns the next character without extracting it.
// At the end of the stream sets eofbit and returns EOF; a stream that is not
// good() gets failbit and yields EOF.
VEKRA_API int peekNonSpace(std::istream& is);
// The next character, white space included, without extracting it; end of
// stream and a stream that is not good() as for peekNonSpace.
VEKRA_API int peekRaw(std::istream& is);
// Extracts the next character that is not white space. False, with failbit
// (and eofbit) set, when the stream ends first.
VEKRA_API bool readChar(std::istream& is, char& c);
// Extracts the next non-white-space character when it is `expected`; otherwise
// leaves it unread and sets failbit.
VEKRA_API bool expectChar(std::istream& is, char expected);
// True when only white space remains before the end of the stream.
VEKRA_API bool atEndAfterSpace(std::istream& is);

// Number readers, leading white space skipped. Integers: an optional sign
// (none for unsigned) and decimal digits, refused when out of range.
// Floating-point: optional sign, digits with an optional decimal point (".5"
// and "5." included), optional exponent; overflow fails, underflow gives a
// signed zero. With nonFinite, "nan", "inf" and "infinity" (any case,
// optionally signed) are accepted too. All fail with failbit set.
VEKRA_API bool readInt(std::istream& is, int& v);
VEKRA_API bool readUInt(std::istream& is, unsigned int& v);
VEKRA_API bool readLong(std::istream& is, long& v);
VEKRA_API bool readDouble(std::istream& is, double& v, bool nonFinite = false);
VEKRA_API bool readFloat(std::istream& is, float& v, bool nonFinite = false);
// "true" or "false".
VEKRA_API bool readBool(std::istream& is, bool& v);
// A quoted string: '"', bytes with \" and \\ as the only escapes, '"'.
// v is emptied, then grows as the bytes arrive; on failure it holds what was
// read so far.
VEKRA_API bool readQuoted(std::istream& is, std::string& v);
// A point "(x,y,z)", white space allowed around every token. Remembers the
// stream position first; a missing or unexpected punctuation character moves
// the stream back there and sets failbit; a component that is not a number
// leaves the stream failed where it stopped. v is unchanged on failure.
VEKRA_API bool readCoord(std::istream& is, Coord& v, bool nonFinite = false);

// How floating-point values are written. SIX_DIGITS: the default stream form
// (general format, 6 significant digits, floats widened to double).
// ROUND_TRIP: the shortest text that reads back to the same value, with every
// NaN written "nan".
enum FloatFormat { SIX_DIGITS, ROUND_TRIP };

// Bytes a format call below may write.
const std::size_t FORMAT_BUFFER_SIZE = 40;
// Formatters into buf (at least FORMAT_BUFFER_SIZE bytes); return the length.
VEKRA_API std::size_t formatInt(char* buf, long v);
VEKRA_API std::size_t formatUInt(char* buf, unsigned long v);
VEKRA_API std::size_t formatDouble(char* buf, double v, FloatFormat format);
VEKRA_API std::size_t formatFloat(char* buf, float v, FloatFormat format);

// Stream writers of the same forms; errors stay in the stream's state.
VEKRA_API void writeInt(std::ostream& os, long v);
VEKRA_API void writeUInt(std::ostream& os, unsigned long v);
VEKRA_API void writeDouble(std::ostream& os, double v, FloatFormat format);
VEKRA_API void writeFloat(std::ostream& os, float v, FloatFormat format);
VEKRA_API void writeBool(std::ostream& os, bool v);
// '"', the bytes with '"' and '\' preceded by '\', '"'.
VEKRA_API void writeQuoted(std::ostream& os, const std::string& v);
// "(x,y,z)", no spaces.
VEKRA_API void writeCoord(std::ostream& os, const Coord& v, FloatFormat format);

// Input stream over a character range that the caller keeps alive and
// unchanged while the stream is used; seekable inside the range. Costs no heap
// allocation; the text codecs below ignore its locale.
class VEKRA_API SpanBuf : public std::streambuf {
 public:
  SpanBuf(const char* first, const char* last);
  ~SpanBuf() override;
  // Starts over on another range.
  void reset(const char* first, const char* last);

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
};

class VEKRA_API SpanIStream : private SpanBuf, public std::istream {
 public:
  explicit SpanIStream(const std::string& s);
  SpanIStream(const char* first, const char* last);
  ~SpanIStream() override;
  // Starts over on another range in a fresh state: classic locale, default
  // format flags, no exceptions.
  void reset(const char* first, const char* last);
};

// Output stream buffer that appends to a string the caller owns.
class VEKRA_API StringSinkBuf : public std::streambuf {
 public:
  explicit StringSinkBuf(std::string& out) : out_(&out) {}
  ~StringSinkBuf() override;
  void retarget(std::string& out) { out_ = &out; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  std::string* out_;
};

class VEKRA_API StringOStream : private StringSinkBuf, public std::ostream {
 public:
  explicit StringOStream(std::string& out);
  ~StringOStream() override;
  // Appends to another string from now on, in a fresh state as for SpanIStream.
  void reset(std::string& out);
};

// A stream over s for the lifetime of this object: the calling thread's
// reusable stream (no stream construction per call), or a private one when
// that is already lent out further up the call stack.
class VEKRA_API BorrowedIStream {
 public:
  explicit BorrowedIStream(const std::string& s);
  ~BorrowedIStream();
  std::istream& stream() { return *stream_; }

 private:
  BorrowedIStream(const BorrowedIStream&);
  BorrowedIStream& operator=(const BorrowedIStream&);
  SpanIStream* stream_;
  bool own_;
};

// The output counterpart: a stream appending to out.
class VEKRA_API BorrowedOStream {
 public:
  explicit BorrowedOStream(std::string& out);
  ~BorrowedOStream();
  std::ostream& stream() { return *stream_; }

 private:
  BorrowedOStream(const BorrowedOStream&);
  BorrowedOStream& operator=(const BorrowedOStream&);
  StringOStream* stream_;
  bool own_;
};

// The text form of a T for SerializableType: by default its stream operators
// (through a classic-locale stream); the host's own element types have
// locale-free codecs, points in ROUND_TRIP form with non-finite values allowed.
template <typename T>
struct ValueText {
  static void write(std::ostream& os, const T& v) { os << v; }
  static bool read(std::istream& is, T& v) { return bool(is >> v); }
};

template <>
struct ValueText<int> {
  static void write(std::ostream& os, int v) { writeInt(os, v); }
  static bool read(std::istream& is, int& v) { return readInt(is, v); }
};

template <>
struct ValueText<Coord> {
  static void write(std::ostream& os, const Coord& v) { writeCoord(os, v, ROUND_TRIP); }
  static bool read(std::istream& is, Coord& v) { return readCoord(is, v, true); }
};

// The text form of one element of a SerializableVectorType: int decimal,
// double in SIX_DIGITS form, Color through its stream operators, Coord as
// "(x,y,z)" in SIX_DIGITS form; numbers only finite ones.
template <typename VT>
struct VectorElementText {
  static void write(std::ostream& os, const VT& v) { os << v; }
  static bool read(std::istream& is, VT& v) { return bool(is >> v); }
};

template <>
struct VectorElementText<int> {
  static void write(std::ostream& os, int v) { writeInt(os, v); }
  static bool read(std::istream& is, int& v) { return readInt(is, v); }
};

template <>
struct VectorElementText<double> {
  static void write(std::ostream& os, double v) { writeDouble(os, v, SIX_DIGITS); }
  static bool read(std::istream& is, double& v) { return readDouble(is, v, false); }
};

template <>
struct VectorElementText<Coord> {
  static void write(std::ostream& os, const Coord& v) { writeCoord(os, v, SIX_DIGITS); }
  static bool read(std::istream& is, Coord& v) { return readCoord(is, v, false); }
};

// The list grammar of every vector text form: "(" elements separated by ","
// ")", white space allowed around every token. `opener` (0 for none) is the
// character every element must begin with. readOne(is) extracts one element
// (the stream stands on its first character) and returns false on failure.
// On success the stream stands right after ")"; on failure failbit is set.
template <typename ReadOne>
bool readList(std::istream& is, char opener, ReadOne&& readOne);

// Writes "(", the elements with ", " between neighbours, ")"; writeOne(os, e).
template <typename Iterator, typename WriteOne>
void writeList(std::ostream& os, Iterator first, Iterator last, WriteOne&& writeOne);

// fromString helper: reads one value of `read` from s; with wholeText, only
// white space may follow it.
template <typename T, typename Read>
bool readFromString(const std::string& s, T& v, Read&& read, bool wholeText);

// toString helper: the text that write(os, v) produces.
template <typename T, typename Write>
std::string writeToString(const T& v, Write&& write);

}  // namespace textio

namespace binio {

// Bytes read per step of a counted form whose size the stream does not
// vouch for: bounds what a lying count can make a reader allocate.
const std::size_t READ_CHUNK_BYTES = 64 * 1024;

// Exactly n bytes into out, straight from the stream buffer, with the states
// is.read(out, n) would leave: a stream that is not good() fails at once
// (failbit), a short read sets eofbit and failbit. Unlike is.read it builds
// no sentry (no tie() flush: binary input only) and leaves gcount() alone;
// for the fixed-size values the import reads by the million.
inline bool readBytes(std::istream& is, void* out, std::size_t n) {
  std::streambuf* const buffer = is.rdbuf();
  if (!is.good() || buffer == nullptr) {
    is.setstate(std::ios::failbit);
    return false;
  }
  const std::streamsize wanted = static_cast<std::streamsize>(n);
  if (buffer->sgetn(static_cast<char*>(out), wanted) == wanted) return true;
  is.setstate(std::ios::eofbit | std::ios::failbit);
  return false;
}

inline void writeU32(std::ostream& os, std::uint32_t v) {
  os.write(reinterpret_cast<const char*>(&v), sizeof(v));
}
// Exactly 4 bytes; false when fewer are there.
inline bool readU32(std::istream& is, std::uint32_t& v) { return readBytes(is, &v, sizeof(v)); }

// How many of the `left` bytes still promised to read next: all of them when
// they fit one chunk, else a chunk or what the stream already holds, if more.
inline std::size_t nextChunk(std::istream& is, std::uint64_t left) {
  if (left <= READ_CHUNK_BYTES) return static_cast<std::size_t>(left);
  const std::streamsize avail = is.rdbuf() ? is.rdbuf()->in_avail() : 0;
  std::uint64_t n = avail > static_cast<std::streamsize>(READ_CHUNK_BYTES)
                        ? static_cast<std::uint64_t>(avail)
                        : READ_CHUNK_BYTES;
  return static_cast<std::size_t>(n < left ? n : left);
}

// How many of count elements of at least `least` bytes each the input can
// still hold, for reserving a list's storage once rather than growing it:
// count itself when the stream's bytes after its position prove it (the
// bytes of an in-memory block, or of a seekable file up to its end), else
// at most what its buffer holds. Large counts (over 4096) of a seekable
// stream cost two seeks, which a file stream pays with one refill of its
// buffer; the position is left as it was.
VEKRA_API std::size_t provableCount(std::istream& is, std::uint32_t count, std::size_t least);

// Appends count raw elements of a trivially copyable T to v, growing as the
// bytes arrive (reserved once for what the input proves); false (stream failed) when the input ends first, v then holding
// what was read.
template <typename T>
bool readPacked(std::istream& is, std::vector<T>& v, std::uint32_t count);

// Writes the u32 count and the raw elements.
template <typename T>
void writePacked(std::ostream& os, const std::vector<T>& v);

}  // namespace binio

// A value type whose text form is ValueText<T> (stream operators, or the
// host's codec for int and Coord); the binary form stays TypeInterface's raw
// image.
template <typename T>
class SerializableType : public TypeInterface<T> {
 public:
  typedef T RealType;

  static void write(std::ostream& os, const RealType& v) { textio::ValueText<T>::write(os, v); }
  static bool read(std::istream& is, RealType& v) { return textio::ValueText<T>::read(is, v); }
  static std::string toString(const RealType& v);
  // Succeeds when s, white space aside, is exactly one value.
  static bool fromString(RealType& v, const std::string& s);
};

// The value type of vectors of fixed-size elements VT (int, double, Color,
// Coord). openParen is 1 when every element's text begins with "(".
// Text: "(" elements ", " ")" (see readList); binary: u32 count, then the
// packed raw elements; valueSize() is 0 since the length varies.
template <typename VT, int openParen>
class SerializableVectorType : public TypeInterface<std::vector<VT>> {
 public:
  typedef std::vector<VT> RealType;

  // Empties v, then parses one text form. On failure v holds the elements read
  // before it and the stream's position is not specified.
  static bool readVector(std::istream& is, RealType& v);
  static void writeVector(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v) { return readVector(is, v); }
  static void write(std::ostream& os, const RealType& v) { writeVector(os, v); }
  // Reads the count (v unchanged when it is cut short), then the elements,
  // growing v as they arrive: a count promising more than the input holds
  // fails after reading what is there, never allocating for the rest.
  static bool readb(std::istream& is, RealType& v);
  static void writeb(std::ostream& os, const RealType& v) { binio::writePacked(os, v); }
  static unsigned int valueSize() { return 0; }
  // readVector over s; what follows the closing ")" is not looked at.
  static bool fromString(RealType& v, const std::string& s);
  static std::string toString(const RealType& v);
};

}  // namespace vkr

#include "vekra/cxx/SerializableType-inl.h"

#endif
