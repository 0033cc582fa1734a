"""The Python package's benchmark (make bench): vekra.load against the command
and the Python peers on one graph of 1M nodes and 10M edges, and
Graph.to_networkx against NetworkX's own from_edgelist at 100k edges, and
vekra.from_pandas against python-igraph's Graph.DataFrame and NetworkX's
from_pandas_edgelist (a frame of the edges and two numeric columns).

    /usr/bin/python3 bench/python_bench.py --build BUILD [--data DIR] [--rounds N] [--out FILE] [--json FILE]
                                           [--nx-10m]

BUILD is a build tree with the package (BUILD/python) and the command
(BUILD/bin/vkrb). The files (written once into DIR, default BUILD/bench-data,
and reused): a seeded random graph (uniform ends, loops and parallel edges
kept, as a VKRB graph holds them) saved by vekra.save, the same graph as a
python-igraph pickle, and as a text edge list for NetworkX.

Every case runs in a child process of its own, round after round (all cases
once per round, so each samples the same stretch of the machine's load); the
table shows medians. "in process" times are taken by the child around the work
only (no interpreter start, no imports, no teardown); "whole process" times by
this script from start to exit, with the peak resident memory of the child.
NetworkX's read_edgelist takes minutes and gigabytes at 10M edges, so it runs
at 1M edges (100k nodes) and is scaled by 10 (its cost grows linearly with the
edges); --nx-10m runs it at 10M instead.
"""
import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import time

NODES, EDGES = 1_000_000, 10_000_000
SMALL_NODES, SMALL_EDGES = 100_000, 1_000_000
NX_NODES, NX_EDGES = 10_000, 100_000
SEED = 20121307

# The frame of the from_pandas cases: the file's edges as int64 columns and two numeric columns, made
# before the clock starts.
FRAME = """
ends = vekra.load(sys.argv[1]).edges.astype(np.int64)
rng = np.random.default_rng(1)
frame = pd.DataFrame({"source": ends[:, 0], "target": ends[:, 1], "weight": rng.random(len(ends)),
                      "count": rng.integers(0, 1000, len(ends))})
"""

