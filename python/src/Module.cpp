// The extension module behind the vekra package (vekra/__init__.py re-exports
// it and adds the mappings and the NetworkX conversions).
#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "Errors.h"

PYBIND11_MODULE(_vekra, m) {
  m.doc() =
      "Vekra graphs: load and save through the plugins, elements as NumPy arrays, typed properties, layout and "
      "pictures";
  vekra_py::registerDecodedBuiltinErrors();  // first: the translators registered later are tried before it
  vekra_py::bindGraph(m);
  vekra_py::bindStructure(m);
  vekra_py::bindProperties(m);
  vekra_py::bindIO(m);
  vekra_py::bindDraw(m);
}
