"""Structure queries (len, degree, neighbours, incident edges), the sparse adjacency matrix, pickling and copies."""
import copy
import multiprocessing
import pickle

import numpy as np
import pytest

import vekra


def small():
    """Nodes 0..4: 0->1 twice (parallel), 1->2, 2->0, a loop on 3, node 4 alone; double "w" = edge id + 0.5."""
    g = vekra.Graph()
    g.add_nodes(5)
    g.add_edges([[0, 1], [0, 1], [1, 2], [2, 0], [3, 3]])
    g.add_property("w", "double").set_edge_values(np.arange(5) + 0.5)
    return g


DEGREES = [  # mode, weight, expected degree per node
    ("all", None, [3, 3, 2, 2, 0]),
    ("out", None, [2, 1, 1, 1, 0]),
    ("in", None, [1, 2, 1, 1, 0]),
    ("all", "w", [0.5 + 1.5 + 3.5, 0.5 + 1.5 + 2.5, 2.5 + 3.5, 9.0, 0.0]),
    ("out", [1, 1, 1, 1, 2], [2, 1, 1, 2, 0]),
]


@pytest.mark.parametrize("mode,weight,expected", DEGREES,
                         ids=["%s-%s" % (d[0], "count" if d[1] is None else "property" if isinstance(d[1], str)
                                         else "array") for d in DEGREES])
def test_degrees_count_edges_or_sum_weights(mode, weight, expected):
    d = small().degree(mode=mode, weight=weight)
    assert d.tolist() == expected
    assert d.dtype == (np.int64 if weight is None else np.float64)


def test_degrees_of_a_subgraph_are_over_its_own_elements_in_node_order():
    g = small()
    s = g.add_subgraph(nodes=[4], edges=[2, 3])  # edges 1->2, 2->0 bring nodes 0, 1, 2
    assert s.nodes.tolist() == [0, 1, 2, 4]
    assert s.degree().tolist() == [1, 1, 2, 0] and s.degree("in", weight="w").tolist() == [3.5, 0, 2.5, 0]
    assert s.neighbors(0).tolist() == [2] and len(s) == 4 and list(s) == [0, 1, 2, 4]


NEIGHBOURS = [  # node, mode, neighbours, incident edges
    (0, "all", [1, 1, 2], [0, 1, 3]),
    (0, "out", [1, 1], [0, 1]),
    (0, "in", [2], [3]),
    (3, "all", [3], [4]),
    (4, "all", [], []),
]


@pytest.mark.parametrize("n,mode,others,edges", NEIGHBOURS, ids=["node%d-%s" % (c[0], c[1]) for c in NEIGHBOURS])
def test_neighbours_and_incident_edges(n, mode, others, edges):
    g = small()
    assert g.neighbors(n, mode=mode).tolist() == others and g.incident(n, mode=mode).tolist() == edges
    assert g.neighbors(n, mode=mode).dtype == np.uint32
    if mode != "all":
        assert (g.out_edges(n) if mode == "out" else g.in_edges(n)).tolist() == edges


@pytest.mark.parametrize("call,error", [
    (lambda g: g.degree(mode="both"), ValueError),
    (lambda g: g.degree(mode=1), TypeError),
    (lambda g: g.degree(weight="nope"), ValueError),
    (lambda g: g.degree(weight=[1, 2]), ValueError),
    (lambda g: g.degree(weight=["a"] * 5), TypeError),
    (lambda g: g.neighbors(9), ValueError),
    (lambda g: g.neighbors(-1), ValueError),
    (lambda g: g.neighbors("0"), TypeError),
    (lambda g: g.incident(0, mode="sideways"), ValueError),
    (lambda g: g.adjacency(weight="label"), TypeError),
], ids=["mode", "mode-type", "weight-name", "weight-length", "weight-type", "node", "negative", "node-type",
        "incident-mode", "string-weight"])
def test_wrong_arguments(call, error):
    g = small()
    g.add_property("label", "string")
    with pytest.raises(error):
        call(g)


def test_the_graph_as_sequence_of_node_ids():
    g = small()
    assert len(g) == 5 and list(g) == [0, 1, 2, 3, 4] and len(vekra.Graph()) == 0
    s = g.add_subgraph(nodes=[1, 3])
    assert [n in s for n in (0, 1, 3, 5, -1, 2 ** 40, 2 ** 70, -2 ** 70, "1", 1.0, True, np.uint8(3))] == \
        [False, True, True, False, False, False, False, False, False, False, False, True]
    assert 4 in g and 5 not in g




@pytest.fixture
def sp():
    return pytest.importorskip("scipy.sparse")


def test_adjacency_sums_parallel_edges(sp):
    A = small().adjacency()
    assert sp.issparse(A) and A.format == "csr" and A.shape == (5, 5)
    expected = np.zeros((5, 5), dtype=np.int64)
    for s, t in [[0, 1], [0, 1], [1, 2], [2, 0], [3, 3]]:
        expected[s, t] += 1
    assert (A.toarray() == expected).all() and A.nnz == 4
    W = small().adjacency(weight="w").toarray()
    assert W[0, 1] == 0.5 + 1.5 and W[3, 3] == 4.5


def test_adjacency_of_an_undirected_graph_is_symmetric_with_loops_once(sp):
    g = small()
    g.attributes["directed"] = False
    A = g.adjacency().toarray()
    assert (A == A.T).all() and A[0, 1] == 2 and A[0, 2] == 1 and A[3, 3] == 1
    assert (A.sum(axis=1) - np.diag(A)).tolist() == (g.degree() - 2 * np.diag(A)).tolist()


