// Strings and Python scalars to and from the host's forms.
#include "Text.h"

#include <Python.h>

#include <string>

namespace py = pybind11;

namespace vekra_py {

// The bare name without its module: a numpy.int64 is reported as "int64".
std::string typeNameOf(py::handle value) { return py::str(value.get_type().attr("__name__")); }

py::str toPyStr(const std::string& bytes) {
  // The length is passed, so NUL bytes inside are kept. A byte that is not UTF-8, such as 0xFF,
  // becomes the lone surrogate U+DCFF, which fromPyStr turns back.
  PyObject* s = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
  if (s == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

std::string fromPyStr(py::handle value, const char* what) {
  // A bytes object is taken as it is, with no check that it is UTF-8.
  if (PyBytes_Check(value.ptr())) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(value.ptr(), &data, &size);
    return std::string(data, static_cast<std::size_t>(size));
  }
  if (!PyUnicode_Check(value.ptr()))
    throw py::type_error(std::string(what) + " must be a str, not " + typeNameOf(value));
  // Surrogates that do not stand for a byte, such as U+D800, cannot be encoded even so; the
  // UnicodeEncodeError is passed on.
  PyObject* encoded = PyUnicode_AsEncodedString(value.ptr(), "utf-8", "surrogateescape");
  if (encoded == nullptr) throw py::error_already_set();
  py::bytes bytes = py::reinterpret_steal<py::bytes>(encoded);
  return std::string(bytes);
}

bool isBool(py::handle value) {
  if (PyBool_Check(value.ptr())) return true;
  // NumPy's booleans are no subclass of bool; they are named numpy.bool_.
  py::handle type = value.get_type();
  return py::hasattr(type, "__module__") && py::str(type.attr("__module__")).cast<std::string>() == "numpy" &&
         py::str(type.attr("__name__")).cast<std::string>() == "bool_";
}

bool isInteger(py::handle value) {
  // Must come first: Python's bool is a subclass of int, so True would pass PyLong_Check.
  if (isBool(value)) return false;
  return PyLong_Check(value.ptr()) || PyIndex_Check(value.ptr());
}

bool isReal(py::handle value) { return PyFloat_Check(value.ptr()) || isInteger(value); }

bool isText(py::handle value) { return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()); }

long long toInteger(py::handle value, long long low, long long high, const char* what) {
  if (!isInteger(value))
    throw py::type_error(std::string(what) + " must be an integer, not " +
                         typeNameOf(value));
  py::int_ index = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  // On overflow the conversion returns -1, which lies inside ranges such as that of a 32-bit int,
  // so 2**70 would be read as -1 without the overflow test.
  if (overflow != 0 || v < low || v > high)
    throw py::value_error(std::string(what) + " " + std::string(py::str(index)) + " is out of the range " +
                          std::to_string(low) + " to " + std::to_string(high));
  return v;
}

double toReal(py::handle value, const char* what) {
  if (!isReal(value))
    throw py::type_error(std::string(what) + " must be a number, not " +
                         typeNameOf(value));
  const double v = PyFloat_AsDouble(value.ptr());
  // -1.0 is both the error marker and an ordinary value; only the pending exception tells them
  // apart.
  if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return v;
}

}  // namespace vekra_py