# The child programs: each prints "seconds=S" for the work it times.
CHILD = {
    "vekra_load_edges": """
import sys, time, vekra
start = time.perf_counter()
g = vekra.load(sys.argv[1])
edges = g.edges
seconds = time.perf_counter() - start
assert edges.shape == (int(sys.argv[2]), 2)
print("seconds=%f" % seconds)
""",
    "vekra_load": """
import sys, time, vekra
start = time.perf_counter()
g = vekra.load(sys.argv[1])
print("seconds=%f" % (time.perf_counter() - start))
""",
    "igraph_read_pickle": """
import sys, time, igraph
start = time.perf_counter()
g = igraph.Graph.Read_Pickle(sys.argv[1])
seconds = time.perf_counter() - start
assert g.ecount() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
    "networkx_read_edgelist": """
import sys, time, networkx as nx
start = time.perf_counter()
g = nx.read_edgelist(sys.argv[1], nodetype=int, create_using=nx.MultiDiGraph)
seconds = time.perf_counter() - start
assert g.number_of_edges() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
    "to_networkx": """
import sys, time, vekra
g = vekra.load(sys.argv[1])
start = time.perf_counter()
G = g.to_networkx()
seconds = time.perf_counter() - start
assert G.number_of_edges() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
    "networkx_from_edgelist": """
import sys, time, vekra, networkx as nx
edges = [tuple(e) for e in vekra.load(sys.argv[1]).edges.tolist()]
start = time.perf_counter()
G = nx.from_edgelist(edges, create_using=nx.MultiDiGraph)
seconds = time.perf_counter() - start
assert G.number_of_edges() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
    # Mapping the edge records: the time of the call and the growth of the resident set it causes.
    "vekra_edge_view": """
import sys, time, vekra
def rss_kb():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4
before = rss_kb()
start = time.perf_counter()
edges = vekra.edge_view(sys.argv[1])
seconds = time.perf_counter() - start
growth = rss_kb() - before
assert edges.shape == (int(sys.argv[2]), 2) and growth < 1024, growth  # the map itself reads no page
print("seconds=%f" % seconds)
""",
    "vekra_from_pandas": """
import sys, time, numpy as np, pandas as pd, vekra
""" + FRAME + """start = time.perf_counter()
g = vekra.from_pandas(frame)
seconds = time.perf_counter() - start
assert g.num_edges == int(sys.argv[2]) and g.properties["weight"].type == "double"
print("seconds=%f" % seconds)
""",
    "igraph_dataframe": """
import sys, time, numpy as np, pandas as pd, vekra, igraph
""" + FRAME + """start = time.perf_counter()
g = igraph.Graph.DataFrame(frame, directed=True, use_vids=True)
seconds = time.perf_counter() - start
assert g.ecount() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
    "networkx_from_pandas": """
import sys, time, numpy as np, pandas as pd, vekra, networkx as nx
""" + FRAME + """start = time.perf_counter()
g = nx.from_pandas_edgelist(frame, edge_attr=["weight", "count"], create_using=nx.MultiDiGraph)
seconds = time.perf_counter() - start
assert g.number_of_edges() == int(sys.argv[2])
print("seconds=%f" % seconds)
""",
}


def run(argv, env, out_path):
    """Runs a child: (the seconds it printed or None, wall seconds, its peak RSS in MB)."""
    start = time.perf_counter()
    with open(out_path, "wb") as out:
        child = subprocess.Popen(argv, env=env, stdout=out)
        _, status, usage = os.wait4(child.pid, 0)  # its own peak memory, which Popen's wait does not give
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("python_bench: %s failed (exit status %d)" % (" ".join(argv[:2]), child.returncode))
    seconds = None
    with open(out_path) as f:
        for word in f.read().split():
            if word.startswith("seconds="):
                seconds = float(word.split("=", 1)[1])
    return seconds, wall, usage.ru_maxrss / 1024


def make_files(data, env):
    """The benchmark graphs, written when missing."""
    os.makedirs(data, exist_ok=True)
    files = {}
    for tag, nodes, edges in (("10M", NODES, EDGES), ("1M", SMALL_NODES, SMALL_EDGES), ("100k", NX_NODES, NX_EDGES)):
        base = os.path.join(data, "python-random-%s" % tag)
        files[tag] = {"vkrb": base + ".vkrb", "pickle": base + ".igraph.pickle", "edgelist": base + ".edges"}
        if all(os.path.exists(f) for f in files[tag].values()):
            continue
        print("python_bench: writing the %s-edge files into %s" % (tag, data), flush=True)
        subprocess.run([sys.executable, "-c", MAKE_FILES, base, str(nodes), str(edges), str(SEED)], env=env,
                       check=True)
    return files


MAKE_FILES = """
import sys, numpy as np, vekra, igraph
base, nodes, edges, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
ends = np.random.default_rng(seed).integers(0, nodes, size=(edges, 2), dtype=np.uint32)
g = vekra.Graph()
g.add_nodes(nodes)
g.add_edges(ends)
vekra.save(g, base + ".vkrb")
with open(base + ".edges", "w") as f:
    for block in range(0, edges, 1_000_000):
        f.write("\\n".join("%d %d" % (s, t) for s, t in ends[block:block + 1_000_000].tolist()))
        f.write("\\n")
# igraph's own C reader makes its graph from the edge list far faster than from Python objects.
peer = igraph.Graph.Read_Edgelist(base + ".edges", directed=True)
peer.add_vertices(nodes - peer.vcount())
assert (peer.vcount(), peer.ecount()) == (nodes, edges)
peer.write_pickle(base + ".igraph.pickle")
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--data")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--out")
    parser.add_argument("--json", help="also write each case's medians here (seconds in process and whole, peak MB)")
    parser.add_argument("--nx-10m", action="store_true")
    o = parser.parse_args()
    build = os.path.abspath(o.build)
    data = os.path.abspath(o.data or os.path.join(build, "bench-data"))
    vkrb = os.path.join(build, "bin", "vkrb")
    env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
    out_path = os.path.join(data, "child-output.txt")
    env.pop("VEKRA_PLUGIN_PATH", None)
    files = make_files(data, env)
    py = "/usr/bin/python3"
    nx_tag, nx_scale = ("10M", 1) if o.nx_10m else ("1M", EDGES // SMALL_EDGES)
    cases = [
        # name, argv, what is reported, the factor applied to the times
        ("vekra.load + g.edges", [py, "-c", CHILD["vekra_load_edges"], files["10M"]["vkrb"], str(EDGES)], 1),
        ("vekra.load", [py, "-c", CHILD["vekra_load"], files["10M"]["vkrb"]], 1),
        ("vkrb info", [vkrb, "info", files["10M"]["vkrb"]], 1),
        ("igraph Graph.Read_Pickle", [py, "-c", CHILD["igraph_read_pickle"], files["10M"]["pickle"], str(EDGES)], 1),
        ("NetworkX read_edgelist" + ("" if o.nx_10m else " (1M edges, x10)"),
         [py, "-c", CHILD["networkx_read_edgelist"], files[nx_tag]["edgelist"],
          str(EDGES if o.nx_10m else SMALL_EDGES)], nx_scale),
        ("g.to_networkx() (100k edges)", [py, "-c", CHILD["to_networkx"], files["100k"]["vkrb"], str(NX_EDGES)], 1),
        ("networkx from_edgelist (100k edges)",
         [py, "-c", CHILD["networkx_from_edgelist"], files["100k"]["vkrb"], str(NX_EDGES)], 1),
        ("vekra.edge_view", [py, "-c", CHILD["vekra_edge_view"], files["10M"]["vkrb"], str(EDGES)], 1),
        ("vekra.from_pandas", [py, "-c", CHILD["vekra_from_pandas"], files["10M"]["vkrb"], str(EDGES)], 1),
        # The peers build Python objects per edge: at 1M edges, scaled by 10.
        ("igraph Graph.DataFrame (1M edges, x10)",
         [py, "-c", CHILD["igraph_dataframe"], files["1M"]["vkrb"], str(SMALL_EDGES)], EDGES // SMALL_EDGES),
        ("NetworkX from_pandas_edgelist (1M edges, x10)",
         [py, "-c", CHILD["networkx_from_pandas"], files["1M"]["vkrb"], str(SMALL_EDGES)], EDGES // SMALL_EDGES),
    ]
    times = {name: [] for name, _, _ in cases}
    for r in range(o.rounds):
        print("python_bench: round %d of %d" % (r + 1, o.rounds), flush=True)
        for name, argv, scale in cases:
            seconds, wall, rss = run(argv, env, out_path)
            times[name].append((seconds * scale if seconds is not None else None, wall * scale, rss))
    report = table(times, o)
    print(report)
    if o.out:
        with open(o.out, "w") as f:
            f.write(report + "\n")
    if o.json:
        with open(o.json, "w") as f:
            json.dump(medians(times), f, indent=1)


def medians(times):
    """Each case's medians over the rounds: in-process seconds (None when the child gave none),
    whole-process seconds, peak resident MB."""
    def med(values):
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else None
    return {name: {"in_process_seconds": med([t[0] for t in runs]), "whole_process_seconds": med([t[1] for t in runs]),
                   "peak_rss_mb": med([t[2] for t in runs])} for name, runs in times.items()}


def table(times, o):
    def med(name, i):
        values = [t[i] for t in times[name] if t[i] is not None]
        return statistics.median(values) if values else None

    ours, ours_wall = med("vekra.load + g.edges", 0), med("vekra.load + g.edges", 1)
    lines = ["Python package: %d nodes, %d edges (random, seeded); medians of %d rounds; %s, %d cores, Python %s"
             % (NODES, EDGES, o.rounds, platform.machine(), os.cpu_count(), platform.python_version()),
             "", "| case | in process (s) | whole process (s) | peak RSS (MB) |", "|---|---:|---:|---:|"]
    for name in times:
        inside, wall, rss = med(name, 0), med(name, 1), med(name, 2)
        lines.append("| %s | %s | %.3f | %.0f |" % (name, "%.3f" % inside if inside is not None else "-", wall, rss))
    nx_name = [n for n in times if n.startswith("NetworkX read_edgelist")][0]
    lines += [
        "",
        "| ratio | measured | goal |", "|---|---:|---:|",
        "| vekra.load + g.edges over vkrb info, whole processes | %.2f | at most 1.3 |"
        % (ours_wall / med("vkrb info", 1)),
        "| vekra.load + g.edges in process over vkrb info | %.2f | |" % (ours / med("vkrb info", 1)),
        "| igraph Graph.Read_Pickle over vekra.load + g.edges, in process | %.1f | at least 10 |"
        % (med("igraph Graph.Read_Pickle", 0) / ours),
        "| %s over vekra.load + g.edges, in process | %.0f | at least 100 |" % (nx_name, med(nx_name, 0) / ours),
        "| g.to_networkx() over networkx from_edgelist, 100k edges | %.2f | |"
        % (med("g.to_networkx() (100k edges)", 0) / med("networkx from_edgelist (100k edges)", 0)),
        "| vekra.load in process over vkrb info, whole process | %.2f | at most 1.1 |"
        % (med("vekra.load", 0) / med("vkrb info", 1)),
        "| vekra.edge_view, 10M edges, in process (ms) | %.3f | under 1 |" % (med("vekra.edge_view", 0) * 1e3),
        "| vekra.from_pandas, 10M edges, two numeric columns, in process (s) | %.2f | under 2 |"
        % med("vekra.from_pandas", 0),
        "| igraph Graph.DataFrame over vekra.from_pandas, in process | %.1f | at least 10 |"
        % (med("igraph Graph.DataFrame (1M edges, x10)", 0) / med("vekra.from_pandas", 0)),
        "| NetworkX from_pandas_edgelist over vekra.from_pandas, in process | %.1f | at least 10 |"
        % (med("NetworkX from_pandas_edgelist (1M edges, x10)", 0) / med("vekra.from_pandas", 0)),
    ]
    return "\n".join(lines)


if __name__ == "__main__":
    main()
