// Binary forms of the value types: exact bytes, round trips that consume
// exactly what writeb wrote, short input, and counted forms whose count lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "vekra/Color.h"
#include "vekra/Edge.h"
#include "vekra/PropertyTypes.h"
#include "vekra/SerializableType.h"
#include "vekra/Vector.h"

using namespace vkr;

namespace {

// Narrows each int to one char, so hex values and letters can share a list. Zero bytes are kept,
// whereas a string built from a plain literal would end at the first one.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

// An input stream buffer that hands out at most 7 bytes at a time and never
// says how much is left, so readers cannot size anything from the stream.
class TrickleBuf : public std::streambuf {
 public:
  explicit TrickleBuf(const std::string& data) : data_(data) {}

 protected:
  // Called once the current piece is used up. It copies the next one and moves pos_ on: 16 bytes
  // of data arrive as 7, 7 and 2, and the call after that returns eof.
  int_type underflow() override {
    if (pos_ >= data_.size()) return traits_type::eof();
    const std::size_t n = std::min<std::size_t>(sizeof(buf_), data_.size() - pos_);
    std::memcpy(buf_, data_.data() + pos_, n);
    pos_ += n;
    setg(buf_, buf_, buf_ + n);
    // to_int_type keeps a 0xFF byte distinct from eof; returning the plain char could end the
    // input early where char is signed.
    return traits_type::to_int_type(buf_[0]);
  }

 private:
  std::string data_;
  // Counts the bytes already copied into buf_, which may be ahead of what the reader has taken.
  std::size_t pos_ = 0;
  // Seven is no multiple of 4, 8 or 12, so values straddle refills: after a 4-byte count the first
  // piece holds just 3 bytes of what follows.
  char buf_[7];
};

// An input stream over data of either kind: a string stream (which tells how
// much it holds) or a trickle.
class Input {
 public:
  // In the trickle case the buffer has to exist before the stream that is built on it. The string
  // stream brings its own buffer, so buf_ stays null there.
  Input(const std::string& data, bool trickle) {
    if (trickle) {
      buf_.reset(new TrickleBuf(data));
      is_.reset(new std::istream(buf_.get()));
    } else {
      is_.reset(new std::istringstream(data));
    }
  }
  std::istream& stream() { return *is_; }
  // Drains what a reader left behind. The state is cleared first, because get() returns nothing on
  // a stream with eofbit or failbit set. The loop ends on a failed get, so the stream is left in a
  // failed state.
  std::string rest() {
    is_->clear();
    std::string r;
    char c;
    while (is_->get(c)) r.push_back(c);
    return r;
  }

 private:
  // Declared before is_ so that it is destroyed after it: members go in reverse order, and the
  // stream must not outlive the buffer it points to.
  std::unique_ptr<std::streambuf> buf_;
  std::unique_ptr<std::istream> is_;
};

// VT cannot be deduced from a nested RealType, so callers name it, as in
// writeb<GraphType>(nullptr).
template <typename VT>
std::string writeb(const typename VT::RealType& v) {
  std::ostringstream os;
  VT::writeb(os, v);
  return os.str();
}

// --- fixed-size forms ---

template <typename VT>
struct Fixed;

template <>
struct Fixed<BooleanType> {
  static bool value() { return true; }
  static std::string image() { return bytes({1}); }
  static unsigned int size() { return 1; }
};
// -3 is 0xFFFFFFFD in two's complement, and the low byte comes first: FD FF FF FF.
template <>
struct Fixed<IntegerType> {
  static int value() { return -3; }
  static std::string image() { return bytes({0xFD, 0xFF, 0xFF, 0xFF}); }
  static unsigned int size() { return 4; }
};
// 1.0 has the bit pattern 0x3FF0000000000000, so with the low byte first its two non-zero bytes
// come last.
template <>
struct Fixed<DoubleType> {
  static double value() { return 1.0; }
  static std::string image() { return bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); }
  static unsigned int size() { return 8; }
};
// Three 4-byte floats in order, low byte first: 1 is 0x3F800000, 2.5 is 0x40200000 and -3 is
// 0xC0400000.
template <>
struct Fixed<PointType> {
  static Coord value() { return Coord(1, 2.5f, -3); }
  static std::string image() {
    return bytes({0, 0, 0x80, 0x3F, 0, 0, 0x20, 0x40, 0, 0, 0x40, 0xC0});
  }
  static unsigned int size() { return 12; }
};
// Inherits value, image and size, which holds SizeType to the same bytes as PointType.
template <>
struct Fixed<SizeType> : Fixed<PointType> {};
// Four different channel values, so a swapped pair would show in the image.
template <>
struct Fixed<ColorType> {
  static Color value() { return Color(1, 2, 3, 4); }
  static std::string image() { return bytes({1, 2, 3, 4}); }
  static unsigned int size() { return 4; }
};

