"""Direct reads of a VKRB file's layout, without importing it: the header, the
fixed-size edge records, and where a property's value records lie.

A VKRB file is a 16-byte header (magic 0x22794C1B, version 1.0, node and edge
counts), the edge records (two little-endian u32 each), then the subgraph,
property and attribute sections, each sized by its own counts. Every count is
checked against the file's size before it is used; a file that does not hold
what it promises fails as an import of it does, with GraphImportError.
"""
import os
import stat
import struct

import numpy as np

from . import _vekra

MAGIC = 0x22794C1B
HEADER = struct.Struct("<IBBHII")
EDGE_RECORD = 8

# The fixed-size binary forms: type name -> (node value dtype, edge value dtype); None where the form has no
# fixed size (bends, sets of edges). Booleans are one byte (any byte but 0 is true).
FIXED = {
    "bool": (np.dtype("u1"), np.dtype("u1")),
    "int": (np.dtype("<i4"), np.dtype("<i4")),
    "double": (np.dtype("<f8"), np.dtype("<f8")),
    "color": (np.dtype(("u1", 4)), np.dtype(("u1", 4))),
    "size": (np.dtype(("<f4", 3)), np.dtype(("<f4", 3))),
    "layout": (np.dtype(("<f4", 3)), None),
    "graph": (np.dtype("<u4"), None),
}
# The variable-size forms: type name -> (node form, edge form); a form is ("list", element size) (a u32
# count, then that many elements), "string", or "strings" (a u32 count, then that many strings).
VARIABLE = {
    "layout": (None, ("list", 12)),
    "graph": (None, ("list", 4)),
    "string": ("string", "string"),
    "vector<size>": (("list", 12), ("list", 12)),
    "vector<color>": (("list", 4), ("list", 4)),
    "vector<coord>": (("list", 12), ("list", 12)),
    "vector<double>": (("list", 8), ("list", 8)),
    "vector<int>": (("list", 4), ("list", 4)),
    "vector<bool>": (("list", 1), ("list", 1)),
    "vector<string>": ("strings", "strings"),
}


def fail(path, reason):
    raise _vekra.GraphImportError("%s: %s" % (os.fsdecode(path), reason))


def truncated(path):
    fail(path, "the file is truncated or malformed")


def open_regular(path):
    """The file open for reading and its size; the usual error when it is missing or no regular file."""
    try:
        f = open(path, "rb")
    except OSError as e:
        fail(path, e.strerror)
    info = os.fstat(f.fileno())
    if stat.S_ISDIR(info.st_mode):
        f.close()
        fail(path, "Is a directory")
    if not stat.S_ISREG(info.st_mode):
        f.close()
        fail(path, "not a regular file (a direct read needs one)")
    return f, info.st_size


def read_header(f, size, path):
    """(nodes, edges) of the header at f's start, checked against the file's size."""
    raw = f.read(HEADER.size)
    if len(raw) < HEADER.size:
        truncated(path)
    magic, major, minor, _, nodes, edges = HEADER.unpack(raw)
    if magic != MAGIC:
        fail(path, "file is not compatible: it does not start with the VKRB signature")
    if (major, minor) != (1, 0):
        fail(path, "file is not compatible: it is version %d.%d, this reader reads version 1.0" % (major, minor))
    if HEADER.size + EDGE_RECORD * edges > size:
        truncated(path)
    return nodes, edges


class _Cursor:
    """Reads forward through a file, every length checked against its size."""

    def __init__(self, f, size, path, offset):
        self.f, self.size, self.path, self.offset = f, size, path, offset

    def skip(self, count):
        if count < 0 or self.offset + count > self.size:
            truncated(self.path)
        self.offset += count

    def bytes(self, count):
        if self.offset + count > self.size:
            truncated(self.path)
        self.f.seek(self.offset)
        raw = self.f.read(count)
        if len(raw) != count:
            truncated(self.path)
        self.offset += count
        return raw

    def u32(self):
        return struct.unpack("<I", self.bytes(4))[0]

    def value(self, fixed, form):
        """Skips one value of a fixed dtype or a variable form."""
        if fixed is not None:
            self.skip(fixed.itemsize)
        elif form == "string":
            self.skip(self.u32())
        elif form == "strings":
            for _ in range(self.u32()):
                self.skip(self.u32())
        else:
            self.skip(form[1] * self.u32())


