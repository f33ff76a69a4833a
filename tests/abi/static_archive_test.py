#!/usr/bin/python3
"""The static library links into a C program with the C driver alone.

1. `nm` of the archive: no symbol that it leaves undefined may come from
   the C++ run time (a mangled name: operator new and delete, std::,
   typeinfo and vtables; __cxa_*, __gxx_personality_*, _Unwind_*).
2. `CC app.c libtemprix.a -lpthread` links static_c_app.c, which checks the
   rows of the shared case tables (written here into static_c_cases.h from
   temprix_cases_json) and the profile and string stores; it must run and
   report every row right.

Usage: static_archive_test.py NM CC ARCHIVE INCLUDE_DIR CASES_JSON_PROGRAM"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUNTIME_PREFIXES = ("_Z", "__cxa_", "__gxx_", "_Unwind_")


def symbols(nm, archive, *options):
    """{symbol: [member, ...]} of `nm -A -P` with the options."""
    out = subprocess.run([nm, "-A", "-P", *options, archive], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        where, _, rest = line.partition(": ")
        fields = rest.split()
        if fields:
            found.setdefault(fields[0], []).append(where)
    return found


def c_text(value):
    """A C string literal of the latin-1 text (each byte its own escape), or NULL."""
    if value is None:
        return "NULL"
    return '"' + "".join("\\%03o" % b for b in value.encode("latin-1")) + '"'


def cases_header(tables):
    rows = {
        "tojul": [(r["what"], r["pattern"], r["separator"], r["century"], r["text"], r["expected"])
                  for r in tables["tojul"]],
        "todate": [(r["what"], r["pattern"], r["separator"], r["day_number"], r["expected"],
                    r["length"]) for r in tables["todate"]],
        "strdate": [(r["what"], r["pattern"], r["separator"], r["month"], r["day"], r["year"],
                     r["expected"]) for r in tables["strdate"]],
        "lastday": [(r["what"], r["pattern"], r["separator"], r["first_year"], r["text"],
                     r["rewritten"], r["expected"]) for r in tables["lastday"]],
    }
    out = ["/* Written by static_archive_test.py from tests/cases. */"]
    for name, table in rows.items():
        out.append("static const struct %s_row %s_rows[] = {" % (name, name))
        for row in table:
            out.append("  {" + ", ".join(c_text(v) if v is None or isinstance(v, str) else str(v)
                                         for v in row) + "},")
        out.append("};")
    return "\n".join(out) + "\n", sum(len(t) for t in rows.values())


def main():
    nm, cc, archive, include_dir, cases_json = sys.argv[1:6]
    failures = []

    undefined = symbols(nm, archive, "-u")
    defined = symbols(nm, archive, "--defined-only")
    # A symbol one member leaves undefined and another defines is the
    # library's own; the rest must come from libc and libpthread.
    outside = {s: m for s, m in undefined.items() if s not in defined}
    if "pthread_mutex_lock" not in outside or "memcpy" not in outside:
        failures.append("nm lists no undefined pthread_mutex_lock or memcpy: is the archive read?")
    for symbol in sorted(outside):
        if symbol.startswith(RUNTIME_PREFIXES):
            failures.append("C++ run-time symbol %s, undefined in %s" %
                            (symbol, ", ".join(sorted(set(outside[symbol])))))

    tables = json.loads(subprocess.run([cases_json], check=True, capture_output=True).stdout)
    header, row_count = cases_header(tables)
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "static_c_cases.h"), "w", encoding="ascii") as f:
            f.write(header)
        profile = os.path.join(tmp, "dmy.ini")
        with open(profile, "w", encoding="ascii") as f:
            f.write("[intl]\nsShortDate=yyyy-MM-dd\nsDate=.\nSSHORTDATE = dd.MM.yyyy\n")
        app = os.path.join(tmp, "app")
        # Exactly the documented command, with the header's folders.
        build = subprocess.run([cc, "-std=c99", "-I", include_dir, "-I", tmp,
                                os.path.join(HERE, "static_c_app.c"), archive, "-lpthread",
                                "-o", app], capture_output=True, text=True)
        if build.returncode != 0:
            failures.append("cc app.c libtemprix.a -lpthread failed:\n" + build.stderr)
        else:
            run = subprocess.run([app, profile], capture_output=True, text=True)
            sys.stdout.write(run.stdout)
            sys.stderr.write(run.stderr)
            if run.returncode != 0:
                failures.append("the C program exited with %d" % run.returncode)
            elif not run.stdout.startswith("%d rows," % row_count):
                failures.append("the C program checked other than the %d rows given" % row_count)

    for failure in failures:
        print("static archive:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
