// The locale-free text codecs of SerializableType.h and the Color stream
// operators. Everything reads straight from the stream buffer: no sentry, no
// locale facet, no allocation for numbers of ordinary length.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

#include "vekra/DecimalText.h"
#include "vekra/SerializableType.h"

namespace vkr {
namespace textio {

namespace {

typedef std::char_traits<char> Traits;
const int END = Traits::eof();

inline bool isDigit(int c) { return c >= '0' && c <= '9'; }

inline void fail(std::istream& is) { is.setstate(std::ios_base::failbit); }

// Current character of sb, setting eofbit on the stream at the end.
inline int current(std::istream& is, std::streambuf* sb) {
  // sgetc() looks without consuming. Reaching the end sets eofbit alone, so a number that is the
  // last thing in the input still reads successfully.
  const int c = sb->sgetc();
  if (c == END) is.setstate(std::ios_base::eofbit);
  return c;
}

// Characters of one number token; inline storage for the usual lengths, the
// heap only for absurdly long digit strings.
class Token {
 public:
  void push(char c) {
    if (size_ < sizeof(small_)) {
      small_[size_++] = c;
      return;
    }
    // The 65th character copies the first 64 to the heap. From then on big_ is non-empty, which is
    // how begin() picks the storage, while size_ counts the characters in either case.
    if (big_.empty()) big_.assign(small_, size_);
    big_.push_back(c);
    ++size_;
  }
  const char* begin() const { return big_.empty() ? small_ : big_.data(); }
  const char* end() const { return begin() + size_; }

