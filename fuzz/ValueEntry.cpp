// Fuzz entry: the text and binary readers of every value type.
#include <algorithm>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "vekra/Graph.h"
#include "vekra/GraphAbstract.h"
#include "vekra/PropertyTypes.h"
#include "vekra/SerializableType.h"

namespace vkrfuzz {

namespace {

typedef std::char_traits<char> Traits;

// Input stream buffer over bytes that makes at most `step` of them available
// per refill, the way a pipe or a file read in pieces does; seekable over the
// whole range (the point reader rewinds). Tracks how many bytes were taken.
class PieceBuf : public std::streambuf {
 public:
  // Callers pass the input's length as step, which is 0 for an empty input; the lower bound of 1
  // keeps the piece set up by underflow from being empty, since it reads that piece's first byte
  // straight away.
  PieceBuf(const char* first, const char* last, std::size_t step)
      : first(first), last(last), next(first), step(std::max<std::size_t>(step, 1)) {
    // With an empty get area the first read goes to underflow, and consumed() starts at 0.
    setg(nullptr, nullptr, nullptr);
  }
  // Bytes extracted so far.
  std::size_t consumed() const { return static_cast<std::size_t>(next - first) - static_cast<std::size_t>(egptr() - gptr()); }

 protected:
  // Exposes the next piece and moves next to its end, so next runs ahead of the reader by the
  // unread part of the piece, which consumed() subtracts. Seven bytes with step 3 arrive as 3, 3
  // and 1; after four are read, next is at 6 with two unread, giving 4.
  int_type underflow() override {
    if (gptr() != egptr()) return Traits::to_int_type(*gptr());
    if (next == last) return Traits::eof();
    const std::size_t n = std::min(step, static_cast<std::size_t>(last - next));
    char* p = const_cast<char*>(next);  // never written through
    setg(p, p, p + n);
    next += n;
    return Traits::to_int_type(*gptr());
  }
  // Serves tellg as well, which asks for offset 0 from the current position. A target outside the
  // range returns -1 and leaves the position as it was; the end itself is a valid target.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    const off_type here = static_cast<off_type>(consumed());
    // The current position has to come from consumed(), because next already counts bytes the
    // reader has not taken.
    const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? here : last - first;
    const off_type target = base + off;
    if (target < 0 || target > last - first) return pos_type(off_type(-1));
    next = first + target;
    // Dropping the piece forces a refill from the new position and makes consumed() equal to
    // target. After a rewind it therefore gives the position, not the total of bytes read.
    setg(nullptr, nullptr, nullptr);
    return pos_type(target);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

