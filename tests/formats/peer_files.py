"""Peers of the newer formats: NetworkX (graph6, sparse6, Pajek, GEXF, node-link JSON), pandas
(csv-tables: a folder of nodes.csv and edges.csv),
python-igraph (Pajek) and SciPy (Matrix Market) write the test graphs and
read files back, and print what they see as one canonical JSON line (node
identifiers, the edge multiset with values and their Python types,
directedness).

    peer_files.py write PEER FORMAT GRAPH PATH   write GRAPH, print what PEER reads from it
    peer_files.py read PEER FORMAT PATH          print what PEER reads from PATH
    peer_files.py cases                          print "PEER FORMAT GRAPH" lines, one a case

PEER is networkx, igraph, scipy or pandas; FORMAT graph6, sparse6, pajek, gexf,
node-link, mtx or csv-tables.
Exit status 3 when the peer library is missing.
"""
import json
import os
import random
import sys


def typed(v):
    if isinstance(v, float):
        return ["float", repr(v)]
    return [type(v).__name__, v if isinstance(v, (bool, int, str)) else repr(v)]


def nx_graphs(nx):
    def weighted_directed():
        g = nx.gnp_random_graph(30, 0.1, seed=5, directed=True)
        rnd = random.Random(2)
        for n in g.nodes:
            g.nodes[n].update(x=rnd.random(), y=rnd.random(), shape="box" if n % 2 else "ellipse")
        for u, v in g.edges:
            g.edges[u, v]["weight"] = rnd.randint(1, 9) / 4
        return nx.relabel_nodes(g, {n: "v%d" % n for n in g.nodes})

    def karate():
        g = nx.karate_club_graph()
        return nx.relabel_nodes(g, {n: "m%d" % n for n in g.nodes})

    def multigraph():
        g = nx.MultiGraph()
        g.add_edges_from([(0, 1), (0, 1), (2, 2), (3, 1), (4, 0)])
        return g

    def attributed():
        g = nx.gnp_random_graph(20, 0.15, seed=11, directed=True)
        rnd = random.Random(4)
        for n in g.nodes:
            g.nodes[n].update(i=rnd.randint(-99, 99), f=rnd.random(), b=rnd.random() < 0.5, s="n<%d> & \"x\"" % n,
                              viz={"position": {"x": rnd.random(), "y": rnd.random(), "z": 0.0},
                                   "color": {"r": rnd.randint(0, 255), "g": 7, "b": 9, "a": 1.0}, "size": 2.5})
        for u, v in g.edges:
            g.edges[u, v].update(weight=rnd.randint(1, 8) / 2, kind="k%d" % (u % 3))
        return nx.relabel_nodes(g, {n: "node %d" % n for n in g.nodes})

    def typed():  # attributed without the nested viz values
        g = attributed()
        for n in g.nodes:
            del g.nodes[n]["viz"]
        return g

    return {
        "attributed": attributed,
        "typed": typed,
        "petersen": nx.petersen_graph,
        "random300": lambda: nx.gnm_random_graph(300, 2000, seed=3),
        "complete63": lambda: nx.complete_graph(63),
        "complete64": lambda: nx.complete_graph(64),
        "single": lambda: nx.complete_graph(1),
        "empty": lambda: nx.empty_graph(0),
        "sparse300k": lambda: sparse_big(nx),
        "multigraph": multigraph,
        "karate": karate,
        "weighted": weighted_directed,
    }


def sparse_big(nx):
    g = nx.empty_graph(300000)
    g.add_edges_from([(0, 299999), (5, 7), (123456, 42)])
    return g


CASES = {
    ("networkx", "graph6"): ["petersen", "random300", "complete63", "complete64", "single", "empty"],
    ("networkx", "sparse6"): ["petersen", "random300", "complete64", "single", "empty", "sparse300k", "multigraph"],
    ("networkx", "pajek"): ["karate", "weighted", "petersen"],
    ("networkx", "gexf"): ["karate", "attributed", "multigraph", "petersen", "empty"],
    ("networkx", "node-link"): ["karate", "typed", "multigraph", "weighted", "empty"],
    ("igraph", "pajek"): ["karate", "weighted", "ring"],
    ("scipy", "mtx"): ["real_general", "integer_symmetric", "pattern_symmetric", "pattern_loops"],
    ("pandas", "csv-tables"): ["karate", "typed", "multigraph"],
}


def nx_summary(nx, g):
    directed = g.is_directed()
    edges = []
    for e in (g.edges(data=True)):
        u, v, d = e
        if not directed:
            u, v = sorted([u, v], key=str)
        edges.append([str(u), str(v), sorted([k, typed(x)] for k, x in d.items())])
    nodes = sorted([str(n), sorted([k, typed(x)] for k, x in d.items())] for n, d in g.nodes(data=True))
    return {"directed": directed, "nodes": nodes, "edges": sorted(edges)}


def ig_summary(g):
    edges = []
    for e in g.es:
        u, v = e.source, e.target
        if not g.is_directed():
            u, v = min(u, v), max(u, v)
        edges.append([u, v, sorted([k, typed(x)] for k, x in e.attributes().items())])
    nodes = [sorted([k, typed(x)] for k, x in v.attributes().items()) for v in g.vs]
    return {"directed": g.is_directed(), "nodes": nodes, "edges": sorted(edges)}


