"""What a peer reads from a file holding 64-bit integer values: one line per
value of the node attribute "v" and the edge attribute "w", sorted:

    n ID v TYPE VALUE
    e SOURCE TARGET w TYPE VALUE

    long_peer.py FORMAT PATH

FORMAT is graphml, gml, gexf, node-link (NetworkX) or csv-tables (pandas, a
folder with nodes.csv, edges.csv and metadata.json; its integer columns,
"int" and "long" in the metadata, become pandas' nullable Int64). Exit status 3 when the peer
library is missing.
"""
import json
import os
import sys


def lines_of(nodes, edges):
    out = []
    for n, d in nodes:
        if "v" in d:
            out.append("n %s v %s %s" % (n, type(d["v"]).__name__, d["v"]))
    for u, v, d in edges:
        if "w" in d:
            out.append("e %s %s w %s %s" % (u, v, type(d["w"]).__name__, d["w"]))
    return sorted(out)


def networkx_lines(fmt, path):
    import networkx as nx
    if fmt == "node-link":
        with open(path) as f:
            g = nx.node_link_graph(json.load(f))
    else:
        g = {"graphml": nx.read_graphml, "gml": nx.read_gml, "gexf": nx.read_gexf}[fmt](path)
    return lines_of(g.nodes(data=True), g.edges(data=True))


def pandas_lines(path):
    import pandas as pd
    with open(os.path.join(path, "metadata.json")) as f:
        meta = json.load(f)

    # read_csv parses an integer column with gaps through float64 (rounding
    # past 2^53), so integer columns are read as text and made Int64 from
    # Python ints.
    def load(name, types):
        whole = [c for c, t in types.items() if t in ("long", "int")]
        df = pd.read_csv(os.path.join(path, name), dtype={c: str for c in types})
        for c in whole:
            df[c] = pd.array([None if pd.isna(x) else int(x) for x in df[c]], dtype="Int64")
        return df

    def plain(row):
        return {k: int(v) for k, v in row.items() if k in ("v", "w") and not pd.isna(v)}

    nodes = load("nodes.csv", meta["nodes"])
    edges = load("edges.csv", meta["edges"])
    return lines_of([(r["id"], plain(r)) for r in nodes.to_dict("records")],
                    [(r["src"], r["dst"], plain(r)) for r in edges.to_dict("records")])


def main():
    fmt, path = sys.argv[1], sys.argv[2]
    try:
        __import__("pandas" if fmt == "csv-tables" else "networkx")
    except ImportError:
        sys.exit(3)
    for line in pandas_lines(path) if fmt == "csv-tables" else networkx_lines(fmt, path):
        print(line)


if __name__ == "__main__":
    main()
