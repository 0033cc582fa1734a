"""NetworkX peer of the import benchmark: its fastest load of a whole graph.

  networkx_pickle.py make EDGELIST NODES PICKLE   build a MultiDiGraph (parallel
                                                  edges and loops kept, as the
                                                  VKRB graph has them) and pickle it
  networkx_pickle.py load PICKLE                  time pickle.load of it

`load` prints "seconds=S nodes=N edges=E"; only the pickle.load call is timed
(the interpreter and the networkx import are not), while the peak memory the
parent measures is the whole process's.
"""
import pickle
import sys
import time

import networkx as nx


def make(edgelist, nodes, path):
    g = nx.MultiDiGraph()
    g.add_nodes_from(range(int(nodes)))
    with open(edgelist, "rb") as f:
        g.add_edges_from(tuple(map(int, line.split())) for line in f)
    with open(path, "wb") as f:
        pickle.dump(g, f, protocol=pickle.HIGHEST_PROTOCOL)
    print("nodes=%d edges=%d" % (g.number_of_nodes(), g.number_of_edges()))


def load(path):
    with open(path, "rb") as f:
        start = time.perf_counter()
        g = pickle.load(f)
        seconds = time.perf_counter() - start
    print("seconds=%.6f nodes=%d edges=%d" % (seconds, g.number_of_nodes(), g.number_of_edges()))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 3 and sys.argv[1] == "load":
        load(sys.argv[2])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)
