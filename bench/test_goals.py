"""Tests of bench/goals.py: the goal table from figure files, on small
fixtures of figures (no benchmark runs).

    /usr/bin/python3 -m unittest discover -s bench -p 'test_goals.py'
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import goals  # noqa: E402

MIB = 1 << 20

IMPORT_FIGURES = {
    "sizes.small": 1, "sizes.big": 10,
    "structure.10M.import.seconds": 0.3, "structure.10M.io.seconds": 0.1,
    "structure.10M.huge_fill.seconds": 0.1, "structure.10M.huge_fill.bytes": 80e6,
    "structure.10M.huge_fill.huge_bytes": 40e6, "thp_enabled": "always [madvise] never",
    "rich.10M.import.seconds": 0.4, "rich.10M.floor.seconds": 1.0,
    "structure.10M.edges_named.seconds": 1.2, "structure.10M.edges_numeric.seconds": 1.0,
    "structure.10M.paired.edges_named/edges_numeric": 1.25,
    "rich.1M.convert.seconds": 0.5, "rich.1M.null_sax.seconds": 0.25,
    "structure.1M.import.seconds": 0.01, "structure.1M.edges_numeric.seconds": 0.1,
    "flat.100M.stream_gz.seconds": 40, "flat.100M.stream_gz.peak_bytes": 3000 * MIB,
    "flat.100M.stream_gz.exit_status": 3, "flat.100M.stream_gz.message": "vkrb: over | the budget",
}

FORMAT_FIGURES = {
    "10000000.graphml.ours.seconds": 2.0, "10000000.graphml.igraph.seconds": 30.0,
    "10000000.edgelist.ours.seconds": 0.5, "10000000.edgelist.ours.input_bytes": 250e6,
    "1000000.idle_child.peak_bytes": 10 * MIB, "1000000.vkrb.ours.peak_bytes": 30 * MIB,
    "1000000.write.node-link_JSON.ours.seconds": 1.0, "1000000.write.node-link_JSON.best_peer.seconds": 4.0,
    "1000000.read.node-link_JSON.ours.peak_bytes": 50 * MIB,
    "10000000.compressed.gz.ours.seconds": 1.5, "10000000.compressed.gz.tool.seconds": 1.0,
    "10000000.compressed.plain.seconds": 1.0,
}


def rows():
    t = goals.Table()
    goals.import_goals(t, IMPORT_FIGURES)
    goals.format_goals(t, FORMAT_FIGURES)
    return {row[0]: row for row in t.rows}


def find(table, start):
    matches = [row for path, row in table.items() if path.startswith(start)]
    assert len(matches) == 1, (start, list(table))
    return matches[0]


class GoalTableTest(unittest.TestCase):
    def test_each_goal_from_its_figures(self):
        # (start of the path, measured as shown, met)
        cases = [
            ("structure import / read()", "3.00x", "MISSED"),  # 0.3 / 0.1 against <= 2
            ("structure import / filling", "3.00x", "MISSED"),
            ("rich import, default threads", "0.40x", "met"),  # <= 0.5
            ("named-id edge list", "1.20x", "met"),  # <= 1.3
            ("convert JSON -> VKRB / RapidJSON null SAX parse (1M", "2.00x", "MISSED"),
            ("GraphML import vs python-igraph", "15.00x", "met"),  # at least 10 times faster
            ("edge-list import throughput", "500.00 MB/s", "MISSED"),  # >= 1000
            ("GML import throughput", "not measured", "-"),
            ("node-link JSON writer vs fastest peer", "4.00x", "MISSED"),  # >= 5
            # (50 - 10) / (30 - 10): the idle child's memory off both peaks.
            ("node-link JSON reader peak RSS", "2.00x", "met"),
            ("`vkrb info` .edges.gz", "0.75x", "met"),  # 1.5 / (1.0 + 1.0)
            ("`vkrb info` .edges.xz", "not measured", "-"),
            # 10M: 30 ns per edge, 1M: 10 ns per edge.
            ("linearity: structure import", "3.00x", "MISSED"),
            ("linearity: edge-list import", "1.00x", "met"),
        ]
        table = rows()
        for start, shown, met in cases:
            with self.subTest(start):
                row = find(table, start)
                self.assertEqual(row[1], shown)
                self.assertEqual(row[3], met)

    def test_notes_say_what_the_system_gave_and_why_a_run_failed(self):
        table = rows()
        self.assertIn("huge pages given: 50%", find(table, "structure import / filling")[4])
        # The median of the ratios within each round beside the ratio of the medians.
        self.assertEqual(find(table, "named-id edge list")[4], "within rounds: 1.25x")
        self.assertIn("always [madvise] never", find(table, "structure import / filling")[4])
        stream = find(table, "streaming convert")
        self.assertEqual((stream[1], stream[3]), ("3000.00 MiB", "FAILED"))
        self.assertIn("FAILED, exit status 3", stream[4])
        # A run refused at once has a small peak: still no goal met.
        small = dict(IMPORT_FIGURES, **{"flat.100M.stream_gz.peak_bytes": 14 * MIB})
        t = goals.Table()
        goals.import_goals(t, small)
        self.assertEqual([row[3] for row in t.rows if row[0].startswith("streaming convert")], ["FAILED"])
        # A "|" of the message would split the Markdown row.
        self.assertNotIn("|", stream[4])
        self.assertEqual(goals.Table().text().count("\n"), 2)
        self.assertEqual(rows()["linearity: edge-list import (whole `vkrb info` process, ids 0..), "
                                "per-edge time at 10M / at 1M"][4], "1M: 100.0 ns/edge, 10M: 100.0 ns/edge")

    def test_missing_files_give_a_table_of_unmeasured_goals(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "goals.md")
            figures = os.path.join(d, "import.json")
            with open(figures, "w") as f:
                json.dump({}, f)
            run = subprocess.run([sys.executable, goals.__file__, "--import", figures, "--formats",
                                  os.path.join(d, "absent.json"), "--out", out],
                                 capture_output=True, text=True, check=True)
            with open(out) as f:
                written = f.read()
        self.assertEqual(run.stdout, written)
        self.assertIn("load average", written)
        self.assertIn("| streaming convert VKRB -> .edges.gz, 100M edges, peak RSS | not measured |", written)
        data_rows = [line.split(" | ") for line in written.splitlines() if line.startswith("| ") and "---" not in line][1:]
        self.assertTrue(data_rows)
        self.assertEqual({row[3] for row in data_rows}, {"-"})


if __name__ == "__main__":
    unittest.main()
