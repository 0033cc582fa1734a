"""Graphs to and from pandas DataFrames.

Column dtypes become property types: booleans "bool"; integers "int" when every
value fits 32 bits, else, within 64 bits, a 64-bit integer column as the format
plugins store one (see _longs: "double" when every value is exact as a double,
else "string" of the decimal digits, marked as long), past 64 bits "string"
(the decimal digits, with a warning); floats "double"; strings "string";
other objects are typed as from_networkx types attribute values (tuples as
colours or points, lists as vectors). A missing value (NaN, None, pandas.NA)
is no value: the element keeps the property's default, which is NaN for a
double column holding NaN and the type's zero otherwise. pandas is imported
only when these are called.
"""
import warnings

import numpy as np

from . import _longs, _networkx, _structure, _vekra

_EXACT = 2 ** 53


def _column(values, whole=False):
    """A frame column of property values: 1-D arrays as they are, rows of 2-D arrays as tuples, lists as objects;
    whole: a 64-bit integer property's, as pandas' nullable Int64."""
    if whole:
        import pandas as pd

        listed = values.tolist() if isinstance(values, np.ndarray) else values
        return pd.array([_longs.as_int(v) for v in listed], dtype="Int64")
    if isinstance(values, np.ndarray) and values.ndim == 1:
        return values
    column = np.empty(len(values), dtype=object)
    column[:] = [tuple(v) for v in values.tolist()] if isinstance(values, np.ndarray) else values
    return column


def nodes_frame(graph):
    """A pandas DataFrame of the graph's nodes: index "id" (node ids, ascending), one column per node property.

    Every property the graph sees (its own, then its ancestors'), except those
    with edge values only, gives a column of the value of every node; bool, int and double columns are NumPy
    columns, colours and points tuples, vectors lists.

        >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_property("x", "double").set_node_values([0.5, 1.5])
        >>> g.nodes_frame()["x"].tolist()
        [0.5, 1.5]
    """
    import pandas as pd

    longs = _longs.long_names(graph)
    columns = {name: _column(_structure.values_on(prop, graph, True), _whole(name, prop, longs))
               for name, prop in _structure.visible_properties(graph, True).items()}
    return pd.DataFrame(columns, index=pd.Index(graph.nodes, name="id"))


def edges_frame(graph, source="source", target="target"):
    """A pandas DataFrame of the graph's edges: index "id" (edge ids), columns source and target, then
    one per edge property.

    Properties with node values only are left out. A property named like the
    end columns is a ValueError: give source= and
    target= other names then.

        >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1]])
        >>> g.edges_frame().values.tolist()
        [[0, 1]]
    """
    import pandas as pd

    if not isinstance(source, str) or not isinstance(target, str):
        raise TypeError("edges_frame: source and target must be str")
    if source == target:
        raise ValueError("edges_frame: source and target must differ, both are %r" % source)
    ids = graph.edge_ids
    ends = graph.edges if graph.is_root else graph.ends(ids)
    columns = {source: ends[:, 0], target: ends[:, 1]}
    longs = _longs.long_names(graph)
    for name, prop in _structure.visible_properties(graph, False).items():
        if name in columns:
            raise ValueError("edges_frame: the graph has a property %r; name the end columns otherwise "
                             "(source=..., target=...)" % name)
        columns[name] = _column(_structure.values_on(prop, graph, False), _whole(name, prop, longs))
    return pd.DataFrame(columns, index=pd.Index(ids, name="id"))


def _whole(name, prop, longs):
    return name in longs and prop.type in ("double", "string")


