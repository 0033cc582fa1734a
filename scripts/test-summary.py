#!/usr/bin/python3
"""Sums ctest JUnit reports into the suite's closing lines.

    test-summary.py NAME=REPORT.xml ...

Prints one line per configuration ("plain: 520 passed, 0 failed, 2 skipped"),
one line per skipped test with the reason the test gave, one line per failed
test, and last the overall line "N passed, M failed" (", K skipped" when any
were skipped). A configuration whose report is missing counts as one failure.
Exit status 0 when nothing failed.
"""
import re
import sys
import xml.etree.ElementTree as ET


def skip_reason(case):
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if re.search(r": Skipped$", line) and i + 1 < len(lines) and lines[i + 1].strip():
            return lines[i + 1].strip()
    for line in lines:  # a test that printed its own reason (scripts, pytest)
        m = re.match(r"^(?:SKIP|skipped):?\s+(.*)$", line.strip(), re.I)
        if m:
            return m.group(1)
    skipped = case.find("skipped")
    if skipped is not None and skipped.get("message"):
        return skipped.get("message")
    return "no reason given"


def main(args):
    total = {"passed": 0, "failed": 0, "skipped": 0}
    details = []
    for arg in args:
        name, _, path = arg.partition("=")
        try:
            cases = ET.parse(path).getroot().iter("testcase")
        except (OSError, ET.ParseError) as err:
            print(f"{name}: no test report ({err})")
            total["failed"] += 1
            continue
        counts = {"passed": 0, "failed": 0, "skipped": 0}
        for case in cases:
            status = case.get("status")
            test = case.get("name")
            if status == "run":
                counts["passed"] += 1
            elif status in ("notrun", "disabled") and "_NOT_BUILT" not in test:
                counts["skipped"] += 1
                details.append(f"  skipped [{name}] {test}: {skip_reason(case)}")
            else:
                counts["failed"] += 1
                details.append(f"  FAILED  [{name}] {test}")
        print(f"{name}: {counts['passed']} passed, {counts['failed']} failed, {counts['skipped']} skipped")
        for key in total:
            total[key] += counts[key]
    for line in details:
        print(line)
    line = f"{total['passed']} passed, {total['failed']} failed"
    if total["skipped"]:
        line += f", {total['skipped']} skipped"
    print(line)
    return 1 if total["failed"] else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
