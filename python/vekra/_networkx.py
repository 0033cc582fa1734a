"""Graphs to and from NetworkX.

Node and edge attributes become properties and back, graph attributes the
graph's attribute set and back; the property defaults travel as the
"node_default" and "edge_default" dicts of G.graph, where NetworkX's own
GraphML reader and writer keep them. NetworkX is imported only when these are
called.

Property types from NetworkX values, the way the format plugins type
attributes: bool, int, double or string, the widest of the values seen (bool
< int < double < string; an integer that does not fit 32 bits counts as
double); a tuple of 3 or 4 integers 0 to 255 a color, of 2 or 3 numbers a
point ("layout", or "size" when the edge values are points too); a list a
vector of its elements' type; anything else, or any other mix, a string of
str(value). types={name: type} names a property's type instead. Like the
format plugins, from_networkx keeps the nodes' identifiers (str(node)) in the
string property "id" and the directedness in the bool attribute "directed".
"""
import numbers

import numpy as np

from . import _vekra

_INT32 = (-(2 ** 31), 2 ** 31 - 1)


def to_networkx(graph, directed=None, multigraph=None, node_key=None):
    """A new NetworkX graph of this graph's nodes and edges, its properties and attributes.

    Nodes are the node ids, or the values of the property node_key (which
    must differ from node to node). Elements get the values they hold of
    their own (not the defaults). directed: by default the graph's bool
    attribute "directed" when it has one (the class of the result tells it,
    G.graph does not repeat it), else True. multigraph: by default only when
    the graph has parallel edges (False with parallel edges is a
    ValueError); a multigraph's edge keys are the edge ids.
    """
    import networkx as nx

    attributes = graph._attributes()
    stated = attributes.pop("directed") if isinstance(attributes.get("directed"), bool) else None
    if directed is None:
        directed = True if stated is None else stated
    ends = graph.edges if graph.is_root else graph.ends(graph.edge_ids)
    pairs = ends if directed else np.sort(ends, axis=1)
    keys64 = (pairs[:, 0].astype(np.uint64) << np.uint64(32)) | pairs[:, 1]  # one number per (source, target)
    parallel = len(keys64) != len(np.unique(keys64))
    if multigraph is None:
        multigraph = parallel
    elif not multigraph and parallel:
        raise ValueError("to_networkx: the graph has parallel edges, which only a multigraph holds")
    cls = {(True, True): nx.MultiDiGraph, (True, False): nx.DiGraph,
           (False, True): nx.MultiGraph, (False, False): nx.Graph}[(bool(directed), bool(multigraph))]
    G = cls()
    G.graph.update(attributes)
    node_ids = graph.nodes
    keys = node_ids.tolist() if node_key is None else _node_keys(graph, node_key)
    G.add_nodes_from(keys)
    edge_ids = graph.edge_ids
    if keys is not None and node_key is not None:
        index = dict(zip(node_ids.tolist(), keys))
        rows = [(index[s], index[t]) for s, t in ends.tolist()]
    else:
        rows = ends.tolist()
    if multigraph:
        G.add_edges_from((s, t, k) for (s, t), k in zip(rows, edge_ids.tolist()))
    else:
        G.add_edges_from(rows)
    node_default, edge_default = {}, {}
    for name in graph._property_names():
        prop = graph._property(name)
        node_default[name] = prop.node_default
        edge_default[name] = prop.edge_default
        _copy_values(prop.node_values(), node_ids, prop.non_default_nodes(), keys, G.nodes, name)
        edge_keys = (lambda i: (rows[i][0], rows[i][1], edge_ids[i].item())) if multigraph else \
            (lambda i: rows[i])
        _copy_edge_values(prop, edge_ids, edge_keys, G.edges, name)
    if node_default:
        G.graph["node_default"] = node_default
        G.graph["edge_default"] = edge_default
    return G


def _node_keys(graph, name):
    prop = graph._property(name)
    if prop is None:
        raise ValueError("to_networkx: graph %d has no property %r" % (graph.id, name))
    keys = _python_values(prop.node_values())
    if len(set(keys)) != len(keys):
        raise ValueError("to_networkx: the values of %r are not unique, they cannot be the nodes" % name)
    return keys


def _python_values(values):
    """Plain Python values: array rows as tuples, scalars as Python scalars."""
    if isinstance(values, np.ndarray):
        listed = values.tolist()
        return [tuple(v) for v in listed] if values.ndim == 2 else listed
    return values


def _copy_values(values, ids, own, keys, views, name):
    if len(own) == 0:
        return
    values = _python_values(values)
    position = np.searchsorted(ids, own)
    for p in position.tolist():
        views[keys[p]][name] = values[p]


def _copy_edge_values(prop, edge_ids, edge_key, views, name):
    own = prop.non_default_edges()
    if len(own) == 0:
        return
    values = _python_values(prop.edge_values())
    for p in np.searchsorted(edge_ids, own).tolist():
        views[edge_key(p)][name] = values[p]


