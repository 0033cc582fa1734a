"""Graphs to and from NetworkX, so that to_networkx(from_networkx(G)) gives G back.

Node and edge attributes become properties and back, graph attributes the
graph's attribute set and back; the property defaults travel as the
"node_default" and "edge_default" dicts of G.graph, where NetworkX's own
GraphML reader and writer keep them. NetworkX is imported only when these are
called.

Property types from NetworkX values, the way the format plugins type
attributes: bool, int, double or string, the widest of the values seen (bool
< int < double < string; an integer that does not fit 32 bits counts as
double, and a column of integers past 32 bits, all within 64, is stored as
the format plugins store one, see _longs, and reads back as ints); a tuple
of 3 or 4 integers 0 to 255 a color, of 2 or 3 numbers a point ("layout",
or "size" when the edge values are points too); a list a vector of its
elements' type; anything else, or any other mix, a string.
types={name: type} names a property's type instead. With exact=True (the
default) a property whose values that type would change (a 3-tuple padded to
a colour, a point rounded to float32, an integer past 2**53 as a double, a mix
of strings and numbers) holds the values' Python literals (repr) instead, and
so do graph attributes no attribute type holds; to_networkx reads them back.

The nodes themselves are kept unless they are 0, 1, ... in order: str keys in
a string property, integers within 32 bits in an int one, other keys (tuples,
mixes, large integers) as literals, in the node property node_key ("id"; a
free name near it when a node attribute has that name). A multigraph's edge
keys go to the edge property "key" alike. The graph attribute "networkx" (the
literal of a dict) tells to_networkx where these are; "directed" holds
G.is_directed().
"""
import ast
import numbers

import numpy as np

from . import _longs, _vekra
from ._structure import type_default, values_on as _values_on, visible_properties as _visible

_INT32 = (-(2 ** 31), 2 ** 31 - 1)
_EXACT_DOUBLE = 2 ** 53
_LARGEST_DOUBLE = int(np.finfo(np.float64).max)
_META = "networkx"  # the graph attribute set that tells how from_networkx stored G
_KEPT = object()  # to_networkx's default node_key: the keys from_networkx kept


def _decoded(text):
    """The Python value of a literal kept by from_networkx; the text itself when it is none."""
    try:
        return ast.literal_eval(text)
    except (ValueError, SyntaxError, TypeError, MemoryError, RecursionError):
        return text


