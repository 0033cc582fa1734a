"""pandas both ways: node and edge frames out, from_pandas in, with its dtype mapping."""
import warnings

import numpy as np
import pytest

import vekra

pd = pytest.importorskip("pandas")


def graph_of_three():
    g = vekra.Graph()
    g.add_nodes(3)
    g.add_edges([[0, 1], [1, 2], [2, 0]])
    g.add_property("label", "string").set_node_values(["a", "b", "c"])
    g.add_property("w", "double").set_edge_values([0.5, 1.5, 2.5])
    g.add_property("pos", "layout").set_node_values(np.array([[0, 0, 0], [1, 2, 0], [3, 4, 5]], dtype=np.float32))
    return g


def test_frames_hold_every_element_with_its_values():
    g = graph_of_three()
    nodes, edges = g.nodes_frame(), g.edges_frame()
    assert nodes.index.name == "id" and nodes.index.tolist() == [0, 1, 2]
    assert sorted(nodes.columns) == ["label", "pos"] and nodes["label"].tolist() == ["a", "b", "c"]
    assert nodes["pos"].tolist()[1] == (1.0, 2.0, 0.0)
    assert list(edges.columns) == ["source", "target", "w"] and edges.values.tolist() == \
        [[0, 1, 0.5], [1, 2, 1.5], [2, 0, 2.5]]
    assert edges["source"].dtype == np.uint32 and edges["w"].dtype == np.float64


def test_frames_of_a_subgraph_hold_its_elements_and_the_roots_values():
    g = graph_of_three()
    s = g.add_subgraph(edges=[1])
    assert s.nodes_frame()["label"].to_dict() == {1: "b", 2: "c"}
    assert s.edges_frame().reset_index().values.tolist() == [[1, 1, 2, 1.5]]


def test_an_end_column_name_taken_by_a_property_is_refused_and_can_be_changed():
    g = graph_of_three()
    g.add_property("source", "int").set_edge_values(np.array([7, 8, 9], dtype=np.int32))
    with pytest.raises(ValueError, match="source=..."):
        g.edges_frame()
    assert g.edges_frame(source="u", target="v")[["u", "source"]].values.tolist() == [[0, 7], [1, 8], [2, 9]]


DTYPES = [  # column, property type, values read back, elements with a value of their own
    (pd.Series([True, False, True]), "bool", [True, False, True], [0, 2]),
    (pd.Series([1, -2, 3], dtype=np.int64), "int", [1, -2, 3], [0, 1, 2]),
    (pd.Series([1, 2, 3], dtype=np.uint8), "int", [1, 2, 3], [0, 1, 2]),
    (pd.Series([2 ** 31, 0, -1], dtype=np.int64), "double", [2.0 ** 31, 0.0, -1.0], [0, 2]),
    (pd.Series([2 ** 53, 1, 2], dtype=np.int64), "double", [2.0 ** 53, 1.0, 2.0], [0, 1, 2]),
    (pd.Series([2 ** 64 - 1, 1, 2], dtype=np.uint64), "string", [str(2 ** 64 - 1), "1", "2"], [0, 1, 2]),
    (pd.Series([2 ** 53 + 1, -1, 0], dtype=np.int64), "string", [str(2 ** 53 + 1), "-1", "0"], [0, 1, 2]),
    (pd.Series([0.5, np.nan, 0.0]), "double", [0.5, np.nan, 0.0], [0, 2]),
    (pd.Series([1, None, 3], dtype="Int64"), "int", [1, 0, 3], [0, 2]),
    (pd.Series([2 ** 40, None, 3], dtype="Int64"), "double", [2.0 ** 40, np.nan, 3.0], [0, 2]),
    (pd.Series(["x", None, "z\xff"]), "string", ["x", "", "z\xff"], [0, 2]),
    (pd.Series(["x", "y", "x"], dtype="category"), "string", ["x", "y", "x"], [0, 1, 2]),
    (pd.Series(["x", pd.NA, "y"], dtype="string"), "string", ["x", "", "y"], [0, 2]),
    (pd.Series([[1, 2], [], [3]]), "vector<int>", [[1, 2], [], [3]], [0, 2]),
    (pd.Series([(255, 0, 0), (0, 255, 0), None]), "color", [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 0, 255)],
     [0, 1]),
    (pd.Series(pd.to_datetime(["2024-01-02", "2024-03-04", None])), "string",
     ["2024-01-02 00:00:00", "2024-03-04 00:00:00", ""], [0, 1]),
]


@pytest.mark.parametrize("column,type_name,values,own", DTYPES,
                         ids=["%d-%s-to-%s" % (i, d[0].dtype, d[1]) for i, d in enumerate(DTYPES)])
