"""Interop peers for the format tests: NetworkX, python-igraph and Graphviz
write the test graphs and read files back, and print what they see as one
canonical JSON line (identifiers, edge multiset, attribute values with their
Python types, directedness, graph attributes).

    peers.py write LIB FORMAT GRAPH PATH   write GRAPH with LIB, print the summary
    peers.py read LIB FORMAT PATH          read PATH with LIB, print the summary
    peers.py shape LIB FORMAT PATH         read PATH with LIB, print its node
                                           ids and its edges, sorted, a line each
    peers.py ids LIB FORMAT PATH           read PATH with LIB, print "NODES EDGES"
                                           and then each node id as a JSON string
                                           (ASCII), sorted, a line each

LIB is networkx or igraph; FORMAT graphml, gml or edgelist; "ids" also takes
LIB pandas with FORMAT csv (a table with a header row source,target,...; a
row without a target is a node of its own). Exit status 3 when the peer
library is missing.
"""
import json
import random
import sys


def typed(v):
    if isinstance(v, float):
        return ["float", repr(v)]
    return [type(v).__name__, v if isinstance(v, (bool, int, str)) else repr(v)]


def attrs(d, skip=()):
    return sorted([k, typed(v)] for k, v in d.items() if k not in skip)


# --- the graphs, built with NetworkX ---

def nx_graphs(nx):
    def directed_random():
        g = nx.gnp_random_graph(40, 0.08, seed=7, directed=True)
        rnd = random.Random(3)
        for n in g.nodes:
            g.nodes[n].update(i=rnd.randint(-1000, 1000), f=rnd.random() * 100, b=rnd.random() < 0.5,
                              s="node %d" % n)
        for u, v in g.edges:
            g.edges[u, v].update(i=rnd.randint(0, 9), f=rnd.random(), b=rnd.random() < 0.5, s="e%d-%d" % (u, v))
        g.graph["title"] = "random"
        return g

    def multigraph():
        g = nx.MultiGraph()
        g.add_edge("a", "b", w=1.5)
        g.add_edge("a", "b", w=2.5)
        g.add_edge("b", "b", w=3.0)
        g.add_edge("c", "c", w=4.0)
        g.add_edge("c", "c", w=5.0)
        g.add_edge("a", "c", w=6.0)
        return g

    def unicode():
        g = nx.DiGraph()
        names = ["caf\u00e9", "a&b<c>", "\"quoted\"", "\u65e5\u672c", "x'y", "\u00fc\u00f1\u00ee"]
        for i, n in enumerate(names):
            g.add_node(n, text="v<%d> & \"%s\" \u2713" % (i, n), n=i)
        for a, b in zip(names, names[1:] + names[:1]):
            g.add_edge(a, b, label="%s\u2192%s" % (a, b))
        return g

    def single():
        g = nx.Graph()
        g.add_node("solo", weight=1.5)
        return g

    def karate():
        g = nx.karate_club_graph()
        return g

    return {
        "karate": karate,
        "lesmis": nx.les_miserables_graph,
        "florentine": nx.florentine_families_graph,
        "random": directed_random,
        "multigraph": multigraph,
        "unicode": unicode,
        "empty": nx.Graph,
        "single": single,
    }


def nx_summary(g):
    directed = g.is_directed()
    edges = []
    data = g.edges(data=True)
    for u, v, d in data:
        a, b = str(u), str(v)
        if not directed and b < a:
            a, b = b, a
        edges.append([a, b, attrs(d, ("id", "key"))])
    return {
        "directed": directed,
        "graph": attrs(g.graph, ("node_default", "edge_default")),
        "nodes": sorted([str(n), attrs(d)] for n, d in g.nodes(data=True)),
        "edges": sorted(edges),
    }


def nx_write(nx, fmt, g, path):
    if fmt == "graphml":
        nx.write_graphml(g, path)
    elif fmt == "gml":
        nx.write_gml(g, path)
    elif fmt == "edgelist":
        nx.write_edgelist(g, path, data=["weight"] if any("weight" in d for _, _, d in g.edges(data=True)) else False)
    else:
        raise SystemExit("no %s writer" % fmt)


def nx_read(nx, fmt, path, like):
    if fmt == "graphml":
        return nx.read_graphml(path)
    if fmt == "gml":
        # A file whose nodes carry no label (as igraph writes them, and ours
        # with integer ids) is read by its ids, as NetworkX users do.
        try:
            return nx.read_gml(path)
        except nx.NetworkXError as e:
            if "has no 'label'" not in str(e):
                raise
            return nx.read_gml(path, label="id")
    if fmt == "edgelist":
        return nx.read_edgelist(path, nodetype=str, data=[("weight", float)], create_using=nx.MultiGraph)
    raise SystemExit("no %s reader" % fmt)


# --- python-igraph ---

