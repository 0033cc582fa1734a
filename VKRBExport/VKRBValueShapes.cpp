// The layouts of the value forms, from the value types of the framework's
// property classes, and the walk over a list of records of one layout.
#include "VKRBValueShapes.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "vekra/PropertyClasses.h"
#include "vekra/Properties.h"
#include "vekra/PropertyTypes.h"

namespace vkrb {

namespace {

// Fixed when the type says so; otherwise a type listed below, or unknown.
template <class T>
struct VariableShape {
  static ValueShape get() { return ValueShape(); }
};
template <>
struct VariableShape<vkr::StringType> {
  static ValueShape get() { return {ValueShape::COUNTED, 1}; }
};
template <>
struct VariableShape<vkr::BooleanVectorType> {
  static ValueShape get() { return {ValueShape::COUNTED, 1}; }
};
template <>
struct VariableShape<vkr::LineType> {
  static ValueShape get() { return {ValueShape::COUNTED, sizeof(vkr::LineType::RealType::value_type)}; }
};
template <class VT, int openParen>
struct VariableShape<vkr::SerializableVectorType<VT, openParen>> {
  static ValueShape get() { return {ValueShape::COUNTED, sizeof(VT)}; }
};
template <>
struct VariableShape<vkr::StringVectorType> {
  static ValueShape get() { return {ValueShape::STRINGS, 0}; }
};

template <class T>
ValueShape shapeOfType() {
  if (T::valueSize() != 0) return {ValueShape::FIXED, T::valueSize()};
  return VariableShape<T>::get();
}

// The node and edge value types of a property class.
template <class Tn, class Te, class Tp>
Tn nodeTypeOf(vkr::AbstractProperty<Tn, Te, Tp>*);
template <class Tn, class Te, class Tp>
Te edgeTypeOf(vkr::AbstractProperty<Tn, Te, Tp>*);

// Bytes of in, into a scratch area or skipped; false when in ends first.
bool pass(std::streambuf& in, std::uint64_t bytes) {
  char scratch[4096];
  while (bytes != 0) {
    const std::streamsize n = static_cast<std::streamsize>(std::min<std::uint64_t>(bytes, sizeof(scratch)));
    if (in.sgetn(scratch, n) != n) return false;
    bytes -= static_cast<std::uint64_t>(n);
  }
  return true;
}

bool takeU32(std::streambuf& in, unsigned int& value) {
  char bytes[4];
  if (in.sgetn(bytes, 4) != 4) return false;
  std::memcpy(&value, bytes, 4);
  return true;
}

// A run of bytes: skipped by seeking when long, read through otherwise (a
// seek of a file stream drops its buffer).
bool skip(std::streambuf& in, std::uint64_t bytes, std::uint64_t& at, std::uint64_t fileBytes) {
  if (bytes > fileBytes - at) return false;
  if (bytes >= 64 * 1024) {
    const std::streamoff to = static_cast<std::streamoff>(at + bytes);
    if (in.pubseekoff(static_cast<std::streamoff>(bytes), std::ios::cur, std::ios::in) != to) return false;
  } else if (!pass(in, bytes)) {
    return false;
  }
  at += bytes;
  return true;
}

// A u32 of in at byte at; false when the file ends first.
bool count32(std::streambuf& in, unsigned int& value, std::uint64_t& at, std::uint64_t fileBytes) {
  if (fileBytes - at < 4 || !takeU32(in, value)) return false;
  at += 4;
  return true;
}

bool skipValue(std::streambuf& in, ValueShape shape, std::uint64_t& at, std::uint64_t fileBytes) {
  unsigned int n = 0;
  switch (shape.kind) {
    case ValueShape::FIXED:
      return skip(in, shape.bytes, at, fileBytes);
    case ValueShape::COUNTED:
      return count32(in, n, at, fileBytes) && skip(in, std::uint64_t(n) * shape.bytes, at, fileBytes);
    case ValueShape::STRINGS:
      if (!count32(in, n, at, fileBytes)) return false;
      for (unsigned int k = 0; k < n; ++k) {
        unsigned int length = 0;
        if (!count32(in, length, at, fileBytes) || !skip(in, length, at, fileBytes)) return false;
      }
      return true;
    case ValueShape::UNKNOWN:
      break;
  }
  return false;
}

}  // namespace

ValueShape shapeOf(const vkr::PropertyInterface* prop, bool edges) {
  ValueShape shape;
  vkr::forEachPropertyClass([&](auto tag) {
    typedef typename decltype(tag)::type P;
    if (typeid(*prop) != typeid(P) || std::is_same<P, vkr::GraphProperty>::value) return;
    typedef decltype(nodeTypeOf(static_cast<P*>(nullptr))) NodeType;
    typedef decltype(edgeTypeOf(static_cast<P*>(nullptr))) EdgeType;
    shape = edges ? shapeOfType<EdgeType>() : shapeOfType<NodeType>();
  });
  return shape;
}

bool skipRecords(std::streambuf& in, ValueShape shape, unsigned int count, std::uint64_t at,
                 std::uint64_t fileBytes, std::uint64_t& end) {
  if (at > fileBytes) return false;
  if (shape.kind == ValueShape::FIXED) {
    const std::uint64_t bytes = std::uint64_t(count) * (4 + std::uint64_t(shape.bytes));
    if (!skip(in, bytes, at, fileBytes)) return false;
  } else {
    for (unsigned int k = 0; k < count; ++k) {
      if (fileBytes - at < 4 || !pass(in, 4)) return false;
      at += 4;
      if (!skipValue(in, shape, at, fileBytes)) return false;
    }
  }
  end = at;
  return true;
}

}  // namespace vkrb
