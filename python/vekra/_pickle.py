"""Pickling and copying graphs through the bytes of a VKRB file.

A pickled Graph is its whole hierarchy written by the VKRB export plugin
(nodes, edges, subgraphs, properties, attributes; not the subgraphs' names,
which the file format does not hold) plus the id of the graph
within it, so a subgraph comes back as that subgraph of a copy of its root.
The file is written to and read from a private temporary folder.
"""
import os
import tempfile

from . import _vekra


def to_bytes(graph):
    """The VKRB bytes of the graph's whole hierarchy (its root and everything below).

        >>> g = vekra.Graph(); _ = g.add_nodes(2)
        >>> vekra.from_bytes(g.to_bytes()).num_nodes
        2
    """
    with tempfile.TemporaryDirectory(prefix="vekra-") as folder:
        path = os.path.join(folder, "graph.vkrb")
        _vekra.save(graph.root, path)
        with open(path, "rb") as f:
            return f.read()


def from_bytes(data):
    """A new root graph read from the bytes of a VKRB file (see Graph.to_bytes).

        >>> g = vekra.Graph(); _ = g.add_nodes(2)
        >>> vekra.from_bytes(g.to_bytes()).num_nodes
        2
    """
    if not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError("from_bytes: data must be bytes, not %s" % type(data).__name__)
    with tempfile.TemporaryDirectory(prefix="vekra-") as folder:
        path = os.path.join(folder, "graph.vkrb")
        with open(path, "wb") as f:
            f.write(data)
        return _vekra.load(path)


def _restore(data, graph_id):
    root = from_bytes(data)
    if graph_id == 0:
        return root
    found = root.find_subgraph(graph_id)
    if found is None:
        raise ValueError("the pickled hierarchy has no graph %d" % graph_id)
    return found


def reduce(graph):
    return _restore, (to_bytes(graph), graph.id)


def deepcopy(graph, memo):
    """A copy of the graph's whole hierarchy; copies of graphs of one hierarchy share one copied hierarchy."""
    key = ("vekra-hierarchy", hash(graph.root))  # the root's hash is its address: one per hierarchy
    root = memo.get(key)
    if root is None:
        root = from_bytes(to_bytes(graph))
        memo[key] = root
        memo.setdefault(id(memo), []).append(graph.root)  # keeps the original alive while memo is
    return root if graph.id == 0 else root.find_subgraph(graph.id)
