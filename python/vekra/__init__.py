"""Vekra graphs in Python.

    import vekra
    g = vekra.load("graph.vkrb")           # any format an import plugin reads, by extension
    g.num_nodes, g.num_edges
    g.edges                                # (num_edges, 2) uint32 array: (source, target) by edge id
    labels = g.properties["viewLabel"]     # a typed property: labels.node_values(), labels[3] = "x"
    vekra.save(g, "out.vkrb")
    xy = vekra.layout(g, seed=1)          # (num_nodes, 2) positions from vekra's force layout
    vekra.draw(g, "out.svg", color="viewColor", label="name")   # .svg, .png or .pdf

Graphs, subgraphs and properties of one hierarchy stay valid as long as any of
them is referenced. Arrays returned are copies made once in C++, never views
of the graph. Failed imports raise vekra.ImportError, failed exports
vekra.ExportError, with the one-line reason the vkrb command prints; wrong
arguments raise TypeError or ValueError.
"""
from collections.abc import Mapping, MutableMapping

from . import _vekra
from ._vekra import (PROPERTY_TYPES, Error, ExportError, Graph, ImportError, Property, draw, formats, layout, load,
                     plugin_load_errors, plugins, save)
from ._networkx import from_networkx, to_networkx

__all__ = ["Graph", "Property", "Error", "ImportError", "ExportError", "PROPERTY_TYPES", "load", "save", "formats",
           "plugins", "plugin_load_errors", "layout", "draw", "from_networkx", "to_networkx"]

for _cls in (Error, ImportError, ExportError):
    _cls.__module__ = "vekra"


class Properties(Mapping):
    """The graph's own properties by name (ascending by their bytes); a live view."""

    def __init__(self, graph):
        self._graph = graph

    def __getitem__(self, name):
        prop = self._graph._property(name)
        if prop is None:
            raise KeyError(name)
        return prop

    def __contains__(self, name):
        return isinstance(name, (str, bytes)) and self._graph._property(name) is not None

    def __iter__(self):
        return iter(self._graph._property_names())

    def __len__(self):
        return len(self._graph._property_names())

    def __repr__(self):
        return "<vekra.Properties of %r: %s>" % (self._graph, ", ".join(self._graph._property_names()))


class Attributes(MutableMapping):
    """The graph's attribute set as a live mapping of Python values.

    Setting a value infers its type (bool, int or long, double, string, a dict
    as a nested set, lists as vectors); set(key, value, type) names the type
    ("color", "coord", "size", "uint", "float", "vector<color>", ...), and
    type(key) tells an entry's type.
    """

    def __init__(self, graph):
        self._graph = graph

    def __getitem__(self, key):
        return self._graph._attribute(key)

    def __setitem__(self, key, value):
        self._graph._set_attribute(key, value)

    def __delitem__(self, key):
        self._graph._remove_attribute(key)

    def __iter__(self):
        return iter(self._graph._attribute_keys())

    def __len__(self):
        return len(self._graph._attribute_keys())

    def set(self, key, value, type=""):
        self._graph._set_attribute(key, value, type)

    def type(self, key):
        return self._graph._attribute_type(key)

    def copy(self):
        return self._graph._attributes()

    def __repr__(self):
        return repr(self._graph._attributes())


def _attributes(graph):
    return Attributes(graph)


def _set_attributes(graph, values):
    """Replaces the whole attribute set with the entries of a mapping."""
    for key in graph._attribute_keys():
        graph._remove_attribute(key)
    for key, value in dict(values).items():
        graph._set_attribute(key, value)


Graph.properties = property(Properties, doc="the graph's own properties, by name")
Graph.attributes = property(_attributes, _set_attributes, doc="the graph's attribute set")
Graph.to_networkx = to_networkx
