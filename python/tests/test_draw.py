"""vekra.layout, vekra.draw and the notebook picture, through the drawing library."""
import struct
from concurrent.futures import ThreadPoolExecutor
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import vekra

SVG = "{http://www.w3.org/2000/svg}"


def path_graph(n):
    g = vekra.Graph()
    g.add_nodes(n)
    g.add_edges([[i, i + 1] for i in range(n - 1)])
    return g


def two_triangles():
    """Two triangles joined by one edge, with a string label property."""
    g = vekra.Graph()
    g.add_nodes(6)
    g.add_edges([[0, 1], [1, 2], [2, 0], [3, 4], [4, 5], [5, 3], [2, 3]])
    label = g.add_property("name", "string")
    for i in range(6):
        label[i] = "n%d" % i
    return g


def circles(svg_bytes):
    """The node marks of a picture (the legend has circles of its own)."""
    nodes = [g for g in ET.fromstring(svg_bytes).iter(SVG + "g") if g.get("id") == "nodes"]
    return nodes[0].iter(SVG + "circle") if nodes else iter(())


def test_layout_gives_one_row_per_node_the_same_for_a_seed_whatever_the_threads(karate_file):
    g = vekra.load(karate_file)
    a = vekra.layout(g, seed=7)
    assert a.shape == (g.num_nodes, 2) and a.dtype == np.float64
    assert np.isfinite(a).all()
    assert np.array_equal(a, vekra.layout(g, seed=7, threads=1))
    assert np.array_equal(a, vekra.layout(g, seed=7, threads=4))
    assert not np.array_equal(a, vekra.layout(g, seed=8))
    # Neighbours about one unit apart: the mean edge length is near 1.
    ends = g.edges
    assert 0.3 < np.linalg.norm(a[ends[:, 0]] - a[ends[:, 1]], axis=1).mean() < 3


def test_layout_store_writes_the_positions_to_view_layout():
    g = two_triangles()
    assert "viewLayout" not in g.properties
    a = vekra.layout(g, seed=1, store=True)
    stored = np.asarray(g.properties["viewLayout"].node_values(), dtype=np.float64)
    assert stored.shape[0] == 6
    assert np.allclose(stored[:, :2], a, rtol=1e-6, atol=1e-6)
    assert np.array_equal(a, vekra.layout(g, seed=1))


def test_layout_of_an_empty_graph_and_of_lone_nodes():
    assert vekra.layout(vekra.Graph()).shape == (0, 2)
    g = vekra.Graph()
    g.add_nodes(3)
    a = vekra.layout(g)
    assert a.shape == (3, 2) and len({tuple(r) for r in a}) == 3


def test_draw_writes_svg_png_and_pdf_by_extension_or_format(tmp_path):
    g = two_triangles()
    svg = tmp_path / "p.svg"
    notes = vekra.draw(g, svg, label="name", width=300)
    assert isinstance(notes, list)
    assert len(list(circles(svg.read_bytes()))) == 6
    assert "n0" in svg.read_text()
    png = tmp_path / "p.png"
    vekra.draw(g, str(png), dpi=192)
    head = png.read_bytes()[:24]
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR"
    width, height = struct.unpack(">II", head[16:24])
    assert width > 0 and height > 0
    pdf = tmp_path / "p.pdf"
    vekra.draw(g, pdf)
    assert pdf.read_bytes()[:5] == b"%PDF-"
    named = tmp_path / "picture"
    vekra.draw(g, named, format="png")
    assert named.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_draw_takes_the_command_options(tmp_path):
    g = two_triangles()
    weight = g.add_property("weight", "double")
    for i in range(6):
        weight[i] = float(i)
    out = tmp_path / "o.svg"
    vekra.draw(g, out, color="weight", size="weight", label="name", cmap="magma", edge_width="weight",
               background="#202020", width=400, height=300, max_labels=100, seed=3, threads=2)
    marks = list(circles(out.read_bytes()))
    assert len({c.get("fill") for c in marks}) == 6  # one colour per weight
    assert len({c.get("r") for c in marks}) > 1  # sized by weight


def test_draw_labels_all_and_none(tmp_path):
    g = path_graph(3)
    name = g.add_property("name", "string")
    for i in range(3):
        name[i] = "a label long enough to collide %d" % i
    counts = {}
    for mode in ("auto", "all", "none"):
        out = tmp_path / (mode + ".svg")
        vekra.draw(g, out, labels=mode, width=150)
        counts[mode] = sum(1 for _ in ET.fromstring(out.read_bytes()).iter(SVG + "text"))
    assert counts["none"] == 0 and counts["all"] == 3 and counts["auto"] < 3