def to_networkx(graph, directed=None, multigraph=None, node_key=_KEPT):
    """A new NetworkX graph of this graph's nodes and edges, its properties and attributes.

    Nodes are the keys from_networkx kept (by default; node ids for graphs
    from elsewhere), the node ids (node_key=None), or the values of the
    property node_key (which must differ from node to node). Elements get the
    values they hold of their own (not the defaults), of every property the
    graph sees: a subgraph's own and its ancestors' on its elements. directed:
    by default the root's bool attribute "directed" when it has one (the class
    of the result tells it, G.graph does not repeat it), else True.
    multigraph: by default when from_networkx had a multigraph or the graph
    has parallel edges (False with parallel edges is a ValueError); a
    multigraph's edge keys are the keys from_networkx kept, else the edge ids.

        >>> import networkx as nx
        >>> G = nx.Graph([("a", "b")])
        >>> vekra.from_networkx(G).to_networkx().edges
        EdgeView([('a', 'b')])
    """
    import networkx as nx

    if not isinstance(graph, _vekra.Graph):
        raise TypeError("to_networkx: graph must be a vekra.Graph, not %s" % type(graph).__name__)
    if directed is not None and not isinstance(directed, (bool, np.bool_)):
        raise TypeError("to_networkx: directed must be None or a bool, not %s" % type(directed).__name__)
    if multigraph is not None and not isinstance(multigraph, (bool, np.bool_)):
        raise TypeError("to_networkx: multigraph must be None or a bool, not %s" % type(multigraph).__name__)
    root_attributes = graph.root._attributes()
    meta = _decoded(root_attributes[_META]) if isinstance(root_attributes.get(_META), str) else {}
    meta = meta if isinstance(meta, dict) else {}
    literal = set(meta.get("literal", []))
    complete_nodes, complete_edges = set(meta.get("complete_nodes", [])), set(meta.get("complete_edges", []))
    attributes = graph._attributes()
    attributes.pop(_META, None)
    for key in [k for k in attributes if _longs.is_marker(k)]:
        del attributes[key]
    longs = _longs.long_names(graph)
    if isinstance(attributes.get("directed"), bool):
        attributes.pop("directed")
    for key in meta.get("literal_attributes", []) if graph.is_root else []:
        if isinstance(attributes.get(key), str):
            attributes[key] = _decoded(attributes[key])
    stated = root_attributes.get("directed")
    if directed is None:
        directed = stated if isinstance(stated, bool) else True
    ends = graph.edges if graph.is_root else graph.ends(graph.edge_ids)
    pairs = ends if directed else np.sort(ends, axis=1)
    keys64 = (pairs[:, 0].astype(np.uint64) << np.uint64(32)) | pairs[:, 1]  # one number per (source, target)
    parallel = len(keys64) != len(np.unique(keys64))
    if multigraph is None:
        multigraph = parallel or bool(meta.get("multigraph", False))
    elif not multigraph and parallel:
        raise ValueError("to_networkx: the graph has parallel edges, which only a multigraph holds")
    cls = {(True, True): nx.MultiDiGraph, (True, False): nx.DiGraph,
           (False, True): nx.MultiGraph, (False, False): nx.Graph}[(bool(directed), bool(multigraph))]
    G = cls()
    G.graph.update(attributes)
    properties = _visible(graph)
    hidden = set()
    if node_key is _KEPT:
        node_key = meta.get("node_key") if meta.get("node_key") in properties else None
        if node_key is not None:
            hidden.add(node_key)
    node_ids = graph.nodes
    keys = node_ids.tolist() if node_key is None else _node_keys(graph, properties, node_key, node_key in literal)
    G.add_nodes_from(keys)
    edge_ids = graph.edge_ids
    if node_key is not None:
        index = dict(zip(node_ids.tolist(), keys))
        rows = [(index[s], index[t]) for s, t in ends.tolist()]
    else:
        rows = ends.tolist()
    edge_key = meta.get("edge_key")
    if edge_key in properties:
        hidden.add(edge_key)
    if multigraph and edge_key in properties:
        edge_keys = _plain(_values_on(properties[edge_key], graph, False), edge_key in literal)
    else:
        edge_keys = edge_ids.tolist()
    if multigraph:
        G.add_edges_from((s, t, k) for (s, t), k in zip(rows, edge_keys))
    else:
        G.add_edges_from(rows)
    node_default, edge_default = {}, {}
    for name, prop in properties.items():
        if name in hidden:
            continue
        decode = name in literal
        whole = name in longs and not decode and prop.type in ("double", "string")
        for kind, default in ((node_default, prop.node_default), (edge_default, prop.edge_default)):
            if not whole:
                kind[name] = _decoded(default) if decode else default
            elif _longs.as_int(default) is not None:
                kind[name] = _longs.as_int(default)
        for p, value in _own_values(prop, graph, True, decode, name in complete_nodes):
            if whole:
                value = _longs.as_int(value)
                if value is None:
                    continue
            G.nodes[keys[p]][name] = value
        for p, value in _own_values(prop, graph, False, decode, name in complete_edges):
            if whole:
                value = _longs.as_int(value)
                if value is None:
                    continue
            G.edges[(rows[p][0], rows[p][1], edge_keys[p]) if multigraph else rows[p]][name] = value
    if node_default and meta.get("defaults", True):
        G.graph["node_default"] = node_default
        G.graph["edge_default"] = edge_default
    return G


def _plain(values, decode):
    """Plain Python values: array rows as tuples, scalars as Python scalars, literals decoded."""
    if isinstance(values, np.ndarray):
        listed = values.tolist()
        values = [tuple(v) for v in listed] if values.ndim == 2 else listed
    return [_decoded(v) for v in values] if decode else values


