"""Graphs built and walked from Python: elements, subgraphs, attributes."""
import os
import struct

import numpy as np
import pytest

import vekra


def test_elements_are_created_in_id_order():
    g = vekra.Graph()
    assert (g.num_nodes, g.num_edges, g.edges.shape, g.is_root, g.parent) == (0, 0, (0, 2), True, None)
    assert g.add_nodes(3).tolist() == [0, 1, 2] and g.add_nodes(2).tolist() == [3, 4]
    assert g.add_edges(np.array([[0, 1], [4, 4]], dtype=np.int64)).tolist() == [0, 1]
    assert g.add_edges([]).tolist() == []
    assert g.edges.tolist() == [[0, 1], [4, 4]] and g.nodes.tolist() == [0, 1, 2, 3, 4]
    assert g.ends([1]).tolist() == [[4, 4]]


def test_subgraphs_hold_elements_of_their_parent():
    g = vekra.Graph()
    g.add_nodes(4)
    g.add_edges([[0, 1], [1, 2], [2, 3]])
    a = g.add_subgraph(nodes=[0], edges=[1], name="a")
    b = a.add_subgraph(nodes=[1, 2])
    c = g.add_subgraph(id=10)
    assert [(s.id, s.name, s.parent.id) for s in (a, b, c)] == [(1, "a", 0), (2, "", 1), (10, "", 0)]
    assert a.nodes.tolist() == [0, 1, 2] and a.edges.tolist() == [1] and a.ends(a.edges).tolist() == [[1, 2]]
    assert g.subgraphs == [a, c] and g.descendants() == [a, b, c] and a.descendants() == [b]
    assert g.find_subgraph(2) == b and a.find_subgraph(10) is None and b.root == g
    new = b.add_nodes(1)  # new nodes of a subgraph are nodes of its ancestors too
    assert new.tolist() == [4] and 4 in a.nodes and g.num_nodes == 5 and g.add_subgraph().id == 3


@pytest.mark.parametrize("action,error", [
    (lambda g: g.add_nodes(-1), ValueError),
    (lambda g: g.add_nodes("3"), TypeError),
    (lambda g: g.add_edges([[0, 9]]), ValueError),
    (lambda g: g.add_edges([0, 1, 2]), ValueError),
    (lambda g: g.add_edges([["a", "b"]]), TypeError),
    (lambda g: g.add_edges([[0, -1]]), ValueError),
    (lambda g: g.add_subgraph(nodes=[7]), ValueError),
    (lambda g: g.add_subgraph(edges=[5]), ValueError),
    (lambda g: g.add_subgraph(id=0), ValueError),
    (lambda g: g.add_subgraph(id=1), ValueError),  # in use
    (lambda g: g.ends([3]), ValueError),
    (lambda g: g.subgraphs[0].add_edges([[2, 2]]), ValueError),  # 2 is not in the subgraph
], ids=["negative_count", "count_text", "end_not_a_node", "flat_ends", "text_ends", "negative_end",
        "subgraph_node", "subgraph_edge", "root_id", "id_in_use", "ends_of_no_edge", "subgraph_edge_end"])
def test_wrong_elements_raise_and_create_nothing(action, error):
    g = vekra.Graph()
    g.add_nodes(3)
    g.add_edges([[0, 1]])
    g.add_subgraph(nodes=[0, 1])
    with pytest.raises(error):
        action(g)
    assert (g.num_nodes, g.num_edges, len(g.descendants())) == (3, 1, 1)


