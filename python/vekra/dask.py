"""A VKRB file as Dask arrays, for graphs larger than one machine's memory.

    import vekra.dask
    edges = vekra.dask.edges("big.vkrb", chunk_edges=1 << 22)   # dask.array (E, 2) uint32
    degree = da.bincount(edges[:, 0], minlength=n) + da.bincount(edges[:, 1], minlength=n)

Each chunk is one task that reads its own stretch of the file (no import, no
pickled graph goes to the workers), so the workers need the file at the same
path (a shared file system). The client reads the header, and for property
values the section sizes, when the array is made; every task checks the
header again, so a file replaced in between fails instead of mixing two files.
Needs Debian's python3-dask (and python3-distributed for a cluster).
"""
import os

import dask.array as da
import numpy as np
from dask.base import tokenize

from . import _vkrbfile

DEFAULT_CHUNK = 1 << 22  # elements per chunk: 32 MB of edge records


def _fingerprint(path):
    """What a task checks before it reads: the file's size, node and edge counts."""
    f, size = _vkrbfile.open_regular(path)
    with f:
        nodes, edges = _vkrbfile.read_header(f, size, path)
    return size, nodes, edges


def _checked(path, expected):
    if _fingerprint(path) != expected:
        _vkrbfile.fail(path, "the file changed since the array was made")


def _edge_block(path, expected, first, count):
    _checked(path, expected)
    block = np.fromfile(path, dtype=np.dtype("<u4"), count=2 * count,
                        offset=_vkrbfile.HEADER.size + _vkrbfile.EDGE_RECORD * first)
    if block.size != 2 * count:
        _vkrbfile.truncated(path)
    return block.astype(np.uint32, copy=False).reshape(count, 2)


def _chunks(total, chunk):
    if isinstance(chunk, bool) or not isinstance(chunk, (int, np.integer)):
        raise TypeError("the chunk size must be an int, not %s" % type(chunk).__name__)
    if chunk <= 0:
        raise ValueError("the chunk size must be positive, not %d" % chunk)
    sizes = [chunk] * (total // chunk)
    if total % chunk or total == 0:
        sizes.append(total % chunk)
    return tuple(sizes)


def edges(path, chunk_edges=DEFAULT_CHUNK):
    """The (E, 2) uint32 edges of a VKRB file as a dask.array of chunk_edges rows per chunk.

    Row i is (source, target) of edge i. Each chunk's task reads its rows
    straight from the file.

        >>> e = vekra.dask.edges("big.vkrb", chunk_edges=1 << 20)
        >>> int(e[:, 0].max().compute()) < vekra.edge_view("big.vkrb").shape[0] + 1
        True
    """
    path = os.fspath(path)
    expected = _fingerprint(path)
    sizes = _chunks(expected[2], chunk_edges)
    name = "vekra-edges-" + tokenize(path, expected, sizes)
    graph, first = {}, 0
    for i, count in enumerate(sizes):
        graph[(name, i, 0)] = (_edge_block, path, expected, first, count)
        first += count
    return da.Array(graph, name, (sizes, (2,)), dtype=np.uint32)


def _value_block(path, expected, records, first, count, shape):
    """The values of elements first .. first + count - 1: the default, then the records of those ids."""
    _checked(path, expected)
    out = np.empty((count,) + shape, dtype=records.dtype.base)
    out[...] = records.default
    if records.count:
        table = np.memmap(path, dtype=records.record_dtype(), mode="r", offset=records.offset, shape=(records.count,))
        ids = table["id"]
        low, high = np.searchsorted(ids, [first, first + count])
        own = table[low:high]
        out[own["id"] - first] = own["value"]
    return out.astype(bool) if records.booleans else out


def _values(path, name, chunk, nodes):
    path = os.fspath(path)
    expected = _fingerprint(path)
    count_nodes, count_edges, type_name, node_records, edge_records = _vkrbfile.find_property(path, name)
    records = node_records if nodes else edge_records
    kind = "node" if nodes else "edge"
    if records is None:
        raise ValueError("%s: the %s values of %r (%s) have no fixed size, which a chunked read needs"
                         % (path, kind, name, type_name))
    if records.count:
        ids = np.memmap(path, dtype=records.record_dtype(), mode="r", offset=records.offset,
                        shape=(records.count,))["id"]
        total = count_nodes if nodes else count_edges
        if np.any(ids[1:] <= ids[:-1]) or ids[-1] >= total:
            raise ValueError("%s: the %s value records of %r are not in ascending id order, which a chunked "
                             "read needs (vekra.load reads the file)" % (path, kind, name))
    total = count_nodes if nodes else count_edges
    sizes = _chunks(total, chunk)
    shape = records.dtype.shape
    dtype = np.dtype(bool) if records.booleans else records.dtype.base
    token = "vekra-%s-values-" % kind + tokenize(path, expected, name, sizes)
    graph, first = {}, 0
    for i, count in enumerate(sizes):
        graph[(token, i) + (0,) * len(shape)] = (_value_block, path, expected, records, first, count, shape)
        first += count
    return da.Array(graph, token, (sizes,) + tuple((n,) for n in shape), dtype=dtype)


def node_values(path, name, chunk_nodes=DEFAULT_CHUNK):
    """The value of every node of the root's property name, as a dask.array over node ids.

    For properties with fixed-size node values (bool, int, double, color,
    size, layout, graph) whose value records lie in ascending id order, as
    our writer puts them; else ValueError, saying why. Colours are (N, 4)
    uint8, points and sizes (N, 3) float32.

        >>> w = vekra.dask.node_values("big.vkrb", "weight")
        >>> w.dtype
        dtype('float64')
    """
    return _values(path, name, chunk_nodes, True)


def edge_values(path, name, chunk_edges=DEFAULT_CHUNK):
    """The value of every edge of the root's property name, as a dask.array over edge ids (see node_values).

        >>> w = vekra.dask.edge_values("big.vkrb", "weight")
        >>> float(w.sum().compute()) >= 0
        True
    """
    return _values(path, name, chunk_edges, False)
