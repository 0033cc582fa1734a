// The typed values of the JSON document of `vkrb dump`, built from the
// events of a streaming parse: one Scalar per number, string, boolean or
// null, open/close per array or object. Internal to JsonRead.cpp.
#ifndef VEKRA_FORMATS_JSONVALUES_H
#define VEKRA_FORMATS_JSONVALUES_H

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Edge.h"
#include "vekra/PropertyTypes.h"
#include "vekra/Vector.h"

namespace vkfmt {
namespace json {

// Bad input, found at a place relative to the value being read: sub is the
// rest of the path from there ("[2]", "" for the value itself).
struct Fault {
  std::string sub;
  std::string why;
};

[[noreturn]] inline void fail(const std::string& why) { throw Fault{std::string(), why}; }
[[noreturn]] inline void failAt(std::size_t index, const std::string& why) {
  throw Fault{"[" + std::to_string(index) + "]", why};
}
// Adds the position of an element in front of a fault found inside it.
[[noreturn]] inline void rethrowAt(std::size_t index, Fault& f) {
  f.sub = "[" + std::to_string(index) + "]" + f.sub;
  throw;
}

// One scalar event. Numbers keep their text (valid during the event) and
// the integer or double they denote exactly; "-0" is a negative zero double.
struct Scalar {
  enum Kind { NUL, BOOL, UINT, INT, DOUBLE, STRING } kind;
  explicit Scalar(Kind kind) : kind(kind) {}
  bool b = false;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double d = 0;
  std::string_view text;