def test_column_dtypes_become_property_types(column, type_name, values, own):
    edges = pd.DataFrame({"source": [0, 1, 2], "target": [1, 2, 0], "c": column})
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        g = vekra.from_pandas(edges)
    prop = g.properties["c"]
    back = prop.edge_values()
    back = [tuple(v) for v in back.tolist()] if isinstance(back, np.ndarray) and back.ndim == 2 else list(back)
    assert prop.type == type_name
    assert [v if v == v else "nan" for v in back] == [v if v == v else "nan" for v in values]
    assert prop.non_default_edges().tolist() == own
    assert bool(caught) == (type_name == "string" and column.dtype.kind in "iu" and column.max() > 2 ** 63 - 1)


KEYS = [  # source values, target values, edges, the node property "id" (None: no such property)
    ([0, 1], [1, 5], [[0, 1], [1, 5]], None),
    (["b", "a"], ["a", "c"], [[0, 1], [1, 2]], ["b", "a", "c"]),
    ([-1, 2], [2, 3], [[0, 1], [1, 2]], [-1, 2, 3]),
    ([1.5, 2.5], [2.5, 1.5], [[0, 1], [1, 0]], [1.5, 2.5]),
    ([], [], [], None),
]


@pytest.mark.parametrize("s,t,ends,keys", KEYS, ids=["ids", "strings", "negative-ints", "floats", "empty"])
def test_edge_ends_are_ids_or_keys(s, t, ends, keys):
    g = vekra.from_pandas(pd.DataFrame({"source": s, "target": t}))
    assert g.edges.tolist() == ends and ("id" in g.properties) == (keys is not None)
    if keys is not None:
        assert list(g.properties["id"].node_values()) == keys


def test_a_nodes_frame_gives_nodes_their_order_and_properties():
    nodes = pd.DataFrame({"name": ["x", "y", "z"], "size": [1.0, 2.0, 3.0]}, index=[10, 20, 30])
    edges = pd.DataFrame({"from": [30, 10], "to": [20, 20]})
    g = vekra.from_pandas(edges, nodes, source="from", target="to")
    assert g.edges.tolist() == [[2, 1], [0, 1]] and g.properties["id"].node_values().tolist() == [10, 20, 30]
    assert g.properties["size"].node_values().tolist() == [1.0, 2.0, 3.0]
    k = vekra.from_pandas(pd.DataFrame({"source": ["z"], "target": ["x"]}), nodes, node_key="name")
    assert k.edges.tolist() == [[2, 0]] and "id" not in k.properties and k.num_nodes == 3


def test_frames_round_trip():
    g = graph_of_three()
    back = vekra.from_pandas(g.edges_frame(), g.nodes_frame())
    assert back.edges.tolist() == g.edges.tolist() and "id" not in back.properties
    assert back.properties["label"].node_values() == ["a", "b", "c"]
    assert back.properties["w"].edge_values().tolist() == [0.5, 1.5, 2.5]


def test_networkx_edge_lists_come_in():
    """A frame NetworkX writes, read by us and by NetworkX: the same nodes, edges and weights."""
    nx = pytest.importorskip("networkx")
    peer = nx.les_miserables_graph()
    frame = nx.to_pandas_edgelist(peer)
    g = vekra.from_pandas(frame)
    names = g.properties["id"].node_values()
    ours = {frozenset((names[s], names[t])): w for (s, t), w in
            zip(g.edges.tolist(), g.properties["weight"].edge_values().tolist())}
    theirs = nx.from_pandas_edgelist(frame, edge_attr="weight")
    assert ours == {frozenset((u, v)): w for u, v, w in theirs.edges(data="weight")}
    assert set(names) == set(theirs.nodes)


@pytest.mark.parametrize("call,error,words", [
    (lambda: vekra.from_pandas({"source": [0]}), TypeError, "edges must be a pandas DataFrame"),
    (lambda: vekra.from_pandas(pd.DataFrame({"a": [0]})), ValueError, "source column 'source'"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": [0], "target": [1]}), nodes=[1]), TypeError, "nodes must"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": [0], "target": [1]}), node_key="k"), ValueError, "node_key"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": [0], "target": [9]}), pd.DataFrame(index=[0, 1])),
     ValueError, "target value 9 is no node key"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": [0], "target": [1]}), pd.DataFrame(index=[0, 0])),
     ValueError, "unique"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": ["a"], "target": [None]})), ValueError, "missing"),
    (lambda: vekra.from_pandas(pd.DataFrame({"source": [0], "target": [2 ** 32]})), ValueError, "32-bit"),
], ids=["edges-type", "no-source", "nodes-type", "key-without-nodes", "unknown-end", "duplicate-key", "nan-end",
        "id-too-big"])
def test_wrong_input(call, error, words):
    with pytest.raises(error, match=words):
        call()
