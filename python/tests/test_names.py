"""The package's names: no built-in shadowed, the old exception name deprecated, messages whatever their bytes."""
import os
import subprocess
import sys
import warnings

import pytest

import vekra


def test_star_import_leaves_the_builtins_alone():
    scope = {}
    exec("from vekra import *", scope)
    import builtins
    shadowed = sorted(name for name in scope if name != "__builtins__" and hasattr(builtins, name))
    assert shadowed == []
    assert "GraphImportError" in scope and "ImportError" not in vekra.__all__
    exec("try:\n    import no_such_module_here\nexcept ImportError:\n    caught = True", scope)
    assert scope["caught"]


def test_the_old_exception_name_is_a_deprecated_alias():
    with pytest.warns(DeprecationWarning, match="GraphImportError"):
        old = vekra.ImportError
    assert old is vekra.GraphImportError and issubclass(old, vekra.Error) and not issubclass(old, ImportError)
    with pytest.raises(AttributeError):
        vekra.NoSuchName


def test_every_public_name_is_documented_with_an_example():
    for name in vekra.__all__:
        obj = getattr(vekra, name)
        if callable(obj) and not isinstance(obj, type):
            assert obj.__doc__ and ">>>" in obj.__doc__, name


def _gml_with_a_bad_key(folder):
    path = folder / "badkey.gml"
    path.write_bytes(b"graph [ \xff 1 ]")
    return path


def _binary(folder, name):
    path = os.path.join(os.fsencode(folder), name)
    with open(path, "wb") as f:
        f.write(b"\x01\x02 no graph")
    return os.fsdecode(path)


MESSAGES = [  # a failing call, the exception, the words its message holds
    ("bad-key", lambda d: vekra.load(_gml_with_a_bad_key(d)), vekra.GraphImportError, "badkey.gml:1:9: expected a key"),
    ("bad-path", lambda d: vekra.load(os.fsdecode(bytes(d) + b"/\xff.vkrb")), vekra.GraphImportError,
     "\ufffd.vkrb: No such file or directory"),
    ("bad-extension", lambda d: vekra.load(_binary(d, b"x.\xff")), vekra.GraphImportError,
     "x.\ufffd (looks like binary data; no plugin reads .\ufffd files"),
    ("bad-save", lambda d: vekra.save(vekra.Graph(), os.fsdecode(bytes(d) + b"/\xff/none/x.vkrb")), vekra.ExportError,
     "\ufffd/none/x.vkrb: cannot write: No such file or directory"),
]


@pytest.mark.parametrize("name,call,error,words", MESSAGES, ids=[m[0] for m in MESSAGES])
def test_messages_keep_their_reason_whatever_its_bytes(tmp_path, name, call, error, words):
    with pytest.raises(error) as raised:
        call(tmp_path)
    assert words in str(raised.value)


def test_help_shows_the_overview():
    out = subprocess.run([sys.executable, "-c", "import vekra; help(vekra)"], capture_output=True, text=True,
                         env=dict(os.environ, PAGER="cat", TERM="dumb"), check=True).stdout
    assert "Vekra graphs in Python" in out and "from_pandas" in out


def test_the_examples_in_the_docstrings_run(tmp_path, karate_file, monkeypatch):
    """Every >>> example of the package, run in a folder holding the files they name."""
    import doctest
    import shutil

    import numpy as np
    nx = pytest.importorskip("networkx")
    pytest.importorskip("pandas")
    pytest.importorskip("scipy")
    vd = pytest.importorskip("vekra.dask")
    monkeypatch.chdir(tmp_path)
    shutil.copy(karate_file, "karate.vkrb")
    big = vekra.Graph()
    big.add_nodes(3)
    big.add_edges([[0, 1], [1, 2]])
    big.add_property("weight", "double").set_node_values(np.array([0.5, 1.0, 2.0]))
    big.properties["weight"].set_edge_values(np.array([1.5, 2.5]))
    vekra.save(big, "big.vkrb")
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    seen = set()
    objects = [getattr(vekra, n) for n in vekra.__all__]
    objects += [getattr(vd, n) for n in ("edges", "node_values", "edge_values")]
    for cls in (vekra.Graph, vekra.Property):
        objects += [getattr(cls, n) for n in dir(cls) if not n.startswith("_")]
    for obj in objects:
        for test in finder.find(obj, name=getattr(obj, "__name__", "?"), globs={"vekra": vekra, "networkx": nx}):
            if test.docstring in seen:
                continue
            seen.add(test.docstring)
            runner.run(test)
    result = runner.summarize(verbose=False)
    assert result.attempted > 0 and result.failed == 0


def test_the_type_stubs_cover_the_public_names():
    import ast
    import pathlib

    package = pathlib.Path(vekra.__file__).parent
    assert (package / "py.typed").exists()
    tree = ast.parse((package / "__init__.pyi").read_text())
    top = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))} | \
        {t.id for n in tree.body if isinstance(n, ast.AnnAssign) for t in [n.target]}
    assert set(vekra.__all__) <= top
    graph = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Graph")
    stubbed = {n.name for n in graph.body if isinstance(n, ast.FunctionDef)} | \
        {n.target.id for n in graph.body if isinstance(n, ast.AnnAssign)}
    public = {n for n in dir(vekra.Graph) if not n.startswith("_")} | {"__len__", "__iter__"}
    assert public <= stubbed
    dask_stub = ast.parse((package / "dask.pyi").read_text())
    assert {"edges", "node_values", "edge_values"} <= {n.name for n in dask_stub.body if isinstance(n, ast.FunctionDef)}