def _integers(values, missing, name):
    """(type, values, default) of integer values (missing ones given), as the module's comment says."""
    present = values[~missing] if missing is not None else values
    low, high = (int(present.min()), int(present.max())) if len(present) else (0, 0)
    if -2 ** 31 <= low and high < 2 ** 31:
        out = values.astype(np.int32) if missing is None else np.where(missing, 0, values).astype(np.int32)
        return "int", out, 0
    if -2 ** 63 <= low and high < 2 ** 63:
        # "long": a 64-bit integer column, in its stored form (see _set_column).
        present_list = present.tolist()
        if _longs.stored_type(present_list) == "double":
            out = values.astype(np.float64)
            if missing is not None:
                out[missing] = np.nan
                return "long", out, float("nan")
            return "long", out, 0.0
        text = [str(v) for v in values.tolist()]
        if missing is not None:
            text = ["" if m else t for t, m in zip(text, missing.tolist())]
        return "long", text, ""
    warnings.warn("from_pandas: column %r holds integers past 2**53, which no double holds exactly: "
                  "kept as strings" % name, UserWarning, stacklevel=4)
    text = [str(v) for v in values.tolist()]
    if missing is not None:
        text = ["" if m else t for t, m in zip(text, missing.tolist())]
    return "string", text, ""


def _typed_column(series, name):
    """(property type, values for set_*_values, default) of a pandas Series."""
    import pandas as pd

    dtype = series.dtype
    if isinstance(dtype, pd.CategoricalDtype):
        series = series.astype(object)
        dtype = series.dtype
    if pd.api.types.is_bool_dtype(dtype):
        if series.hasnans:  # the nullable boolean: NA as False
            return "bool", series.fillna(False).to_numpy(dtype=bool), False
        return "bool", series.to_numpy(dtype=bool), False
    if pd.api.types.is_integer_dtype(dtype):
        missing = series.isna().to_numpy() if series.hasnans else None
        raw = series.to_numpy(dtype=np.uint64 if dtype.kind == "u" else np.int64,
                              na_value=0) if missing is not None else series.to_numpy()
        return _integers(np.asarray(raw), missing, name)
    if pd.api.types.is_float_dtype(dtype):
        values = series.to_numpy(dtype=np.float64, na_value=np.nan)
        return "double", values, float("nan") if np.isnan(values).any() else 0.0
    if pd.api.types.is_string_dtype(dtype) or dtype == object:
        values = series.tolist()
        present = [v for v in values if not _missing(v)]
        if all(isinstance(v, str) for v in present):
            return "string", ["" if _missing(v) else v for v in values], ""
        if all(isinstance(v, (int, np.integer)) and not isinstance(v, (bool, np.bool_)) for v in present):
            if all(-2 ** 63 <= v < 2 ** 64 for v in present):
                missing = np.array([_missing(v) for v in values])
                big = any(v >= 2 ** 63 for v in present)
                raw = np.array([0 if _missing(v) else v for v in values], dtype=np.uint64 if big else np.int64)
                return _integers(raw, missing if missing.any() else None, name)
        type_name = _networkx._infer_type(present, [])
        default = _structure.type_default(type_name)
        return type_name, [default if _missing(v) else _networkx._converted(v, type_name) for v in values], default
    # datetimes, periods, intervals, ...: their text
    return "string", ["" if _missing(v) else str(v) for v in series.tolist()], ""


def _missing(v):
    """Whether a cell holds no value: None, NaN, pandas.NA or NaT."""
    import pandas as pd

    return v is None or v is pd.NA or v is pd.NaT or (isinstance(v, float) and v != v)


def _set_column(g, name, type_name, values, default, nodes):
    whole = type_name == "long"
    if whole:
        type_name = "string" if isinstance(default, str) else "double"
    prop = g._property(name) or g.add_property(name, type_name)
    if prop.type != type_name:
        raise ValueError("from_pandas: %r is a %s column of the nodes and a %s column of the edges; give both "
                         "one dtype" % (name, prop.type if nodes else type_name, type_name if nodes else prop.type))
    if nodes:
        if default != prop.node_default:
            prop.node_default = default
        prop.set_node_values(values)
    else:
        if default != prop.edge_default and not (default != default and prop.edge_default != prop.edge_default):
            prop.edge_default = default
        prop.set_edge_values(values)
    if whole:
        _longs.mark(g, name)


