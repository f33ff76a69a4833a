#!/usr/bin/python3
"""Every speed figure on the pages that quote docs/performance.md is on that
page: the README, the column, tool and Python pages may quote the generated
page (scripts/performance-page.sh) but keep no measurements of their own.

A figure is a number with a unit of speed or of a ratio: "1.46 ns",
"2.99x" or "2.99×", "83.2 million lines a second", "11.35 M lines/s",
"686 MB/s", "3.5 ns/value".  Each must appear on the page: the same
number written the same way, followed by the same unit ("ns"; "x" for a
ratio), or, for lines a second, the number alone.  The page itself must be
the generated one (its opening says so, and it names the command).

Usage: performance_quotes_test.py REPOSITORY_ROOT"""

import os
import re
import sys

QUOTING = ["README.md", "docs/columns.md", "docs/tool-check.md", "docs/python.md"]
PAGE = "docs/performance.md"

FIGURE = re.compile(
    r"(?<![\w.])(\d[\d,]*(?:\.\d+)?)\s?"
    r"(ns/value|ns\b|x(?![\w])|×|million lines|M lines|lines a second|lines/s|GB/s|MB/s)")


def figures(text):
    """(number, unit class, the figure as written, its offset) for each figure."""
    out = []
    for m in FIGURE.finditer(text):
        number, unit = m.group(1), m.group(2)
        kind = {"×": "x", "x": "x", "ns": "ns", "ns/value": "ns/value"}.get(unit, "rate")
        out.append((number, kind, m.group(0), m.start()))
    return out


def on_page(page, number, kind):
    n = re.escape(number)
    if kind == "x":
        return re.search(rf"(?<![\d.]){n}(?:x|×)", page) is not None
    if kind in ("ns", "ns/value"):
        return re.search(rf"(?<![\d.]){n} ?{re.escape(kind)}", page) is not None
    return re.search(rf"(?<![\d.]){n}(?![\d])", page) is not None


def main():
    root = sys.argv[1]
    with open(os.path.join(root, PAGE), encoding="utf-8") as f:
        page = f.read()
    problems = []
    if "generated from the benchmarks' own output by `scripts/performance-page.sh`" not in page:
        problems.append(f"{PAGE} does not say that scripts/performance-page.sh generated it")
    if "- Command: `" not in page or "- Machine: " not in page:
        problems.append(f"{PAGE} names no command or no machine")
    checked = 0
    for name in QUOTING:
        with open(os.path.join(root, name), encoding="utf-8") as f:
            text = f.read()
        # A figure may be wrapped across lines ("8.2\nns/value"): the text
        # is read with each line break as a space, and a figure is placed
        # by the line its number is on.
        starts = [0] + [i + 1 for i, c in enumerate(text) if c == "\n"]
        flat = text.replace("\n", " ")
        for number, kind, written, at in figures(flat):
            checked += 1
            if not on_page(page, number, kind):
                line = sum(1 for s in starts if s <= at)
                problems.append(f"{name}:{line}: {written!r} is not on {PAGE}")
    # The figures found must be some: a pattern that matched nothing would
    # make this test pass on pages full of stale numbers.
    if checked == 0:
        problems.append("no figure found on the quoting pages: the pattern is broken")
    for p in problems:
        print("FAIL " + p)
    print(f"{checked} quoted figures checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
