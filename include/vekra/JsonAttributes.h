// The JSON forms of attribute sets and of the framework's compound values,
// shared by the JSON export and `vkrb info --json` (docs/json.md).
#ifndef VEKRA_JSONATTRIBUTES_H
#define VEKRA_JSONATTRIBUTES_H

#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Export.h"
#include "vekra/JsonWriter.h"
#include "vekra/Vector.h"

namespace vkr {

class DataSet;

// The entries of a set as an array of {"name", "type", "value"} objects,
// ascending by key bytes compared unsigned; a nested set is such an array.
// Entries without a text form (DataSet::OTHER) are left out. False when the
// writer refused a value.
VEKRA_API bool writeJsonAttributes(JsonWriter& w, const DataSet& set);

// [r, g, b, a].
VEKRA_API bool writeJsonColor(JsonWriter& w, const Color& c);

// [x, y, z], each float in its own shortest form.
VEKRA_API bool writeJsonCoord(JsonWriter& w, const Coord& p);

// One element of a vector value, and a vector as an array of them.
inline bool writeJsonElement(JsonWriter& w, int v) { return w.Int(v); }
inline bool writeJsonElement(JsonWriter& w, double v) { return w.Double(v); }
inline bool writeJsonElement(JsonWriter& w, bool v) { return w.Bool(v); }
inline bool writeJsonElement(JsonWriter& w, const std::string& v) { return w.Text(v); }
inline bool writeJsonElement(JsonWriter& w, const Color& v) { return writeJsonColor(w, v); }
inline bool writeJsonElement(JsonWriter& w, const Coord& v) { return writeJsonCoord(w, v); }

template <typename T>
bool writeJsonVector(JsonWriter& w, const std::vector<T>& values) {
  if (!w.StartArray()) return false;
  for (const auto& v : values)  // by value for std::vector<bool>
    if (!writeJsonElement(w, static_cast<const T&>(v))) return false;
  return w.EndArray();
}

}  // namespace vkr

#endif