def from_networkx(G, types=None, node_key="id"):
    """A new vekra.Graph of a NetworkX graph: nodes in G's order get the ids 0, 1, ...

    Node and edge attributes become properties of the root graph (their
    types: see the module's comment, or types={name: type}), G.graph entries
    its attributes, except "node_default" and "edge_default", which give the
    properties' defaults. The nodes themselves are kept as str(node) in the
    string property node_key (over an attribute of that name; None keeps
    them nowhere), G.is_directed() in the bool attribute "directed".
    """
    types = dict(types or {})
    for name, type_name in types.items():
        if type_name not in _vekra.PROPERTY_TYPES:
            raise ValueError("from_networkx: unknown property type %r for %r (known: %s)"
                             % (type_name, name, ", ".join(_vekra.PROPERTY_TYPES)))
    g = _vekra.Graph()
    nodes = list(G.nodes)
    g.add_nodes(len(nodes))
    index = {n: i for i, n in enumerate(nodes)}
    edges = list(G.edges(data=True))
    ends = np.array([(index[u], index[v]) for u, v, _ in edges], dtype=np.uint32).reshape(-1, 2)
    g.add_edges(ends)
    node_data = _columns(data for _, data in G.nodes(data=True))
    edge_data = _columns(data for _, _, data in edges)
    if node_key is not None:
        node_data[node_key] = {i: str(n) for i, n in enumerate(nodes)}
        types.setdefault(node_key, "string")
    defaults = {kind: dict(G.graph.get(kind) or {}) for kind in ("node_default", "edge_default")}
    names = set(node_data) | set(edge_data) | set(defaults["node_default"]) | set(defaults["edge_default"])
    for name in sorted(names):
        nv, ev = node_data.get(name, {}), edge_data.get(name, {})
        # The defaults tell types too: a size's edge default is a point, a layout's a list.
        typed_nv = list(nv.values()) + [d[name] for d in (defaults["node_default"],) if name in d]
        typed_ev = list(ev.values()) + [d[name] for d in (defaults["edge_default"],) if name in d]
        type_name = types.get(name) or _infer_type(typed_nv, typed_ev)
        prop = g.add_property(name, type_name)
        _set_defaults(prop, defaults, name)
        _fill(prop, nv, len(nodes), prop.set_node_values, prop.node_default, True)
        _fill(prop, ev, len(edges), prop.set_edge_values, prop.edge_default, False)
    for key, value in G.graph.items():
        if key in defaults:
            continue
        try:
            g._set_attribute(str(key), value)
        except (TypeError, ValueError):
            g._set_attribute(str(key), str(value))
    g._set_attribute("directed", G.is_directed())
    return g


def _columns(rows):
    """{attribute: {position: value}} of a sequence of attribute dicts."""
    columns = {}
    for i, data in enumerate(rows):
        for key, value in data.items():
            if value is not None:
                columns.setdefault(str(key), {})[i] = value
    return columns


def _set_defaults(prop, defaults, name):
    for kind, setter in (("node_default", "node_default"), ("edge_default", "edge_default")):
        if name in defaults[kind]:
            try:
                setattr(prop, setter, _converted(defaults[kind][name], prop.type))
            except (TypeError, ValueError):
                pass  # a default of another type: the property's own stays


def _fill(prop, values, count, setter, default, nodes):
    """Sets every element's value: the given ones, the default for the others."""
    if not values:
        return
    type_name = prop.type
    points = type_name == "size" or (nodes and type_name == "layout")
    column = [default] * count
    for i, v in values.items():
        column[i] = _padded(v, 3, 0.0) if points else _converted(v, type_name)
    setter(column)


def _padded(value, width, fill):
    value = tuple(value)
    return value + (fill,) * (width - len(value))


def _converted(value, type_name):
    if type_name == "string":
        return value if isinstance(value, str) else str(value)
    if type_name == "color":
        return _padded(value, 4, 255)
    return value


def _is_int(v):
    return isinstance(v, numbers.Integral) and not isinstance(v, (bool, np.bool_))


def _is_real(v):
    return isinstance(v, numbers.Real) and not isinstance(v, (bool, np.bool_))


def _scalar_type(v):
    if isinstance(v, (bool, np.bool_)):
        return "bool"
    if _is_int(v):
        return "int" if _INT32[0] <= v <= _INT32[1] else "double"
    if _is_real(v):
        return "double"
    if isinstance(v, str):
        return "string"
    if isinstance(v, tuple) and len(v) in (3, 4) and all(_is_int(c) and 0 <= c <= 255 for c in v):
        return "color"
    if isinstance(v, tuple) and len(v) in (2, 3) and all(_is_real(c) for c in v):
        return "coord"
    return None


_WIDER = ("bool", "int", "double", "string")  # the format plugins' widening order


def _common(kinds):
    """One type for a column of value types, or None."""
    kinds = set(kinds)
    if None not in kinds and kinds <= set(_WIDER):
        return max(kinds, key=_WIDER.index)
    if kinds == {"color", "coord"}:
        return "coord"  # integers that also read as colours
    return kinds.pop() if len(kinds) == 1 else None


def _column_type(values):
    """The type of a column of element values: a scalar type, ("vector", type), or None."""
    if all(isinstance(v, list) for v in values):
        elements = [_scalar_type(e) for v in values for e in v]
        inner = _common(elements) if elements else "double"
        return ("vector", inner) if inner in ("bool", "int", "double", "string", "color", "coord") else None
    return _common(_scalar_type(v) for v in values)


def _infer_type(node_values, edge_values):
    """The property type of the lists of a name's node and edge values."""
    node_type = _column_type(node_values) if node_values else None
    edge_type = _column_type(edge_values) if edge_values else None
    if node_type == "coord" and edge_type in (None, ("vector", "coord")):
        return "layout" if edge_type or not edge_values else "string"
    if node_type == "coord" and edge_type == "coord":
        return "size"
    kinds = [t for t, v in ((node_type, node_values), (edge_type, edge_values)) if v]
    if len(set(kinds)) != 1:
        kind = _common(kinds)
        return kind if kind in _WIDER else "string"
    kind = kinds[0]
    if kind is None:
        return "string"
    if kind == "coord":
        return "size"  # edge points only: a size is the one type with points on edges
    if isinstance(kind, tuple):
        return "vector<%s>" % kind[1]
    return kind
