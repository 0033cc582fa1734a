// 64-bit integer node and edge values. The property classes hold 32-bit
// integers at most, so a column of integers wider than 32 bits is kept as
//  - a DoubleProperty when every value is exact as a double (|v| <= 2^53 or
//    a multiple of a power of two there), or
//  - a StringProperty of the decimal texts when some value is not,
// and beside it the root attribute "vekra.type:NAME" (NAME the property's
// name) with the string value "long". The "vekra." prefix is the library's
// own: users' attributes do not start with it. The marker is a plain graph
// attribute, so it survives VKRB and every format writing graph attributes
// (the writers leave it out and type the column instead).
#ifndef VEKRA_FORMATS_LONGCOLUMNS_H
#define VEKRA_FORMATS_LONGCOLUMNS_H

#include <string>

namespace vkr {
class Graph;
class PropertyInterface;
}  // namespace vkr

namespace vkfmt {

// "vekra.type:" + property.
std::string longMarkerKey(const std::string& property);
// Whether key names such a marker (any "vekra.type:" attribute).
bool isTypeMarker(const std::string& key);
// Sets the marker of property on root.
void markLong(vkr::Graph& root, const std::string& property);
// Whether p, a property of root, is marked and holds 64-bit integers only: a
// StringProperty whose values and defaults are all decimal integers from
// -2^63 to 2^63-1 or empty (no value), or a DoubleProperty whose values and defaults are all
// whole numbers in that range. O(elements) once per export.
bool holdsLongs(const vkr::Graph& root, vkr::PropertyInterface* p);

}  // namespace vkfmt

#endif
