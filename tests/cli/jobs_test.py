#!/usr/bin/env python3
"""temprix check on many threads against one: a generated file of a few
million lines (known dates with known day numbers, scattered invalid and
malformed lines, CRLF ends, lines around the 4096-byte limit, lines longer
than a read block, NUL bytes, no final LF) is checked with --jobs 8 and
--jobs 1, from files, from several files at once and from a pipe, and the
two runs must give the same standard output, standard error and exit
status byte for byte.  The plain run is also compared with the output
built here line by line from the known answers.

Usage: jobs_test.py PATH_TO_TEMPRIX
TEMPRIX_JOBS_TEST_LINES=N sets the file's size (default 2,000,000), so a
sanitizer run can take a smaller one."""

import datetime
import os
import pty
import random
import select
import subprocess
import sys
import tempfile
import time

MAX_LINE = 4096



def day_number(year, month, day):
    """Days since 15 October 1582, from Python's own calendar."""
    return (datetime.date(year, month, day) - datetime.date(1582, 10, 15)).days


# (text, lenient day number under the default settings): two-digit years
# in the 1900s, and the lenient reading ignores what follows the third field
# and takes any separator.  31 December 32767 is beyond Python's calendar:
# its number is the one cli_test.py takes from an independent calendar.
GOOD = [("12/25/93", day_number(1993, 12, 25)), ("1/1/2000", day_number(2000, 1, 1)),
        ("2/29/2000", day_number(2000, 2, 29)), ("10/16/1582", 1), ("12/31/32767", 11390164),
        ("7/4/76", day_number(1976, 7, 4)), ("01/01/00", day_number(1900, 1, 1)),
        ("12/25/93xyz", day_number(1993, 12, 25)), ("12-25-93", day_number(1993, 12, 25)),
        ("12/25/93\0x", day_number(1993, 12, 25))]
BAD = ["2/30/93", "13/1/99", "", "x", 'a"\t\\', " 12/25/93"]


