"""Every property type both ways: set here, saved, read by the command and by vekra.load."""
import math
import subprocess

import numpy as np
import pytest

import vekra
from conftest import dump

# type, values of the 3 nodes, values of the 2 edges (the graph value "sub" is the subgraph)
TYPES = [
    ("bool", [True, False, True], [False, True]),
    ("int", [1, -2, 2 ** 31 - 1], [0, -2 ** 31]),
    ("double", [0.5, -1e300, 3.0], [math.inf, 2.5]),
    ("string", ["a", "", "h\u00e9llo \"quoted\""], ["x\\y", "\u4e2d"]),
    ("color", [(1, 2, 3, 4), (0, 0, 0, 255), (255, 255, 255, 0)], [(9, 8, 7, 6), (0, 0, 0, 255)]),
    ("layout", [(1.5, 2.0, 0.0), (0.0, 0.0, 0.0), (-1.0, 0.25, 3.0)], [[(1.0, 2.0, 3.0), (4.0, 5.0, 6.0)], []]),
    ("size", [(1.0, 1.0, 1.0), (0.5, 2.0, 0.0), (0.0, 0.0, 0.0)], [(1.0, 2.0, 3.0), (0.0, 0.0, 0.0)]),
    ("graph", ["sub", None, "sub"], [[0, 1], []]),
    ("vector<bool>", [[True, False], [], [True]], [[False], []]),
    ("vector<int>", [[1, 2, 3], [], [-5]], [[7], []]),
    ("vector<double>", [[0.5, 1.0], [], [-2.0]], [[1e-300], []]),
    ("vector<string>", [["a", "b c"], [], [""]], [["\""], []]),
    ("vector<color>", [[(1, 2, 3, 4)], [], [(5, 6, 7, 8), (0, 0, 0, 0)]], [[(1, 1, 1, 1)], []]),
    ("vector<coord>", [[(1.0, 2.0, 3.0)], [], [(0.5, 0.5, 0.5)]], [[(1.0, 0.0, 0.0)], []]),
    ("vector<size>", [[(1.0, 2.0, 3.0)], [], []], [[(2.0, 2.0, 2.0)], []]),
]


def plain(value):
    """Values as JSON shows them: lists for tuples and arrays, graph ids, numbers as floats where they are."""
    if isinstance(value, np.ndarray):
        return plain(value.tolist())
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, vekra.Graph):
        return value.id
    if value in ("inf", "-inf", "nan"):
        return float(value)
    return value


def _graph(type_name, nodes, edges):
    g = vekra.Graph()
    g.add_nodes(3)
    g.add_edges([[0, 1], [1, 2]])
    sub = g.add_subgraph(nodes=[0, 2])
    p = g.add_property("p", type_name)
    resolve = (lambda vs: [sub if v == "sub" else v for v in vs]) if type_name == "graph" else (lambda vs: vs)
    p.set_node_values(resolve(nodes))
    p.set_edge_values(edges)
    return g, p, resolve


@pytest.mark.parametrize("type_name,nodes,edges", TYPES, ids=[t[0] for t in TYPES])
def test_every_type_both_ways(vkrb, tmp_path, type_name, nodes, edges):
    g, p, resolve = _graph(type_name, nodes, edges)
    wanted_nodes, wanted_edges = plain(resolve(nodes)), plain(edges)
    assert (p.type, plain(p.node_values()), plain(p.edge_values())) == (type_name, wanted_nodes, wanted_edges)
    assert [plain(p[n]) for n in range(3)] == wanted_nodes
    assert [plain(p.edge_value(e)) for e in range(2)] == wanted_edges

    path = tmp_path / "typed.vkrb"
    vekra.save(g, path)
    (shown,) = dump(vkrb, path)["graph"]["properties"]
    default_node, default_edge = plain(shown["nodeDefault"]), plain(shown["edgeDefault"])
    assert shown["type"] == type_name
    assert {i: plain(v) for i, v in shown["nodeValues"]} == \
        {i: v for i, v in enumerate(wanted_nodes) if v != default_node}
    assert {i: plain(v) for i, v in shown["edgeValues"]} == \
        {i: v for i, v in enumerate(wanted_edges) if v != default_edge}

    # And back: the command's JSON made into a file again, read here.
    json_path = tmp_path / "typed.json"
    subprocess.run([vkrb, "convert", str(path), str(json_path)], check=True)
    subprocess.run([vkrb, "convert", str(json_path), str(tmp_path / "again.vkrb")], check=True)
    for loaded in (vekra.load(path), vekra.load(tmp_path / "again.vkrb")):
        q = loaded.properties["p"]
        assert (q.type, plain(q.node_values()), plain(q.edge_values())) == (type_name, wanted_nodes, wanted_edges)
        assert plain(q.node_default) == default_node and plain(q.edge_default) == default_edge


