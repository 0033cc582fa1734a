"""The goal table of make bench: reads the figures the bench programs wrote
(--json=FILE of bench_import_bench and bench_formats_bench) and prints each
goal with its measured value and whether it is met, with the machine's load
and processor count, to standard output and to --out.

    /usr/bin/python3 bench/goals.py --import FILE --formats FILE [--out FILE]

Every ratio of a row is taken from figures of one program's run (the import
bench runs its cases round after round, so both sides of a ratio sampled the
same stretch of load; medians over the rounds). A figure that is missing (a
case skipped or failed) shows as "not measured".
"""
import argparse
import json
import os
import platform

MIB = 1 << 20


class Table:
    def __init__(self):
        self.rows = []

    def add(self, path, value, unit, goal, at_most, note="", failed=False):
        """One goal: value against goal (at_most: the value must not exceed it); a run that
        failed meets no goal, whatever its figure."""
        if value is None:
            shown, met = "not measured", "-"
        else:
            shown = ("%.2f" % value) + unit
            met = "met" if (value <= goal if at_most else value >= goal) else "MISSED"
        if failed:
            met = "FAILED"
        self.rows.append((path, shown, ("<= " if at_most else ">= ") + ("%g" % goal) + unit, met, note))

    def text(self):
        lines = ["| path | measured | goal | met | note |", "|---|---:|---:|---|---|"]
        lines += ["| %s | %s | %s | %s | %s |" % row for row in self.rows]
        return "\n".join(lines) + "\n"


def ratio(figures, a, b):
    if a in figures and b in figures and figures[b] > 0:
        return figures[a] / figures[b]
    return None


def paired(figures, prefix, a, b):
    """The note of a ratio of medians: the median of the ratios within each round, when given."""
    key = "%spaired.%s/%s" % (prefix, a, b)
    return "within rounds: %.2fx" % figures[key] if key in figures else ""


def import_goals(t, f):
    big = "%dM" % f.get("sizes.big", 10)
    s = "structure." + big + "."
    t.add("structure import / read() of the file in 8 KiB blocks (%s, in process)" % big,
          ratio(f, s + "import.seconds", s + "io.seconds"), "x", 2.0, True, paired(f, s, "import", "io"))
    huge, given = f.get(s + "huge_fill.bytes"), f.get(s + "huge_fill.huge_bytes")
    note = "THP: %s" % f.get("thp_enabled", "?")
    if paired(f, s, "import", "huge_fill"):
        note = paired(f, s, "import", "huge_fill") + "; " + note
    if huge:
        note += "; huge pages given: %.0f%% of the bytes" % (100.0 * (given or 0) / huge)
    for what, key in (("huge pages", "huge_fill"), ("4 KiB pages", "page_fill"), ("import", "import")):
        if s + key + ".seconds" in f:
            note += "; %s %.1f ms" % (what, f[s + key + ".seconds"] * 1e3)
    t.add("structure import / filling the same bytes in fresh huge pages (%s)" % big,
          ratio(f, s + "import.seconds", s + "huge_fill.seconds"), "x", 2.5, True, note)
    t.add("rich import, default threads / construction floor (%s)" % big,
          ratio(f, "rich." + big + ".import.seconds", "rich." + big + ".floor.seconds"), "x", 0.5, True,
          paired(f, "rich." + big + ".", "import", "floor"))
    t.add("named-id edge list / numeric-id edge list (%s, whole `vkrb info` process)" % big,
          ratio(f, s + "edges_named.seconds", s + "edges_numeric.seconds"), "x", 1.3, True,
          paired(f, s, "edges_named", "edges_numeric"))
    for m in sorted({k.split(".")[1] for k in f if k.startswith("rich.") and k.endswith(".convert.seconds")},
                    key=lambda x: int(x[:-1])):
        t.add("convert JSON -> VKRB / RapidJSON null SAX parse (%s, whole process / in process)" % m,
              ratio(f, "rich.%s.convert.seconds" % m, "rich.%s.null_sax.seconds" % m), "x", 1.0, True,
              paired(f, "rich.%s." % m, "convert", "null_sax"))
    st = "flat.100M.stream_gz."
    if st + "seconds" in f:
        status = int(f.get(st + "exit_status", 0))
        note = "%.2f s; " % f[st + "seconds"] + ("exit status 0, %.0f MB written" % (f.get(st + "output_bytes", 0) / 1e6)
                                                 if status == 0 else "FAILED, exit status %d: %s" %
                                                 (status, f.get(st + "message", "").replace("|", "/")))
        t.add("streaming convert VKRB -> .edges.gz, 100M edges, peak RSS under --max-memory 256M",
              f[st + "peak_bytes"] / MIB if st + "peak_bytes" in f else None, " MiB", 256, True, note,
              failed=status != 0)
    else:
        t.add("streaming convert VKRB -> .edges.gz, 100M edges, peak RSS", None, " MiB", 256, True,
              "not run (--no-100m skips it)")
    for what, role in (("structure import (in process)", "import"),
                       ("edge-list import (whole `vkrb info` process, ids 0..)", "edges_numeric")):
        sizes = sorted({int(k.split(".")[1][:-1]) for k in f
                        if k.startswith("structure.") and k.endswith("." + role + ".seconds")})
        per_edge = {m: f["structure.%dM.%s.seconds" % (m, role)] / (m * 1e6) * 1e9 for m in sizes}
        if len(sizes) < 2:
            t.add("linearity: " + what, None, "x", 1.1, True)
            continue
        note = ", ".join("%dM: %.1f ns/edge" % (m, per_edge[m]) for m in sizes)
        t.add("linearity: %s, per-edge time at %dM / at %dM" % (what, sizes[-1], sizes[0]),
              per_edge[sizes[-1]] / per_edge[sizes[0]], "x", 1.1, True, note)