def _own_values(prop, graph, nodes, decode, every=False):
    """(position among graph's elements, value) of the elements of graph that hold a value of their own (every: all)."""
    if every:
        values = _plain(_values_on(prop, graph, nodes), decode)
        return list(enumerate(values))
    own = prop.non_default_nodes() if nodes else prop.non_default_edges()
    if len(own) == 0:
        return []
    ids = graph.nodes if nodes else graph.edge_ids
    position = np.searchsorted(ids, own)
    inside = position < len(ids)
    inside[inside] = ids[position[inside]] == own[inside]  # a root property's elements outside the subgraph
    position = position[inside]
    if len(position) == 0:
        return []
    values = _plain(_values_on(prop, graph, nodes), False)
    picked = position.tolist()
    return [(p, _decoded(values[p]) if decode else values[p]) for p in picked]


def _node_keys(graph, properties, name, decode):
    prop = properties.get(name)
    if prop is None:
        raise ValueError("to_networkx: graph %d has no property %r" % (graph.id, name))
    keys = _plain(_values_on(prop, graph, True), decode)
    try:
        unique = len(set(keys)) == len(keys)
    except TypeError:
        raise ValueError("to_networkx: the values of %r are not hashable, they cannot be the nodes" % name)
    if not unique:
        raise ValueError("to_networkx: the values of %r are not unique, they cannot be the nodes" % name)
    return keys


def _key_column(keys):
    """(property type, values, whether they are literals) that keep these keys with their Python types."""
    if all(isinstance(k, str) for k in keys):
        return "string", list(keys), False
    if all(_is_int(k) and _INT32[0] <= k <= _INT32[1] for k in keys):
        return "int", np.array(keys, dtype=np.int32), False
    return "string", [repr(k) for k in keys], True


def _free_name(name, taken):
    candidate = name
    while candidate in taken:
        candidate = "_" + candidate
    return candidate


