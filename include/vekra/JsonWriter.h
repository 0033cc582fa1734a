// The framework's streaming JSON writer (the JSON export, `vkrb info --json`):
// tokens formatted straight into a 64 KiB buffer over a FILE* or a
// std::ostream, on one line with ", " and ": " between
// them, or indented (JsonWriterOptions::pretty). Memory stays constant
// however many values are written (no document tree); only the nesting depth
// costs a few bytes per open array or object.
#ifndef VEKRA_JSONWRITER_H
#define VEKRA_JSONWRITER_H

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vekra/DecimalText.h"
#include "vekra/Utf8.h"

#define VEKRA_JSON_HOT inline __attribute__((always_inline))

namespace vkr {

// "00" to "99": two digits per table entry for formatUint.
inline constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v at p (at most 10, no terminator) and returns
// the end: the text std::to_chars writes, inlined, two digits per step.
VEKRA_JSON_HOT char* formatUint(char* p, std::uint32_t v) {
  const unsigned int n = v < 100000u ? (v < 100u ? (v < 10u ? 1 : 2)
                                                 : (v < 1000u    ? 3
                                                    : v < 10000u ? 4
                                                                 : 5))
                                     : (v < 10000000u ? (v < 1000000u ? 6 : 7)
                                                      : (v < 100000000u    ? 8
                                                         : v < 1000000000u ? 9
                                                                           : 10));
  char* const end = p + n;
  char* q = end;
  while (v >= 100u) {
    const std::uint32_t pair = v % 100u;
    v /= 100u;
    q -= 2;
    std::memcpy(q, DIGIT_PAIRS + 2 * pair, 2);
  }
  if (v >= 10u) {
    std::memcpy(q - 2, DIGIT_PAIRS + 2 * v, 2);
  } else {
    q[-1] = static_cast<char>('0' + v);
  }
  return end;
}

// Collects bytes in a 64 KiB buffer and hands full buffers to fwrite or to
// the stream's write. A failed write is sticky: later output is dropped and
// good() stays false. The FILE or stream stays the caller's.
class OutputBuffer {
 public:
  static constexpr std::size_t CAPACITY = 1 << 16;

  explicit OutputBuffer(std::FILE* file) : file(file), stream(nullptr), used(0), failed(false) {}
  explicit OutputBuffer(std::ostream& stream) : file(nullptr), stream(&stream), used(0), failed(false) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  VEKRA_JSON_HOT void Put(char c) {
    if (used == CAPACITY) drain();
    buffer[used++] = c;
  }
  // Room for n <= CAPACITY bytes at the returned pointer; commit(end) keeps
  // what was written up to end.
  VEKRA_JSON_HOT char* reserve(std::size_t n) {
    if (CAPACITY - used < n) drain();
    return buffer + used;
  }
  VEKRA_JSON_HOT void commit(const char* end) { used = static_cast<std::size_t>(end - buffer); }
  VEKRA_JSON_HOT void write(const char* s, std::size_t n) {
    if (n <= CAPACITY - used) {
      std::memcpy(buffer + used, s, n);
      used += n;
      return;
    }
    while (n != 0) {
      if (used == CAPACITY) drain();
      const std::size_t k = std::min(n, CAPACITY - used);
      std::memcpy(buffer + used, s, k);
      used += k;
      s += k;
      n -= k;
    }
  }
  // Writes what is buffered and flushes the FILE or the stream.
  void Flush() {
    drain();
    if (failed) return;
    if (file != nullptr ? std::fflush(file) != 0 : !stream->flush()) failed = true;
  }
  bool good() const { return !failed; }

 private:
  void drain() {
    if (used != 0 && !failed) {
      if (file != nullptr)
        failed = std::fwrite(buffer, 1, used, file) != used;
      else
        failed = !stream->write(buffer, static_cast<std::streamsize>(used));
    }
    used = 0;
  }

  std::FILE* file;
  std::ostream* stream;
  std::size_t used;
  bool failed;
  char buffer[CAPACITY];
};

struct JsonWriterOptions {
  // Each member of an object, and each element of an array whose first
  // element is an array or an object, on a line of its own, indented by two
  // spaces per level; arrays of scalars stay on one line.
  bool pretty = false;
};

// Every call returns false when the value could not be written (a string
// given as valid UTF-8 that is not); the document is then unusable. Doubles
// and floats are written in their shortest round-trip form of their own
// type, the non-finite ones as the strings "nan", "inf" and "-inf". Control
// characters, '"' and '\\' are escaped, everything else is copied.
class JsonWriter {
 public:
  explicit JsonWriter(OutputBuffer& os, JsonWriterOptions options = JsonWriterOptions())
      : os(os), options(options), hasRoot(false) {}

