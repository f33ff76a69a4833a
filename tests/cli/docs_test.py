#!/usr/bin/env python3
"""Runs the examples of the documentation pages given: in each ```console
block, a line starting with "$ " is a command, run by bash in a fresh
directory shared by the page's blocks, with the tool first on PATH and
LC_ALL=C; the lines up to the next command are its expected output,
standard error merged into standard output as they are written.

Usage: docs_test.py PATH_TO_TEMPRIX PAGE.md..."""

import os
import re
import subprocess
import sys
import tempfile


def examples(text):
    """(command, expected output) pairs of the page's console blocks."""
    pairs = []
    for block in re.findall(r"^```console\n(.*?)^```$", text, re.S | re.M):
        command, output = None, []
        for line in block.splitlines():
            if line.startswith("$ "):
                if command is not None:
                    pairs.append((command, "".join(output)))
                command, output = line[2:], []
            else:
                output.append(line + "\n")
        if command is not None:
            pairs.append((command, "".join(output)))
    return pairs


def main():
    tool = os.path.abspath(sys.argv[1])
    env = {"PATH": os.path.dirname(tool) + ":/usr/bin:/bin", "LC_ALL": "C"}
    failures = total = 0
    for page in sys.argv[2:]:
        with open(page, encoding="utf-8") as f:
            pairs = examples(f.read())
        if not pairs:
            print("FAIL %s: no examples found" % page)
            failures += 1
        with tempfile.TemporaryDirectory(prefix="temprix-docs-") as tmp:
            for command, want in pairs:
                total += 1
                result = subprocess.run(["bash", "-c", command], cwd=tmp, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
                got = result.stdout.decode("utf-8", "replace")
                if got != want:
                    failures += 1
                    print("FAIL %s: $ %s\n  got      %r\n  expected %r" % (page, command, got, want))
    print("%d of %d documented commands as shown" % (total - failures, total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