ARRAYS = [  # type, dtype and shape of node_values() for 3 nodes
    ("bool", np.bool_, (3,)), ("int", np.int32, (3,)), ("double", np.float64, (3,)),
    ("color", np.uint8, (3, 4)), ("layout", np.float32, (3, 3)), ("size", np.float32, (3, 3)),
]


@pytest.mark.parametrize("type_name,dtype,shape", ARRAYS, ids=[a[0] for a in ARRAYS])
def test_fixed_size_values_come_as_arrays(type_name, dtype, shape):
    g = vekra.Graph()
    g.add_nodes(3)
    values = g.add_property("p", type_name).node_values()
    assert values.dtype == dtype and values.shape == shape
    values[...] = 1  # a copy: the graph keeps its values
    assert plain(g.properties["p"].node_values()) != plain(values)


def test_defaults_are_kept_and_a_new_default_drops_the_values(tmp_path):
    g = vekra.Graph()
    g.add_nodes(2)
    g.add_edges([[0, 1]])
    p = g.add_property("c", "color")
    p[0] = (1, 2, 3)
    p.edge_default = (10, 20, 30, 40)
    assert p[0] == (1, 2, 3, 255) and p.edge_value(0) == (10, 20, 30, 40)
    vekra.save(g, tmp_path / "d.vkrb")
    q = vekra.load(tmp_path / "d.vkrb").properties["c"]
    assert (q.node_default, q.edge_default, q[0], q[1]) == ((0, 0, 0, 255), (10, 20, 30, 40), (1, 2, 3, 255),
                                                           (0, 0, 0, 255))
    q.node_default = (5, 5, 5, 5)
    assert q[0] == (5, 5, 5, 5) and q.non_default_nodes().tolist() == []


def test_a_subgraphs_property_holds_its_own_elements():
    g = vekra.Graph()
    g.add_nodes(5)
    sub = g.add_subgraph(nodes=[1, 3, 4])
    p = sub.add_property("w", "int")
    p.set_node_values([10, 30, 40])
    assert p.node_values().tolist() == [10, 30, 40] and p[3] == 30
    assert p.non_default_nodes().tolist() == [1, 3, 4]
    assert "w" not in g.properties and sub.properties["w"] == p


def _prop(type_name):
    g = vekra.Graph()
    g.add_nodes(3)
    return g.add_property("p", type_name)


BAD = [  # the property type, what is done with it, the exception
    ("int", lambda p: p.set_node_values(np.array([0.5, 1, 2])), TypeError),
    ("int", lambda p: p.set_node_values([1, 2, 2 ** 31]), ValueError),
    ("int", lambda p: p.set_node_values([1, 2]), ValueError),
    ("double", lambda p: p.set_node_values(["a", "b", "c"]), TypeError),
    ("double", lambda p: p.set_node_values("abc"), TypeError),
    ("color", lambda p: p.set_node_values(np.zeros((3, 5))), ValueError),
    ("color", lambda p: p.set_node_values([(0, 0, 256)] * 3), ValueError),
    ("layout", lambda p: p.set_node_values(np.zeros((3, 1))), ValueError),
    ("string", lambda p: p.set_node_values([1, 2, 3]), TypeError),
    ("vector<int>", lambda p: p.set_node_values([[1], "x", []]), TypeError),
    ("bool", lambda p: p.__setitem__(0, "yes"), TypeError),
    ("bool", lambda p: p.__setitem__(3, True), IndexError),
    ("bool", lambda p: p[-1], ValueError),
    ("bool", lambda p: p["0"], TypeError),
    ("bool", lambda p: p.edge_value(0), IndexError),
    ("graph", lambda p: p.__setitem__(0, p.graph), ValueError),
    ("graph", lambda p: p.__setitem__(0, vekra.Graph().add_subgraph()), ValueError),
    ("graph", lambda p: p.__setitem__(0, 1), TypeError),
    ("int", lambda p: p.graph.add_property("p", "double"), ValueError),
    ("int", lambda p: p.graph.add_property("q", "nosuchtype"), ValueError),
    ("int", lambda p: p.graph.add_property("", "int"), ValueError),
]


@pytest.mark.parametrize("type_name,action,error", BAD, ids=["%s-%d" % (b[0], i) for i, b in enumerate(BAD)])
def test_wrong_values_raise_and_change_nothing(type_name, action, error):
    p = _prop(type_name)
    before = plain(p.node_values())
    with pytest.raises(error):
        action(p)
    assert plain(p.node_values()) == before


def test_add_property_returns_the_existing_one_of_that_type():
    p = _prop("double")
    p[1] = 2.5
    assert p.graph.add_property("p", "double")[1] == 2.5
    assert set(t[0] for t in TYPES) == set(vekra.PROPERTY_TYPES)