def mtx_summary(path):
    import scipy.io
    info = scipy.io.mminfo(path)
    m = scipy.io.mmread(path).tocoo()
    entries = sorted([int(i), int(j), typed(v.item())] for i, j, v in zip(m.row, m.col, m.data))
    field = "pattern" if info[4] == "pattern" else "number"
    return {"shape": list(m.shape), "symmetry": info[5], "field": field, "entries": entries}


def tables_summary(path):
    import pandas as pd
    def load(name):
        return pd.read_csv(os.path.join(path, name), keep_default_na=False, na_values=[""], float_precision="round_trip")
    nodes, edges = load("nodes.csv"), load("edges.csv")
    def frame(df, keys):
        df = df.sort_values(keys, kind="stable").reset_index(drop=True)
        return {"columns": {c: str(df[c].dtype) for c in df.columns},
                "rows": [sorted([c, typed(v.item() if hasattr(v, "item") else v)] for c, v in zip(df.columns, row))
                         for row in df.itertuples(index=False)]}
    return {"nodes": frame(nodes, ["id"]), "edges": frame(edges, ["src", "dst"])}


def write(peer, fmt, graph, path):
    if peer == "pandas":
        import networkx as nx
        g = nx_graphs(nx)[graph]()
        os.makedirs(path, exist_ok=True)
        nodes = [dict(id=str(n), **d) for n, d in g.nodes(data=True)]
        import pandas as pd
        pd.DataFrame(nodes).to_csv(os.path.join(path, "nodes.csv"), index=False)
        edges = nx.to_pandas_edgelist(g, source="src", target="dst")
        edges["src"] = edges["src"].astype(str)
        edges["dst"] = edges["dst"].astype(str)
        edges.to_csv(os.path.join(path, "edges.csv"), index=False)
        return read(peer, fmt, path)
    if peer == "scipy":
        import numpy as np
        import scipy.io
        import scipy.sparse as sp
        if graph == "real_general":
            m = sp.random(40, 40, density=0.1, format="coo", random_state=4)
            scipy.io.mmwrite(path, m)
        elif graph == "integer_symmetric":
            a = np.random.RandomState(1).randint(0, 4, size=(25, 25))
            a = np.tril(a) + np.tril(a, -1).T
            scipy.io.mmwrite(path, sp.coo_matrix(a), symmetry="symmetric")
        elif graph == "pattern_symmetric":
            a = (np.random.RandomState(2).rand(30, 30) < 0.2).astype(int)
            a = np.tril(a) + np.tril(a, -1).T
            scipy.io.mmwrite(path, sp.coo_matrix(a), field="pattern", symmetry="symmetric")
        else:
            a = np.eye(6, dtype=int) + np.eye(6, k=1, dtype=int)
            scipy.io.mmwrite(path, sp.coo_matrix(a), field="pattern")
        return read(peer, fmt, path)
    if peer == "igraph":
        import igraph as ig
        if graph == "karate":
            g = ig.Graph.Famous("Zachary")
            g.es["weight"] = [1 + k % 5 for k in range(g.ecount())]
        elif graph == "weighted":
            g = ig.Graph.Erdos_Renyi(n=20, m=50, directed=True)
            rnd = random.Random(9)
            g.es["weight"] = [rnd.randint(1, 20) / 8 for _ in range(g.ecount())]
        else:
            g = ig.Graph.Ring(12)
        g.write_pajek(path)
        return read(peer, fmt, path)
    import networkx as nx
    g = nx_graphs(nx)[graph]()
    if fmt == "node-link":
        with open(path, "w") as f:
            json.dump(nx.node_link_data(g), f)
        return read(peer, fmt, path)
    {"graph6": nx.write_graph6, "sparse6": nx.write_sparse6, "pajek": nx.write_pajek, "gexf": nx.write_gexf}[fmt](g, path)
    return read(peer, fmt, path)


def read(peer, fmt, path):
    if peer == "pandas":
        return tables_summary(path)
    if peer == "scipy":
        return mtx_summary(path)
    if peer == "igraph":
        import igraph as ig
        return ig_summary(ig.Graph.Read_Pajek(path))
    import networkx as nx
    if fmt == "node-link":
        with open(path) as f:
            return nx_summary(nx, nx.node_link_graph(json.load(f)))
    reader = {"graph6": nx.read_graph6, "sparse6": nx.read_sparse6, "pajek": nx.read_pajek, "gexf": nx.read_gexf}[fmt]
    return nx_summary(nx, reader(path))


def main():
    if sys.argv[1] == "cases":
        for (peer, fmt), graphs in CASES.items():
            for g in graphs:
                print(peer, fmt, g)
        return
    peer = sys.argv[2]
    try:
        __import__({"networkx": "networkx", "igraph": "igraph", "scipy": "scipy.io", "pandas": "pandas"}[peer])
    except ImportError:
        sys.exit(3)
    if sys.argv[1] == "write":
        summary = write(peer, sys.argv[3], sys.argv[4], sys.argv[5])
    else:
        summary = read(peer, sys.argv[3], sys.argv[4])
    print(json.dumps(summary, sort_keys=True))


if __name__ == "__main__":
    main()
