// Python exceptions from C++ exceptions whose messages are bytes: the message
// is decoded from UTF-8 with replacement (U+FFFD), so that a reason holding a
// byte that is not UTF-8 (a path, a key read from a file) still reaches the
// user instead of leaving an empty message. Callers hold the GIL.
#ifndef VEKRA_PYTHON_ERRORS_H
#define VEKRA_PYTHON_ERRORS_H

#include <pybind11/pybind11.h>

#include <exception>

namespace vekra_py {

// Sets the Python error type(message), message decoded with replacement.
void setDecodedError(PyObject* type, const char* message);

// Registers a translator that raises type for a C++ Failure, with its what().
template <typename Failure>
void registerDecodedException(pybind11::handle type) {
  static PyObject* raised = type.inc_ref().ptr();  // kept for the interpreter's life
  pybind11::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Failure& e) {
      setDecodedError(raised, e.what());
    }
  });
}

// The translators for pybind11's own exceptions (value_error, type_error, ...)
// with decoded messages; called once, before the other parts register theirs.
void registerDecodedBuiltinErrors();

}  // namespace vekra_py

#endif
