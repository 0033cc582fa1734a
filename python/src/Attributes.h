// Attribute sets (vkr::DataSet) between the host and Python. Callers hold the
// GIL and work on sets that no other thread changes meanwhile (copies taken
// under a hierarchy's mutex, or sets of their own).
//
// Reading: bool, int/uint/long, double/float, string as bool, int, float, str;
// color as (r, g, b, a), coord and size as (x, y, z); a nested set as a dict;
// vectors as lists of those. Writing without a type infers it: bool; int (32
// bits) or long (64 bits); double; string; a dict (str keys) as a nested set;
// a list or tuple of bools, ints (vector<int>), numbers (vector<double>) or
// strs. Colours, points, sizes, uint and float need their type named. Sets
// nest at most DataSet::MAX_DEPTH deep, as a file may hold them.
#ifndef VEKRA_PYTHON_ATTRIBUTES_H
#define VEKRA_PYTHON_ATTRIBUTES_H

#include <pybind11/pybind11.h>

#include <string>

#include "vekra/DataSet.h"

namespace vekra_py {

// A new dict of every entry of set (entries without a text form left out).
pybind11::dict attributesToPy(const vkr::DataSet& set);

// The value of one entry.
pybind11::object entryToPy(const vkr::DataSet::Entry& entry);

// Stores value under key in set, of the named TYPE ("int", "color",
// "vector<coord>", ...) or, when type is empty, of the inferred one.
// ValueError for an unknown type name, a value out of the type's range or too
// deep a nesting, TypeError for a value of another kind; set is unchanged then.
void setAttribute(vkr::DataSet& set, const std::string& key, pybind11::handle value, const std::string& type);

// Copies the entry of key from one set to another (replacing one of that key);
// false when from has no such entry or it has no text form.
bool copyAttribute(const vkr::DataSet& from, const std::string& key, vkr::DataSet& to);

}  // namespace vekra_py

#endif