ATTRIBUTES = [  # value set, type given ("" infers it), the type stored, the value read back
    (True, "", "bool", True),
    (7, "", "int", 7),
    (2 ** 40, "", "long", 2 ** 40),
    (7, "uint", "uint", 7),
    (0.1, "", "double", 0.1),
    (0.5, "float", "float", 0.5),
    ("caf\u00e9", "", "string", "caf\u00e9"),
    ((1, 2, 3), "color", "color", (1, 2, 3, 255)),
    ((1.5, 2.0), "coord", "coord", (1.5, 2.0, 0.0)),
    ((1.0, 2.0, 3.0), "size", "size", (1.0, 2.0, 3.0)),
    ({"inner": {"deep": 1}}, "", "DataSet", {"inner": {"deep": 1}}),
    ([1, 2], "", "vector<int>", [1, 2]),
    ([1, 2.5], "", "vector<double>", [1.0, 2.5]),
    (["a", "b"], "", "vector<string>", ["a", "b"]),
    ([True, False], "", "vector<bool>", [True, False]),
    ([(1, 2, 3, 4)], "vector<color>", "vector<color>", [(1, 2, 3, 4)]),
    ([(1.0, 2.0, 3.0)], "vector<coord>", "vector<coord>", [(1.0, 2.0, 3.0)]),
]


@pytest.mark.parametrize("value,given,stored,read", ATTRIBUTES, ids=[a[2] for a in ATTRIBUTES])
def test_attributes_of_every_type_survive_a_file(tmp_path, value, given, stored, read):
    g = vekra.Graph()
    g.attributes.set("a", value, given)
    vekra.save(g, tmp_path / "a.vkrb")
    loaded = vekra.load(tmp_path / "a.vkrb").attributes
    assert (loaded.type("a"), loaded["a"], dict(loaded)) == (stored, read, {"a": read})


@pytest.mark.parametrize("value,given,error", [
    (object(), "", TypeError),
    ([1, "a"], "", TypeError),
    (2 ** 64, "", ValueError),
    (-1, "uint", ValueError),
    ((1, 2), "color", ValueError),
    (1, "nosuchtype", ValueError),
    ({1: 2}, "", TypeError),
    ({"a": {"b": {}}}, "DataSet", None),
], ids=["object", "mixed_list", "too_large", "negative_uint", "short_colour", "unknown_type", "int_key", "nested_ok"])
def test_attribute_values_without_a_type_raise(value, given, error):
    g = vekra.Graph()
    g.attributes["kept"] = 1
    if error is None:
        g.attributes.set("x", value, given)
        assert g.attributes["x"] == value
        return
    with pytest.raises(error):
        g.attributes.set("x", value, given)
    assert dict(g.attributes) == {"kept": 1}


def test_attribute_sets_nest_as_deep_as_a_file_allows():
    g = vekra.Graph()
    nested = {}
    for _ in range(70):
        nested = {"n": nested}
    with pytest.raises(ValueError):
        g.attributes["deep"] = nested
    g.attributes.update(a=1, b="x")
    del g.attributes["a"]
    g.attributes = {"only": 2.5}
    assert dict(g.attributes) == {"only": 2.5} and "deep" not in g.attributes


def _chain_file(path, depth):
    """A file whose subgraphs nest depth levels deep: each the only subgraph of the one before."""
    with open(path, "wb") as f:
        f.write(struct.pack("<IBBHII", 0x22794C1B, 1, 0, 0, 1, 0))
        f.write(struct.pack("<I", depth))
        f.write(b"".join(struct.pack("<IIII", i, i - 1, 0, 0) for i in range(1, depth + 1)))
        f.write(struct.pack("<I", 0))
        f.write(b"".join(struct.pack("<I", i) + b"()" for i in range(depth + 1)))


def test_a_million_nested_subgraphs_are_walked_without_recursion(tmp_path):
    depth = int(os.environ.get("VEKRA_TEST_DEPTH", "1000000"))
    path = tmp_path / "chain.vkrb"
    _chain_file(path, depth)
    g = vekra.load(path)
    walked = g.descendants()
    assert len(walked) == depth and walked[-1].id == depth and walked[-1].parent.id == depth - 1
    del walked
    assert g.find_subgraph(depth).root == g
    vekra.save(g, tmp_path / "again.vkrb")
    assert (tmp_path / "again.vkrb").read_bytes() == path.read_bytes()
