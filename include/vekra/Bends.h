// Bends: the bends of a layout edge, a list of points. A type of its own rather
// than a plain vector of Coord, so that containers compare bends exactly (a NaN
// component equal to a NaN, see StoredType.h) while the point vectors of
// CoordVectorProperty and SizeVectorProperty keep their tolerance. Converts to
// and from std::vector<Coord> implicitly.
#ifndef VEKRA_BENDS_H
#define VEKRA_BENDS_H

#include <initializer_list>
#include <utility>
#include <vector>

#include "vekra/Vector.h"

namespace vkr {

struct Bends : public std::vector<Coord> {
  Bends() {}
  Bends(const std::vector<Coord>& v) : std::vector<Coord>(v) {}
  Bends(std::vector<Coord>&& v) : std::vector<Coord>(std::move(v)) {}
  Bends(std::initializer_list<Coord> points) : std::vector<Coord>(points) {}
};

}  // namespace vkr

#endif