template <typename VT>
class FixedForm : public ::testing::Test {};
typedef ::testing::Types<BooleanType, IntegerType, DoubleType, PointType, SizeType, ColorType> FixedTypes;
TYPED_TEST_SUITE(FixedForm, FixedTypes);

TYPED_TEST(FixedForm, WritesItsImageOfValueSizeBytes) {
  EXPECT_EQ(Fixed<TypeParam>::size(), TypeParam::valueSize());
  EXPECT_EQ(Fixed<TypeParam>::image(), writeb<TypeParam>(Fixed<TypeParam>::value()));
}

// The value starts at the default, which differs from Fixed::value() for each listed type, so a
// read that stored nothing would be noticed. The tail gives a reader that takes too much something
// to take.
TYPED_TEST(FixedForm, ReadConsumesExactlyValueSizeBytes) {
  std::istringstream is(Fixed<TypeParam>::image() + "TAIL");
  typename TypeParam::RealType v = TypeParam::defaultValue();
  ASSERT_TRUE(TypeParam::readb(is, v));
  EXPECT_EQ(Fixed<TypeParam>::value(), v);
  EXPECT_EQ(std::streampos(TypeParam::valueSize()), is.tellg());
}

// One byte is cut from the image, which leaves an empty input for BooleanType and 11 of 12 bytes
// for a point. No partly read value may reach v.
TYPED_TEST(FixedForm, ShortInputFailsAndLeavesTheValue) {
  const std::string image = Fixed<TypeParam>::image();
  std::istringstream is(image.substr(0, image.size() - 1));
  const typename TypeParam::RealType before = TypeParam::defaultValue();
  typename TypeParam::RealType v = before;
  EXPECT_FALSE(TypeParam::readb(is, v));
  EXPECT_EQ(before, v);
}

TEST(BooleanBinary, AnyNonZeroByteReadsAsTrue) {
  for (int b : {0, 1, 2, 0x80, 0xFF}) {
    std::istringstream is(bytes({b}));
    // Starts as the opposite of the expected result, so the reader has to store something for both
    // outcomes.
    bool v = b == 0;
    ASSERT_TRUE(BooleanType::readb(is, v));
    EXPECT_EQ(b != 0, v) << b;
  }
}

