// Strings between the host and Python. The host's strings are bytes; Python
// sees them as str decoded from UTF-8, with bytes that are not UTF-8 kept as
// lone surrogates ("surrogateescape"), so that any string reads back to the
// same bytes when it is written again. Callers hold the GIL.
#ifndef VEKRA_PYTHON_TEXT_H
#define VEKRA_PYTHON_TEXT_H

#include <pybind11/pybind11.h>

#include <string>

namespace vekra_py {

// A new str of the bytes.
pybind11::str toPyStr(const std::string& bytes);

// The bytes of a str (UTF-8, lone surrogates back to their bytes) or of a
// bytes object; TypeError naming what when value is neither.
std::string fromPyStr(pybind11::handle value, const char* what);

// The name of value's type, for messages.
std::string typeNameOf(pybind11::handle value);

// Whether value is a Python or NumPy boolean.
bool isBool(pybind11::handle value);
// Whether value is an integer (int, a NumPy integer: anything with __index__),
// booleans excluded.
bool isInteger(pybind11::handle value);
// Whether value is a real number: an integer or a float, booleans excluded.
bool isReal(pybind11::handle value);
// A str or a bytes object.
bool isText(pybind11::handle value);

// The integer value of an integer (see isInteger) in [low, high]; TypeError
// when it is no integer, ValueError when it is out of that range. what names
// the value in the messages.
long long toInteger(pybind11::handle value, long long low, long long high, const char* what);
// The value of a real number (see isReal); TypeError otherwise.
double toReal(pybind11::handle value, const char* what);

}  // namespace vekra_py

#endif
