// The host's value types: classes of static operations over RealType (see
// TypeInterface) giving each stored type its default, its text form
// (write/read inside other forms, toString/fromString alone) and its binary
// form (writeb/readb, little-endian; valueSize() bytes, or 0 when the length
// varies).
//
// Readers return false on bad or short input, with the stream failed; they
// never throw on bad input. Counted binary forms grow as the bytes arrive and
// never allocate for a count the input does not hold. fromString succeeds only
// when the whole text, white space aside, is one value (StringType takes the
// text as it is). Every read leaves the value's old content unspecified on
// failure; callers read into a temporary.
#ifndef VEKRA_PROPERTYTYPES_H
#define VEKRA_PROPERTYTYPES_H

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vekra/Bends.h"
#include "vekra/Color.h"
#include "vekra/Edge.h"
#include "vekra/Export.h"
#include "vekra/SerializableType.h"
#include "vekra/TypeInterface.h"
#include "vekra/Vector.h"

namespace vkr {

class Graph;

namespace binio {
// Raw image of a fixed-size value; v is only assigned when all bytes came.
template <typename T>
inline bool readRaw(std::istream& is, T& v) {
  T tmp;
  if (!readBytes(is, &tmp, sizeof(T))) return false;
  v = tmp;
  return true;
}
template <typename T>
inline void writeRaw(std::ostream& os, const T& v) {
  os.write(reinterpret_cast<const char*>(&v), sizeof(T));
}
}  // namespace binio

// bool. Text "true"/"false"; binary one byte 0 or 1 (any other byte reads as
// true); default false.
class VEKRA_API BooleanType : public TypeInterface<bool> {
 public:
  typedef bool RealType;
  static RealType defaultValue() { return false; }
  static unsigned int valueSize() { return 1; }
  static void write(std::ostream& os, const RealType& v) { textio::writeBool(os, v); }
  static bool read(std::istream& is, RealType& v) { return textio::readBool(is, v); }
  static void writeb(std::ostream& os, const RealType& v) { os.put(v ? 1 : 0); }
  static bool readb(std::istream& is, RealType& v) {
    char b;
    if (!binio::readBytes(is, &b, 1)) return false;
    v = b != 0;
    return true;
  }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { v = *bytes != 0; }
  static std::string toString(const RealType& v) { return v ? "true" : "false"; }
  static bool fromString(RealType& v, const std::string& s);
};

// int. Text: decimal with optional sign; binary 4 bytes two's complement;
// default 0.
class VEKRA_API IntegerType : public SerializableType<int> {
 public:
  typedef int RealType;
  static RealType defaultValue() { return 0; }
  static unsigned int valueSize() { return 4; }
  static void writeb(std::ostream& os, const RealType& v) { binio::writeRaw(os, v); }
  static bool readb(std::istream& is, RealType& v) { return binio::readRaw(is, v); }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { std::memcpy(&v, bytes, sizeof(v)); }
  static std::string toString(const RealType& v);
};

// double. Text: the shortest form that reads back to the same double, "nan",
// "inf", "-inf" (reading also takes any decimal or exponent form); binary
// 8 bytes IEEE 754 binary64; default 0.0.
class VEKRA_API DoubleType : public TypeInterface<double> {
 public:
  typedef double RealType;
  static RealType defaultValue() { return 0.0; }
  static unsigned int valueSize() { return 8; }
  static void write(std::ostream& os, const RealType& v) {
    textio::writeDouble(os, v, textio::ROUND_TRIP);
  }
  static bool read(std::istream& is, RealType& v) { return textio::readDouble(is, v, true); }
  static void writeb(std::ostream& os, const RealType& v) { binio::writeRaw(os, v); }
  static bool readb(std::istream& is, RealType& v) { return binio::readRaw(is, v); }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { std::memcpy(&v, bytes, sizeof(v)); }
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

// Coord, a layout node value. Text "(x,y,z)" with each component in its
// shortest round-trip form (non-finite ones as "nan", "inf", "-inf"); binary
// 12 bytes, x, y, z as binary32; default (0,0,0).
class VEKRA_API PointType : public SerializableType<Coord> {
 public:
  typedef Coord RealType;
  static RealType defaultValue() { return Coord(); }
  static unsigned int valueSize() { return 12; }
  static void writeb(std::ostream& os, const RealType& v) { binio::writeRaw(os, v); }
  static bool readb(std::istream& is, RealType& v) { return binio::readRaw(is, v); }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { std::memcpy(&v, bytes, sizeof(v)); }
};

// Coord as a size: the same forms as PointType, a distinct type.
class VEKRA_API SizeType : public SerializableType<Coord> {
 public:
  typedef Coord RealType;
  static RealType defaultValue() { return Coord(); }
  static unsigned int valueSize() { return 12; }
  static void writeb(std::ostream& os, const RealType& v) { binio::writeRaw(os, v); }
  static bool readb(std::istream& is, RealType& v) { return binio::readRaw(is, v); }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { std::memcpy(&v, bytes, sizeof(v)); }
};

// The bends of a layout edge value. Text "(" points as PointType ", " ")";
// binary u32 count, then count points of 12 bytes; default no bends.
class VEKRA_API LineType : public TypeInterface<Bends> {
 public:
  typedef Bends RealType;
  static RealType defaultValue() { return RealType(); }
  static unsigned int valueSize() { return 0; }
  static void write(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v);
  static void writeb(std::ostream& os, const RealType& v) { binio::writePacked(os, v); }
  static bool readb(std::istream& is, RealType& v);
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

// A graph node value: a subgraph, or null for none. Text: the graph's id in
// decimal, 0 for none; binary u32 id, 0 for none. An id names a graph only
// relative to a root: the forms without a root accept 0 alone, the forms with
// one resolve the id with root->findDescendantGraph and fail on an id that
// names no graph below it (a null root accepts 0 alone).
class VEKRA_API GraphType : public TypeInterface<Graph*> {
 public:
  typedef Graph* RealType;
  static RealType defaultValue() { return nullptr; }
  static unsigned int valueSize() { return 4; }
  // The graph of that id below root: null for 0; false for an unknown id.
  static bool resolve(unsigned int id, const Graph* root, RealType& v);
  static void write(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v) { return read(is, v, nullptr); }
  static bool read(std::istream& is, RealType& v, const Graph* root);
  static void writeb(std::ostream& os, const RealType& v);
  // Consumes the 4 bytes also when the id does not resolve (false, stream failed).
  static bool readb(std::istream& is, RealType& v) { return readb(is, v, nullptr); }
  static bool readb(std::istream& is, RealType& v, const Graph* root);
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s) { return fromString(v, s, nullptr); }
  static bool fromString(RealType& v, const std::string& s, const Graph* root);
};

// A graph edge value: a set of edges. Text "(" edge ids ", " ")"; binary u32
// count, then count u32 edge ids (duplicates collapse); default the empty set.
class VEKRA_API EdgeSetType : public TypeInterface<std::set<edge>> {
 public:
  typedef std::set<edge> RealType;
  static RealType defaultValue() { return RealType(); }
  static unsigned int valueSize() { return 0; }
  static void write(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v);
  static void writeb(std::ostream& os, const RealType& v);
  static bool readb(std::istream& is, RealType& v);
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

// std::string. toString/fromString: the bytes as they are; write/read (inside
// other forms): '"' ... '"' with \" and \\ the only escapes; binary u32 byte
// length, then the bytes; default the empty string.
class VEKRA_API StringType : public TypeInterface<std::string> {
 public:
  typedef std::string RealType;
  static RealType defaultValue() { return RealType(); }
  static unsigned int valueSize() { return 0; }
  static void write(std::ostream& os, const RealType& v) { textio::writeQuoted(os, v); }
  static bool read(std::istream& is, RealType& v) { return textio::readQuoted(is, v); }
  static void writeb(std::ostream& os, const RealType& v);
  static bool readb(std::istream& is, RealType& v);
  static std::string toString(const RealType& v) { return v; }
  static bool fromString(RealType& v, const std::string& s) {
    v = s;
    return true;
  }
};

// std::vector<std::string>. Text "(" quoted strings ", " ")"; binary u32
// count, then each string as StringType; default empty.
class VEKRA_API StringVectorType : public TypeInterface<std::vector<std::string>> {
 public:
  typedef std::vector<std::string> RealType;
  static RealType defaultValue() { return RealType(); }
  static unsigned int valueSize() { return 0; }
  static void write(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v);
  static void writeb(std::ostream& os, const RealType& v);
  static bool readb(std::istream& is, RealType& v);
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

// std::vector<bool>. Text "(" true/false ", " ")"; binary u32 count, then one
// byte per element (0 false, anything else true); default empty.
class VEKRA_API BooleanVectorType : public TypeInterface<std::vector<bool>> {
 public:
  typedef std::vector<bool> RealType;
  static RealType defaultValue() { return RealType(); }
  static unsigned int valueSize() { return 0; }
  static void write(std::ostream& os, const RealType& v);
  static bool read(std::istream& is, RealType& v);
  static void writeb(std::ostream& os, const RealType& v);
  static bool readb(std::istream& is, RealType& v);
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

// Color. Text "(r,g,b,a)", four decimal bytes, white space allowed around
// every token when reading (operator<< and operator>>); binary the 4 bytes
// red, green, blue, alpha; default opaque black (0,0,0,255).
class VEKRA_API ColorType : public TypeInterface<Color> {
 public:
  typedef Color RealType;
  static RealType defaultValue() { return Color(); }
  static unsigned int valueSize() { return 4; }
  static void write(std::ostream& os, const RealType& v) { os << v; }
  static bool read(std::istream& is, RealType& v) { return bool(is >> v); }
  static void writeb(std::ostream& os, const RealType& v) { binio::writeRaw(os, v); }
  static bool readb(std::istream& is, RealType& v) { return binio::readRaw(is, v); }
  // The binary form decoded from valueSize() bytes in memory.
  static void fromBytes(const char* bytes, RealType& v) { std::memcpy(&v, bytes, sizeof(v)); }
  static std::string toString(const RealType& v);
  static bool fromString(RealType& v, const std::string& s);
};

}  // namespace vkr

#endif