class ValueRecords:
    """Where one property's node or edge value records lie: count records of (u32 id, value) at offset."""

    def __init__(self, offset, count, dtype, default, booleans):
        self.offset, self.count, self.dtype, self.default = offset, count, dtype, default
        self.booleans = booleans  # one byte each, read as bool

    def record_dtype(self):
        return np.dtype([("id", "<u4"), ("value", self.dtype)])


def find_property(path, name, graph_id=0):
    """(nodes, edges, node ValueRecords, edge ValueRecords) of the property name of graph graph_id.

    A kind whose values have no fixed size gives None in its place. ValueError
    when the file has no such property.
    """
    f, size = open_regular(path)
    with f:
        nodes, edges = read_header(f, size, path)
        c = _Cursor(f, size, path, HEADER.size + EDGE_RECORD * edges)
        for _ in range(c.u32()):  # subgraph records: id, parent, node ranges, edge ranges
            c.skip(8)
            c.skip(8 * c.u32())
            c.skip(8 * c.u32())
        wanted = os.fsencode(name) if not isinstance(name, bytes) else name
        for _ in range(c.u32()):
            prop_name = c.bytes(c.u32())
            owner = c.u32()
            type_name = c.bytes(c.u32()).decode("utf-8", "replace")
            fixed = FIXED.get(type_name, (None, None))
            forms = VARIABLE.get(type_name, (None, None))
            if type_name not in FIXED and type_name not in VARIABLE:
                fail(path, "unknown property type %r" % type_name)
            found = prop_name == wanted and owner == graph_id
            defaults, lists = [], []
            for kind in (0, 1):
                start = c.offset
                c.value(fixed[kind], forms[kind])
                defaults.append((start, c.offset))
            for kind in (0, 1):
                count = c.u32()
                start = c.offset
                if fixed[kind] is not None:
                    c.skip(count * (4 + fixed[kind].itemsize))
                else:
                    for _ in range(count):
                        c.skip(4)
                        c.value(None, forms[kind])
                lists.append((start, count))
            if found:
                out = []
                for kind in (0, 1):
                    if fixed[kind] is None:
                        out.append(None)
                        continue
                    f.seek(defaults[kind][0])
                    default = np.frombuffer(f.read(fixed[kind].itemsize), dtype=fixed[kind])[0]
                    out.append(ValueRecords(lists[kind][0], lists[kind][1], fixed[kind], default, type_name == "bool"))
                return (nodes, edges, type_name) + tuple(out)
    raise ValueError("%s has no property %r of graph %d" % (os.fsdecode(path), name, graph_id))


def edge_view(path):
    """The (E, 2) uint32 edge array of a VKRB file, a read-only numpy.memmap of its edge records.

    Row i is (source, target) of edge i, as vekra.load(path).edges gives it,
    without importing the file: constant time and memory whatever its size,
    after checking the header and that the file holds every edge record. The
    ends are not checked against the node count (that would read every
    record): vekra.load does. A file that shrinks while mapped makes reads of
    the lost pages fail with SIGBUS. A graph without edges gives an empty
    read-only array (an empty file region cannot be mapped).

        >>> e = vekra.edge_view("karate.vkrb")
        >>> e.shape, e.dtype
        ((78, 2), dtype('uint32'))
    """
    f, size = open_regular(path)
    with f:
        _, edges = read_header(f, size, path)
        if edges == 0:
            empty = np.empty((0, 2), dtype=np.uint32)
            empty.flags.writeable = False
            return empty
        return np.memmap(f, dtype=np.dtype("<u4"), mode="r", offset=HEADER.size, shape=(edges, 2))
