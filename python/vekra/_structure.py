"""Structure of a graph as NumPy and SciPy: degrees, incident edges, the sparse adjacency matrix.

The walks over the edges are in C++ (Graph._degree, Graph.incident,
Graph.neighbors); SciPy is imported only by adjacency and from_scipy.
"""
import numpy as np

from . import _vekra

_NUMERIC_KINDS = "biuf"


def type_default(type_name, nodes=True):
    """The default node (or edge) value a new property of that type has."""
    prop = _vekra.Graph().add_property("_", type_name)
    return prop.node_default if nodes else prop.edge_default


def find_property(graph, name):
    """The property of that name seen from graph: its own, else the nearest ancestor's; None when none has it."""
    while graph is not None:
        prop = graph._property(name)
        if prop is not None:
            return prop
        graph = graph.parent
    return None


def visible_properties(graph, nodes=None):
    """{name: property} of the properties graph sees: its own and those of its ancestors it does not shadow.

    nodes=True leaves out the properties with edge values of their own and no
    node value (edge properties), nodes=False the node properties likewise.
    """
    found = {}
    while graph is not None:
        for name in graph._property_names():
            if name not in found:
                found[name] = graph._property(name)
        graph = graph.parent
    if nodes is None:
        return found
    kept = {}
    for name, prop in found.items():
        mine, other = (prop.non_default_nodes(), prop.non_default_edges())[::1 if nodes else -1]
        if len(mine) or not len(other):
            kept[name] = prop
    return kept


def values_on(prop, graph, nodes):
    """The values of prop (a property of graph or of an ancestor) on graph's nodes or edges, ascending ids."""
    values = prop.node_values() if nodes else prop.edge_values()
    owner = prop.graph
    if owner == graph:
        return values
    mine, theirs = (graph.nodes, owner.nodes) if nodes else (graph.edge_ids, owner.edge_ids)
    at = np.searchsorted(theirs, mine)
    return values[at] if isinstance(values, np.ndarray) else [values[i] for i in at.tolist()]


def _edge_weights(graph, weight, what):
    """One float64 per edge of graph (ascending ids) from a property name or an array; None stays None."""
    if weight is None:
        return None
    if isinstance(weight, (str, bytes)):
        prop = find_property(graph, weight)
        if prop is None:
            raise ValueError("%s: graph %d has no property %r" % (what, graph.id, weight))
        values = values_on(prop, graph, False)
        if not isinstance(values, np.ndarray) or values.ndim != 1 or values.dtype.kind not in _NUMERIC_KINDS:
            raise TypeError("%s: weight %r is a %s property, not a number" % (what, weight, prop.type))
        return values.astype(np.float64, copy=False)
    values = np.asarray(weight)
    if values.dtype.kind not in _NUMERIC_KINDS:
        raise TypeError("%s: weight must be a property name or an array of numbers, not %s"
                        % (what, type(weight).__name__))
    if values.shape != (graph.num_edges,):
        raise ValueError("%s: weight must hold one number per edge (%d), not shape %s"
                         % (what, graph.num_edges, values.shape))
    return values.astype(np.float64, copy=False)


def degree(graph, mode="all", weight=None):
    """The degree of every node, aligned with graph.nodes (int64, or float64 with a weight).

    mode "out" counts the edges leaving a node, "in" those entering it, "all"
    both (a loop counts twice). weight: the name of a numeric edge property, or
    an array of one number per edge (ascending edge ids); the degree is then the
    sum of the weights. One walk over the edges, in C++.

        >>> g = vekra.Graph(); _ = g.add_nodes(3); _ = g.add_edges([[0, 1], [0, 2]])
        >>> g.degree().tolist(), g.degree(mode="in").tolist()
        ([2, 1, 1], [0, 1, 1])
    """
    if not isinstance(mode, str):
        raise TypeError("degree: mode must be a str, not %s" % type(mode).__name__)
    return graph._degree(mode, _edge_weights(graph, weight, "degree"))


def in_edges(graph, n):
    """The ids of the edges whose target is node n, ascending (uint32 array).

        >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1], [1, 0]])
        >>> g.in_edges(1).tolist()
        [0]
    """
    return graph.incident(n, mode="in")


def out_edges(graph, n):
    """The ids of the edges whose source is node n, ascending (uint32 array).

        >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1], [1, 0]])
        >>> g.out_edges(1).tolist()
        [1]
    """
    return graph.incident(n, mode="out")


def iterate(graph):
    """Iterating over a graph yields its node ids, ascending."""
    return iter(graph.nodes.tolist())