def ig_graphs(ig):
    def directed_random():
        g = ig.Graph.Erdos_Renyi(n=30, p=0.1, directed=True)
        rnd = random.Random(5)
        g.vs["name"] = ["v%d" % i for i in range(g.vcount())]
        g.vs["f"] = [rnd.random() for _ in range(g.vcount())]
        g.vs["b"] = [rnd.random() < 0.5 for _ in range(g.vcount())]
        g.es["weight"] = [float(rnd.randint(1, 9)) for _ in range(g.ecount())]
        return g

    def multigraph():
        g = ig.Graph([(0, 1), (0, 1), (1, 1), (2, 2), (2, 2), (0, 2)])
        g.es["weight"] = [1.5, 2.5, 3.0, 4.0, 5.0, 6.0]
        return g

    def karate():
        return ig.Graph.Famous("Zachary")

    def unicode():
        g = ig.Graph([(0, 1), (1, 2), (2, 0)], directed=True)
        g.vs["name"] = ["caf\u00e9", "a&b<c>", "\u65e5\u672c"]
        g.vs["note"] = ["\"q\" \u2713", "<tag>", "x & y"]
        return g

    return {"karate": karate, "random": directed_random, "multigraph": multigraph, "unicode": unicode,
            "empty": ig.Graph, "single": lambda: ig.Graph(1)}


def ig_summary(g):
    def name(i):
        v = g.vs[i]
        for key in ("id", "name"):
            if key in g.vs.attributes():
                return str(v[key])
        return str(i)

    directed = g.is_directed()
    edges = []
    for e in g.es:
        a, b = name(e.source), name(e.target)
        if not directed and b < a:
            a, b = b, a
        edges.append([a, b, attrs(e.attributes(), ("id",))])
    return {
        "directed": directed,
        # A GML file with parallel edges says "multigraph 1" (NetworkX needs
        # it); igraph keeps that as a graph attribute of its own.
        "graph": attrs({k: g[k] for k in g.attributes()}, ("multigraph",)),
        "nodes": sorted([name(v.index), attrs(v.attributes())] for v in g.vs),
        "edges": sorted(edges),
    }


def ig_write(ig, fmt, g, path):
    if fmt == "graphml":
        g.write_graphml(path)
    elif fmt == "gml":
        g.write_gml(path)
    elif fmt == "edgelist":
        g.write_edgelist(path)
    else:
        raise SystemExit("no %s writer" % fmt)


def ig_read(ig, fmt, path):
    if fmt == "graphml":
        return ig.Graph.Read_GraphML(path)
    if fmt == "gml":
        return ig.Graph.Read_GML(path)
    if fmt == "edgelist":
        return ig.Graph.Read_Edgelist(path)
    raise SystemExit("no %s reader" % fmt)


def pandas_ids(pd, path):
    table = pd.read_csv(path, dtype=str, keep_default_na=False)
    nodes, edges = set(), 0
    for source, target in zip(table.iloc[:, 0], table.iloc[:, 1]):
        nodes.add(source)
        if target != "":
            nodes.add(target)
            edges += 1
    print(len(nodes), edges)
    for n in sorted(json.dumps(n, ensure_ascii=True) for n in nodes):
        print(n)


def main(argv):
    what, lib, fmt = argv[1], argv[2], argv[3]
    try:
        if lib == "networkx":
            import networkx as peer
        elif lib == "pandas":
            import pandas as peer
        else:
            import igraph as peer
    except ImportError:
        sys.exit(3)
    if lib == "pandas":
        pandas_ids(peer, argv[4])
        return
    if what == "shape":
        summary = nx_summary(nx_read(peer, fmt, argv[4], None)) if lib == "networkx" else \
            ig_summary(ig_read(peer, fmt, argv[4]))
        print(" ".join(sorted(n for n, _ in summary["nodes"])))
        print(" ".join(sorted("%s-%s" % (a, b) for a, b, _ in summary["edges"])))
        return
    if what == "ids":
        summary = nx_summary(nx_read(peer, fmt, argv[4], None)) if lib == "networkx" else \
            ig_summary(ig_read(peer, fmt, argv[4]))
        print(len(summary["nodes"]), len(summary["edges"]))
        for n in sorted(json.dumps(n, ensure_ascii=True) for n, _ in summary["nodes"]):
            print(n)
        return
    if what == "write":
        graphs = nx_graphs(peer) if lib == "networkx" else ig_graphs(peer)
        g = graphs[argv[4]]()
        if lib == "networkx":
            nx_write(peer, fmt, g, argv[5])
            g = nx_read(peer, fmt, argv[5], g)
            summary = nx_summary(g)
        else:
            ig_write(peer, fmt, g, argv[5])
            summary = ig_summary(ig_read(peer, fmt, argv[5]))
    else:
        if lib == "networkx":
            summary = nx_summary(nx_read(peer, fmt, argv[4], None))
        else:
            summary = ig_summary(ig_read(peer, fmt, argv[4]))
    print(json.dumps(summary, sort_keys=True, ensure_ascii=True))


if __name__ == "__main__":
    main(sys.argv)
