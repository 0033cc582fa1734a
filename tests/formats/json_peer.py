"""Python's json module as a peer of the JSON plugins.

  json_peer.py write FILE   writes a document of our form as json.dump does
                            (non-ASCII as \\u escapes, a surrogate pair)
  json_peer.py check FILE   reads a document our export wrote and checks it
                            holds what `write` put in; exit status 1 and a
                            line on standard error when it does not
"""
import json
import sys

LABELS = ["caf\u00e9", "\U0001F600", "tab\tquote\"", ""]

DOCUMENT = {
    "nodes": 4,
    "edges": [[0, 1], [1, 2], [3, 3]],
    "graph": {
        "id": 0,
        "attributes": [{"name": "name", "type": "string", "value": "peer \u00e9"}],
        "properties": [
            {"name": "label", "type": "string", "nodeDefault": "", "edgeDefault": "",
             "nodeValues": [[i, s] for i, s in enumerate(LABELS) if s]},
            {"name": "weight", "type": "double", "nodeDefault": 0, "edgeDefault": 0.5,
             "edgeValues": [[0, 0.1], [2, 1e-300]]},
        ],
        "subgraphs": [{"id": 7, "nodes": [0, 1], "edges": [0]}],
    },
}


def check(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    props = {p["name"]: p for p in doc["graph"]["properties"]}
    labels = dict((i, s) for i, s in props["label"]["nodeValues"])
    weights = dict((i, v) for i, v in props["weight"]["edgeValues"])
    sub = doc["graph"]["subgraphs"][0]
    wanted = [
        (doc["nodes"], 4),
        (doc["edges"], DOCUMENT["edges"]),
        ([labels.get(i, "") for i in range(4)], LABELS),
        (weights, {0: 0.1, 2: 1e-300}),
        (props["weight"]["edgeDefault"], 0.5),
        ((sub["id"], sub["nodes"], sub["edges"]), (7, [0, 1], [0])),
        (doc["graph"]["attributes"][0]["value"], "peer \u00e9"),
    ]
    for got, want in wanted:
        if got != want:
            sys.stderr.write("json_peer: %r instead of %r\n" % (got, want))
            return 1
    return 0


def main():
    if sys.argv[1] == "write":
        with open(sys.argv[2], "w", encoding="ascii") as f:
            json.dump(DOCUMENT, f)
        return 0
    return check(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
