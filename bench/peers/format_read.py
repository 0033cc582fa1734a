"""Reads one graph file with a peer library and prints the seconds the read
took (the interpreter's start and the library's import excluded).

    format_read.py LIB FORMAT PATH     LIB: igraph, networkx, scipy or pandas; FORMAT:
                                       graphml, edgelist, pajek, gexf, node-link, sparse6,
                                       mtx or csv-tables (PATH a folder of nodes.csv and edges.csv)
"""
import sys
import time


def main(lib, fmt, path):
    if lib == "scipy":
        import scipy.io
        start = time.perf_counter()
        m = scipy.io.mmread(path)
        n, m = m.shape[0], m.nnz
    elif lib == "pandas":
        import os
        import pandas
        start = time.perf_counter()
        nodes = pandas.read_csv(os.path.join(path, "nodes.csv"))
        edges = pandas.read_csv(os.path.join(path, "edges.csv"))
        n, m = len(nodes), len(edges)
    elif lib == "igraph":
        import igraph
        read = {"graphml": igraph.Graph.Read_GraphML, "edgelist": igraph.Graph.Read_Edgelist,
                "pajek": igraph.Graph.Read_Pajek}[fmt]
        start = time.perf_counter()
        g = read(path)
        n, m = g.vcount(), g.ecount()
    else:
        import json
        import networkx
        readers = {"graphml": networkx.read_graphml, "edgelist": networkx.read_edgelist,
                   "pajek": networkx.read_pajek, "gexf": networkx.read_gexf, "sparse6": networkx.read_sparse6,
                   "node-link": lambda p: networkx.node_link_graph(json.load(open(p)))}
        start = time.perf_counter()
        g = readers[fmt](path)
        n, m = g.number_of_nodes(), g.number_of_edges()
    print("%.6f %d %d" % (time.perf_counter() - start, n, m))


if __name__ == "__main__":
    main(*sys.argv[1:4])
