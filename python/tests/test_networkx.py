"""NetworkX both ways: to_networkx against NetworkX's own copy of the sample, from_networkx round trips."""
import pytest

import vekra

nx = pytest.importorskip("networkx")


def test_the_sample_is_networkxs_karate_club(karate_file):
    """NetworkX ships the same club: the same friendships, and the factions are its "club" values."""
    g = vekra.load(karate_file)
    G = g.to_networkx(directed=False)
    peer = nx.karate_club_graph()
    assert type(G) is nx.Graph and sorted(G.nodes) == sorted(peer.nodes)
    assert {frozenset(e) for e in G.edges} == {frozenset(e) for e in peer.edges}
    for sub in g.subgraphs:
        assert set(sub.nodes.tolist()) == {n for n, club in peer.nodes(data="club") if club == sub.attributes["faction"]}
    assert G.graph["name"] == "Zachary's karate club" and G.nodes[0]["viewLabel"] == "1"
    assert G.graph["node_default"]["viewColor"] == g.properties["viewColor"].node_default


def test_networkx_graphs_round_trip_through_a_file(tmp_path):
    peer = nx.karate_club_graph()
    g = vekra.from_networkx(peer)
    assert (g.num_nodes, g.num_edges) == (34, 78)
    assert {n: p.type for n, p in g.properties.items()} == {"club": "string", "id": "string", "weight": "int"}
    assert g.properties["id"].node_values() == [str(n) for n in peer.nodes]
    assert g.attributes["directed"] is False and g.attributes["name"] == peer.graph["name"]
    vekra.save(g, tmp_path / "club.vkrb")
    back = vekra.load(tmp_path / "club.vkrb").to_networkx()
    assert type(back) is nx.Graph
    assert dict(back.nodes(data="club")) == dict(peer.nodes(data="club"))
    assert {frozenset((u, v)): w for u, v, w in back.edges(data="weight")} == \
        {frozenset((u, v)): w for u, v, w in peer.edges(data="weight")}


def test_parallel_edges_make_a_multigraph_keyed_by_edge_id():
    M = nx.MultiDiGraph()
    M.add_edges_from([(0, 1, {"w": 1.5}), (0, 1, {"w": 2.5}), (1, 1, {})])
    g = vekra.from_networkx(M)
    assert g.edges.tolist() == [[0, 1], [0, 1], [1, 1]] and g.attributes["directed"] is True
    G = g.to_networkx()
    assert type(G) is nx.MultiDiGraph and sorted(G.edges(keys=True, data="w")) == \
        [(0, 1, 0, 1.5), (0, 1, 1, 2.5), (1, 1, 2, None)]
    with pytest.raises(ValueError):
        g.to_networkx(multigraph=False)


def test_node_keys_are_kept_in_a_property():
    G = nx.DiGraph([("b", "a"), ("a", "c")])
    g = vekra.from_networkx(G)
    assert g.properties["id"].node_values() == ["b", "a", "c"] and g.edges.tolist() == [[0, 1], [1, 2]]
    assert sorted(g.to_networkx(node_key="id").edges) == [("a", "c"), ("b", "a")]
    assert "directed" not in g.to_networkx().graph
    assert "id" not in vekra.from_networkx(G, node_key=None).properties


TYPES = [  # node attribute values, edge attribute values, the property type
    ([True, False], [], "bool"),
    ([1, 2], [3], "int"),
    ([1, 2 ** 40], [], "double"),
    ([1, 2.5], [], "double"),
    (["x", "y"], [], "string"),
    ([1, "y"], [], "string"),
    ([True, 2], [], "int"),
    ([(1, 2, 3), 5], [], "string"),
    ([(1, 2, 3, 4), (0, 0, 0)], [], "color"),
    ([(0.5, 1.0), (1.0, 2.0, 3.0)], [], "layout"),
    ([(0.5, 1.0, 1.0)], [[(1.0, 1.0, 1.0)]], "layout"),
    ([(0.5, 1.0, 1.0)], [(1.0, 1.0, 1.0)], "size"),
    ([[1, 2], []], [], "vector<int>"),
    ([["a"], []], [], "vector<string>"),
    ([[(1.0, 2.0)], []], [], "vector<coord>"),
    ([{"a": 1}], [], "string"),
]


@pytest.mark.parametrize("node_values,edge_values,wanted", TYPES, ids=["%d-%s" % (i, t[2]) for i, t in enumerate(TYPES)])
def test_attribute_types_are_inferred(node_values, edge_values, wanted):
    G = nx.DiGraph()
    G.add_nodes_from((i, {"a": v}) for i, v in enumerate(node_values))
    G.add_edges_from((0, 0, {"a": v}) for v in edge_values)
    assert vekra.from_networkx(G).properties["a"].type == wanted


def test_types_can_be_named():
    G = nx.Graph()
    G.add_node(0, a=(1.0, 2.0, 3.0))
    assert vekra.from_networkx(G, types={"a": "size"}).properties["a"].type == "size"
    with pytest.raises(ValueError):
        vekra.from_networkx(G, types={"a": "nosuchtype"})