def test_draw_through_a_graphviz_engine(tmp_path):
    g = path_graph(4)
    out = tmp_path / "dot.svg"
    vekra.draw(g, out, engine="dot")
    ys = [float(c.get("cy")) for c in circles(out.read_bytes())]
    assert ys == sorted(ys) and len(set(ys)) == 4  # one rank per node, top down
    with pytest.raises(ValueError, match="no layout engine 'spring'"):
        vekra.draw(g, out, engine="spring")


def test_the_notebook_picture_is_a_small_svg_and_none_for_large_graphs():
    g = two_triangles()
    svg = g._repr_svg_()
    assert isinstance(svg, str)
    root = ET.fromstring(svg.encode())
    assert root.tag == SVG + "svg" and float(root.get("width")) <= 500
    big = vekra.Graph()
    big.add_nodes(30000)
    assert big._repr_svg_() is None


@pytest.mark.parametrize("kwargs, error, text", [
    ({"color": 3}, TypeError, "color"),
    ({"width": "3"}, TypeError, "width"),
    ({"width": 0}, ValueError, "width"),
    ({"height": float("nan")}, ValueError, "height"),
    ({"dpi": 10 ** 6}, ValueError, "dpi"),
    ({"cmap": "rainbow"}, ValueError, "cmap"),
    ({"background": "sky"}, ValueError, "background"),
    ({"max_labels": -1}, ValueError, "max_labels"),
    ({"max_labels": 1.5}, TypeError, "max_labels"),
    ({"labels": "some"}, ValueError, "labels"),
    ({"label_rank": "name"}, ValueError, 'property "name" is a string, not a number'),
    ({"subgraphs": 1}, TypeError, "subgraphs"),
    ({"seed": "x"}, TypeError, "seed"),
    ({"threads": -2}, ValueError, "threads"),
    ({"color": "nope"}, ValueError, 'no color, number or string property "nope"'),
    ({"format": "gif"}, ValueError, "gif"),
], ids=lambda v: v.__name__ if isinstance(v, type) else None)
def test_draw_refuses_wrong_arguments_naming_them_and_leaves_the_file(tmp_path, kwargs, error, text):
    out = tmp_path / "keep.svg"
    out.write_bytes(b"old")
    with pytest.raises(error, match=text):
        vekra.draw(two_triangles(), out, **kwargs)
    assert out.read_bytes() == b"old"


@pytest.mark.parametrize("call, error, text", [
    (lambda g: vekra.layout(g, seed=-1), ValueError, "seed"),
    (lambda g: vekra.layout(g, seed=1.0), TypeError, "seed"),
    (lambda g: vekra.layout(g, store="yes"), TypeError, "store"),
    (lambda g: vekra.draw(g, "x.gif"), ValueError, "picture format"),
    (lambda g: vekra.draw(g, 3), TypeError, ""),
], ids=["negative-seed", "float-seed", "store-not-bool", "unknown-extension", "path-not-text"])
def test_layout_and_draw_refusals(call, error, text):
    with pytest.raises(error, match=text):
        call(two_triangles())


def test_store_refuses_a_view_layout_of_another_class():
    g = two_triangles()
    g.add_property("viewLayout", "double")
    with pytest.raises(ValueError, match="viewLayout"):
        vekra.layout(g, store=True)


def test_draw_to_dash_writes_svg_to_standard_output(capfdbinary):
    vekra.draw(two_triangles(), "-")
    assert ET.fromstring(capfdbinary.readouterr().out).tag == SVG + "svg"


def test_draw_into_a_missing_folder_is_an_os_error(tmp_path):
    with pytest.raises(OSError, match="such.svg"):
        vekra.draw(two_triangles(), tmp_path / "no" / "such.svg")


def test_draw_over_a_symbolic_link_replaces_its_target_and_keeps_the_link(tmp_path):
    target = tmp_path / "picture.svg"
    target.write_bytes(b"old")
    link = tmp_path / "link.svg"
    link.symlink_to(target.name)
    vekra.draw(two_triangles(), link)
    assert link.is_symlink() and ET.fromstring(target.read_bytes()).tag == SVG + "svg"


def test_threads_draw_and_lay_out_at_once_without_the_gil(tmp_path):
    graphs = [path_graph(300 + i) for i in range(4)]

    def work(i):
        vekra.draw(graphs[i], tmp_path / ("t%d.png" % i), threads=2)
        return vekra.layout(graphs[i], seed=i).shape

    with ThreadPoolExecutor(4) as pool:  # re-raises what a thread raised
        shapes = list(pool.map(work, range(4)))
    assert shapes == [(300 + i, 2) for i in range(4)]
    assert all((tmp_path / ("t%d.png" % i)).read_bytes()[:4] == b"\x89PNG" for i in range(4))
