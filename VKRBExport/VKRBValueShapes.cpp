// The layouts of the value forms, from the value types of the framework's
// property classes, and the walk over a list of records of one layout
// through a window of the file.
#include "VKRBValueShapes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

constexpr std::size_t WINDOW_BYTES = 256 * 1024;

// Moves at past a run of bytes that must lie within the file.
bool skip(const FileWindow& file, std::uint64_t bytes, std::uint64_t& at) {
  if (bytes > file.fileBytes() - at) return false;
  at += bytes;
  return true;
}

// The u32 at byte at, and at past it.
bool field(FileWindow& file, unsigned int& value, std::uint64_t& at) {
  if (!file.u32(at, value)) return false;
  at += 4;
  return true;
}

bool skipValue(FileWindow& file, ValueShape shape, std::uint64_t& at) {
  unsigned int n = 0;
  switch (shape.kind) {
    case ValueShape::FIXED:
      return skip(file, shape.bytes, at);
    case ValueShape::COUNTED:
      return field(file, n, at) && skip(file, std::uint64_t(n) * shape.bytes, at);
    case ValueShape::STRINGS:
      if (!field(file, n, at)) return false;
      for (unsigned int k = 0; k < n; ++k) {
        unsigned int length = 0;
        if (!field(file, length, at) || !skip(file, length, at)) return false;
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

bool readAt(int fd, char* to, std::size_t bytes, std::uint64_t offset) {
  while (bytes != 0) {
    const ssize_t n = pread(fd, to, bytes, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    bytes -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

FileWindow::FileWindow(int fd, std::uint64_t fileBytes) : fd_(fd), fileBytes_(fileBytes) {}

bool FileWindow::u32(std::uint64_t at, unsigned int& value) {
  if (at > fileBytes_ || fileBytes_ - at < 4) return false;
  if (at < start_ || at + 4 > start_ + filled_) {
    // Never more than the file holds: the window follows the bytes.
    if (buffer_.empty()) buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(WINDOW_BYTES, fileBytes_)));
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), fileBytes_ - at));
    filled_ = 0;
    if (!readAt(fd_, buffer_.data(), n, at)) return false;
    start_ = at;
    filled_ = n;
  }
  std::memcpy(&value, buffer_.data() + (at - start_), 4);
  return true;
}

bool skipRecords(FileWindow& file, ValueShape shape, unsigned int count, std::uint64_t at, std::uint64_t& end) {
  if (at > file.fileBytes()) return false;
  if (shape.kind == ValueShape::FIXED) {
    if (!skip(file, std::uint64_t(count) * (4 + std::uint64_t(shape.bytes)), at)) return false;
  } else {
    for (unsigned int k = 0; k < count; ++k)
      if (!skip(file, 4, at) || !skipValue(file, shape, at)) return false;
  }
  end = at;
  return true;
}

}  // namespace vkrb
