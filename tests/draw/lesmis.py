# Writes Les Miserables (NetworkX's copy of Knuth's co-appearance graph) in the
# JSON form `vkrb convert` reads: names as viewLabel, degree as an int, the
# co-appearance counts as an int edge property "weight". Usage: lesmis.py OUT.
import json
import sys

import networkx as nx

g = nx.les_miserables_graph()
names = list(g.nodes())
index = {name: i for i, name in enumerate(names)}
edges = [(index[a], index[b], d.get("weight", 1)) for a, b, d in g.edges(data=True)]


def prop(name, kind, default, node_values=(), edge_values=()):
    return {"name": name, "type": kind, "nodeDefault": default, "edgeDefault": default,
            "nodeValues": list(node_values), "edgeValues": list(edge_values)}


doc = {
    "nodes": len(names),
    "edges": [[a, b] for a, b, _ in edges],
    "graph": {
        "id": 0,
        "attributes": [{"name": "directed", "type": "bool", "value": False},
                       {"name": "name", "type": "string", "value": "Les Mis\u00e9rables <co-appearances> & \"friends\""}],
        "properties": [
            prop("degree", "int", 0, [[i, g.degree(n)] for i, n in enumerate(names)]),
            prop("viewLabel", "string", "", [[i, n] for i, n in enumerate(names)]),
            prop("weight", "int", 0, (), [[k, w] for k, (_, _, w) in enumerate(edges)]),
        ],
        "subgraphs": [],
    },
}
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump(doc, out, ensure_ascii=False)
