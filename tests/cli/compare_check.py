#!/usr/bin/python3
"""Two builds of `temprix check` against each other, byte for byte.

For a change to the streaming check's splitter, printer or batch loop,
whose output must not change: generates inputs that reach every path
(dates of every shape, 1% not real dates, files of one date form and
width, malformed lines, empty lines, CRLF ends, NUL bytes, lines of 4095
to 4098 bytes and of more than a block, lines across the 256 KiB block
boundaries, no final LF) and runs both binaries on each in every mode
(number, text, iso, a pattern, --strict, --quiet, --trim; --jobs 1, 3 and
8; from a file and from a pipe), comparing standard output, standard
error and the exit status.

    tests/cli/compare_check.py OLD_TEMPRIX NEW_TEMPRIX [SEED]

Prints one line a difference and exits 1 if there is any.  Not part of the
test run: it needs the old binary (build it from the commit before the
change, `git worktree add` or `git archive`).  About a minute.
"""
import os
import random
import subprocess
import sys
import tempfile

BLOCK = 1 << 18  # the check's block of input


def date_line(rng, shape=None, impossible=0.01):
    m, d, y = rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 99)
    r = rng.random()
    if r < impossible:
        m, d = (2, 30) if r < impossible / 2 else (13, 1)
    if shape is None:
        shape = rng.randrange(4)
    if shape == 4:  # four-digit years far apart: day numbers of 5 to 7 digits
        return f"{m:02d}/{d:02d}/{rng.choice([1600, 1700, 1900, 2000, 4000, 5000, 9000]) + y}"
    if shape == 0:
        return f"{m:02d}/{d:02d}/{y:02d}"
    if shape == 1:
        return f"{m}/{d}/{1900 + y}"
    if shape == 2:
        return f"{m}/{d}/{y:02d}"
    return f"{m:02d}/{d:02d}/{2000 + y}"


ODD_LINES = ["", " ", "  12/25/93\t", "12-25-93", "x", "\x00", "12/25/93\x00x",
             "12/25/93 ", "\"12/25/93\"", "13/45/99", "1/1/1582", "12/31/32767",
             "01/01/10000", "99999999", "\x7f\x01", "é"]


def make_input(rng, lines, odd_share, crlf_share, shape=None, impossible=0.01):
    parts = []
    for _ in range(lines):
        r = rng.random()
        text = rng.choice(ODD_LINES) if r < odd_share else date_line(rng, shape, impossible)
        if rng.random() < 0.0005:
            text = "7" * rng.choice([4095, 4096, 4097, 4098, 5000])
        parts.append(text + ("\r\n" if rng.random() < crlf_share else "\n"))
    data = "".join(parts).encode("latin-1")
    if rng.random() < 0.5:
        data = data.rstrip(b"\n")  # no final LF
    return data


def inputs(seed):
    rng = random.Random(seed)
    yield "dates", make_input(rng, 300000, 0.0, 0.0)
    yield "mixed", make_input(rng, 300000, 0.02, 0.1)
    yield "crlf", make_input(rng, 100000, 0.01, 1.0)
    # Lines of one width (runs the splitter takes whole), now and then
    # another line, a CRLF end or a date that is not real, which end a run.
    yield "one form", make_input(rng, 300000, 0.0002, 0.0002, shape=0, impossible=0.0005)
    yield "one form, no odd lines", make_input(rng, 300000, 0.0, 0.0, shape=0, impossible=0.0)
    yield "one width, day numbers of 5 to 7 digits", make_input(rng, 200000, 0.0005, 0.0, shape=4,
                                                               impossible=0.001)
    # Lines that end at, before and after each block boundary, and one
    # longer than a block across two of them.
    data = bytearray()
    for boundary in range(1, 5):
        while len(data) < boundary * BLOCK - 40:
            data += (date_line(rng) + "\n").encode()
        data += b"1" * (boundary * BLOCK - len(data) - boundary % 3) + b"\n"
    data += b"9" * (BLOCK + 5) + b"\n12/25/93\r"
    yield "boundaries", bytes(data)
    yield "empty lines", b"\n" * 70000 + b"\r\n" * 70000
    yield "one line, no LF", b"12/25/93"
    yield "empty", b""


MODES = [[], ["--print", "text"], ["--print", "iso"], ["--print", "dd.MM.yyyy"],
         ["--strict"], ["--quiet"], ["--trim"], ["--strict", "--trim", "--print", "iso"]]


def run(binary, args, path, pipe):
    command = [binary, "check", "--no-locale"] + args
    env = dict(os.environ, LC_ALL="C")
    if pipe:
        with open(path, "rb") as f:
            data = f.read()
        p = subprocess.run(command, input=data, capture_output=True, env=env)
    else:
        p = subprocess.run(command + [path], capture_output=True, env=env)
    return p.returncode, p.stdout, p.stderr


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) == 4 else 1993
    differences = runs = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, data in inputs(seed):
            path = os.path.join(tmp, "input.txt")
            with open(path, "wb") as f:
                f.write(data)
            for mode in MODES:
                for jobs in ("1", "3", "8"):
                    for pipe in (False, True):
                        args = mode + ["--jobs", jobs]
                        a, b = run(old, args, path, pipe), run(new, args, path, pipe)
                        runs += 1
                        if a != b:
                            differences += 1
                            what = [w for w, x, y in zip(("status", "stdout", "stderr"), a, b) if x != y]
                            print(f"{name} ({len(data)} bytes), {' '.join(args)}"
                                  f"{', pipe' if pipe else ''}: {', '.join(what)} differ")
    print(f"{runs} runs, {differences} differences")
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
