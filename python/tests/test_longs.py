"""64-bit integer node and edge values: stored as the format plugins store them, read back as ints."""
import warnings

import pytest

import vekra

nx = pytest.importorskip("networkx")

BIG = 2 ** 60 + 1  # not exact as a double

CASES = [  # node values, edge values, the stored property type
    ([BIG, 2, -3], [BIG], "string"),
    ([-(2 ** 63), 2 ** 63 - 1, 0], [-5], "string"),
    ([1, 2 ** 53 + 1], [], "string"),  # small and huge mixed
    ([5_000_000_000, -(2 ** 32), 1], [2 ** 53], "double"),  # past 32 bits, exact as doubles
    ([5_000_000_000, 0], [], "double"),  # 0 on every node: kept as a value of its own
]


def graph_of(node_values, edge_values):
    G = nx.DiGraph()
    for i, v in enumerate(node_values):
        G.add_node("n%d" % i, **({} if v is None else {"v": v}))
    for i, v in enumerate(edge_values):
        G.add_edge("n0", "n%d" % (i + 1), v=v)
    return G


def values_of(G):
    return sorted(G.nodes(data="v"), key=str), sorted((u, w, d) for u, w, d in G.edges(data="v"))


@pytest.mark.parametrize("nodes,edges,stored", CASES, ids=["2^60+1", "int64-limits", "mixed", "exact", "zero"])
def test_ints_past_32_bits_come_back_as_ints(tmp_path, nodes, edges, stored):
    G = graph_of(nodes, edges)
    g = vekra.from_networkx(G)
    assert g.properties["v"].type == stored
    assert g.attributes["vekra.type:v"] == "long"
    back = g.to_networkx()
    assert values_of(back) == values_of(G)
    assert all(type(v) is int for _, v in back.nodes(data="v") if v is not None)
    assert not any(key.startswith("vekra.type:") for key in back.graph)
    # Through a file of each format with a 64-bit integer type, and NetworkX's reader of it.
    # GML writes integer ids and keeps ours as the labels.
    for ext, read, key in ((".vkrb", None, "id"), (".graphml", nx.read_graphml, "id"), (".gml", nx.read_gml, "label"),
                           (".json", None, "id")):
        path = tmp_path / ("g" + ext)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            vekra.save(g, path)
        again = vekra.load(path)
        assert again.properties["v"].type == stored, ext
        assert values_of(again.to_networkx(node_key=key)) == values_of(G), ext
        if read is not None:
            assert values_of(read(path)) == values_of(G), ext


def test_a_zero_beside_nodes_without_a_value_stays_a_value():
    """In a double property 0 is the default, which reads as no value: such a column is kept as text."""
    G = graph_of([5_000_000_000, 0, None], [])
    g = vekra.from_networkx(G)
    assert g.properties["v"].type == "string"
    assert values_of(g.to_networkx()) == values_of(G)


def test_frames_give_nullable_ints():
    pd = pytest.importorskip("pandas")
    g = vekra.from_networkx(graph_of([BIG, 7], []))
    column = g.nodes_frame()["v"]
    assert str(column.dtype) == "Int64" and column.tolist() == [BIG, 7]
    frame = pd.DataFrame({"source": [0, 1], "target": [1, 0], "w": pd.array([BIG, None], dtype="Int64")})
    h = vekra.from_pandas(frame)
    assert h.properties["w"].type == "string" and h.attributes["vekra.type:w"] == "long"
    assert h.edges_frame()["w"].tolist() == [BIG, pd.NA]
