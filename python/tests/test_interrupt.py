"""Ctrl-C during a long load or save raises KeyboardInterrupt at once, not when the work ends."""
import os
import subprocess
import sys
import textwrap

import pytest

import vekra

CHILD = textwrap.dedent("""
    import os, signal, sys, threading, time, numpy as np, vekra
    path, what = sys.argv[1], sys.argv[2]
    if what == "save":  # a graph whose CSV export takes about a second
        graph = vekra.Graph()
        graph.add_nodes(1000000)
        graph.add_edges(np.random.default_rng(1).integers(0, 1000000, (6000000, 2)))
    sent = []
    def interrupt():
        time.sleep(0.3)
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Thread(target=interrupt).start()
    start = time.perf_counter()
    try:
        if what == "load":
            vekra.load(path)
        else:
            vekra.save(graph, path)
        print("finished %.3f" % (time.perf_counter() - start))
    except KeyboardInterrupt:
        print("interrupted %.3f" % (time.perf_counter() - sent[0]))
    sys.stdout.flush()
    os._exit(0)  # without waiting for the abandoned work
""")


@pytest.fixture(scope="module")
def slow_dot(tmp_path_factory):
    """A DOT file whose load takes seconds (cgraph's parser is the slowest reader)."""
    path = tmp_path_factory.mktemp("slow") / "slow.dot"
    with open(path, "w") as f:
        f.write("digraph {\n")
        for block in range(30):
            f.write("".join("n%d -> n%d;\n" % (i % 50000, (i * 7) % 50000)
                            for i in range(block * 100000, (block + 1) * 100000)))
        f.write("}\n")
    return path


@pytest.mark.parametrize("what", ["load", "save"])
def test_sigint_interrupts_within_a_second(slow_dot, tmp_path, what):
    path = slow_dot if what == "load" else tmp_path / "out.csv"
    out = subprocess.run([sys.executable, "-c", CHILD, str(path), what], capture_output=True, text=True,
                         timeout=300, env=dict(os.environ))
    assert out.returncode == 0, out.stderr
    word, seconds = out.stdout.split()
    if word == "finished":
        pytest.skip("the %s took only %s s here, less than the wait before the signal" % (what, seconds))
    assert word == "interrupted" and float(seconds) < 1.0
