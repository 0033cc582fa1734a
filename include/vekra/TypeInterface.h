// TypeInterface<T>: the base of every value type, a class of static operations
// over RealType. Value types redeclare what differs from these defaults:
// the default value is value-initialised, the binary form is the value's raw
// in-memory bytes (valueSize() of them), and there is no text form.
#ifndef VEKRA_TYPEINTERFACE_H
#define VEKRA_TYPEINTERFACE_H

#include <istream>
#include <ostream>
#include <string>

namespace vkr {

template <typename T>
class TypeInterface {
 public:
  typedef T RealType;

  static RealType undefinedValue() { return T(); }
  static RealType defaultValue() { return T(); }
  // Bytes of one binary value; 0 when the binary form varies in length.
  static unsigned int valueSize() { return sizeof(T); }

  static void write(std::ostream&, const RealType&) {}
  static bool read(std::istream&, RealType&) { return false; }

  static void writeb(std::ostream& os, const RealType& v) {
    os.write(reinterpret_cast<const char*>(&v), sizeof(v));
  }
  // Consumes exactly sizeof(T) bytes; true when all of them were there.
  static bool readb(std::istream& is, RealType& v) {
    return bool(is.read(reinterpret_cast<char*>(&v), sizeof(v)));
  }

  static std::string toString(const RealType&) { return std::string(); }
  static bool fromString(RealType&, const std::string&) { return false; }
};

}  // namespace vkr

#endif