// The fixed-size readers take their bytes straight from the stream buffer;
// they must leave the stream as is.read would: same state bits, same
// position, for full and short input and for streams already at their end
// or failed.
TEST(RawRead, LeavesTheStatesAndPositionOfIstreamRead) {
  // One input, the number of bytes asked for, and the state bits set on both streams before the
  // read.
  struct Case {
    const char* what;
    std::string input;
    std::size_t wanted;
    std::ios::iostate before;
  };
  const Case cases[] = {
      {"whole", "abcdefgh", 4, std::ios::goodbit},
      {"all that is left", "abcd", 4, std::ios::goodbit},
      {"short", "ab", 4, std::ios::goodbit},
      {"empty", "", 1, std::ios::goodbit},
      {"at its end", "abcd", 4, std::ios::eofbit},
      {"failed", "abcd", 4, std::ios::failbit},
      {"one of eight", "abcdefgh", 1, std::ios::goodbit},
      {"twelve", "0123456789ab", 12, std::ios::goodbit},
  };
  // Runs the same request through istream::read and readBytes on two equal streams, then compares
  // result, state bits, bytes and position. The 16-byte arrays must hold the largest request,
  // which is 12.
  for (const Case& c : cases) {
    std::istringstream viaRead(c.input), viaBytes(c.input);
    viaRead.setstate(c.before);
    viaBytes.setstate(c.before);
    char a[16] = {0}, b[16] = {0};
    const bool readOk = bool(viaRead.read(a, static_cast<std::streamsize>(c.wanted)));
    EXPECT_EQ(binio::readBytes(viaBytes, b, c.wanted), readOk) << c.what;
    EXPECT_EQ(viaBytes.rdstate(), viaRead.rdstate()) << c.what;
    // Bytes are compared after a full read only; what a short read leaves in the array is not part
    // of this check.
    if (readOk) {
      EXPECT_EQ(std::string(b, c.wanted), std::string(a, c.wanted)) << c.what;
    }
    // tellg() returns -1 on a failed stream, so without clearing, two failed streams would compare
    // equal wherever they stood.
    viaRead.clear();
    viaBytes.clear();
    EXPECT_EQ(viaBytes.tellg(), viaRead.tellg()) << c.what;
  }
}

TEST(FixedDefaults, AreTheDocumentedValues) {
  EXPECT_FALSE(BooleanType::defaultValue());
  EXPECT_EQ(0, IntegerType::defaultValue());
  EXPECT_EQ(0.0, DoubleType::defaultValue());
  EXPECT_EQ(Coord(0, 0, 0), PointType::defaultValue());
  EXPECT_EQ(Coord(0, 0, 0), SizeType::defaultValue());
  EXPECT_EQ(Color(0, 0, 0, 255), ColorType::defaultValue());
  EXPECT_EQ(nullptr, GraphType::defaultValue());
  EXPECT_EQ(4u, GraphType::valueSize());
  EXPECT_TRUE(StringType::defaultValue().empty());
  EXPECT_TRUE(LineType::defaultValue().empty());
  EXPECT_TRUE(EdgeSetType::defaultValue().empty());
}

// --- counted forms ---

template <typename VT>
struct Counted;

