"""Reads one graph file with a peer library and prints the seconds the read
took (the interpreter's start and the library's import excluded).

    format_read.py LIB FORMAT PATH     LIB: igraph or networkx; FORMAT: graphml or edgelist
"""
import sys
import time


def main(lib, fmt, path):
    if lib == "igraph":
        import igraph
        read = igraph.Graph.Read_GraphML if fmt == "graphml" else igraph.Graph.Read_Edgelist
        start = time.perf_counter()
        g = read(path)
        n, m = g.vcount(), g.ecount()
    else:
        import networkx
        start = time.perf_counter()
        g = networkx.read_graphml(path) if fmt == "graphml" else networkx.read_edgelist(path)
        n, m = g.number_of_nodes(), g.number_of_edges()
    print("%.6f %d %d" % (time.perf_counter() - start, n, m))


if __name__ == "__main__":
    main(*sys.argv[1:4])