 private:
  char small_[64];
  std::size_t size_ = 0;
  std::string big_;
};

// Scans an unsigned decimal digit string into v (saturating at UINT64_MAX,
// overflow flagged). False when there is no digit.
bool scanDigits(std::istream& is, std::streambuf* sb, std::uint64_t& v, bool& overflow) {
  // Without a digit the function returns before v and overflow are set, so callers must test the
  // result before looking at them.
  int c = current(is, sb);
  if (!isDigit(c)) return false;
  v = 0;
  overflow = false;
  do {
    const unsigned d = unsigned(c - '0');
    // True exactly when v * 10 + d would not fit. With v = 1844674407370955161 the digit 5 still
    // fits and 6 does not. The flag stays set while the remaining digits are consumed, and callers
    // reject the number whatever v holds by then.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
      overflow = true;
    else
      v = v * 10 + d;
    sb->sbumpc();
    c = current(is, sb);
  } while (isDigit(c));
  return true;
}

// Optional sign then digits: magnitude and sign.
bool scanSigned(std::istream& is, std::uint64_t& mag, bool& negative, bool& overflow) {
  const int c0 = peekNonSpace(is);
  if (c0 == END) return false;
  std::streambuf* sb = is.rdbuf();
  negative = false;
  if (c0 == '-' || c0 == '+') {
    negative = c0 == '-';
    // Only space before the sign is skipped: in "- 5" the digit scan meets the space and fails.
    sb->sbumpc();
  }
  return scanDigits(is, sb, mag, overflow);
}

// Words of the non-finite values, matched without regard to case.
bool scanNonFinite(std::istream& is, std::streambuf* sb, bool negative, double& v) {
  // One more than the eight letters of "infinity": a longer word such as "infinityx" fills all
  // nine and so matches nothing, instead of being accepted by its first eight letters.
  char word[9];
  std::size_t n = 0;
  int c = current(is, sb);
  while (n < sizeof(word) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    word[n++] = char(c | 0x20);
    sb->sbumpc();
    c = current(is, sb);
  }
  if ((n == 3 && std::memcmp(word, "inf", 3) == 0) || (n == 8 && std::memcmp(word, "infinity", 8) == 0)) {
    v = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (n == 3 && std::memcmp(word, "nan", 3) == 0) {
    // The sign is dropped here, so "-nan" and "nan" give the same value.
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

// Whether a finite decimal token that from_chars found out of range is too
// large (rather than too small): the decimal exponent of its first non-zero
// digit decides.
bool tooLarge(const char* first, const char* last) {
  // The sign of the final sum is enough, because range errors lie far from 10^0 on either side.
  // "123e400" has lead 2 and exponent 400, sum 402: too large. "0.001e-400" has lead -3 and
  // exponent -400, sum -403: too small.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  long long lead = 0;  // power of ten of the first non-zero digit, before the exponent
  bool found = false;
  long long intDigits = 0;
  for (; p != last && isDigit(*p); ++p) {
    if (!found && *p != '0') {
      found = true;
      lead = -1;  // counted from the end of the integer part below
    }
    if (found) ++intDigits;
  }
  if (found) {
    // The first non-zero digit of an integer part with n digits from there on stands for 10^(n-1),
    // so leading zeros do not count: "00123" gives 2.
    lead = intDigits - 1;
  } else if (p != last && *p == '.') {
    long long pos = 0;
    for (++p; p != last && isDigit(*p); ++p) {
      --pos;
      if (*p != '0') {
        found = true;
        lead = pos;
        break;
      }
    }
  }
  while (p != last && *p != 'e' && *p != 'E') ++p;
  // The exponent stops growing once it reaches 1000000000, so a very long digit string cannot
  // overflow it.
  long long exp = 0;
  if (p != last) {
    ++p;
    bool neg = false;
    if (p != last && (*p == '+' || *p == '-')) neg = *p++ == '-';
    for (; p != last && isDigit(*p); ++p)
      if (exp < 1000000000LL) exp = exp * 10 + (*p - '0');
    if (neg) exp = -exp;
  }
  return found && lead + exp > 0;
}

// Collects one number character by character into a token, then lets from_chars convert it, which
// depends on no locale. v is assigned only on success. Characters consumed before a failure are
// not put back.
template <typename F>
bool readFloating(std::istream& is, F& v, bool nonFinite) {
  int c = peekNonSpace(is);
  if (c == END) {
    fail(is);
    return false;
  }
  std::streambuf* sb = is.rdbuf();
  Token tok;
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    // Only a minus goes into the token, since from_chars does not accept a leading plus.
    if (negative) tok.push('-');
    sb->sbumpc();
    c = current(is, sb);
  }
  if (nonFinite && (c == 'n' || c == 'N' || c == 'i' || c == 'I')) {
    double d;
    if (!scanNonFinite(is, sb, negative, d)) {
      fail(is);
      return false;
    }
    v = F(d);
    return true;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" are numbers, "." is
  // not.
  bool mantissa = false;
  while (isDigit(c)) {
    mantissa = true;
    tok.push(char(c));
    sb->sbumpc();
    c = current(is, sb);
  }
  if (c == '.') {
    tok.push('.');
    sb->sbumpc();
    c = current(is, sb);
    while (isDigit(c)) {
      mantissa = true;
      tok.push(char(c));
      sb->sbumpc();
      c = current(is, sb);
    }
  }
  if (!mantissa) {
    fail(is);
    return false;
  }
  if (c == 'e' || c == 'E') {
    // The letter is already consumed when the digits turn out to be missing, so "1e" or "1em"
    // fails as a whole rather than reading 1 and leaving the rest.
    tok.push('e');
    sb->sbumpc();
    c = current(is, sb);
    if (c == '+' || c == '-') {
      tok.push(char(c));
      sb->sbumpc();
      c = current(is, sb);
    }
    if (!isDigit(c)) {  // an exponent without digits
      fail(is);
      return false;
    }
    while (isDigit(c)) {
      tok.push(char(c));
      sb->sbumpc();
      c = current(is, sb);
    }
  }
  F value;
  const std::from_chars_result r = std::from_chars(tok.begin(), tok.end(), value);
  if (r.ec == std::errc() && r.ptr == tok.end()) {
    v = value;
    return true;
  }
  // A value too small to represent becomes a zero that keeps its sign: for a double "-1e-400"
  // reads as -0.0, while "1e400" goes on to the failure below.
  if (r.ec == std::errc::result_out_of_range && !tooLarge(tok.begin(), tok.end())) {
    v = negative ? -F(0) : F(0);
    return true;
  }
  fail(is);
  return false;
}

inline void put(std::ostream& os, const char* s, std::size_t n) {
  os.write(s, static_cast<std::streamsize>(n));
}

}  // namespace

// Skips white space and returns the next character without consuming it. A stream that already
// carries eofbit or an error gets failbit. Meeting the end here sets only eofbit, and the caller
// decides whether that is a failure.
int peekNonSpace(std::istream& is) {
  if (!is.good()) {
    fail(is);
    return END;
  }
  std::streambuf* sb = is.rdbuf();
  int c = sb->sgetc();
  while (c != END && isSpace(c)) c = sb->snextc();
  if (c == END) is.setstate(std::ios_base::eofbit);
  return c;
}

// The counterpart of peekNonSpace() for callers to whom white space matters: nothing is skipped.
int peekRaw(std::istream& is) {
  if (!is.good()) {
    fail(is);
    return END;
  }
  return current(is, is.rdbuf());
}

bool readChar(std::istream& is, char& c) {
  const int x = peekNonSpace(is);
  if (x == END) {
    fail(is);
    return false;
  }
  is.rdbuf()->sbumpc();
  c = Traits::to_char_type(x);
  return true;
}

// On a mismatch the skipped space is gone but the other character stays unread. The end of input
// matches no character, so it fails here too.
bool expectChar(std::istream& is, char expected) {
  const int x = peekNonSpace(is);
  if (x != Traits::to_int_type(expected)) {
    fail(is);
    return false;
  }
  is.rdbuf()->sbumpc();
  return true;
}

// eofbit has to be tested first: a number ending at the last character has already set it, and
// peekNonSpace() would then turn that normal end into a failure. Trailing space is consumed, and
// other text leaves the stream good.
bool atEndAfterSpace(std::istream& is) {
  if (is.fail()) return false;
  if (is.eof()) return true;
  return peekNonSpace(is) == END && !is.bad();
}

bool readInt(std::istream& is, int& v) {
  std::uint64_t mag;
  bool negative, overflow;
  // The order of the tests matters: overflow and mag are set only if scanSigned() found a digit.
  // The negative limit is one higher, so -2147483648 is accepted and 2147483648 is not.
  if (!scanSigned(is, mag, negative, overflow) || overflow ||
      mag > (negative ? 2147483648ULL : 2147483647ULL)) {
    fail(is);
    return false;
  }
  // The negation is done in 64 bits because 2147483648 has no positive int.
  v = negative ? int(-std::int64_t(mag)) : int(mag);
  return true;
}

// No sign is accepted, so "-1" and "+1" both fail. The peek is needed to skip space, which
// scanDigits() does not do.
bool readUInt(std::istream& is, unsigned int& v) {
  const int c = peekNonSpace(is);
  std::uint64_t mag;
  bool overflow;
  if (c == END || !scanDigits(is, is.rdbuf(), mag, overflow) || overflow || mag > 0xFFFFFFFFULL) {
    fail(is);
    return false;
  }
  v = static_cast<unsigned int>(mag);
  return true;
}

bool readLong(std::istream& is, long& v) {
  static_assert(sizeof(long) == 8, "long is the 64-bit integer here");
  std::uint64_t mag;
  bool negative, overflow;
  if (!scanSigned(is, mag, negative, overflow) || overflow ||
      mag > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) {
    fail(is);
    return false;
  }
  // Negating as unsigned wraps instead of overflowing: 9223372036854775808 maps to itself, the bit
  // pattern of the smallest long.
  v = negative ? long(0 - mag) : long(mag);
  return true;
}

bool readDouble(std::istream& is, double& v, bool nonFinite) {
  return readFloating(is, v, nonFinite);
}

// The text is converted straight to float; going through double could round twice.
bool readFloat(std::istream& is, float& v, bool nonFinite) {
  return readFloating(is, v, nonFinite);
}

// The first letter chooses the word and the rest must match it exactly, in lower case. What
// follows is not examined: "trueish" reads true and leaves "ish". v changes only on a full match.
bool readBool(std::istream& is, bool& v) {
  const int c = peekNonSpace(is);
  const char* word = c == 't' ? "true" : c == 'f' ? "false" : nullptr;
  if (word == nullptr) {
    fail(is);
    return false;
  }
  std::streambuf* sb = is.rdbuf();
  for (const char* p = word; *p; ++p) {
    if (current(is, sb) != *p) {
      fail(is);
      return false;
    }
    sb->sbumpc();
  }
  v = c == 't';
  return true;
}

// Inverse of writeQuoted(): a backslash may precede only a quote or another backslash, and every
// other character, line breaks included, is taken as it is. v is cleared first, so after a failure
// it holds the text read so far.
bool readQuoted(std::istream& is, std::string& v) {
  v.clear();
  if (!expectChar(is, '"')) return false;
  std::streambuf* sb = is.rdbuf();
  for (;;) {
    int c = sb->sbumpc();
    if (c == END) break;
    if (c == '"') return true;
    if (c == '\\') {
      c = sb->sbumpc();
      if (c != '"' && c != '\\') break;  // the end, or an escape that does not exist
    }
    v.push_back(Traits::to_char_type(c));
  }
  // The loop also stops at an unknown escape, so a look at the next character decides whether
  // eofbit belongs with failbit.
  is.setstate(sb->sgetc() == END ? std::ios_base::eofbit | std::ios_base::failbit
                                 : std::ios_base::failbit);
  return false;
}

// There are two kinds of failure. Missing punctuation, or the end where a component should start,
// puts a seekable stream back where it was. A component that does not parse leaves the stream
// where reading stopped. v is assigned only after the closing parenthesis.
bool readCoord(std::istream& is, Coord& v, bool nonFinite) {
  std::streambuf* sb = is.rdbuf();
  const std::streampos start =
      is.fail() || sb == nullptr ? std::streampos(-1) : sb->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  is.clear();
  float comp[3];
  bool punctuation = true;
  for (int i = 0; i < 3 && punctuation; ++i) {
    if (!expectChar(is, i == 0 ? '(' : ',') || peekNonSpace(is) == END) {
      punctuation = false;
      break;
    }
    if (!readFloat(is, comp[i], nonFinite)) return false;  // stays failed where it stopped
  }
  if (punctuation && expectChar(is, ')')) {
    v = Coord(comp[0], comp[1], comp[2]);
    return true;
  }
  // An eofbit met on the way no longer holds after going back, so failbit alone is left.
  is.clear();
  if (start != std::streampos(-1)) sb->pubseekpos(start, std::ios_base::in);
  is.setstate(std::ios_base::failbit);
  return false;
}

namespace {

// ROUND_TRIP: the framework's shortest text, "nan", "inf" and "-inf".
template <typename F>
std::size_t shortest(char* buf, F v) {
  // Callers must supply FORMAT_BUFFER_SIZE characters, and the assertion ensures that the
  // non-finite texts copied below fit in them too.
  static_assert(DOUBLE_TEXT_SIZE <= FORMAT_BUFFER_SIZE, "room for every text");
  if (std::isfinite(v)) return std::size_t(writeShortest(buf, v) - buf);
  char text[DOUBLE_TEXT_SIZE];
  const std::size_t n = std::is_same<F, float>::value ? vkr::formatFloat(float(v), text)
                                                       : vkr::formatDouble(double(v), text);
  std::memcpy(buf, text, n);
  return n;
}

}  // namespace

// Like the other format functions, returns the length and writes no terminating null; buf must
// have room for FORMAT_BUFFER_SIZE characters.
std::size_t formatInt(char* buf, long v) {
  return std::size_t(std::to_chars(buf, buf + FORMAT_BUFFER_SIZE, v).ptr - buf);
}

std::size_t formatUInt(char* buf, unsigned long v) {
  return std::size_t(std::to_chars(buf, buf + FORMAT_BUFFER_SIZE, v).ptr - buf);
}

// SIX_DIGITS gives six significant digits in the manner of printf's %g: 1234567 becomes
// "1.23457e+06" and 0.5 stays "0.5".
std::size_t formatDouble(char* buf, double v, FloatFormat format) {
  if (format == SIX_DIGITS)
    return std::size_t(
        std::to_chars(buf, buf + FORMAT_BUFFER_SIZE, v, std::chars_format::general, 6).ptr - buf);
  return shortest(buf, v);
}

// Widening to double is exact, so six digits come out the same. The shortest text must be found as
// a float, though: 0.1f widened would need 0.10000000149011612 instead of 0.1.
std::size_t formatFloat(char* buf, float v, FloatFormat format) {
  if (format == SIX_DIGITS) return formatDouble(buf, double(v), SIX_DIGITS);
  return shortest(buf, v);
}

// The text goes out through an unformatted write, so the width, fill and base set on the stream
// have no effect; the other write functions work the same way.
void writeInt(std::ostream& os, long v) {
  char buf[FORMAT_BUFFER_SIZE];
  put(os, buf, formatInt(buf, v));
}

void writeUInt(std::ostream& os, unsigned long v) {
  char buf[FORMAT_BUFFER_SIZE];
  put(os, buf, formatUInt(buf, v));
}

void writeDouble(std::ostream& os, double v, FloatFormat format) {
  char buf[FORMAT_BUFFER_SIZE];
  put(os, buf, formatDouble(buf, v, format));
}

void writeFloat(std::ostream& os, float v, FloatFormat format) {
  char buf[FORMAT_BUFFER_SIZE];
  put(os, buf, formatFloat(buf, v, format));
}

void writeBool(std::ostream& os, bool v) {
  if (v)
    put(os, "true", 4);
  else
    put(os, "false", 5);
}

// Stretches without a quote or backslash are written in one piece, and each of those two gets a
// backslash before it: a"b becomes "a\"b".
void writeQuoted(std::ostream& os, const std::string& v) {
  os.put('"');
  const char* p = v.data();
  const char* end = p + v.size();
  while (p != end) {
    const char* q = p;
    while (q != end && *q != '"' && *q != '\\') ++q;
    put(os, p, std::size_t(q - p));
    if (q == end) break;
    const char esc[2] = {'\\', *q};
    put(os, esc, 2);
    p = q + 1;
  }
  os.put('"');
}

void writeCoord(std::ostream& os, const Coord& v, FloatFormat format) {
  // Room for three numbers plus two parentheses and two commas.
  char buf[3 * FORMAT_BUFFER_SIZE + 4];
  char* p = buf;
  *p++ = '(';
  for (unsigned int i = 0; i < 3; ++i) {
    if (i > 0) *p++ = ',';
    p += formatFloat(p, v[i], format);
  }
  *p++ = ')';
  put(os, buf, std::size_t(p - buf));
}

// The buffer reads the caller's characters in place, so they must stay alive and unmoved until the
// next reset().
SpanBuf::SpanBuf(const char* first, const char* last) { reset(first, last); }

SpanBuf::~SpanBuf() {}

void SpanBuf::reset(const char* first, const char* last) {
  char* b = const_cast<char*>(first);  // the get area is never written through
  setg(b, b, const_cast<char*>(last));
}

// Positions are offsets from the first character, and the one just past the last is allowed. A
// target outside fails and leaves the position alone: at offset 4 a step of -5 returns -1.
// readCoord() depends on this to go back.
SpanBuf::pos_type SpanBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
  const off_type target = base + off;
  if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

SpanBuf::pos_type SpanBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

namespace {

// Back to the state of a new stream in the classic locale; only the stream
// operators of foreign types look at any of it.
void freshState(std::ios& s) {
  if (s.exceptions() != std::ios_base::goodbit) s.exceptions(std::ios_base::goodbit);
  s.clear();
  s.flags(std::ios_base::skipws | std::ios_base::dec);
  s.width(0);
  s.precision(6);
  s.fill(' ');
  if (s.getloc() != std::locale::classic()) s.imbue(std::locale::classic());
}

}  // namespace

// A new stream starts with the global locale, which the program may have changed, so even a fresh
// one goes through freshState().
SpanIStream::SpanIStream(const std::string& s)
    : SpanBuf(s.data(), s.data() + s.size()), std::istream(static_cast<SpanBuf*>(this)) {
  freshState(*this);
}

SpanIStream::SpanIStream(const char* first, const char* last)
    : SpanBuf(first, last), std::istream(static_cast<SpanBuf*>(this)) {
  freshState(*this);
}

SpanIStream::~SpanIStream() {}

void SpanIStream::reset(const char* first, const char* last) {
  SpanBuf::reset(first, last);
  freshState(*this);
}

StringSinkBuf::~StringSinkBuf() {}

// Called with the end marker there is nothing to append, and not_eof() turns it into a value that
// means success.
StringSinkBuf::int_type StringSinkBuf::overflow(int_type c) {
  if (c != END) out_->push_back(Traits::to_char_type(c));
  return Traits::not_eof(c);
}

std::streamsize StringSinkBuf::xsputn(const char* s, std::streamsize n) {
  out_->append(s, static_cast<std::size_t>(n));
  return n;
}

StringOStream::StringOStream(std::string& out)
    : StringSinkBuf(out), std::ostream(static_cast<StringSinkBuf*>(this)) {
  freshState(*this);
}

StringOStream::~StringOStream() {}

void StringOStream::reset(std::string& out) {
  retarget(out);
  freshState(*this);
}

namespace {

// The streams each thread lends to BorrowedIStream/BorrowedOStream.
struct ThreadStreams {
  // Declared before out, whose initializer binds to it; it is also where out points while nobody
  // borrows it.
  std::string none;
  SpanIStream in{nullptr, nullptr};
  StringOStream out{none};
  bool inLent = false;
  bool outLent = false;
};

// One set per thread, so the lent flags need no lock.
ThreadStreams& threadStreams() {
  thread_local ThreadStreams streams;
  return streams;
}

}  // namespace

BorrowedIStream::BorrowedIStream(const std::string& s) {
  ThreadStreams& t = threadStreams();
  const char* first = s.data();
  const char* last = first + s.size();
  // A borrow nested in another on the same thread, as when a stream operator parses a string of
  // its own, finds the stream lent and gets one from the heap. The text itself is not copied and
  // must outlive the borrower.
  own_ = t.inLent;
  if (own_) {
    stream_ = new SpanIStream(first, last);
  } else {
    t.inLent = true;
    stream_ = &t.in;
    stream_->reset(first, last);
  }
}

BorrowedIStream::~BorrowedIStream() {
  if (own_) {
    delete stream_;
  } else {
    // Drops the pointers into the caller's text before the stream is free again. The flag belongs
    // to the current thread, so a borrower must be destroyed on the thread that created it.
    stream_->reset(nullptr, nullptr);
    threadStreams().inLent = false;
  }
}

BorrowedOStream::BorrowedOStream(std::string& out) {
  ThreadStreams& t = threadStreams();
  own_ = t.outLent;
  if (own_) {
    stream_ = new StringOStream(out);
  } else {
    t.outLent = true;
    stream_ = &t.out;
    stream_->reset(out);
  }
}

BorrowedOStream::~BorrowedOStream() {
  if (own_) {
    delete stream_;
  } else {
    ThreadStreams& t = threadStreams();
    // Detaches the stream from the caller's string, which may be destroyed once the loan ends.
    stream_->reset(t.none);
    t.outLent = false;
  }
}

}  // namespace textio

std::ostream& operator<<(std::ostream& os, const Color& c) {
  char buf[4 * textio::FORMAT_BUFFER_SIZE + 2];
  char* p = buf;
  *p++ = '(';
  for (unsigned int i = 0; i < 4; ++i) {
    if (i > 0) *p++ = ',';
    // Components are written as numbers, not characters, giving text such as "(255,0,0,255)".
    p += textio::formatUInt(p, c[i]);
  }
  *p++ = ')';
  return os.write(buf, p - buf);
}

// c is assigned only after the closing parenthesis, so a failure leaves it unchanged. A component
// above 255 fails, as in "(256,0,0,0)". Unlike readCoord(), what was consumed is not given back.
std::istream& operator>>(std::istream& is, Color& c) {
  unsigned int comp[4];
  for (unsigned int i = 0; i < 4; ++i) {
    if (!textio::expectChar(is, i == 0 ? '(' : ',') || !textio::readUInt(is, comp[i]) ||
        comp[i] > 255) {
      is.setstate(std::ios_base::failbit);
      return is;
    }
  }
  if (textio::expectChar(is, ')'))
    c = Color(static_cast<unsigned char>(comp[0]), static_cast<unsigned char>(comp[1]),
              static_cast<unsigned char>(comp[2]), static_cast<unsigned char>(comp[3]));
  return is;
}

}  // namespace vkr