def test_adjacency_of_a_subgraph_is_over_its_node_positions(sp):
    s = small().add_subgraph(edges=[2, 3])  # nodes 0, 1, 2
    assert s.adjacency().toarray().tolist() == [[0, 0, 0], [0, 0, 1], [1, 0, 0]]


SCIPY = [  # matrix, directed argument, edges, weights (None: no property), directed attribute
    ([[0, 1], [0, 0]], None, [[0, 1]], None, True),
    ([[0, 2], [2, 0]], None, [[0, 1]], [2.0], False),
    ([[0, 2], [2, 0]], True, [[0, 1], [1, 0]], [2.0, 2.0], True),
    ([[1, 0, 3], [0, 0, 0], [3, 0, 0]], False, [[0, 0], [0, 2]], [1.0, 3.0], False),
    ([[0.0]], None, [], None, False),
]


@pytest.mark.parametrize("matrix,directed,edges,weights,stated", SCIPY,
                         ids=["asymmetric", "symmetric", "symmetric-directed", "loop-undirected", "zero"])
def test_from_scipy(sp, matrix, directed, edges, weights, stated):
    g = vekra.from_scipy(sp.csr_array(np.array(matrix)), directed=directed)
    assert g.num_nodes == len(matrix) and g.edges.tolist() == edges and g.attributes["directed"] is stated
    assert ("weight" in g.properties) == (weights is not None)
    if weights is not None:
        assert g.properties["weight"].edge_values().tolist() == weights
        assert (g.adjacency(weight="weight").toarray() == np.array(matrix)).all()


def test_from_scipy_refuses_what_is_no_square_matrix(sp):
    with pytest.raises(ValueError, match="square"):
        vekra.from_scipy(sp.csr_array(np.ones((2, 3))))
    with pytest.raises(TypeError, match="A must"):
        vekra.from_scipy("matrix")
    with pytest.raises(TypeError, match="directed"):
        vekra.from_scipy(np.eye(2), directed="yes")


def rich():
    """A hierarchy with every kind of content: subgraphs two deep, node and edge properties, attributes."""
    g = small()
    g.add_property("label", "string").set_node_values(["a", "b", "", "d\xe9", "e"])
    g.properties["w"].edge_default = -1.0
    g.attributes["name"] = "rich"
    g.attributes["year"] = 2024
    a = g.add_subgraph(nodes=[0, 1], edges=[0], name="a")
    b = a.add_subgraph(nodes=[1], name="b")
    b.attributes["kind"] = "inner"
    b.add_property("local", "int").set_node_values(np.array([7], dtype=np.int32))
    return g


def same_hierarchy(x, y):
    assert x.edges.tolist() == y.edges.tolist() and x.nodes.tolist() == y.nodes.tolist()
    # (a subgraph's name is no part of a VKRB file: its attributes are)
    assert [(s.id, s.parent.id, s.nodes.tolist(), s.edge_ids.tolist()) for s in x.descendants()] == \
        [(s.id, s.parent.id, s.nodes.tolist(), s.edge_ids.tolist()) for s in y.descendants()]
    for gx, gy in zip([x] + x.descendants(), [y] + y.descendants()):
        assert gx.attributes.copy() == gy.attributes.copy() and list(gx.properties) == list(gy.properties)
        for name, p in gx.properties.items():
            q = gy.properties[name]
            assert (p.type, p.node_default, p.edge_default) == (q.type, q.node_default, q.edge_default)
            assert np.array_equal(np.asarray(p.node_values()), np.asarray(q.node_values()))
            assert np.array_equal(np.asarray(p.edge_values()), np.asarray(q.edge_values()))


COPIES = [
    ("pickle", lambda g: pickle.loads(pickle.dumps(g))),
    ("pickle-protocol-0", lambda g: pickle.loads(pickle.dumps(g, protocol=0))),
    ("deepcopy", copy.deepcopy),
    ("copy", copy.copy),
    ("bytes", lambda g: vekra.from_bytes(g.to_bytes())),
]


@pytest.mark.parametrize("how,make", COPIES, ids=[c[0] for c in COPIES])
def test_copies_keep_the_whole_hierarchy_and_are_independent(how, make):
    g = rich()
    c = make(g)
    assert c is not g and c != g
    same_hierarchy(g, c)
    c.add_nodes(1)
    c.properties["label"][0] = "changed"
    assert g.num_nodes == 5 and g.properties["label"][0] == "a"


def test_a_copied_subgraph_is_that_subgraph_of_a_copied_root():
    g = rich()
    b = g.find_subgraph(2)
    back = pickle.loads(pickle.dumps(b))
    assert (back.id, back.parent.id, back.nodes.tolist(), back.attributes["kind"]) == (2, 1, [1], "inner")
    same_hierarchy(g, back.root)
    root, sub = copy.deepcopy([g, b])  # one hierarchy copied once
    assert sub.root == root and sub.id == 2


def _count_nodes(g):
    return len(g), g.degree().tolist()


def test_graphs_go_to_worker_processes():
    g = rich()
    with multiprocessing.get_context("spawn").Pool(1) as pool:
        assert pool.apply(_count_nodes, (g,)) == (5, g.degree().tolist())
