"""vekra.load and vekra.save through the plugins, against the command's own view of the files."""
import struct
import subprocess
import threading

import numpy as np
import pytest

import vekra
from conftest import dump


def test_load_reads_the_sample_as_the_command_does(karate_file, karate_json):
    g = vekra.load(karate_file)
    assert (g.num_nodes, g.num_edges) == (karate_json["nodes"], len(karate_json["edges"]))
    assert g.edges.dtype == np.uint32 and g.edges.shape == (78, 2)
    assert g.edges.tolist() == karate_json["edges"]
    assert dict(g.attributes) == {a["name"]: a["value"] for a in karate_json["graph"]["attributes"]}
    assert list(g.properties) == [p["name"] for p in karate_json["graph"]["properties"]]
    subs = karate_json["graph"]["subgraphs"]
    assert [(s.id, s.nodes.tolist(), s.edges.tolist()) for s in g.subgraphs] == \
        [(s["id"], s["nodes"], s["edges"]) for s in subs]
    assert [dict(s.attributes) for s in g.subgraphs] == \
        [{a["name"]: a["value"] for a in s["attributes"]} for s in subs]


def test_save_writes_what_was_loaded_byte_for_byte(karate_file, tmp_path):
    out = tmp_path / "again.vkrb"
    vekra.save(vekra.load(str(karate_file)), out)
    assert out.read_bytes() == karate_file.read_bytes()


def test_a_graph_built_here_reads_back_in_the_command(vkrb, tmp_path):
    g = vekra.Graph()
    g.add_nodes(4)
    g.add_edges(np.array([[0, 1], [1, 2], [2, 3], [3, 0], [0, 0]]))
    g.attributes["name"] = "square"
    sub = g.add_subgraph(nodes=[0, 1], edges=[2], name="half")
    g.add_property("weight", "double").set_edge_values([0.5, 1, 2, 3, 4])
    path = tmp_path / "square.vkrb"
    vekra.save(g, path)
    d = dump(vkrb, path)
    assert d["nodes"] == 4 and d["edges"] == [[0, 1], [1, 2], [2, 3], [3, 0], [0, 0]]
    assert d["graph"]["attributes"] == [{"name": "name", "type": "string", "value": "square"}]
    assert [(s["id"], s["nodes"], s["edges"]) for s in d["graph"]["subgraphs"]] == [(sub.id, [0, 1, 2, 3], [2])]
    (weight,) = d["graph"]["properties"]
    assert weight["edgeValues"] == [[0, 0.5], [1, 1], [2, 2], [3, 3], [4, 4]]


def _header(magic=0x22794C1B, major=1, minor=0, nodes=0, edges=0):
    """The 16-byte header: u32 magic, u8 major, u8 minor, two filler bytes, u32 nodes, u32 edges."""
    return struct.pack("<IBBHII", magic, major, minor, 0, nodes, edges)


# Broken files: vekra.GraphImportError carries the line the command prints after "vkrb: ".
BROKEN = [
    ("missing", None, "No such file or directory"),
    ("empty", b"", "the file is truncated or malformed"),
    ("bad_magic", _header(magic=0x12345678), "file is not compatible: it does not start with the VKRB signature"),
    ("newer_major", _header(major=2), "file is not compatible: it is version 2.0, this reader reads version 1.0"),
    ("truncated_header", _header()[:10], "the file is truncated or malformed"),
    ("truncated_edges", _header(nodes=3, edges=2) + (1).to_bytes(4, "little"), "the file is truncated or malformed"),
]


@pytest.mark.parametrize("name,content,reason", BROKEN, ids=[b[0] for b in BROKEN])
def test_a_failed_import_raises_the_commands_message(vkrb, tmp_path, name, content, reason):
    path = tmp_path / (name + ".vkrb")
    if content is not None:
        path.write_bytes(content)
    command = subprocess.run([vkrb, "info", str(path)], capture_output=True, text=True)
    assert command.returncode == 1
    with pytest.raises(vekra.GraphImportError) as raised:
        vekra.load(path)
    assert "vkrb: " + str(raised.value) == command.stderr.strip()
    assert str(raised.value) == str(path) + ": " + reason


def _unreadable(path):
    """path written with bytes no reader recognises."""
    path.write_bytes(b"\x00\x01 not a graph")
    return path


@pytest.mark.parametrize("call,error", [
    (lambda d: vekra.load(_unreadable(d / "graph.unknownformat")), vekra.GraphImportError),
    (lambda d: vekra.load(_unreadable(d / "no_extension")), vekra.GraphImportError),
    (lambda d: vekra.load(d / "graph.vkrb", format="nosuchformat"), ValueError),
    (lambda d: vekra.load(42), TypeError),
    (lambda d: vekra.save("not a graph", d / "x.vkrb"), TypeError),
    (lambda d: vekra.save(vekra.Graph(), d / "x.unknownformat"), ValueError),
    (lambda d: vekra.save(vekra.Graph(), d / "missing_folder" / "x.vkrb"), vekra.ExportError),
], ids=["unknown_extension", "no_extension", "unknown_format", "path_not_a_path", "not_a_graph",
        "save_unknown_extension", "save_into_missing_folder"])
def test_wrong_arguments_and_failed_exports_raise(tmp_path, call, error):
    with pytest.raises(error):
        call(tmp_path)


def test_format_overrides_the_extension(karate_file, tmp_path):
    out = tmp_path / "karate.bin"
    vekra.save(vekra.load(karate_file), out, format="vkrb")
    assert vekra.load(out, format="VKRB").num_edges == 78


def test_the_plugins_come_from_the_registry():
    names = {p["name"]: p for p in vekra.plugins()}
    assert names["VKRB Import"]["category"] == "Import" and "vkrb" in names["VKRB Import"]["extensions"]
    assert names["VKRB Export"]["extensions"] == ["vkrb"]
    assert vekra.plugin_load_errors() == []


def test_threads_share_a_graph_while_it_is_saved(karate_file, tmp_path):
    """Exports and bulk reads run without the GIL; the graph's lock keeps them apart."""
    g = vekra.load(karate_file)
    errors = []

    def work(i):
        try:
            for k in range(20):
                vekra.save(g, tmp_path / ("t%d.vkrb" % i))
                assert g.edges.shape == (78, 2)
                g.properties["degree"].set_node_values(g.properties["degree"].node_values())
        except Exception as e:  # reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []
    assert all((tmp_path / ("t%d.vkrb" % i)).read_bytes() == karate_file.read_bytes() for i in range(4))