def from_networkx(G, types=None, node_key="id", exact=True):
    """A new vekra.Graph of a NetworkX graph: nodes in G's order get the ids 0, 1, ...

    Node and edge attributes become properties of the root graph (their
    types: see the module's comment, or types={name: type}), G.graph entries
    its attributes, except dicts under "node_default" and "edge_default",
    which give the properties' defaults. The nodes are kept in the node
    property node_key unless they are 0, 1, ... in order (None keeps them
    nowhere), a multigraph's edge keys in the edge property "key";
    G.is_directed() goes to the bool attribute "directed". exact: see the
    module's comment.

        >>> import networkx as nx
        >>> g = vekra.from_networkx(nx.path_graph(["a", "b", "c"]))
        >>> g.edges.tolist(), g.properties["id"].node_values()
        ([[0, 1], [1, 2]], ['a', 'b', 'c'])
    """
    for method in ("nodes", "edges", "graph", "is_directed", "is_multigraph"):
        if not hasattr(G, method):
            raise TypeError("from_networkx: G must be a NetworkX graph, not %s" % type(G).__name__)
    if types is not None and not isinstance(types, dict):
        raise TypeError("from_networkx: types must be a dict of property names to types, not %s"
                        % type(types).__name__)
    if node_key is not None and not isinstance(node_key, str):
        raise TypeError("from_networkx: node_key must be a str or None, not %s" % type(node_key).__name__)
    types = dict(types or {})
    for name, type_name in types.items():
        if type_name not in _vekra.PROPERTY_TYPES:
            raise ValueError("from_networkx: unknown property type %r for %r (known: %s)"
                             % (type_name, name, ", ".join(_vekra.PROPERTY_TYPES)))
    g = _vekra.Graph()
    nodes = list(G.nodes)
    g.add_nodes(len(nodes))
    index = {n: i for i, n in enumerate(nodes)}
    multi = G.is_multigraph()
    edges = list(G.edges(keys=True, data=True)) if multi else [(u, v, None, d) for u, v, d in G.edges(data=True)]
    ends = np.array([(index[u], index[v]) for u, v, _, _ in edges], dtype=np.uint32).reshape(-1, 2)
    g.add_edges(ends)
    node_data = _columns((data for _, data in G.nodes(data=True)), exact)
    edge_data = _columns((data for _, _, _, data in edges), exact)
    meta = {}
    literal = []
    # the properties every node, or every edge, has a value of (values equal to the default too)
    complete = {"nodes": [], "edges": []}
    fixed = {}  # name: (type, node values, edge values) of the key properties
    if node_key is not None and nodes != list(range(len(nodes))):
        name = _free_name(node_key, set(node_data) | set(edge_data))
        type_name, values, encoded = _key_column(nodes)
        fixed[name] = (type_name, values, None)
        meta["node_key"] = name
        if encoded:
            literal.append(name)
    if multi:
        name = _free_name("key", set(node_data) | set(edge_data) | set(fixed))
        type_name, values, encoded = _key_column([k for _, _, k, _ in edges])
        fixed[name] = (type_name, None, values)
        meta["edge_key"] = name
        meta["multigraph"] = True
        if encoded:
            literal.append(name)
    defaults = {kind: dict(G.graph[kind]) if isinstance(G.graph.get(kind), dict) else {}
                for kind in ("node_default", "edge_default")}
    meta["defaults"] = any(isinstance(G.graph.get(kind), dict) for kind in defaults)
    for name, (type_name, nv, ev) in fixed.items():
        prop = g.add_property(name, type_name)
        if nv is not None:
            prop.set_node_values(nv)
        else:
            prop.set_edge_values(ev)
    names = set(node_data) | set(edge_data) | set(defaults["node_default"]) | set(defaults["edge_default"])
    longs = []
    for name in sorted(names):
        nv, ev = node_data.get(name, {}), edge_data.get(name, {})
        # The defaults tell types too: a size's edge default is a point, a layout's a list.
        typed_nv = list(nv.values()) + [d[name] for d in (defaults["node_default"],) if name in d]
        typed_ev = list(ev.values()) + [d[name] for d in (defaults["edge_default"],) if name in d]
        type_name = types.get(name) or _infer_type(typed_nv, typed_ev)
        every_node, every_edge = bool(nv) and len(nv) == len(nodes), bool(ev) and len(ev) == len(edges)
        if every_node:
            complete["nodes"].append(name)
        if every_edge:
            complete["edges"].append(name)
        if name not in types and _longs.needs_long(typed_nv + typed_ev, _is_int):
            # Exact as doubles, unless a value would read as no value (the default).
            type_name = _longs.stored_type(typed_nv + typed_ev)
            node_default = defaults["node_default"].get(name, 0)
            edge_default = defaults["edge_default"].get(name, 0)
            if type_name == "double" and (any(v == node_default for v in ({} if every_node else nv).values()) or
                                          any(v == edge_default for v in ({} if every_edge else ev).values())):
                type_name = "string"
            if type_name == "string":
                nv, ev = {i: str(v) for i, v in nv.items()}, {i: str(v) for i, v in ev.items()}
                for kind in defaults.values():
                    if name in kind:
                        kind[name] = str(kind[name])
            longs.append(name)
        elif exact and name not in types and (not all(_exact(v, type_name) for v in typed_nv + typed_ev) or
                                            _holds_default({} if every_node else nv, {} if every_edge else ev,
                                                           type_name, defaults, name)):
            type_name = "string"
            literal.append(name)
            nv, ev = {i: repr(v) for i, v in nv.items()}, {i: repr(v) for i, v in ev.items()}
            for kind in defaults.values():
                if name in kind:
                    kind[name] = repr(kind[name])
        prop = g.add_property(name, type_name)
        _set_defaults(prop, defaults, name)
        _fill(prop, nv, len(nodes), prop.set_node_values, prop.node_default, True)
        _fill(prop, ev, len(edges), prop.set_edge_values, prop.edge_default, False)
        if name in longs:
            _longs.mark(g, name)
    literal_attributes = []
    for key, value in G.graph.items():
        if key in defaults and isinstance(value, dict):
            continue
        key = str(key)
        try:
            g._set_attribute(key, value)
            kept = not exact or _same(g._attribute(key), value)
        except (TypeError, ValueError, OverflowError):
            kept = False
        if not kept:
            g._set_attribute(key, repr(value) if exact else str(value))
            if exact:
                literal_attributes.append(key)
    if literal:
        meta["literal"] = literal
    if literal_attributes:
        meta["literal_attributes"] = literal_attributes
    for kind, names in complete.items():
        if names:
            meta["complete_" + kind] = names
    g._set_attribute(_META, repr(meta))  # text, which every format keeps
    g._set_attribute("directed", G.is_directed())
    return g


