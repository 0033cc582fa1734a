"""Writes one graph with a peer library and prints the seconds the write took
(the interpreter's start, the library's import and building the graph
excluded).

    format_write.py LIB FORMAT EDGES NODES OUT

EDGES is a text edge list of numeric ids ("a b" per line, ids below NODES);
the graph is directed with parallel edges kept, a node attribute "score" and
an edge attribute "weight" (seeded random numbers with two or three decimals,
as the bench's own graph has). LIB: networkx, igraph, scipy or pandas;
FORMAT: graphml, gml, dot, gexf, pajek, sparse6, mtx, node-link, csv-tables or
edgelist. OUT is a file, or a folder for csv-tables.
"""
import os
import sys
import time

import numpy as np


def graph_data(edges_path, nodes):
    ends = np.fromfile(edges_path, dtype=np.int64, sep=" ").reshape(-1, 2)
    if len(ends) and int(ends.max()) >= nodes:
        sys.exit("format_write.py: an id of %s is not below %d" % (edges_path, nodes))
    rng = np.random.default_rng(1)
    score = np.round(rng.random(nodes) * 1000, 3)
    weight = np.round(rng.random(len(ends)) * 100, 2)
    return ends, score, weight


def networkx_writer(fmt, ends, score, weight, out):
    import json
    import networkx as nx
    g = nx.MultiDiGraph()
    g.add_nodes_from((i, {"score": float(s)}) for i, s in enumerate(score))
    g.add_edges_from((int(a), int(b), {"weight": float(w)}) for (a, b), w in zip(ends, weight))
    if fmt == "sparse6":
        g = nx.MultiGraph(g)  # sparse6 holds undirected graphs only

    def node_link(graph, path):
        with open(path, "w") as f:
            json.dump(nx.node_link_data(graph), f)

    write = {"graphml": nx.write_graphml, "gml": nx.write_gml, "gexf": nx.write_gexf, "pajek": nx.write_pajek,
             "sparse6": lambda graph, path: nx.write_sparse6(graph, path, header=False),
             "edgelist": lambda graph, path: nx.write_edgelist(graph, path, data=["weight"]),
             "node-link": node_link}[fmt]
    return lambda: write(g, out)


def igraph_writer(fmt, ends, score, weight, out):
    import igraph
    g = igraph.Graph(n=len(score), edges=ends.tolist(), directed=True)
    g.vs["score"] = score.tolist()
    g.es["weight"] = weight.tolist()
    write = {"graphml": g.write_graphml, "gml": g.write_gml, "dot": g.write_dot, "pajek": g.write_pajek,
             "edgelist": g.write_edgelist}[fmt]
    return lambda: write(out)


def scipy_writer(fmt, ends, score, weight, out):
    import scipy.io
    import scipy.sparse
    assert fmt == "mtx"
    m = scipy.sparse.coo_matrix((weight, (ends[:, 0], ends[:, 1])), shape=(len(score), len(score)))
    return lambda: scipy.io.mmwrite(out, m)


def pandas_writer(fmt, ends, score, weight, out):
    import pandas as pd
    assert fmt == "csv-tables"
    nodes = pd.DataFrame({"id": np.arange(len(score)), "score": score})
    edges = pd.DataFrame({"src": ends[:, 0], "dst": ends[:, 1], "weight": weight})

    def write():
        os.makedirs(out, exist_ok=True)
        nodes.to_csv(os.path.join(out, "nodes.csv"), index=False)
        edges.to_csv(os.path.join(out, "edges.csv"), index=False)
    return write


def main(lib, fmt, edges_path, nodes, out):
    data = graph_data(edges_path, int(nodes))
    writer = {"networkx": networkx_writer, "igraph": igraph_writer, "scipy": scipy_writer,
              "pandas": pandas_writer}[lib](fmt, *data, out)
    start = time.perf_counter()
    writer()
    print("%.6f %d edges" % (time.perf_counter() - start, len(data[0])))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:6])