def quoted(text):
    out = ['"']
    for ch in text:
        c = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif c < 0x20 or c == 0x7f:
            out.append("\\x%02x" % c)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def generate(count):
    """The file's bytes, the kinds of line, each a (text, day number) with
    None as the text of an over-long line, and the kind of each line."""
    rng = random.Random(1993)
    # Around the limit: accepted up to 4096 bytes, over-long beyond.
    near_limit = [("5" * n, 0) for n in (MAX_LINE - 1, MAX_LINE)] + [(None, MAX_LINE + 1),
                                                                     (None, MAX_LINE + 2)]
    kinds = GOOD + [(text, 0) for text in BAD] + near_limit
    weights = [98.98 / len(GOOD)] * len(GOOD) + [1.0 / len(BAD)] * len(BAD) + [0.02 / 4] * 4
    chosen = rng.choices(range(len(kinds)), weights, k=count)
    # Lines longer than a read block, one near the start and one later.
    kinds += [(None, 700_000), (None, 300_000)]
    chosen.insert(3, len(kinds) - 2)
    chosen.insert(count // 2, len(kinds) - 1)
    texts = [b"7" * value if text is None else text.encode("latin-1") for text, value in kinds]
    ends = rng.choices([b"\n", b"\r\n"], [9, 1], k=len(chosen))
    ends[-1] = b""  # no line end after the last line
    data = b"".join(map(bytes.__add__, [texts[k] for k in chosen], ends))
    kinds = [(None, 0) if text is None else (text, day) for text, day in kinds]
    return data, kinds, chosen


def expected(name, kinds, chosen):
    """The results and diagnostics of check on the lines, built from their
    kinds."""
    results = [b"%d\n" % day for _, day in kinds]
    out = b"".join([results[k] for k in chosen])
    bad = [day == 0 for _, day in kinds]
    why = [("line is longer than %d bytes" % MAX_LINE if text is None
            else "%s is not a valid date" % quoted(text)) for text, _ in kinds]
    err = "".join(["%s:%d: %s\n" % (name, i + 1, why[k]) for i, k in enumerate(chosen) if bad[k]])
    return out, err.encode("latin-1")


def run(tool, args, stdin=b""):
    """stdin: bytes through a pipe, or the name of a file to redirect from."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    if isinstance(stdin, str):
        with open(stdin, "rb") as f:
            r = subprocess.run([tool] + args, stdin=f, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=env, timeout=600)
    else:
        r = subprocess.run([tool] + args, input=stdin, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=env, timeout=600)
    return r.stdout, r.stderr, r.returncode


def on_terminal(tool, args, path):
    """What a terminal shows when standard output and standard error both
    go to it: the terminal's own line ends (CR LF) turned back into LF."""
    master, slave = pty.openpty()
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    p = subprocess.Popen([tool] + args + [path], stdin=subprocess.DEVNULL, stdout=slave,
                         stderr=slave, env=env)
    os.close(slave)
    shown = b""
    while True:
        try:
            part = os.read(master, 65536)
        except OSError:  # the other end closed
            break
        if not part:
            break
        shown += part
    os.close(master)
    return shown.replace(b"\r\n", b"\n"), p.wait(timeout=600)


def typed_at_terminal(tool, jobs):
    """Whether a line typed at a terminal is answered before the input
    ends: writes one line to the tool's terminal, waits up to 20 seconds
    for its result, then ends the input (^D)."""
    master, slave = pty.openpty()
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    p = subprocess.Popen([tool, "check", "--jobs", jobs], stdin=slave, stdout=slave, stderr=slave,
                         env=env)
    os.close(slave)
    os.write(master, b"12/25/93\n")
    shown = b""
    deadline = time.monotonic() + 20
    while b"150186" not in shown and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            shown += os.read(master, 4096)
    answered = b"150186" in shown
    os.write(master, b"\x04")
    status = p.wait(timeout=60)
    os.close(master)
    return answered and status == 0


def main():
    tool = os.path.abspath(sys.argv[1])
    count = int(os.environ.get("TEMPRIX_JOBS_TEST_LINES", "2000000"))
    data, kinds, chosen = generate(count)
    failures = 0
    with tempfile.TemporaryDirectory(prefix="temprix-jobs-") as tmp:
        big = os.path.join(tmp, "big.txt")
        with open(big, "wb") as f:
            f.write(data)
        small = os.path.join(tmp, "small.txt")
        with open(small, "wb") as f:
            f.write(b"12/25/93\n2/30/93\r\n\n")
        empty = os.path.join(tmp, "empty.txt")
        open(empty, "wb").close()
        missing = os.path.join(tmp, "missing.txt")

        want_out, want_err = expected(big, kinds, chosen)
        got = run(tool, ["check", "--jobs", "8", big])
        if got != (want_out, want_err, 1):
            failures += 1
            print("FAIL check --jobs 8 big.txt differs from the known answers "
                  "(status %d, %d result bytes of %d, %d diagnostic bytes of %d)"
                  % (got[2], len(got[0]), len(want_out), len(got[1]), len(want_err)))

        runs = [
            ("file", ["check", big], b""),
            ("file, strict", ["check", "--strict", big], b""),
            ("file, text", ["check", "--print", "text", big], b""),
            ("file, quiet", ["check", "--quiet", big], b""),
            ("standard input", ["check"], data),
            ("standard input, strict", ["check", "--strict", "-"], data),
            ("standard input from a file, twice", ["check", "-", small, "-"], big),
            ("several files and an unreadable one",
             ["check", small, empty, big, missing, "-", small], data[:5_000_000]),
            ("empty input", ["check", empty], b""),
        ]
        for what, args, stdin in runs:
            one = run(tool, args[:1] + ["--jobs", "1"] + args[1:], stdin)
            eight = run(tool, args[:1] + ["--jobs", "8"] + args[1:], stdin)
            if one != eight:
                failures += 1
                print("FAIL %s: --jobs 8 differs from --jobs 1 (status %d / %d, stdout %s, stderr %s)"
                      % (what, eight[2], one[2], "same" if one[0] == eight[0] else "differs",
                         "same" if one[1] == eight[1] else "differs"))
            if what == "file" and one != (want_out, want_err, 1):
                failures += 1
                print("FAIL check --jobs 1 big.txt differs from the known answers")
        # On a terminal each diagnostic shows right after its line's result,
        # with one thread or eight.
        lines = ["12/25/93", "2/30/93"] * 20_000 + ["x"]
        terminal = os.path.join(tmp, "terminal.txt")
        with open(terminal, "w") as f:
            f.write("\n".join(lines) + "\n")
        want = "".join("150186\n" if text == "12/25/93" else
                       '0\n%s:%d: "%s" is not a valid date\n' % (terminal, i + 1, text)
                       for i, text in enumerate(lines)).encode()
        for jobs in ("1", "8"):
            if on_terminal(tool, ["check", "--jobs", jobs], terminal) != (want, 1):
                failures += 1
                print("FAIL --jobs %s on a terminal: results and diagnostics out of order" % jobs)
        for jobs in ("1", "8"):
            if not typed_at_terminal(tool, jobs):
                failures += 1
                print("FAIL --jobs %s: a line typed at a terminal is not answered at once" % jobs)
    print("%d lines; %s" % (len(chosen), "all runs agree" if failures == 0 else "%d failures" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
