// The parts of the extension module _vekra, one per concept; Module.cpp calls
// them in this order, since later classes refer to earlier ones.
#ifndef VEKRA_PYTHON_BINDINGS_H
#define VEKRA_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

namespace vekra_py {

// vekra.Graph: elements, subgraphs, the attribute set.
void bindGraph(pybind11::module_& m);
// len(g), degrees, neighbours and incident edges of vekra.Graph.
void bindStructure(pybind11::module_& m);
// vekra.Property and Graph.add_property / Graph's property lookup.
void bindProperties(pybind11::module_& m);
// load, save, the plugin registry, vekra.GraphImportError and vekra.ExportError.
void bindIO(pybind11::module_& m);
// layout, draw and the notebook picture of a Graph.
void bindDraw(pybind11::module_& m);

}  // namespace vekra_py

#endif