  bool Null() { return raw("null", 4); }
  bool Bool(bool b) { return b ? raw("true", 4) : raw("false", 5); }
  bool Int(int i) { return integer(i); }
  bool Uint(unsigned u) {
    prefix(false);
    os.commit(formatUint(os.reserve(16), u));
    return true;
  }
  bool Int64(std::int64_t i) { return integer(i); }
  bool Uint64(std::uint64_t u) { return integer(u); }
  bool Double(double d) {
    char buf[DOUBLE_TEXT_SIZE];
    const std::size_t n = formatDouble(d, buf);
    return std::isfinite(d) ? raw(buf, n) : String(buf, n);
  }
  bool Float(float f) {
    char buf[DOUBLE_TEXT_SIZE];
    const std::size_t n = formatFloat(f, buf);
    return std::isfinite(f) ? raw(buf, n) : String(buf, n);
  }
  // "[a, b]" as one value: the fast form of an edge's ends or an id record.
  bool UintPair(unsigned a, unsigned b) {
    prefix(true);
    char* p = os.reserve(32);
    *p++ = '[';
    p = formatUint(p, a);
    *p++ = ',';
    *p++ = ' ';
    p = formatUint(p, b);
    *p++ = ']';
    os.commit(p);
    return true;
  }
  // Elements of the array opened last, each as Uint would write it, in one
  // reservation per id and without the per-token bookkeeping: the fast form
  // of id lists. Inside an array whose elements are on lines of their own
  // (pretty, after a container) it falls back to Uint.
  bool UintElements(const unsigned* ids, std::size_t n) {
    if (levels.empty() || !levels.back().inArray) return false;
    std::size_t k = 0;
    // The array's first element, and every element of a broken array, the
    // ordinary way (Uint counts them).
    while (k < n && (levels.back().count == 0 || levels.back().broken)) Uint(ids[k++]);
    for (std::size_t j = k; j < n; ++j) {
      char* p = os.reserve(16);
      *p++ = ',';
      *p++ = ' ';
      os.commit(formatUint(p, ids[j]));
    }
    levels.back().count += n - k;
    return true;
  }
  // n elements "[a, b]" of the array opened last, get(k) giving the k-th
  // pair (.first, .second): the fast form of an edge list, as UintPair would
  // write them, without the per-element bookkeeping. The array's first
  // element, and every element of an array whose elements are on lines of
  // their own (pretty), go through UintPair.
  template <typename Get>
  bool UintPairElements(std::size_t n, Get get) {
    if (levels.empty() || !levels.back().inArray) return false;
    std::size_t k = 0;
    while (k < n && (levels.back().count == 0 || levels.back().broken)) {
      const auto pair = get(k++);
      UintPair(pair.first, pair.second);
    }
    for (std::size_t j = k; j < n; ++j) {
      const auto pair = get(j);
      char* p = os.reserve(32);
      std::memcpy(p, ", [", 3);
      p = formatUint(p + 3, pair.first);
      *p++ = ',';
      *p++ = ' ';
      p = formatUint(p, pair.second);
      *p++ = ']';
      os.commit(p);
    }
    levels.back().count += n - k;
    return true;
  }
  // "[id" opening a value record: StartArray() and Uint(id) in one call.
  bool StartRecord(unsigned id) {
    prefix(true);
    char* p = os.reserve(16);
    *p++ = '[';
    p = formatUint(p, id);
    os.commit(p);
    pushLevel(true, false, 1);  // the value's prefix writes the ", ".
    return true;
  }
  // "[id, text]" as one value, the text written at the pointer format is
  // given (room for 64 bytes), which returns its end; the text needs no
  // quoting. The form of a value record whose value is formatted straight
  // into the output.
  template <typename Format>
  VEKRA_JSON_HOT bool FormattedRecord(unsigned id, Format format) {
    char* p;
    if (!levels.empty() && levels.back().inArray && !levels.back().broken && levels.back().count != 0) {
      // A further element of an array on one line: prefix() would write ", ".
      ++levels.back().count;
      p = os.reserve(2 + 16 + 64);
      *p++ = ',';
      *p++ = ' ';
    } else {
      prefix(true);
      p = os.reserve(16 + 64);
    }
    *p++ = '[';
    p = formatUint(p, id);
    *p++ = ',';
    *p++ = ' ';
    p = format(p);
    *p++ = ']';
    os.commit(p);
    return true;
  }
  // Text that is valid UTF-8 (names of the format, numbers' texts); false,
  // and nothing written, when it is not.
  bool String(const char* s, std::size_t n) {
    if (!isValidUtf8(std::string_view(s, n))) return false;
    prefix(false);
    quoted(s, n);
    return true;
  }
  bool String(const char* s) { return String(s, std::char_traits<char>::length(s)); }
  bool Key(const char* s) { return String(s); }
  // Arbitrary bytes: each byte that is not valid UTF-8 becomes U+FFFD.
  bool Text(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
      prefix(false);
      quoted(bytes.data(), bytes.size());
      return true;
    }
    std::string repaired;
    appendSanitizedUtf8(repaired, bytes);
    prefix(false);
    quoted(repaired.data(), repaired.size());
    return true;
  }

