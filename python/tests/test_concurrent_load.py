"""Loads of every format from eight threads at once (the loads release the GIL):
each gives what a lone load of the same file gives, the graph or the reason."""
import threading
import warnings

import pytest

import vekra

THREADS = 8
ROUNDS = 6

# A broken file of each text format, with a reason of its own.
BROKEN = {
    "bad.graphml": '<?xml version="1.0"?><graphml><graph>\n<node id="a">\n</graph></graphml>\n',
    "bad.gml": "graph [\n node [ id 1 ]\n edge [ source 1 ]\n]\n",
    "bad.dot": "digraph {\n a -> ;\n}\n",
    "bad.csv": 'a,b\n"c,d\n',
    "bad.json": '{"nodes": 2, "edges": [[0, 1]\n',
}


def outcome(path):
    """What a load gives: the graph's counts, edges and property names, or the reason."""
    try:
        g = vekra.load(path)
    except vekra.GraphImportError as e:
        return ("failed", str(e))
    return (g.num_nodes, g.edges.tolist(), sorted(g.properties), len(g.subgraphs))


@pytest.fixture(scope="module")
def files(karate_file, tmp_path_factory):
    folder = tmp_path_factory.mktemp("formats")
    g = vekra.load(karate_file)
    paths = [karate_file]
    for ext in ("json", "graphml", "gml", "dot", "csv", "tsv", "edges"):
        path = folder / ("club." + ext)
        with warnings.catch_warnings():  # what a format cannot hold: not this test's
            warnings.simplefilter("ignore")
            vekra.save(g, path)
        paths.append(path)
    for name, text in BROKEN.items():
        (folder / name).write_text(text)
        paths.append(folder / name)
    return paths


def test_every_format_from_eight_threads_gives_what_a_lone_load_gives(files):
    expected = {path: outcome(path) for path in files}
    assert [path.name for path in files if expected[path][0] == "failed"] == list(BROKEN)
    mismatches = []
    start = threading.Barrier(THREADS)

    def work(t):
        start.wait()
        for _ in range(ROUNDS):
            for k in range(len(files)):
                path = files[(t + k) % len(files)]
                got = outcome(path)
                if got != expected[path]:
                    mismatches.append((path.name, got))

    threads = [threading.Thread(target=work, args=(t,)) for t in range(THREADS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert mismatches == []