def is_directed(graph):
    """The root's bool attribute "directed" when it has one, else True (the formats' default).

        >>> vekra.Graph().is_directed()
        True
    """
    stated = graph.root._attributes().get("directed")
    return stated if isinstance(stated, bool) else True


def _end_positions(graph):
    """The (E, 2) positions of the edges' ends among graph.nodes, int64."""
    ends = graph.edges if graph.is_root else graph.ends(graph.edge_ids)
    nodes = graph.nodes
    if len(nodes) == 0 or (nodes[0] == 0 and nodes[-1] == len(nodes) - 1):
        return ends.astype(np.int64)  # dense ids: a node's id is its position
    return np.searchsorted(nodes, ends).astype(np.int64)


def adjacency(graph, weight=None):
    """The adjacency matrix as a scipy.sparse CSR array over the positions of graph.nodes.

    Entry (i, j) sums the weights (1 without a weight; else a numeric edge
    property's name or one number per edge) of the edges from the i-th node to
    the j-th; parallel edges are summed. An undirected graph (see is_directed)
    gives a symmetric matrix, a loop counted once on the diagonal.

        >>> g = vekra.Graph(); _ = g.add_nodes(2); _ = g.add_edges([[0, 1], [0, 1]])
        >>> g.adjacency().toarray().tolist()
        [[0, 2], [0, 0]]
    """
    import scipy.sparse as sparse

    n = graph.num_nodes
    w = _edge_weights(graph, weight, "adjacency")
    ends = _end_positions(graph)
    data = np.ones(len(ends), dtype=np.int64) if w is None else w
    rows, cols = ends[:, 0], ends[:, 1]
    if not is_directed(graph):
        off = rows != cols
        rows, cols, data = (np.concatenate((rows, cols[off])), np.concatenate((cols, rows[off])),
                            np.concatenate((data, data[off])))
    matrix = sparse.csr_array((data, (rows, cols)), shape=(n, n))
    matrix.sum_duplicates()
    return matrix


def from_scipy(A, directed=None):
    """A new vekra.Graph of a square SciPy sparse matrix (or array), or a dense 2-D array.

    Node i is row and column i; one edge per stored non-zero entry (i, j), its
    value in the double edge property "weight" unless every value is 1.
    directed: by default whether A is not symmetric; an undirected graph takes
    the entries with i <= j only. The root's attribute "directed" tells which.

        >>> import scipy.sparse as sp
        >>> g = vekra.from_scipy(sp.csr_array([[0, 2], [2, 0]]))
        >>> g.edges.tolist(), g.attributes["directed"]
        ([[0, 1]], False)
    """
    import scipy.sparse as sparse

    if sparse.issparse(A):
        matrix = sparse.coo_array(A)
    else:
        dense = np.asarray(A) if hasattr(A, "__array__") or isinstance(A, (list, tuple)) else None
        if dense is None or dense.ndim != 2:
            raise TypeError("from_scipy: A must be a scipy.sparse matrix or a 2-D array, not %s" % type(A).__name__)
        matrix = sparse.coo_array(dense)
    if matrix.shape[0] != matrix.shape[1]:
        raise ValueError("from_scipy: A must be square, not of shape %s" % (matrix.shape,))
    if matrix.dtype.kind not in _NUMERIC_KINDS:
        raise TypeError("from_scipy: A must hold numbers, not %s" % matrix.dtype)
    if directed is not None and not isinstance(directed, bool):
        raise TypeError("from_scipy: directed must be None or a bool, not %s" % type(directed).__name__)
    matrix.sum_duplicates()
    keep = matrix.data != 0
    rows, cols, data = matrix.row[keep], matrix.col[keep], matrix.data[keep]
    if directed is None:
        directed = (abs(sparse.csr_array((data, (rows, cols)), shape=matrix.shape)
                        - sparse.csr_array((data, (cols, rows)), shape=matrix.shape)) != 0).nnz > 0
    if not directed:
        upper = rows <= cols
        rows, cols, data = rows[upper], cols[upper], data[upper]
    order = np.lexsort((cols, rows))
    rows, cols, data = rows[order], cols[order], data[order]
    g = _vekra.Graph()
    g.add_nodes(matrix.shape[0])
    g.add_edges(np.column_stack((rows, cols)).astype(np.uint32))
    if len(data) and not np.all(data == 1):
        g.add_property("weight", "double").set_edge_values(data.astype(np.float64))
    g._set_attribute("directed", bool(directed))
    return g