def _node_index(keys, what):
    import pandas as pd

    index = pd.Index(keys)
    if not index.is_unique:
        duplicated = index[index.duplicated()][0]
        raise ValueError("from_pandas: the node keys (%s) must be unique, %r is there twice" % (what, duplicated))
    return index


def _positions(index, values, column):
    at = index.get_indexer(values)
    if len(at) and at.min() < 0:
        raise ValueError("from_pandas: %s value %r is no node key" % (column, values[int(np.argmin(at))]))
    return at


def from_pandas(edges, nodes=None, source="source", target="target", node_key=None):
    """A new vekra.Graph of a DataFrame of edges (one row each) and, optionally, one of nodes.

    Without nodes, non-negative integer ends are the node ids themselves (the
    graph has max + 1 nodes); other ends are node keys: the distinct values, in
    the order they first appear, become nodes 0, 1, ... and are kept in the node
    property "id". With nodes, its rows are the nodes 0, 1, ... and the ends are
    the keys in its column node_key, or in its index when node_key is None (an
    index other than 0, 1, ... is kept in a property named after it, else "id").
    The other columns become properties (see the module's comment for types).

        >>> import pandas as pd
        >>> g = vekra.from_pandas(pd.DataFrame({"source": [0, 1], "target": [1, 2], "w": [0.5, 1.5]}))
        >>> g.edges.tolist(), g.properties["w"].edge_values().tolist()
        ([[0, 1], [1, 2]], [0.5, 1.5])
    """
    import pandas as pd

    if not isinstance(edges, pd.DataFrame):
        raise TypeError("from_pandas: edges must be a pandas DataFrame, not %s" % type(edges).__name__)
    if nodes is not None and not isinstance(nodes, pd.DataFrame):
        raise TypeError("from_pandas: nodes must be None or a pandas DataFrame, not %s" % type(nodes).__name__)
    for arg, column in (("source", source), ("target", target)):
        if column not in edges.columns:
            raise ValueError("from_pandas: %s column %r is not a column of edges (columns: %s)"
                             % (arg, column, ", ".join(map(str, edges.columns))))
    if node_key is not None and (nodes is None or node_key not in nodes.columns):
        raise ValueError("from_pandas: node_key %r must name a column of nodes" % (node_key,))
    s_values, t_values = edges[source].to_numpy(), edges[target].to_numpy()
    g = _vekra.Graph()
    node_columns = {}
    if nodes is not None:
        if node_key is not None:
            index = _node_index(nodes[node_key], "column %r" % (node_key,))
        else:
            index = _node_index(nodes.index, "the index of nodes")
            if not index.equals(pd.RangeIndex(len(index))):
                node_columns[str(index.name) if index.name is not None else "id"] = nodes.index.to_series()
        g.add_nodes(len(index))
        ends = np.column_stack((_positions(index, s_values, source), _positions(index, t_values, target)))
        node_columns.update((str(c), nodes[c]) for c in nodes.columns)
    elif len(s_values) == 0 or (s_values.dtype.kind in "iu" and t_values.dtype.kind in "iu" and
                                min(s_values.min(), t_values.min()) >= 0):
        top = int(max(s_values.max(), t_values.max())) + 1 if len(s_values) else 0
        if top > 2 ** 32 - 1:
            raise ValueError("from_pandas: node id %d is past the 32-bit ids" % (top - 1))
        g.add_nodes(top)
        ends = np.column_stack((s_values, t_values))
    else:
        codes, uniques = pd.factorize(np.concatenate((s_values, t_values)) if len(s_values) else s_values)
        if len(codes) and codes.min() < 0:
            raise ValueError("from_pandas: an edge end is missing (NaN or None)")
        g.add_nodes(len(uniques))
        ends = codes.reshape(2, -1).T
        node_columns["id"] = pd.Series(uniques)
    g.add_edges(ends)
    for name, series in node_columns.items():
        _set_column(g, name, *_typed_column(series, name), True)
    for column in edges.columns:
        if column in (source, target):
            continue
        name = str(column)
        _set_column(g, name, *_typed_column(edges[column], name), False)
    return g
