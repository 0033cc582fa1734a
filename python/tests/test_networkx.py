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
    # the keys are 0, 1, ... in order, the node ids themselves: no property keeps them
    assert {n: p.type for n, p in g.properties.items()} == {"club": "string", "weight": "int"}
    assert g.attributes["directed"] is False and g.attributes["name"] == peer.graph["name"]
    vekra.save(g, tmp_path / "club.vkrb")
    back = vekra.load(tmp_path / "club.vkrb").to_networkx()
    assert type(back) is nx.Graph
    assert dict(back.nodes(data="club")) == dict(peer.nodes(data="club"))
    assert {frozenset((u, v)): w for u, v, w in back.edges(data="weight")} == \
        {frozenset((u, v)): w for u, v, w in peer.edges(data="weight")}


def test_parallel_edges_make_a_multigraph_keyed_by_edge_id():
    """NetworkX's own edge keys come back; a graph of other origins is keyed by edge id."""
    M = nx.MultiDiGraph()
    M.add_edges_from([(0, 1, {"w": 1.5}), (0, 1, {"w": 2.5}), (1, 1, {})])
    g = vekra.from_networkx(M)
    assert g.edges.tolist() == [[0, 1], [0, 1], [1, 1]] and g.attributes["directed"] is True
    G = g.to_networkx()
    assert type(G) is nx.MultiDiGraph and sorted(G.edges(keys=True, data="w")) == \
        [(0, 1, 0, 1.5), (0, 1, 1, 2.5), (1, 1, 0, None)]
    with pytest.raises(ValueError):
        g.to_networkx(multigraph=False)
    h = vekra.Graph()
    h.add_nodes(2)
    h.add_edges([[0, 1], [0, 1], [1, 1]])
    assert sorted(h.to_networkx().edges(keys=True)) == [(0, 1, 0), (0, 1, 1), (1, 1, 2)]


def test_node_keys_are_kept_in_a_property():
    G = nx.DiGraph([("b", "a"), ("a", "c")])
    g = vekra.from_networkx(G)
    assert g.properties["id"].node_values() == ["b", "a", "c"] and g.edges.tolist() == [[0, 1], [1, 2]]
    assert sorted(g.to_networkx(node_key="id").edges) == [("a", "c"), ("b", "a")]
    assert "directed" not in g.to_networkx().graph
    assert "id" not in vekra.from_networkx(G, node_key=None).properties


TYPES = [  # node attribute values, edge attribute values, the property type (exact=False; exact=True below)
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
    ([2 ** 1100, 1], [], "string"),
    ([[1, "x"], ["y"]], [], "vector<string>"),
]


# What exact=True changes: values the inferred type would not give back as they are become literals.
EXACT_TYPES = {6: "string", 8: "string", 9: "string", 10: "string", 14: "string", 17: "string"}


@pytest.mark.parametrize("exact", [False, True], ids=["inferred", "exact"])
@pytest.mark.parametrize("case", range(len(TYPES)), ids=["%d-%s" % (i, t[2]) for i, t in enumerate(TYPES)])
def test_attribute_types_are_inferred(case, exact):
    node_values, edge_values, wanted = TYPES[case]
    G = nx.DiGraph()
    G.add_nodes_from((i, {"a": v}) for i, v in enumerate(node_values))
    G.add_edges_from((0, 0, {"a": v}) for v in edge_values)
    expected = EXACT_TYPES.get(case, wanted) if exact else wanted
    assert vekra.from_networkx(G, exact=exact).properties["a"].type == expected


def test_types_can_be_named():
    G = nx.Graph()
    G.add_node(0, a=(1.0, 2.0, 3.0))
    assert vekra.from_networkx(G, types={"a": "size"}).properties["a"].type == "size"
    with pytest.raises(ValueError):
        vekra.from_networkx(G, types={"a": "nosuchtype"})


def every_type_multidigraph():
    """A MultiDiGraph keyed by strings, with parallel edges, string edge keys and attributes of every type."""
    M = nx.MultiDiGraph(name="every type", year=2024, ratio=0.25, flag=True, tags=["a", "b"], big=2 ** 1100,
                        nested={"k": "v"}, mixed=[1, "x"], edge_default=5)
    M.add_node("a", i=1, f=0.1, s="text", b=False, color=(1, 2, 3), pos=(0.1, 0.2), ints=[1, 2], words=["x"],
               mixed=[1, "two", 3.0], big=2 ** 62, t=("x", 1), none=None)
    M.add_node("b\xff\n", i=-5, f=float("nan"), s="", b=True, color=(1, 2, 3, 4), pos=(1.0, 2.0, 3.0), ints=[],
               words=[], mixed=["only"], big=-(2 ** 70), t=(2,))
    M.add_node(("tuple", 3))
    M.add_edge("a", "b\xff\n", key="first", w=1.5, label="e1")
    M.add_edge("a", "b\xff\n", key="second", w=2, label="e2")
    M.add_edge("b\xff\n", "a", key="back")
    M.add_edge(("tuple", 3), ("tuple", 3), key="loop", w=float("inf"))
    return M


def integer_keyed_graph():
    G = nx.Graph()
    G.add_edges_from([(10, 3), (3, -7), (2 ** 40, 10)], weight=2)
    return G