def format_goals(t, f):
    tenm = str(max((int(k.split(".")[0]) for k in f if k.endswith(".graphml.ours.seconds")), default=10000000))
    peer = ratio(f, tenm + ".graphml.igraph.seconds", tenm + ".graphml.ours.seconds")
    t.add("GraphML import vs python-igraph, %s edges, ids n0.. (times faster)" % tenm, peer, "x", 10, False)
    for fmt, goal, what in (("edgelist", 1000, "edge-list import throughput (in process, default threads)"),
                            ("gml", 500, "GML import throughput (in process, ids n0..)")):
        key = tenm + "." + fmt + ".ours."
        rate = f[key + "input_bytes"] / f[key + "seconds"] / 1e6 if key + "seconds" in f else None
        t.add("%s, %s edges" % (what, tenm), rate, " MB/s", goal, False)
    small = str(min((int(k.split(".")[0]) for k in f if ".write." in k), default=1000000))
    idle = f.get(small + ".idle_child.peak_bytes", 0)
    vkrb = f.get(small + ".vkrb.ours.peak_bytes")
    names = sorted({k.split(".")[2] for k in f if k.startswith(small + ".write.")})
    for name in names:
        w = small + ".write." + name + "."
        t.add("%s writer vs fastest peer, %s edges (times faster)" % (name.replace("_", " "), small),
              ratio(f, w + "best_peer.seconds", w + "ours.seconds"), "x", 5, False)
    for name in names:
        r = small + ".read." + name + ".ours.peak_bytes"
        value = (f[r] - idle) / (vkrb - idle) if r in f and vkrb else None
        t.add("%s reader peak RSS / VKRB import peak, %s edges" % (name.replace("_", " "), small), value, "x", 2, True,
              "the forked child's own %.0f MiB subtracted from both" % (idle / MIB))
    for kind in ("gz", "bz2", "xz", "zst"):
        key = tenm + ".compressed." + kind + "."
        both = f.get(key + "tool.seconds", 0) + f.get(tenm + ".compressed.plain.seconds", 0)
        t.add("`vkrb info` .edges.%s / (decompressor alone + `vkrb info` .edges), %s edges" % (kind, tenm),
              f[key + "ours.seconds"] / both if key + "ours.seconds" in f and both > 0 else None, "x", 1.0, True)


def load(path):
    if not path or not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--import", dest="imports", help="bench_import_bench's --json file")
    parser.add_argument("--formats", help="bench_formats_bench's --json file")
    parser.add_argument("--out", help="also write the table here")
    args = parser.parse_args()
    t = Table()
    import_goals(t, load(args.imports))
    format_goals(t, load(args.formats))
    one, five, fifteen = os.getloadavg()
    head = ("## Goals\n\nMachine: %d CPUs (nproc), %s; load average %.1f, %.1f, %.1f (1, 5, 15 minutes) "
            "when the table was printed.\n\n" % (len(os.sched_getaffinity(0)), platform.machine(), one, five, fifteen))
    text = head + t.text()
    print(text, end="")
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
