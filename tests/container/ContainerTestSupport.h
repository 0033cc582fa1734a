// Shared helpers of the container tests: white-box access to a container's
// representation, sample values per value type, and a value type that counts
// its live objects and copies.
#ifndef VEKRA_TESTS_CONTAINER_SUPPORT_H
#define VEKRA_TESTS_CONTAINER_SUPPORT_H

#include <set>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Iterator.h"
#include "vekra/MutableContainer.h"
#include "vekra/Vector.h"

namespace vkr {

struct MutableContainerInspector {
  enum { VECT = 0, HASH = 1 };
  template <typename T>
  static int state(const MutableContainer<T>& c) {
    return c.state;
  }
  template <typename T>
  static void forceState(MutableContainer<T>& c, int s) {
    c.state = static_cast<typename MutableContainer<T>::State>(s);
  }
  template <typename T>
  static unsigned int minIndex(const MutableContainer<T>& c) {
    return c.minIndex;
  }
  template <typename T>
  static unsigned int maxIndex(const MutableContainer<T>& c) {
    return c.maxIndex;
  }
  // Slots of the dense array (0 when there is none).
  template <typename T>
  static size_t slots(const MutableContainer<T>& c) {
    return c.vData ? c.vData->size() : 0;
  }
  // Dense slots holding the default.
  template <typename T>
  static size_t defaultSlots(const MutableContainer<T>& c) {
    size_t n = 0;
    if (c.vData)
      for (const auto& v : *c.vData) n += c.isDefaultSlot(v) ? 1 : 0;
    return n;
  }
  template <typename T>
  static bool hasDense(const MutableContainer<T>& c) {
    return c.vData != nullptr;
  }
  template <typename T>
  static bool hasSparse(const MutableContainer<T>& c) {
    return c.hData != nullptr;
  }
  template <typename T>
  static size_t entries(const MutableContainer<T>& c) {
    return c.hData ? c.hData->size() : 0;
  }
  template <typename T>
  static double ratio(const MutableContainer<T>& c) {
    return c.ratio;
  }
  template <typename T>
  static typename MutableContainer<T>::Value slot(const MutableContainer<T>& c, size_t k) {
    return (*c.vData)[k];
  }
  template <typename T>
  static typename MutableContainer<T>::Value defaultStored(const MutableContainer<T>& c) {
    return c.defaultValue;
  }
};

}  // namespace vkr

namespace containertest {

using vkr::Color;
using vkr::Coord;

// Two distinct non-default values of each type (a != b, both != TYPE()).
template <typename T>
struct Samples;
template <>
struct Samples<bool> {
  static bool a() { return true; }
  static bool b() { return true; }  // bool has a single non-default value
};
template <>
struct Samples<Color> {
  static Color a() { return Color(1, 2, 3, 4); }
  static Color b() { return Color(255, 0, 0, 255); }
};
template <>
struct Samples<int> {
  static int a() { return 7; }
  static int b() { return -3; }
};
template <>
struct Samples<double> {
  static double a() { return 0.5; }
  static double b() { return -1e300; }
};
template <>
struct Samples<Coord> {
  static Coord a() { return Coord(1, 2, 3); }
  static Coord b() { return Coord(0, 0, 1e-30f); }
};
template <>
struct Samples<std::string> {
  static std::string a() { return "a string too long for the small-string buffer"; }
  static std::string b() { return "b"; }
};
template <>
struct Samples<std::vector<bool> > {
  static std::vector<bool> a() { return {true, false, true}; }
  static std::vector<bool> b() { return {false}; }
};
template <>
struct Samples<std::vector<int> > {
  static std::vector<int> a() { return {1, 2, 3}; }
  static std::vector<int> b() { return {0}; }
};
template <>
struct Samples<std::vector<double> > {
  static std::vector<double> a() { return {1.5, -2.0}; }
  static std::vector<double> b() { return {0.0}; }
};
template <>
struct Samples<std::vector<Coord> > {
  static std::vector<Coord> a() { return {Coord(1, 2, 3), Coord(4, 5, 6)}; }
  static std::vector<Coord> b() { return {Coord(0, 0, 0)}; }
};
template <>
struct Samples<std::vector<Color> > {
  static std::vector<Color> a() { return {Color(1, 1, 1, 1)}; }
  static std::vector<Color> b() { return {Color(), Color()}; }
};
template <>
struct Samples<std::vector<std::string> > {
  static std::vector<std::string> a() { return {"x", "", "z"}; }
  static std::vector<std::string> b() { return {""}; }
};

// A value type that counts its live objects and its copies; stored through a
// pointer like every class type without a storage specialisation.
struct Tracked {
  static inline int live = 0;
  static inline int copies = 0;
  int v;
  Tracked() : v(0) { ++live; }
  explicit Tracked(int x) : v(x) { ++live; }
  Tracked(const Tracked& o) : v(o.v) {
    ++live;
    ++copies;
  }
  Tracked& operator=(const Tracked& o) {
    v = o.v;
    ++copies;
    return *this;
  }
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return v == o.v; }
};

template <>
struct Samples<Tracked> {
  static Tracked a() { return Tracked(1); }
  static Tracked b() { return Tracked(2); }
};

// Drains an id iterator (deleting it) into a vector, in delivery order.
inline std::vector<unsigned int> drain(vkr::Iterator<unsigned int>* it) {
  std::vector<unsigned int> ids;
  while (it->hasNext()) ids.push_back(it->next());
  delete it;
  return ids;
}

inline std::set<unsigned int> drainSet(vkr::Iterator<unsigned int>* it) {
  std::vector<unsigned int> v = drain(it);
  return std::set<unsigned int>(v.begin(), v.end());
}

}  // namespace containertest

#endif