ROUND_TRIPS = [
    ("karate", nx.karate_club_graph),
    ("les-miserables", nx.les_miserables_graph),
    ("florentine", nx.florentine_families_graph),
    ("davis-southern-women", nx.davis_southern_women_graph),
    ("every-type-multidigraph", every_type_multidigraph),
    ("integer-keys", integer_keyed_graph),
    ("tuple-keyed-grid", lambda: nx.grid_2d_graph(3, 4)),
    ("multigraph-integer-keys", lambda: nx.MultiGraph([(0, 1), (0, 1), (1, 2)])),
    ("directed-string-keys", lambda: nx.DiGraph([("x", "y"), ("y", "x")])),
    ("empty", nx.Graph),
]


def equal_graphs(G, H):
    assert type(G) is type(H)
    assert list(G.nodes) == list(H.nodes) and [type(n) for n in G.nodes] == [type(n) for n in H.nodes]
    assert _same(dict(G.nodes(data=True)), dict(H.nodes(data=True)))
    def edges(X):  # {(ends, key): data}, the ends a set when undirected
        rows = X.edges(keys=True, data=True) if X.is_multigraph() else \
            ((u, v, None, d) for u, v, d in X.edges(data=True))
        out = {((u, v) if X.is_directed() else frozenset((u, v)), k): d for u, v, k, d in rows}
        assert len(out) == X.number_of_edges()
        return out
    assert _same(edges(G), edges(H))
    assert _same(G.graph, H.graph)


def _same(a, b):
    """Equality that also holds for NaN and keeps types apart (1 is not True, "1" is not 1); an int in a
    column of floats comes back as the float of its value, which NetworkX's own equality accepts too."""
    if isinstance(a, float) and a != a:
        return isinstance(b, float) and b != b
    if type(a) is int and type(b) is float:
        return a == b
    if isinstance(a, dict):
        return isinstance(b, dict) and a.keys() == b.keys() and all(_same(a[k], b[k]) for k in a)
    if isinstance(a, (list, tuple)):
        return type(a) is type(b) and len(a) == len(b) and all(_same(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and a == b


@pytest.mark.parametrize("name,make", ROUND_TRIPS, ids=[r[0] for r in ROUND_TRIPS])
def test_networkx_graphs_come_back_as_they_were(tmp_path, name, make):
    G = make()
    equal_graphs(G, vekra.to_networkx(vekra.from_networkx(G)))
    vekra.save(vekra.from_networkx(G), tmp_path / "g.vkrb")  # and through a file
    back = vekra.load(tmp_path / "g.vkrb").to_networkx()
    equal_graphs(G, back)
    if name != "every-type-multidigraph":  # NaN is not equal to itself
        assert nx.utils.graphs_equal(G, back)


def test_subgraphs_keep_the_roots_directedness_and_values():
    G = nx.karate_club_graph()
    g = vekra.from_networkx(G)
    hi = [n for n, club in G.nodes(data="club") if club == "Mr. Hi"]
    sub = g.add_subgraph(nodes=hi, edges=[e for e, (s, t) in enumerate(g.edges.tolist()) if s in hi and t in hi])
    sub.attributes["faction"] = "Mr. Hi"
    S = sub.to_networkx()
    peer = G.subgraph(hi)
    assert type(S) is nx.Graph and list(S.nodes) == hi
    assert dict(S.nodes(data=True)) == dict(peer.nodes(data=True))
    assert {frozenset((u, v)): d for u, v, d in S.edges(data=True)} == \
        {frozenset((u, v)): d for u, v, d in peer.edges(data=True)}
    assert S.graph == {"faction": "Mr. Hi"}


@pytest.mark.parametrize("arg,error", [
    (42, TypeError), ("graph", TypeError), (None, TypeError),
], ids=["int", "str", "none"])
def test_from_networkx_refuses_what_is_no_graph(arg, error):
    with pytest.raises(error, match="G must be a NetworkX graph"):
        vekra.from_networkx(arg)


@pytest.mark.parametrize("call,error,words", [
    (lambda: vekra.from_networkx(nx.Graph(), types=["x"]), TypeError, "types"),
    (lambda: vekra.from_networkx(nx.Graph(), node_key=3), TypeError, "node_key"),
    (lambda: vekra.to_networkx("g"), TypeError, "graph must be a vekra.Graph"),
    (lambda: vekra.to_networkx(vekra.Graph(), directed="yes"), TypeError, "directed"),
    (lambda: vekra.to_networkx(vekra.Graph(), node_key="nope"), ValueError, "no property"),
], ids=["types", "node-key", "not-a-graph", "directed", "unknown-key"])
def test_wrong_arguments_are_named(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_keys_and_literals_stay_out_of_the_vekra_graphs_own_types_when_exact():
    """Integers within 32 bits keep int properties, strings string ones; only what they cannot hold is literal."""
    g = vekra.from_networkx(integer_keyed_graph())
    assert g.properties["id"].type == "string"  # 2**40 is past 32 bits: the keys are literals
    h = vekra.from_networkx(nx.relabel_nodes(nx.path_graph(3), {0: 5, 1: 7, 2: 9}))
    assert h.properties["id"].type == "int" and h.properties["id"].node_values().tolist() == [5, 7, 9]
    assert "id" not in vekra.from_networkx(nx.path_graph(3)).properties  # keys 0, 1, 2 are the node ids
    assert vekra.from_networkx(nx.Graph([(0, 1, {"w": 0.5})])).properties["w"].type == "double"