  bool StartObject() { return open('{', false); }
  bool EndObject() { return close('}'); }
  bool StartArray() { return open('[', true); }
  bool EndArray() { return close(']'); }

  // True once one whole root value has been written.
  bool IsComplete() const { return hasRoot && levels.empty(); }

 private:
  struct Level {
    bool inArray;
    bool broken;  // pretty: elements on lines of their own
    std::size_t count;
  };

  template <typename I>
  VEKRA_JSON_HOT bool integer(I i) {
    prefix(false);
    char* p = os.reserve(24);
    os.commit(std::to_chars(p, p + 24, i).ptr);
    return true;
  }
  VEKRA_JSON_HOT bool raw(const char* s, std::size_t n) {
    prefix(false);
    os.write(s, n);
    return true;
  }
  bool open(char c, bool array) {
    prefix(true);
    os.Put(c);
    pushLevel(array, !array && options.pretty, 0);
    return true;
  }
  // The fields are stored straight into the new level: a level built on the
  // stack in narrow stores and copied in one wide load stalls on every record.
  VEKRA_JSON_HOT void pushLevel(bool inArray, bool broken, std::size_t count) {
    levels.emplace_back();
    Level& level = levels.back();
    level.inArray = inArray;
    level.broken = broken;
    level.count = count;
  }
  bool close(char c) {
    if (levels.empty()) return false;
    const Level level = levels.back();
    levels.pop_back();
    if (level.broken && level.count != 0) newline(levels.size());
    os.Put(c);
    return true;
  }
  void newline(std::size_t depth) {
    os.Put('\n');
    for (std::size_t i = 0; i < depth; ++i) os.write("  ", 2);
  }
  // The separator before a value (container: it is an array or an object).
  VEKRA_JSON_HOT void prefix(bool container) {
    if (levels.empty()) {
      hasRoot = true;
      return;
    }
    Level& level = levels.back();
    const bool key = !level.inArray && level.count % 2 == 0;
    if (level.inArray && level.count == 0 && container && options.pretty) level.broken = true;
    const bool element = level.inArray || key;  // not the value of a key
    if (level.count != 0) {
      if (!element)
        os.write(": ", 2);
      else if (level.broken)
        os.Put(',');
      else
        os.write(", ", 2);
    }
    if (level.broken && element) newline(levels.size());
    ++level.count;
  }
  // s between quotes, escaped; s is valid UTF-8.
  void quoted(const char* s, std::size_t n) {
    os.Put('"');
    const char* end = s + n;
    while (s != end) {
      const char* run = s;
      while (run != end && !needsEscape(static_cast<unsigned char>(*run))) ++run;
      os.write(s, static_cast<std::size_t>(run - s));
      if (run == end) break;
      escape(static_cast<unsigned char>(*run));
      s = run + 1;
    }
    os.Put('"');
  }
  static bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }
  void escape(unsigned char c) {
    static const char HEX[] = "0123456789ABCDEF";
    char buf[6] = {'\\', 0, 0, 0, 0, 0};
    std::size_t n = 2;
    switch (c) {
      case '"': buf[1] = '"'; break;
      case '\\': buf[1] = '\\'; break;
      case '\b': buf[1] = 'b'; break;
      case '\f': buf[1] = 'f'; break;
      case '\n': buf[1] = 'n'; break;
      case '\r': buf[1] = 'r'; break;
      case '\t': buf[1] = 't'; break;
      default:
        buf[1] = 'u';
        buf[2] = '0';
        buf[3] = '0';
        buf[4] = HEX[c >> 4];
        buf[5] = HEX[c & 15];
        n = 6;
    }
    os.write(buf, n);
  }

  OutputBuffer& os;
  const JsonWriterOptions options;
  std::vector<Level> levels;
  bool hasRoot;
};

}  // namespace vkr

#endif
