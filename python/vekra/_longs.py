"""64-bit integer node and edge values, stored as the format plugins store them.

The property types hold 32-bit integers at most, so a column of integers past
32 bits (and within -2**63 .. 2**63 - 1) is a "double" property when every
value is exact as a double, else a "string" property of the decimal digits;
the root attribute "vekra.type:NAME" holds "long" beside it. to_networkx and
nodes_frame/edges_frame give such a property's values back as Python ints
(pandas' nullable Int64); the marker itself is not a graph attribute there.
"""
MARKER_PREFIX = "vekra.type:"
LONG = "long"
_INT32 = (-(2 ** 31), 2 ** 31 - 1)
_INT64 = (-(2 ** 63), 2 ** 63 - 1)


def is_marker(key):
    return isinstance(key, str) and key.startswith(MARKER_PREFIX)


def long_names(graph):
    """The names of the properties its root marks as 64-bit integers."""
    return {key[len(MARKER_PREFIX):] for key, value in graph.root._attributes().items()
            if is_marker(key) and value == LONG}


def mark(graph, name):
    graph.root._set_attribute(MARKER_PREFIX + name, LONG)


def needs_long(values, is_int):
    """Whether a column of these values (is_int tells an integer) is a 64-bit integer one."""
    return bool(values) and all(is_int(v) and _INT64[0] <= v <= _INT64[1] for v in values) and \
        any(not _INT32[0] <= v <= _INT32[1] for v in values)


def stored_type(values):
    """"double" when every integer is exact as a double, else "string"."""
    return "double" if all(int(float(v)) == v for v in values) else "string"


def as_int(value):
    """The Python int of a stored value; None for no value ("", NaN)."""
    if isinstance(value, str):
        return int(value) if value else None
    if value != value:
        return None
    return int(value)