// The count is four bytes, low byte first, and the characters follow without a terminator. The big
// sample ends in different letters, so a lost or misplaced tail changes the value.
template <>
struct Counted<StringType> {
  static std::string sample() { return "ab"; }
  static std::string image() { return bytes({2, 0, 0, 0, 'a', 'b'}); }
  static std::string big() { return std::string(200000, 'x') + "end"; }
};
// Counts nest: 4 bytes for the vector, then 4 more before each string. The sample takes 4 + (4 +
// 1) + (4 + 0) = 13 bytes, and the empty string is just its zero count.
template <>
struct Counted<StringVectorType> {
  static std::vector<std::string> sample() { return {"a", ""}; }
  static std::string image() { return bytes({2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 0}); }
  static std::vector<std::string> big() { return std::vector<std::string>(30000, "abc"); }
};
// Each flag takes a whole byte, so the big value fills 100000 bytes after its count, with a true
// at every third index.
template <>
struct Counted<BooleanVectorType> {
  static std::vector<bool> sample() { return {true, false}; }
  static std::string image() { return bytes({2, 0, 0, 0, 1, 0}); }
  static std::vector<bool> big() {
    std::vector<bool> v(100000);
    for (std::size_t i = 0; i < v.size(); i += 3) v[i] = true;
    return v;
  }
};
template <>
struct Counted<LineType> {
  static Bends sample() { return {Coord(1, 2.5f, -3)}; }
  static std::string image() {
    return bytes({1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x20, 0x40, 0, 0, 0x40, 0xC0});
  }
  static Bends big() {
    Bends v;
    for (int i = 0; i < 20000; ++i) v.push_back(Coord(float(i), float(-i), 0.5f));
    return v;
  }
};
// The sample is given as 5, 1 but the image holds 1, 5, because a std::set is walked in ascending
// order.
template <>
struct Counted<EdgeSetType> {
  static std::set<edge> sample() { return {edge(5), edge(1)}; }
  static std::string image() { return bytes({2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}); }
  // Ids run from 0 to 29999 * 7 = 209993 with gaps of 7, so they are distinct and take 120000
  // bytes.
  static std::set<edge> big() {
    std::set<edge> s;
    for (unsigned int i = 0; i < 30000; ++i) s.insert(edge(i * 7));
    return s;
  }
};
template <>
struct Counted<SerializableVectorType<int, 0>> {
  static std::vector<int> sample() { return {1, 2, -3}; }
  static std::string image() {
    return bytes({3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF});
  }
  static std::vector<int> big() {
    std::vector<int> v(50000);
    // The first seven elements are negative (-7 to -1), so the big value covers both signs.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = int(i) - 7;
    return v;
  }
};
template <>
struct Counted<SerializableVectorType<double, 0>> {
  static std::vector<double> sample() { return {1.0}; }
  static std::string image() { return bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); }
  static std::vector<double> big() {
    std::vector<double> v(20000);
    // Most thirds have no exact binary form, so rounding on the way would show up in the exact
    // comparison.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = double(i) / 3;
    return v;
  }
};
template <>
struct Counted<SerializableVectorType<Color, 1>> {
  static std::vector<Color> sample() { return {Color(1, 2, 3, 4), Color()}; }
  static std::string image() { return bytes({2, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 255}); }
  static std::vector<Color> big() {
    std::vector<Color> v(40000);
    // The index is spread over two channels, so the 40000 colours all differ: index 300 becomes
    // (44,1,7,9). A shifted or repeated block would be noticed.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = Color(i & 255, (i >> 8) & 255, 7, 9);
    return v;
  }
};
// Takes image() from the line form, so both types must write the same bytes. sample() and big()
// are declared again to return a std::vector<Coord>.
template <>
struct Counted<SerializableVectorType<Coord, 1>> : Counted<LineType> {
  static std::vector<Coord> sample() { return Counted<LineType>::sample(); }
  static std::vector<Coord> big() { return Counted<LineType>::big(); }
};

template <typename VT>
class CountedForm : public ::testing::Test {};
typedef ::testing::Types<StringType, StringVectorType, BooleanVectorType, LineType, EdgeSetType,
                         SerializableVectorType<int, 0>, SerializableVectorType<double, 0>,
                         SerializableVectorType<Color, 1>, SerializableVectorType<Coord, 1>>
    CountedTypes;
TYPED_TEST_SUITE(CountedForm, CountedTypes);

// A value size of 0 marks a form whose length varies. An empty value is still written, as a bare
// zero count.
TYPED_TEST(CountedForm, HasNoFixedSizeAndWritesCountThenElements) {
  EXPECT_EQ(0u, TypeParam::valueSize());
  EXPECT_EQ(Counted<TypeParam>::image(), writeb<TypeParam>(Counted<TypeParam>::sample()));
  EXPECT_EQ(bytes({0, 0, 0, 0}), writeb<TypeParam>(TypeParam::defaultValue()));
}

