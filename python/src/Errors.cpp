// Python exceptions with messages decoded with replacement.
#include "Errors.h"

#include <cstring>
#include <stdexcept>

namespace py = pybind11;

namespace vekra_py {

void setDecodedError(PyObject* type, const char* message) {
  PyObject* text = PyUnicode_DecodeUTF8(message, static_cast<Py_ssize_t>(std::strlen(message)), "replace");
  if (text == nullptr) {  // only when out of memory: the error of that is what is left set
    return;
  }
  PyErr_SetObject(type, text);
  Py_DECREF(text);
}

// The classes the default translator maps, each to the same Python type.
void registerDecodedBuiltinErrors() {
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const py::value_error& e) {
      setDecodedError(PyExc_ValueError, e.what());
    } catch (const py::type_error& e) {
      setDecodedError(PyExc_TypeError, e.what());
    } catch (const py::index_error& e) {
      setDecodedError(PyExc_IndexError, e.what());
    } catch (const py::key_error& e) {
      setDecodedError(PyExc_KeyError, e.what());
    } catch (const std::domain_error& e) {
      setDecodedError(PyExc_ValueError, e.what());
    } catch (const std::length_error& e) {
      setDecodedError(PyExc_ValueError, e.what());
    } catch (const std::out_of_range& e) {
      setDecodedError(PyExc_IndexError, e.what());
    } catch (const std::invalid_argument& e) {
      setDecodedError(PyExc_ValueError, e.what());
    } catch (const std::range_error& e) {
      setDecodedError(PyExc_ValueError, e.what());
    } catch (const std::overflow_error& e) {
      setDecodedError(PyExc_OverflowError, e.what());
    } catch (const std::runtime_error& e) {
      setDecodedError(PyExc_RuntimeError, e.what());
    }
  });
}

}  // namespace vekra_py