def _holds_default(node_values, edge_values, type_name, defaults, name):
    """Whether some value equals the default it would get, so that it would read as no value."""
    node_default = defaults["node_default"].get(name, type_default(type_name))
    edge_default = defaults["edge_default"].get(name, type_default(type_name, nodes=False))
    return any(_same(v, node_default) or _same(_converted(v, type_name), node_default)
               for v in node_values.values()) or \
        any(_same(v, edge_default) or _same(_converted(v, type_name), edge_default) for v in edge_values.values())


def _same(stored, value):
    """Whether a value read back is the value written, with its Python type (an int may read back as a float)."""
    if isinstance(value, float) and value != value:
        return isinstance(stored, float) and stored != stored
    if isinstance(value, (list, tuple)):
        return type(stored) is type(value) and len(stored) == len(value) and \
            all(_same(a, b) for a, b in zip(stored, value))
    if isinstance(value, dict):
        return isinstance(stored, dict) and stored.keys() == value.keys() and \
            all(_same(stored[k], value[k]) for k in value)
    if _is_int(value) and isinstance(stored, float):
        return stored == value and abs(value) <= _EXACT_DOUBLE
    return type(stored) is type(value) and stored == value


def _exact(value, type_name):
    """Whether a property of type_name gives value back as it is (see _same)."""
    if type_name.startswith("vector<"):
        inner = type_name[len("vector<"):-1]
        return isinstance(value, list) and all(_exact(v, inner) for v in value)
    if type_name == "bool":
        return isinstance(value, bool)
    if type_name == "int":
        return _is_int(value) and type(value) is int and _INT32[0] <= value <= _INT32[1]
    if type_name == "double":
        return (isinstance(value, float) and type(value) is float) or \
            (type(value) is int and abs(value) <= _EXACT_DOUBLE)
    if type_name == "string":
        return isinstance(value, str)
    if type_name == "color":
        return type(value) is tuple and len(value) == 4 and all(type(c) is int and 0 <= c <= 255 for c in value)
    if type_name in ("layout", "size", "coord"):
        return type(value) is tuple and len(value) == 3 and \
            all(type(c) is float and float(np.float32(c)) == c for c in value)
    return False


def _columns(rows, keep_none):
    """{attribute: {position: value}} of a sequence of attribute dicts; None values left out unless keep_none."""
    columns = {}
    for i, data in enumerate(rows):
        for key, value in data.items():
            if value is not None or keep_none:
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
    if type_name == "vector<string>":
        return [e if isinstance(e, str) else str(e) for e in value]
    return value


def _is_int(v):
    return isinstance(v, numbers.Integral) and not isinstance(v, (bool, np.bool_))


def _is_real(v):
    return isinstance(v, numbers.Real) and not isinstance(v, (bool, np.bool_))


def _scalar_type(v):
    if isinstance(v, (bool, np.bool_)):
        return "bool"
    if _is_int(v):
        if _INT32[0] <= v <= _INT32[1]:
            return "int"
        return "double" if abs(v) <= _LARGEST_DOUBLE else "string"  # past every double: its digits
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