  bool isNumber() const { return kind == UINT || kind == INT || kind == DOUBLE; }
  bool isNegativeZero() const { return kind == DOUBLE && d == 0.0 && std::signbit(d); }
  double asDouble() const { return kind == UINT ? static_cast<double>(u) : kind == INT ? static_cast<double>(i) : d; }
};

inline constexpr char ID_RANGE[] = " (an integer from 0 to 4294967294)";

inline unsigned int idOf(const Scalar& s, const char* what) {
  if (s.kind != Scalar::UINT || s.u >= 0xFFFFFFFFu) fail(std::string("expected ") + what + ID_RANGE);
  return static_cast<unsigned int>(s.u);
}

// Any u32, 0xFFFFFFFF included: graph ids and the ids an edge set holds
// (which need not name an edge) have no invalid value.
inline constexpr char U32_RANGE[] = " (an integer from 0 to 4294967295)";
inline unsigned int u32Of(const Scalar& s, const char* what) {
  if (s.kind != Scalar::UINT || s.u > 0xFFFFFFFFu) fail(std::string("expected ") + what + U32_RANGE);
  return static_cast<unsigned int>(s.u);
}

inline double doubleOf(const Scalar& s) {
  if (s.isNumber()) return s.asDouble();
  if (s.kind == Scalar::STRING) {
    if (s.text == "nan") return std::nan("");
    if (s.text == "inf") return HUGE_VAL;
    if (s.text == "-inf") return -HUGE_VAL;
  }
  fail("expected a number, or \"nan\", \"inf\" or \"-inf\"");
}

// Read from the number's own text as a binary32, so that the shortest text
// of a float gives back that float.
inline float floatOf(const Scalar& s) {
  const double d = doubleOf(s);
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) fail("number out of the range of a float");
  if (s.isNumber()) {
    float f = 0;
    const std::from_chars_result r = std::from_chars(s.text.data(), s.text.data() + s.text.size(), f);
    if (r.ec == std::errc() && r.ptr == s.text.data() + s.text.size()) return f;
  }
  return static_cast<float>(d);
}

inline int intOf(const Scalar& s) {
  if (s.isNegativeZero()) return 0;
  if (s.kind == Scalar::UINT && s.u <= 2147483647u) return static_cast<int>(s.u);
  if (s.kind == Scalar::INT && s.i >= -2147483647 - 1) return static_cast<int>(s.i);
  fail("expected an integer from -2147483648 to 2147483647");
}

inline std::string stringOf(const Scalar& s) {
  if (s.kind != Scalar::STRING) fail("expected a string");
  return std::string(s.text);
}

inline int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline constexpr char COLOR_FORMS[] = "expected [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"";

// "#rrggbb" (opaque) or "#rrggbbaa".
inline vkr::Color colorOfText(std::string_view t) {
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#') fail(COLOR_FORMS);
  unsigned char c[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; 1 + 2 * k < t.size(); ++k) {
    const int hi = hexDigit(t[1 + 2 * k]), lo = hexDigit(t[2 + 2 * k]);
    if (hi < 0 || lo < 0) fail(COLOR_FORMS);
    c[k] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return vkr::Color(c[0], c[1], c[2], c[3]);
}

// Builds one value of type T from its events: begin() before the first
// event, then each call returns true when the value is complete. Bad input
// throws a Fault relative to the value.
template <typename T>
class Builder;

// Scalars: complete at their one event; an array or object is refused.
template <typename T, T (*Of)(const Scalar&), const char* Expected>
class ScalarBuilder {
 public:
  void begin() {}
  bool scalar(const Scalar& s) {
    value = Of(s);
    return true;
  }
  [[noreturn]] bool open(bool) { fail(Expected); }
  bool close() { return true; }  // never reached
  T value = T();
};

inline bool boolOf(const Scalar& s) {
  if (s.kind != Scalar::BOOL) fail("expected true or false");
  return s.b;
}

inline constexpr char E_BOOL[] = "expected true or false";
inline constexpr char E_INT[] = "expected an integer from -2147483648 to 2147483647";
inline constexpr char E_DOUBLE[] = "expected a number, or \"nan\", \"inf\" or \"-inf\"";
inline constexpr char E_STRING[] = "expected a string";

template <>
class Builder<bool> : public ScalarBuilder<bool, boolOf, E_BOOL> {};
template <>
class Builder<int> : public ScalarBuilder<int, intOf, E_INT> {};
template <>
class Builder<double> : public ScalarBuilder<double, doubleOf, E_DOUBLE> {};
template <>
class Builder<std::string> : public ScalarBuilder<std::string, stringOf, E_STRING> {};

// A fixed number of components in one array: points [x, y, z] and colours
// [r, g, b, a] (which also come as "#rrggbb" text).
template <typename T, unsigned int N>
class FixedBuilder {
 public:
  void begin() {
    inside = false;
    count = 0;
  }
  bool scalar(const Scalar& s) {
    if (!inside) return whole(s);
    if (count == N) fail(expected());
    component(s);
    ++count;
    return false;
  }
  bool open(bool array) {
    if (inside) failAt(count, componentExpected());
    if (!array) fail(expected());
    inside = true;
    return false;
  }
  bool close() {
    if (count != N) fail(expected());
    return true;
  }
  T value = T();

 protected:
  virtual ~FixedBuilder() {}
  virtual const char* expected() const = 0;
  virtual const char* componentExpected() const = 0;
  virtual bool whole(const Scalar&) { fail(expected()); }
  virtual void component(const Scalar& s) = 0;
  bool inside = false;
  unsigned int count = 0;
};

template <>
class Builder<vkr::Coord> : public FixedBuilder<vkr::Coord, 3> {
  const char* expected() const override { return "expected [x, y, z]"; }
  const char* componentExpected() const override { return E_DOUBLE; }
  void component(const Scalar& s) override {
    try {
      value[count] = floatOf(s);
    } catch (Fault& f) {
      rethrowAt(count, f);
    }
  }
};

template <>
class Builder<vkr::Color> : public FixedBuilder<vkr::Color, 4> {
  const char* expected() const override { return COLOR_FORMS; }
  const char* componentExpected() const override { return "expected an integer from 0 to 255"; }
  bool whole(const Scalar& s) override {
    if (s.kind != Scalar::STRING) fail(COLOR_FORMS);
    value = colorOfText(s.text);
    return true;
  }
  void component(const Scalar& s) override {
    if (s.kind != Scalar::UINT || s.u > 255) failAt(count, componentExpected());
    value[count] = static_cast<unsigned char>(s.u);
  }
};

// A graph value: the id of a subgraph (resolved by the caller), 0 for null.
struct GraphRef {
  unsigned int id = 0;
};
template <>
class Builder<GraphRef> {
 public:
  void begin() {}
  bool scalar(const Scalar& s) {
    if (s.kind == Scalar::NUL) {
      value.id = 0;
      return true;
    }
    if (s.kind != Scalar::UINT || s.u == 0 || s.u > 0xFFFFFFFFu) fail(EXPECTED);
    value.id = static_cast<unsigned int>(s.u);
    return true;
  }
  [[noreturn]] bool open(bool) { fail(EXPECTED); }
  bool close() { return true; }
  GraphRef value;

 private:
  static constexpr const char* EXPECTED = "expected the id of a subgraph, or null";
};

// Arrays of elements of one type: vectors, and sets of edge ids.
template <typename Container, typename Element>
class ListBuilder {
 public:
  void begin() {
    inside = false;
    inElement = false;
    count = 0;
    value.clear();
  }
  bool scalar(const Scalar& s) {
    if (!inside) fail(expected);
    if (!inElement) element.begin();
    inElement = true;
    feed([&] { return element.scalar(s); });
    return false;
  }
  bool open(bool array) {
    if (!inside) {
      if (!array) fail(expected);
      inside = true;
      return false;
    }
    if (!inElement) element.begin();
    inElement = true;
    feed([&] { return element.open(array); });
    return false;
  }
  bool close() {
    if (!inElement) return true;
    feed([&] { return element.close(); });
    return false;
  }
  // Room for n elements, when the caller knows how many follow (a vector
  // then grows once instead of doubling); nothing for other containers.
  void reserve(std::size_t n) {
    if constexpr (std::is_same<Container, std::vector<Element>>::value) value.reserve(n);
  }
  Container value;

 protected:
  explicit ListBuilder(const char* expected) : expected(expected) {}

 private:
  template <typename Event>
  void feed(Event event) {
    bool done;
    try {
      done = event();
    } catch (Fault& f) {
      rethrowAt(count, f);
    }
    if (done) {
      add(element.value);
      inElement = false;
      ++count;
    }
  }
  template <typename E>
  void add(const E& e) {
    value.insert(value.end(), e);
  }

  const char* expected;
  Builder<Element> element;
  bool inside = false;
  bool inElement = false;
  std::size_t count = 0;
};

template <typename T>
class Builder<std::vector<T>> : public ListBuilder<std::vector<T>, T> {
 public:
  Builder() : ListBuilder<std::vector<T>, T>("expected an array") {}
};

// The bends of a layout edge value: points.
template <>
class Builder<vkr::Bends> : public ListBuilder<vkr::Bends, vkr::Coord> {
 public:
  Builder() : ListBuilder<vkr::Bends, vkr::Coord>("expected an array") {}
};

// An edge id inside a set of edges.
struct EdgeId {
  unsigned int id = 0;
  operator vkr::edge() const { return vkr::edge(id); }
};
inline EdgeId edgeIdOf(const Scalar& s) { return EdgeId{u32Of(s, "an edge id")}; }
inline constexpr char E_EDGE_ID[] = "expected an edge id (an integer from 0 to 4294967295)";
template <>
class Builder<EdgeId> : public ScalarBuilder<EdgeId, edgeIdOf, E_EDGE_ID> {};

template <>
class Builder<std::set<vkr::edge>> : public ListBuilder<std::set<vkr::edge>, EdgeId> {
 public:
  Builder() : ListBuilder<std::set<vkr::edge>, EdgeId>("expected an array of edge ids") {}
};

}  // namespace json
}  // namespace vkfmt

#endif
