"""Vekra graphs in Python.

    import vekra
    g = vekra.load("graph.vkrb")           # any format an import plugin reads, by extension
    len(g), g.num_edges
    g.edges                                # (num_edges, 2) uint32 array: (source, target) by edge id
    labels = g.properties["viewLabel"]     # a typed property: labels.node_values(), labels[3] = "x"
    vekra.save(g, "out.vkrb")
    xy = vekra.layout(g, seed=1)          # (num_nodes, 2) positions from vekra's force layout
    vekra.draw(g, "out.svg", color="viewColor", label="name")   # .svg, .png or .pdf

Structure, in C++ without a Python loop: g.degree(mode="all"|"in"|"out",
weight=None), g.neighbors(n), g.in_edges(n), g.out_edges(n), g.incident(n),
iteration over node ids, g.adjacency(weight) as a scipy.sparse CSR array.

Other libraries: vekra.from_pandas(edges, nodes) and g.nodes_frame(),
g.edges_frame(); vekra.from_scipy(A); vekra.from_networkx(G) and
g.to_networkx(), which give each other's graphs back. pickle and
copy.deepcopy copy a whole hierarchy (g.to_bytes(), vekra.from_bytes()).

Files larger than memory: vekra.edge_view(path) maps a VKRB file's edge
records read-only in constant time; vekra.dask.edges(path) and
vekra.dask.node_values/edge_values make Dask arrays whose chunks each worker
reads straight from the file.

Graphs, subgraphs and properties of one hierarchy stay valid as long as any of
them is referenced. Arrays returned are copies made once in C++, never views
of the graph (edge_view excepted). Failed imports raise
vekra.GraphImportError, failed exports vekra.ExportError, with the one-line
reason the vkrb command prints; wrong argument types raise TypeError, wrong
values ValueError, naming the argument. Ctrl-C during a long load or save
raises KeyboardInterrupt at once.
"""
from collections.abc import Mapping, MutableMapping

from . import _vekra
from ._vekra import PROPERTY_TYPES, Error, ExportError, Graph, GraphImportError, Property
from ._vekra import draw, layout
from ._networkx import from_networkx, to_networkx
from . import _pandas, _pickle, _structure
from ._pandas import from_pandas
from ._pickle import from_bytes
from ._structure import from_scipy
from ._vkrbfile import edge_view

__all__ = ["Graph", "Property", "Error", "GraphImportError", "ExportError", "PROPERTY_TYPES", "load", "save",
           "formats", "plugins", "plugin_load_errors", "from_networkx", "to_networkx", "from_bytes", "from_scipy",
           "from_pandas", "edge_view", "layout", "draw"]

for _cls in (Error, GraphImportError, ExportError):
    _cls.__module__ = "vekra"


def _interruptible(work, *args):
    """work(*args) on a thread of its own while this one waits, so that Ctrl-C (SIGINT) raises
    KeyboardInterrupt here at once instead of when the work ends (a plugin cannot be stopped midway).
    An interrupted load finishes in the background and its graph is dropped; an interrupted save
    finishes in the background too (the file is then whole, or left as it was when the save fails).
    The interpreter waits for such work before it exits."""
    import threading

    if threading.current_thread() is not threading.main_thread():
        return work(*args)  # signals reach the main thread only
    outcome = []

    def run():
        try:
            outcome.append((True, work(*args)))
        except BaseException as e:  # handed to the caller
            outcome.append((False, e))

    worker = threading.Thread(target=run, name="vekra-" + work.__name__)
    worker.start()
    while worker.is_alive():
        worker.join(0.1)
    ok, value = outcome[0]
    if ok:
        return value
    raise value.with_traceback(value.__traceback__)


def load(path, format=None):
    """A new root graph read from the file by the import plugin of its extension (or of format).

    Raises GraphImportError with the command's one-line reason when the file
    cannot be read, ValueError when no plugin reads that format. Ctrl-C during
    a long load raises KeyboardInterrupt at once (the load ends in the
    background and its graph is dropped).

        >>> g = vekra.load("karate.vkrb")
        >>> g.num_nodes, g.num_edges
        (34, 78)
    """
    return _interruptible(_vekra.load, path, format)


def save(graph, path, format=None):
    """Writes the graph to the file with the export plugin of its extension (or of format).

    The file is replaced only once the whole graph is written; ExportError
    otherwise, with the reason. Ctrl-C during a long save raises
    KeyboardInterrupt at once; the save itself ends in the background.

        >>> vekra.save(vekra.from_networkx(networkx.karate_club_graph()), "karate.graphml")
    """
    return _interruptible(_vekra.save, graph, path, format)


def formats():
    """The names of the file formats, for format=... of load and save.

        >>> "graphml" in vekra.formats()
        True
    """
    return _vekra.formats()


def plugins():
    """The registered plugins: one dict each with name, category, extensions, library.

        >>> "DOT Export" in [p["name"] for p in vekra.plugins()]
        True
    """
    return _vekra.plugins()


def plugin_load_errors():
    """The plugin libraries that failed to load, with the reason (an empty list when all loaded).

        >>> vekra.plugin_load_errors()
        []
    """
    return _vekra.plugin_load_errors()


def __getattr__(name):
    # The old name of GraphImportError, kept out of __all__ so that "from vekra import *"
    # leaves Python's own ImportError alone.
    if name == "ImportError":
        import warnings
        warnings.warn("vekra.ImportError is deprecated: use vekra.GraphImportError", DeprecationWarning, stacklevel=2)
        return GraphImportError
    raise AttributeError("module 'vekra' has no attribute %r" % name)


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
Graph.degree = _structure.degree
Graph.in_edges = _structure.in_edges
Graph.out_edges = _structure.out_edges
Graph.__iter__ = _structure.iterate
Graph.is_directed = _structure.is_directed
Graph.adjacency = _structure.adjacency
Graph.to_bytes = _pickle.to_bytes
Graph.__reduce__ = _pickle.reduce
Graph.__deepcopy__ = _pickle.deepcopy
Graph.nodes_frame = _pandas.nodes_frame
Graph.edges_frame = _pandas.edges_frame
