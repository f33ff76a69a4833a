#!/usr/bin/env python3
"""temprix check and check --csv on a file that shrinks while it is read:
the tool knows the size the file had when it opened it, so a file found
shorter gives a diagnostic and status 2, and its torn last line is never
read as a date ("12/25/1993" cut to "12/25/19" would read as 1919).

A preloaded library (shrink_hook.c) truncates the file at the tool's first
read of it, after the open, and holds every other read until then, so each
run sees the same file whatever the number of threads.  Each run also
checks that the file was cut, so that a hook that did nothing cannot pass.

Usage: shrink_test.py PATH_TO_TEMPRIX PATH_TO_SHRINK_HOOK"""

import os
import subprocess
import sys
import tempfile

LINE = b"12/25/1993\n"  # 11 bytes; cut after 8 it would read as 25 December 1919
LINES = 300_000         # 3.3 MB: many read blocks of either reader


def shrank(path, size):
    return ("temprix: %s: the file shrank while it was read (it had %d bytes when opened); "
            "the rest of it is not checked\n" % (path, size)).encode()


def run(tool, hook, args, path, cut_to, stdin_file=False):
    """The tool's (stdout, stderr, status) on `path` cut to `cut_to` bytes
    at its first read (no cut when cut_to is None)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C", "LD_PRELOAD": hook}
    # A sanitizer runtime in the tool wants to come first; the hook only
    # passes calls on.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    for key in ("UBSAN_OPTIONS", "TSAN_OPTIONS"):
        if key in os.environ:
            env[key] = os.environ[key]
    if cut_to is not None:
        env["TEMPRIX_TEST_SHRINK"] = "%s:%d" % (os.path.realpath(path), cut_to)
    if stdin_file:
        with open(path, "rb") as f:
            r = subprocess.run([tool, "--no-locale"] + args, stdin=f, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env, timeout=120)
    else:
        r = subprocess.run([tool, "--no-locale"] + args + [path], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=env, timeout=120)
    return r.stdout, r.stderr, r.returncode


def main():
    tool, hook = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    checked = 0
    with tempfile.TemporaryDirectory(prefix="temprix-shrink-") as tmp:
        lines_path = os.path.join(tmp, "dates.txt")
        csv_path = os.path.join(tmp, "dates.csv")
        lines_data = LINE * LINES
        csv_data = b"id,born\n" + b"".join(b"%d,12/25/1993\n" % i for i in range(LINES))

        def expect(what, args, path, data, cut_to, whole_out, stdin_file=False):
            """Run on a fresh copy; the output must be a prefix of whole_out
            ending on a result line of its own, and, when the file was cut,
            the diagnostic and status 2."""
            nonlocal checked
            checked += 1
            with open(path, "wb") as f:
                f.write(data)
            out, err, status = run(tool, hook, args, path, cut_to, stdin_file)
            size_now = os.path.getsize(path)
            name = "(standard input)" if stdin_file else path
            problems = []
            if cut_to is None:
                if (out, err, status) != (whole_out, b"", 0):
                    problems.append("uncut: status %d, stderr %r" % (status, err[:200]))
            else:
                if size_now != cut_to:
                    problems.append("the hook left %d bytes, not %d" % (size_now, cut_to))
                if status != 2 or err != shrank(name, len(data)):
                    problems.append("status %d, stderr %r" % (status, err[:300]))
                if not whole_out.startswith(out) or (out and not out.endswith(b"\n")):
                    problems.append("stdout is not whole results of the uncut file: ...%r" % out[-60:])
                if cut_to < len(data) // 2 and len(out) >= len(whole_out) // 2:
                    problems.append("%d bytes of results from a file cut to %d" % (len(out), cut_to))
            if problems:
                failures.append("%s: %s" % (what, "; ".join(problems)))
            return out

        results = b"150186\n" * LINES
        csv_results = b"id,born\n" + b"".join(b"%d,150186\n" % i for i in range(LINES))
        for jobs in ("1", "8"):
            check = ["check", "--jobs", jobs]
            expect("check --jobs %s, not cut" % jobs, check, lines_path, lines_data, None, results)
            # Cut inside the first line: nothing of it is a date to report.
            out = expect("check --jobs %s, cut to 12/25/19" % jobs, check, lines_path, lines_data, 8, results)
            if out:
                failures.append("check --jobs %s, cut to 12/25/19: printed %r" % (jobs, out[:40]))
            expect("check --jobs %s, standard input cut to 12/25/19" % jobs, check, lines_path,
                   lines_data, 8, results, stdin_file=True)
            # Cut inside a line well into the file, past the first block.
            mid = 100_000 * len(LINE) + 8
            expect("check --jobs %s, cut at %d" % (jobs, mid), check, lines_path, lines_data, mid, results)
        # The same cut gives the same output on one thread and on eight.
        one = expect("check --jobs 1, cut", ["check", "--jobs", "1"], lines_path, lines_data, 300_008, results)
        eight = expect("check --jobs 8, cut", ["check", "--jobs", "8"], lines_path, lines_data, 300_008, results)
        checked += 1
        if one != eight:
            failures.append("a cut file: %d bytes of results on one thread, %d on eight" % (len(one), len(eight)))

        csv = ["check", "--csv", "--column", "born"]
        expect("check --csv, not cut", csv, csv_path, csv_data, None, csv_results)
        expect("check --csv, cut in the header", csv, csv_path, csv_data, 5, csv_results)
        expect("check --csv, cut past the first read block", csv, csv_path, csv_data,
               (3 << 19) + 5, csv_results)
        expect("check --csv, standard input cut", csv, csv_path, csv_data, (3 << 19) + 5, csv_results,
               stdin_file=True)
    for f in failures:
        print("FAIL " + f)
    print("%d of %d runs as expected" % (checked - len(failures), checked))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
