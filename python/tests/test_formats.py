"""Other formats by extension, against files NetworkX writes and reads at test time."""
import pathlib
import subprocess
import warnings

import pytest

import vekra

nx = pytest.importorskip("networkx")


def _peer():
    """NetworkX's karate club (34 nodes, 78 weighted friendships, the "club" of each member)."""
    return nx.karate_club_graph()


# extension, how NetworkX writes it, the properties vekra reads from it (besides "id")
WRITTEN = [
    ("graphml", lambda G, p: nx.write_graphml(G, p), {"club", "weight"}),
    ("gml", lambda G, p: nx.write_gml(G, p), {"club", "weight", "label", "viewLabel"}),
    ("edges", lambda G, p: nx.write_edgelist(G, p, data=False), set()),
    ("csv", lambda G, p: nx.write_edgelist(G, p, delimiter=",", data=["weight"]), {"weight"}),
]


@pytest.mark.parametrize("ext,write,props", WRITTEN, ids=[w[0] for w in WRITTEN])
def test_files_networkx_writes_load_by_extension(tmp_path, ext, write, props):
    G = _peer()
    path = tmp_path / ("club." + ext)
    write(G, str(path))
    g = vekra.load(path)
    assert (g.num_nodes, g.num_edges) == (34, 78) and set(g.properties) == props | {"id"}
    ids = g.properties["id"].node_values()
    assert {frozenset((ids[s], ids[t])) for s, t in g.edges.tolist()} == {frozenset((str(u), str(v))) for u, v in G.edges}
    back = g.to_networkx(node_key="id", directed=False)
    if "club" in props:
        assert dict(back.nodes(data="club")) == {str(n): c for n, c in G.nodes(data="club")}
    if "weight" in props:
        assert {frozenset(e[:2]): e[2] for e in back.edges(data="weight")} == \
            {frozenset((str(u), str(v))): w for u, v, w in G.edges(data="weight")}


READ = [  # extension, how NetworkX reads it
    ("graphml", nx.read_graphml),
    ("gml", lambda p: nx.read_gml(p, label="id")),
    ("edges", lambda p: nx.read_edgelist(p, data=[("weight", int)])),
]


@pytest.mark.parametrize("ext,read", READ, ids=[r[0] for r in READ])
def test_networkx_reads_what_vekra_saves(tmp_path, ext, read):
    g = vekra.from_networkx(_peer())
    path = tmp_path / ("club." + ext)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # what a format cannot hold is told as warnings
        vekra.save(g, path)
    H = read(str(path))
    assert (H.number_of_nodes(), H.number_of_edges()) == (34, 78)
    if ext != "edges":
        assert sorted(c for _, c in H.nodes(data="club")) == sorted(c for _, c in _peer().nodes(data="club"))


def test_what_a_format_cannot_hold_is_a_warning(karate_file, tmp_path):
    with pytest.warns(UserWarning, match="no subgraph"):
        vekra.save(vekra.load(karate_file), tmp_path / "club.gml")


def test_a_failed_save_keeps_the_old_file(karate_file, tmp_path):
    path = tmp_path / "kept.vkrb"
    path.write_bytes(b"old")
    vekra.save(vekra.load(karate_file), path)
    assert path.read_bytes() == karate_file.read_bytes()
    (tmp_path / "dir.vkrb").mkdir()
    with pytest.raises(vekra.ExportError):
        vekra.save(vekra.load(karate_file), tmp_path / "dir.vkrb")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["dir.vkrb", "kept.vkrb"]


def test_unknown_formats_are_refused(tmp_path):
    with pytest.raises(ValueError):
        vekra.load(tmp_path / "graph.xyz", format="nosuchformat")


def test_json_loads_and_saves_as_the_command_reads_and_dumps_it(tmp_path, vkrb):
    sample = pathlib.Path(__file__).resolve().parents[2] / "data" / "karate.json"
    g = vekra.load(str(sample))
    assert (g.num_nodes, g.num_edges) == (34, 78)
    path = tmp_path / "club.json"
    vekra.save(g, path)
    assert path.read_bytes() == sample.read_bytes()
    out = subprocess.run([vkrb, "dump", str(path)], check=True, capture_output=True)
    assert out.stdout == sample.read_bytes()
    bad = tmp_path / "bad.json"
    bad.write_text('{"nodes": 2, "edges": [[0, 5]]}')
    with pytest.raises(vekra.GraphImportError, match="1:29: edges\\[0\\]\\[1\\]: node 5 is not one of the 2 nodes"):
        vekra.load(bad)


def test_format_names_and_extensions_override_the_file_name(tmp_path):
    G = _peer()
    nx.write_edgelist(G, str(tmp_path / "club.data"), delimiter="\t", data=False)
    assert vekra.load(tmp_path / "club.data", format="tsv").num_edges == 78
    vekra.save(vekra.from_networkx(G), tmp_path / "club.out", format="gv")
    assert vekra.load(tmp_path / "club.out", format="dot").num_nodes == 34
    assert "graphml" in vekra.formats()