// Round trips over a string stream and over a trickle, a small value and one
// larger than a read chunk, each followed by bytes that must stay unread.
TYPED_TEST(CountedForm, ReadConsumesExactlyWhatWasWritten) {
  typedef typename TypeParam::RealType V;
  for (const V& value : {Counted<TypeParam>::sample(), Counted<TypeParam>::big(), V()}) {
    for (bool trickle : {false, true}) {
      Input in(writeb<TypeParam>(value) + "TAIL", trickle);
      // Starts with elements in it, so a reader that appended instead of replacing would fail,
      // most plainly for the empty value.
      V v = Counted<TypeParam>::sample();
      ASSERT_TRUE(TypeParam::readb(in.stream(), v)) << trickle;
      EXPECT_TRUE(value == v) << trickle;
      EXPECT_EQ("TAIL", in.rest()) << trickle;
    }
  }
}

// A count promising more than the input holds fails after what is there; the
// readers grow as bytes arrive, so no single allocation exceeds a read chunk
// plus a small multiple of the bytes actually given (a count of 0xFFFFFFFF on
// a 4-byte stream must not buy gigabytes).
TYPED_TEST(CountedForm, CountLargerThanTheInputFails) {
  typedef typename TypeParam::RealType V;
  const std::string payload = Counted<TypeParam>::image().substr(4);
  // In order: a huge count with nothing behind it; the same count before a few real elements;
  // 0x7FFFFFFF, still positive as a signed int, before a big payload; and a true count whose last
  // byte of data is cut off.
  const std::string cases[] = {
      bytes({0xFF, 0xFF, 0xFF, 0xFF}),
      bytes({0xFF, 0xFF, 0xFF, 0xFF}) + payload,
      bytes({0xFF, 0xFF, 0xFF, 0x7F}) + writeb<TypeParam>(Counted<TypeParam>::big()).substr(4),
      Counted<TypeParam>::image().substr(0, Counted<TypeParam>::image().size() - 1),
  };
  for (const std::string& data : cases) {
    for (bool trickle : {false, true}) {
      Input in(data, trickle);
      V v;
      // Created after the input and the value, so their own allocations are not recorded. For the
      // bare 4-byte count the limit is READ_CHUNK_BYTES + 32.
      AllocationProbe probe;
      EXPECT_FALSE(TypeParam::readb(in.stream(), v)) << data.size() << " " << trickle;
      EXPECT_LE(probe.largest(), binio::READ_CHUNK_BYTES + 8 * data.size()) << data.size() << " " << trickle;
    }
  }
}

// Three of the four count bytes are there. With no count known, the old elements must survive, so
// the reader may not empty v before it has the count.
TYPED_TEST(CountedForm, CutCountFailsAndLeavesTheValue) {
  typedef typename TypeParam::RealType V;
  std::istringstream is(bytes({1, 0, 0}));
  V v = Counted<TypeParam>::sample();
  EXPECT_FALSE(TypeParam::readb(is, v));
  EXPECT_TRUE(Counted<TypeParam>::sample() == v);
}

// The count gives the ids stored, not the distinct ones: 3 ids, 4, 4 and 2, produce a set of two.
// The ids need not be sorted either.
TEST(EdgeSetBinary, DuplicateIdsCollapse) {
  std::istringstream is(bytes({3, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}));
  std::set<edge> v;
  ASSERT_TRUE(EdgeSetType::readb(is, v));
  EXPECT_EQ((std::set<edge>{edge(2), edge(4)}), v);
}

TEST(GraphBinary, WithoutARootOnlyIdZeroReads) {
  Graph* g = reinterpret_cast<Graph*>(&g);  // never dereferenced: must be replaced
  std::istringstream zero(bytes({0, 0, 0, 0}));
  ASSERT_TRUE(GraphType::readb(zero, g));
  EXPECT_EQ(nullptr, g);
  // Id 3 is complete, so the failure comes from having no graph to look it up in, not from short
  // input.
  std::istringstream three(bytes({3, 0, 0, 0, 'x'}));
  EXPECT_FALSE(GraphType::readb(three, g));
  EXPECT_EQ(bytes({0, 0, 0, 0}), writeb<GraphType>(nullptr));
}

}  // namespace