 private:
  const char* first;
  const char* last;
  const char* next;
  std::size_t step;
};

// A root with the subgraphs 1, 2 and 3 (3 inside 2), which graph values name.
const vkr::Graph* graphRoot() {
  // Built on the first call and kept for the life of the process, so each graph value read
  // resolves against the same root.
  static const vkr::Graph* root = [] {
    vkr::GraphAbstract* g = new vkr::GraphAbstract();
    g->addSubGraph(1, nullptr, "");
    if (vkr::GraphAbstract* two = dynamic_cast<vkr::GraphAbstract*>(g->addSubGraph(2, nullptr, "")))
      two->addSubGraph(3, nullptr, "");
    return g;
  }();
  return root;
}

// GraphType with the forms that resolve ids below graphRoot().
struct RootedGraphType : vkr::GraphType {
  // These forms hide the base class's, so the templates below can call each reader with the same
  // arguments for graphs as for other types. Writing and defaults still come from GraphType.
  static bool readb(std::istream& is, RealType& v) { return GraphType::readb(is, v, graphRoot()); }
  static bool read(std::istream& is, RealType& v) { return GraphType::read(is, v, graphRoot()); }
  static bool fromString(RealType& v, const std::string& s) { return GraphType::fromString(v, s, graphRoot()); }
};

template <class T>
std::string binaryForm(const typename T::RealType& v) {
  std::string out;
  vkr::textio::StringOStream os(out);
  T::writeb(os, v);
  return out;
}

template <class T>
std::string textForm(const typename T::RealType& v) {
  std::string out;
  vkr::textio::StringOStream os(out);
  T::write(os, v);
  return out;
}

// readValue casts two bits of the input to this type, so the order of the enumerators decides
// which reader an input selects.
enum Reader { READB, READB_IN_PIECES, READ, FROM_STRING };

// Bytes per refill of READB_IN_PIECES: small and odd, so that counts and
// elements straddle refills.
const std::size_t PIECE = 3;

// Returns an empty string when the checks hold or the input is rejected properly, otherwise a
// description of the failure.
template <class T>
std::string checkBinary(const char* first, const char* last, std::size_t step) {
  typename T::RealType v = T::defaultValue();
  PieceBuf buffer(first, last, step);
  std::istream in(&buffer);
  // Rejecting malformed bytes is a normal outcome, provided the stream's fail state reports it
  // too.
  if (!T::readb(in, v)) return in.fail() ? std::string() : "readb failed without failing its stream";
  const std::size_t consumed = buffer.consumed();
  // A valueSize() of 0 turns this check off.
  if (T::valueSize() != 0 && consumed != T::valueSize()) return "readb took other than valueSize() bytes";

  // The written form is what was consumed (duplicates of an edge set
  // collapse, any non-zero boolean byte becomes 1), and reads back whole.
  const std::string bytes = binaryForm<T>(v);
  if (bytes.size() > consumed) return "writeb writes more bytes than readb took";
  typename T::RealType w = T::defaultValue();
  PieceBuf again(bytes.data(), bytes.data() + bytes.size(), step);
  std::istream in2(&again);
  if (!T::readb(in2, w)) return "the written binary form does not read back";
  if (again.consumed() != bytes.size()) return "the written binary form reads back short";
  // Bytes are compared rather than values, because a NaN is not equal to itself and would look
  // like a change.
  if (binaryForm<T>(w) != bytes) return "writeb, readb and writeb again changed the bytes";
  return std::string();
}

// Compares the first written text with the second, not with the input, which may spell the same
// value differently. Input left over after the value is not checked.
template <class T>
std::string checkText(const char* first, const char* last) {
  typename T::RealType v = T::defaultValue();
  PieceBuf buffer(first, last, static_cast<std::size_t>(last - first));
  std::istream in(&buffer);
  if (!T::read(in, v)) return in.fail() ? std::string() : "read failed without failing its stream";
  const std::string text = textForm<T>(v);
  typename T::RealType w = T::defaultValue();
  vkr::textio::SpanIStream in2(text);
  if (!T::read(in2, w)) return "the written text does not read back: " + text;
  if (textForm<T>(w) != text) return "write, read and write again changed the text: " + text;
  return std::string();
}

template <class T>
std::string checkFromString(const char* first, const char* last) {
  typename T::RealType v = T::defaultValue();
  // There is no stream here, so a false return alone counts as a proper rejection.
  if (!T::fromString(v, std::string(first, last))) return std::string();
  const std::string text = T::toString(v);
  typename T::RealType w = T::defaultValue();
  if (!T::fromString(w, text)) return "toString's text does not read back: " + text;
  if (T::toString(w) != text) return "toString, fromString and toString again changed the text: " + text;
  return std::string();
}

template <class T>
std::string check(Reader reader, const char* first, const char* last) {
  switch (reader) {
    case READB:
      return checkBinary<T>(first, last, static_cast<std::size_t>(last - first));
    case READB_IN_PIECES:
      return checkBinary<T>(first, last, PIECE);
    case READ:
      return checkText<T>(first, last);
    case FROM_STRING:
      return checkFromString<T>(first, last);
  }
  return std::string();
}

}  // namespace

// The first byte picks the check: its low four bits the value type, the next two the reader, while
// the top two are ignored. For example, 0x27 gives reader 2 (READ) and type 7 (EdgeSetType). The
// remaining bytes are the reader's input.
std::string readValue(const std::uint8_t* data, std::size_t size) {
  // Must come before data[0] is read. A size of 1 passes and gives the reader an empty range.
  if (size == 0) return std::string();
  const Reader reader = static_cast<Reader>((data[0] >> 4) & 3);
  const char* first = reinterpret_cast<const char*>(data + 1);
  const char* last = reinterpret_cast<const char*>(data + size);
  switch (data[0] & 15) {
    case 0:
      return check<vkr::BooleanType>(reader, first, last);
    case 1:
      return check<vkr::IntegerType>(reader, first, last);
    case 2:
      return check<vkr::DoubleType>(reader, first, last);
    case 3:
      return check<vkr::PointType>(reader, first, last);
    case 4:
      return check<vkr::SizeType>(reader, first, last);
    case 5:
      return check<vkr::LineType>(reader, first, last);
    case 6:
      return check<RootedGraphType>(reader, first, last);
    case 7:
      return check<vkr::EdgeSetType>(reader, first, last);
    case 8:
      return check<vkr::StringType>(reader, first, last);
    case 9:
      return check<vkr::StringVectorType>(reader, first, last);
    case 10:
      return check<vkr::BooleanVectorType>(reader, first, last);
    case 11:
      return check<vkr::ColorType>(reader, first, last);
    case 12:
      return check<vkr::SerializableVectorType<int, 0>>(reader, first, last);
    case 13:
      return check<vkr::SerializableVectorType<double, 0>>(reader, first, last);
    case 14:
      return check<vkr::SerializableVectorType<vkr::Color, 1>>(reader, first, last);
    // Reached only by 15, as the mask limits the value to 0 through 15 and the other values have
    // their own cases.
    default:
      return check<vkr::SerializableVectorType<vkr::Coord, 1>>(reader, first, last);
  }
}

}  // namespace vkrfuzz
