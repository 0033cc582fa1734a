# Type stubs of vekra.dask.
import os
from typing import Any, Union

_Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

DEFAULT_CHUNK: int

def edges(path: _Path, chunk_edges: int = ...) -> Any: ...
def node_values(path: _Path, name: str, chunk_nodes: int = ...) -> Any: ...
def edge_values(path: _Path, name: str, chunk_edges: int = ...) -> Any: ...
