// Attribute sets, colours and points in JSON.
#include "vekra/JsonAttributes.h"

#include "vekra/DataSet.h"

namespace vkr {
namespace {

// The entry's value, typed by its kind (the set guarantees the C++ type).
template <typename T, typename Write>
bool writeHeld(const DataSet::Entry& e, Write write) {
  const T* v = e.value<T>();
  return v != nullptr && write(*v);
}

template <typename T>
bool writeHeldVector(JsonWriter& w, const DataSet::Entry& e) {
  return writeHeld<std::vector<T>>(e, [&](const std::vector<T>& v) { return writeJsonVector(w, v); });
}

bool writeValue(JsonWriter& w, const DataSet::Entry& e) {
  typedef DataSet D;
  switch (e.kind()) {
    case D::BOOL: return writeHeld<bool>(e, [&](bool v) { return w.Bool(v); });
    case D::INT: return writeHeld<int>(e, [&](int v) { return w.Int(v); });
    case D::UINT: return writeHeld<unsigned int>(e, [&](unsigned int v) { return w.Uint(v); });
    case D::LONG: return writeHeld<long>(e, [&](long v) { return w.Int64(v); });
    case D::DOUBLE: return writeHeld<double>(e, [&](double v) { return w.Double(v); });
    case D::FLOAT: return writeHeld<float>(e, [&](float v) { return w.Float(v); });
    case D::STRING: return writeHeld<std::string>(e, [&](const std::string& v) { return w.Text(v); });
    case D::COLOR: return writeHeld<Color>(e, [&](const Color& v) { return writeJsonColor(w, v); });
    case D::COORD:
    case D::SIZE: return writeHeld<Coord>(e, [&](const Coord& v) { return writeJsonCoord(w, v); });
    case D::DATASET: return writeHeld<D>(e, [&](const D& v) { return writeJsonAttributes(w, v); });
    case D::INT_VECTOR: return writeHeldVector<int>(w, e);
    case D::DOUBLE_VECTOR: return writeHeldVector<double>(w, e);
    case D::STRING_VECTOR: return writeHeldVector<std::string>(w, e);
    case D::BOOL_VECTOR: return writeHeldVector<bool>(w, e);
    case D::COLOR_VECTOR: return writeHeldVector<Color>(w, e);
    case D::COORD_VECTOR: return writeHeldVector<Coord>(w, e);
    case D::OTHER: break;
  }
  return false;
}

}  // namespace

bool writeJsonColor(JsonWriter& w, const Color& c) {
  return w.StartArray() && w.Uint(c.getR()) && w.Uint(c.getG()) && w.Uint(c.getB()) && w.Uint(c.getA()) &&
         w.EndArray();
}

bool writeJsonCoord(JsonWriter& w, const Coord& p) {
  return w.StartArray() && w.Float(p.x()) && w.Float(p.y()) && w.Float(p.z()) && w.EndArray();
}

bool writeJsonAttributes(JsonWriter& w, const DataSet& set) {
  // The set walks its entries in ascending order of their key bytes.
  if (!w.StartArray()) return false;
  for (const DataSet::Entry& e : set) {
    if (e.kind() == DataSet::OTHER) continue;  // no text form, as in DataSet::write
    if (!w.StartObject() || !w.Key("name") || !w.Text(e.key()) || !w.Key("type") ||
        !w.String(e.typeName().c_str()) || !w.Key("value") || !writeValue(w, e) || !w.EndObject())
      return false;
  }
  return w.EndArray();
}

}  // namespace vkr
