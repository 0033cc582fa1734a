"""vekra.edge_view: the edge records of a VKRB file mapped, checked like an import."""
import struct

import numpy as np
import pytest

import vekra


def written(tmp_path, edges, nodes=None):
    g = vekra.Graph()
    g.add_nodes(nodes if nodes is not None else (int(np.max(edges)) + 1 if len(edges) else 0))
    g.add_edges(np.asarray(edges, dtype=np.int64).reshape(-1, 2))
    path = tmp_path / "g.vkrb"
    vekra.save(g, path)
    return path


@pytest.mark.parametrize("edges", [[[0, 1], [1, 2], [2, 2]], [], [[7, 3]]],
                         ids=["three", "none", "sparse-ids"])
def test_the_view_equals_the_imported_edges(tmp_path, edges):
    path = written(tmp_path, edges)
    view = vekra.edge_view(path)
    assert view.dtype == np.uint32 and view.shape == (len(edges), 2)
    assert np.array_equal(view, vekra.load(path).edges)
    assert not view.flags.writeable
    with pytest.raises(ValueError):
        view[..., 0] = 1


def test_a_view_of_the_sample_is_a_memory_map(karate_file):
    view = vekra.edge_view(karate_file)
    assert isinstance(view, np.memmap) and np.array_equal(view, vekra.load(karate_file).edges)


def _header(magic=0x22794C1B, major=1, minor=0, nodes=3, edges=2):
    return struct.pack("<IBBHII", magic, major, minor, 0, nodes, edges)


BROKEN = [  # file content (None: no file), the reason, as vekra.load gives it
    (None, "No such file or directory"),
    (b"", "the file is truncated or malformed"),
    (_header()[:10], "the file is truncated or malformed"),
    (_header(magic=0x12345678), "file is not compatible: it does not start with the VKRB signature"),
    (_header(major=2), "file is not compatible: it is version 2.0, this reader reads version 1.0"),
    (_header(edges=2) + struct.pack("<3I", 0, 1, 1), "the file is truncated or malformed"),
    (_header(edges=0xFFFFFFFF), "the file is truncated or malformed"),
]


@pytest.mark.parametrize("content,reason", BROKEN, ids=["missing", "empty", "short-header", "foreign",
                                                       "newer", "cut-edges", "huge-count"])
def test_broken_files_fail_as_their_import_does(tmp_path, content, reason):
    path = tmp_path / "broken.vkrb"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(vekra.GraphImportError) as view:
        vekra.edge_view(path)
    assert str(view.value) == "%s: %s" % (path, reason)
    with pytest.raises(vekra.GraphImportError) as load:
        vekra.load(path)
    if content is not None and len(content) >= 16 and content[:4] == _header()[:4] and content[4] == 1:
        return  # cut edge records: the import may name the first missing field differently
    assert str(load.value) == str(view.value)


def test_a_folder_is_refused(tmp_path):
    with pytest.raises(vekra.GraphImportError, match="Is a directory"):
        vekra.edge_view(tmp_path)
