"""vekra.dask: chunks read straight from a VKRB file, on a cluster of worker processes."""
import os
import struct

import numpy as np
import pytest

import vekra

dask = pytest.importorskip("dask", reason="python3-dask is not installed (scripts/setup-deps.sh python)")
da = pytest.importorskip("dask.array")
import vekra.dask as vd  # noqa: E402


def rich_file(tmp_path):
    g = vekra.Graph()
    g.add_nodes(7)
    g.add_edges([[0, 1], [1, 2], [2, 3], [3, 4], [4, 5], [5, 6], [6, 0]])
    g.add_property("w", "double").set_edge_values([0.5, 0, 1.5, 0, 2.5, 0, 3.5])
    g.add_property("on", "bool").set_node_values(np.array([1, 0, 0, 1, 0, 0, 1], dtype=bool))
    g.add_property("c", "color").set_node_values([(1, 2, 3, 4)] * 3 + [(0, 0, 0, 255)] * 4)
    g.add_property("p", "layout").set_node_values(np.arange(21, dtype=np.float32).reshape(7, 3))
    g.add_property("label", "string").set_node_values(list("abcdefg"))
    g.add_subgraph(nodes=[1, 2], name="s").add_property("w", "int")
    path = tmp_path / "rich.vkrb"
    vekra.save(g, path)
    return g, path


@pytest.mark.parametrize("chunk", [1, 3, 7, 100])
def test_chunks_of_edges_and_values_equal_the_import(tmp_path, chunk):
    g, path = rich_file(tmp_path)
    e = vd.edges(path, chunk_edges=chunk)
    assert e.dtype == np.uint32 and e.shape == (7, 2) and e.chunks[0][0] == min(chunk, 7)
    assert np.array_equal(e.compute(), g.edges)
    for name, nodes in (("w", False), ("on", True), ("c", True), ("p", True)):
        prop = g.properties[name]
        values = (vd.node_values(path, name, chunk_nodes=chunk) if nodes else
                  vd.edge_values(path, name, chunk_edges=chunk)).compute()
        expected = prop.node_values() if nodes else prop.edge_values()
        assert values.dtype == expected.dtype and np.array_equal(values, expected), name


@pytest.mark.parametrize("call,error,words", [
    (lambda p: vd.node_values(p, "label"), ValueError, "no fixed size"),
    (lambda p: vd.edge_values(p, "p"), ValueError, "no fixed size"),
    (lambda p: vd.node_values(p, "nope"), ValueError, "no property 'nope'"),
    (lambda p: vd.edges(p, chunk_edges=0), ValueError, "positive"),
    (lambda p: vd.edges(p, chunk_edges="10"), TypeError, "must be an int"),
    (lambda p: vd.edges(p.parent / "missing.vkrb"), vekra.GraphImportError, "No such file"),
], ids=["string-values", "bends", "unknown", "zero-chunk", "chunk-type", "missing"])
def test_what_a_chunked_read_cannot_do_is_said(tmp_path, call, error, words):
    _, path = rich_file(tmp_path)
    with pytest.raises(error, match=words):
        call(path)


def test_a_file_replaced_after_the_array_was_made_fails(tmp_path):
    _, path = rich_file(tmp_path)
    e = vd.edges(path)
    g = vekra.Graph()
    g.add_nodes(2)
    g.add_edges([[0, 1]])
    vekra.save(g, path)
    with pytest.raises(vekra.GraphImportError, match="changed"):
        e.compute(scheduler="sync")


def raw_file(path, nodes, edges, seed):
    """A VKRB file of random edges written block by block (no subgraph, no property, empty attributes)."""
    rng = np.random.default_rng(seed)
    with open(path, "wb") as f:
        f.write(struct.pack("<IBBHII", 0x22794C1B, 1, 0, 0, nodes, edges))
        for first in range(0, edges, 1 << 22):
            rng.integers(0, nodes, size=(min(1 << 22, edges - first), 2), dtype=np.uint32).tofile(f)
        f.write(struct.pack("<III", 0, 0, 0) + b"()")


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="a sanitizer's shadow memory alone is past the workers' memory limit")
def test_degrees_on_a_cluster_whose_workers_hold_less_than_the_edges(tmp_path):
    distributed = pytest.importorskip("distributed", reason="python3-distributed is not installed")
    edges = int(os.environ.get("VEKRA_TEST_DASK_EDGES", 40_000_000))
    nodes = 1_000_000
    limit = 256 * 2 ** 20
    path = tmp_path / "big.vkrb"
    raw_file(path, nodes, edges, seed=7)
    assert edges * 8 > limit or "VEKRA_TEST_DASK_EDGES" in os.environ
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, memory_limit=limit,
                                  dashboard_address=":0") as cluster, distributed.Client(cluster) as client:
        e = vd.edges(path, chunk_edges=1 << 20)
        degree = (da.bincount(e[:, 0], minlength=nodes) + da.bincount(e[:, 1], minlength=nodes)).compute()
        out_degree = da.bincount(e[:, 0], minlength=nodes).compute()
        assert len(client.scheduler_info()["workers"]) == 2
    expected = vekra.load(path)
    assert np.array_equal(degree, expected.degree()) and np.array_equal(out_degree, expected.degree(mode="out"))
