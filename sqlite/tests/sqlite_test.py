#!/usr/bin/python3
"""The SQLite extension through both ways in, the sqlite3 shell (.load) and
Python's sqlite3 module: every row of the shared case tables (written as
JSON by temprix_cases_json), the NULL and type rules, the settings shared by
every connection, and a table of 100,000 typed dates converted to ISO 8601
with one UPDATE, checked against Python's calendar.

Usage: sqlite_test.py EXTENSION CASES_JSON_PROGRAM SQLITE3_SHELL"""

import datetime
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

DAY_ZERO = datetime.date(1582, 10, 15)


def day_number(date):
    return (date - DAY_ZERO).days


def text_literal(text):
    """SQL for a text value with exactly these bytes (the tables hold bytes
    that are not UTF-8), or NULL."""
    if text is None:
        return "NULL"
    return "CAST(X'%s' AS TEXT)" % text.encode("latin-1").hex()


def quoted(value):
    """What SQL's quote() gives for a result."""
    if value is None:
        return "NULL"
    if isinstance(value, int):
        return str(value)
    return "'" + value.replace("'", "''") + "'"


def settings(row):
    return ["SELECT temprix_set('short_date', %s);" % text_literal(row["pattern"]),
            "SELECT temprix_set('date_separator', %s);" % text_literal(row["separator"]),
            "SELECT temprix_set('year_window', %d);" % row["first_year"]]


class Probes:
    """Statements in order; each probe is one SELECT whose result, or error,
    is compared with what is expected."""

    def __init__(self):
        self.statements = []  # (sql, probe index or None)
        self.expected = []    # (what, sql, ("value", quoted) or ("error", text))

    def setup(self, *sql):
        for s in sql:
            self.statements.append((s, None))

    def value(self, what, expr, value):
        self._add(what, expr, ("value", quoted(value)))

    def error(self, what, expr, message):
        self._add(what, expr, ("error", message))

    def _add(self, what, expr, want):
        k = len(self.expected)
        self.expected.append((what, expr, want))
        self.statements.append(("SELECT 'P%d ' || quote(%s);" % (k, expr), k))


def build_probes(cases):
    p = Probes()
    p.setup("SELECT temprix_set('year_window', 1900);")
    for row in cases["tojul"] + cases["window_tojul"]:
        p.setup(*settings(row))
        expected = None if row["text"] is None else row["expected"]
        p.value(row["what"], "tojul(%s)" % text_literal(row["text"]), expected)
    for row in cases["window_tojul"]:  # every text there has the strict form
        p.setup(*settings(row))
        p.value(row["what"], "tojul_strict(%s)" % text_literal(row["text"]), row["expected"])
    for row in cases["todate"]:
        p.setup(*settings(dict(row, first_year=1900)))
        p.value(row["what"], "todate(%d)" % row["day_number"], row["expected"])
    for row in cases["lastday"] + cases["window_lastday"]:
        p.setup(*settings(row))
        p.value(row["what"], "lastday(%s)" % text_literal(row["text"]), row["expected"])
        if row["expected"] != 0:
            p.value(row["what"] + ": the text written", "todate(lastday(%s))" % text_literal(row["text"]),
                    row["rewritten"])
    for row in cases["fromjulian"]:
        iso = ("+%05d-%02d-%02d" if row["year"] > 9999 else "%04d-%02d-%02d") % (
            row["year"], row["month"], row["day"]) if row["year"] else ""
        p.value(row["what"], "todate_iso(%d)" % row["day_number"], iso)
    for row in cases["dayname"]:
        p.value("dayname", "dayname(%d)" % row["day_number"], row["expected"])

    # A refused first year leaves the window as it was (here 1900).
    p.setup(*settings({"pattern": None, "separator": None, "first_year": 1900}))
    for row in cases["set_window"]:
        expr = "temprix_set('year_window', %d)" % row["first_year"]
        if row["expected"] == 0:
            p.value(row["what"], expr, row["first_year"])
        else:
            p.error(row["what"], expr, "the first year must be 1500 to 9900")
            p.value(row["what"] + ": the window stays", "tojul('1/1/49')",
                    day_number(datetime.date(1949, 1, 1)))
        p.setup("SELECT temprix_set('year_window', 1900);")

    # NULL in, NULL out; the wrong type is an error; the setting keys.
    for f in ["tojul", "tojul_strict", "lastday", "todate", "todate_iso", "dayname"]:
        p.value("NULL gives NULL", "%s(NULL)" % f, None)
    for f in ["tojul", "tojul_strict", "lastday"]:
        p.error("an integer is no date text", "%s(150186)" % f, f + "(): expected date text, got an integer")
        p.error("a real is no date text", "%s(12.5)" % f, f + "(): expected date text, got a real number")
        p.error("a blob is no date text", "%s(X'31322F32352F3933')" % f, f + "(): expected date text, got a blob")
    for f in ["todate", "todate_iso", "dayname"]:
        p.error("text is no day number", "%s('150186')" % f,
                f + "(): expected a day number (an integer), got text")
        p.error("a real is no day number", "%s(150186.0)" % f,
                f + "(): expected a day number (an integer), got a real number")
        p.error("past 32 bits", "%s(2147483648)" % f,
                f + "(): 2147483648 is out of the range of day numbers")
        p.error("before 32 bits", "%s(-2147483649)" % f,
                f + "(): -2147483649 is out of the range of day numbers")
    p.value("TOJUL reads up to a NUL", "tojul(CAST(X'31322F32352F39330078' AS TEXT))", 150186)
    p.value("a NUL inside is not the strict form", "tojul_strict(CAST(X'31322F32352F39330078' AS TEXT))", 0)
    p.value("a text cast from an integer is read", "tojul(CAST(19931225 AS TEXT))", 0)
    p.value("a long text is read whole", "lastday('12/5/99' || printf('%.500c', 'x'))",
            day_number(datetime.date(1999, 12, 31)))
    p.error("an unknown key", "temprix_set('century', 19)", "temprix_set(): unknown key 'century'")
    p.error("a key that is not text", "temprix_set(NULL, 1)", "temprix_set(): the key must be text")
    p.error("a key is the whole text, NUL and all",
            "temprix_set(CAST(X'796561725F77696E646F77007878' AS TEXT), 1950)",
            "temprix_set(): unknown key 'year_window'")
    p.error("a pattern with a NUL inside", "temprix_set('short_date', CAST(X'64642E4D4D2E797900' AS TEXT))",
            "temprix_set('short_date'): the value holds a NUL byte")
    p.error("a pattern as a blob", "temprix_set('short_date', X'64642E4D4D2E7979')",
            "temprix_set('short_date'): expected text or NULL, got a blob")
    p.error("a window as text", "temprix_set('year_window', '1950')",
            "temprix_set('year_window'): expected a first year (an integer) or NULL, got text")
    p.error("a pattern past 11 characters", "temprix_set('short_date', 'dd.MM.yyyy.x')",
            "temprix_set('short_date'): a pattern has at most 11 characters")
    p.error("a separator of two characters", "temprix_set('date_separator', './')",
            "temprix_set('date_separator'): the separator is one character (or none)")
    p.error("a pattern as a number", "temprix_set('short_date', 12)",
            "temprix_set('short_date'): expected text or NULL, got an integer")
    p.value("the refused settings changed nothing", "todate(150186)", "12/25/93")
    p.value("a set pattern", "temprix_set('short_date', 'dd.MM.yyyy')", "dd.MM.yyyy")
    p.value("a set separator", "temprix_set('date_separator', '.')", ".")
    p.value("printed under them", "todate(150186)", "25.12.1993")
    p.value("NULL restores the default pattern", "temprix_set('short_date', NULL)", "MM/dd/yy")
    p.value("NULL restores the default separator", "temprix_set('date_separator', NULL)", "/")
    p.value("printed under the defaults", "todate(150186)", "12/25/93")
    p.value("a window", "temprix_set('year_window', 1950)", 1950)
    p.value("NULL restores the load window", "temprix_set('year_window', NULL)", 1900)
    p.value("read under it", "tojul('12/25/49')", day_number(datetime.date(1949, 12, 25)))
    return p


def results_from_lines(lines):
    got = {}
    for line in lines:
        if line.startswith("P") and " " in line:
            k, _, rest = line.partition(" ")
            if k[1:].isdigit():
                got[int(k[1:])] = ("value", rest)
    return got


def run_module(ext, probes):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(ext)
    db.enable_load_extension(False)
    got = {}
    for sql, k in probes.statements:
        try:
            rows = db.execute(sql).fetchall()
        except sqlite3.Error as e:
            if k is None:
                raise RuntimeError("setting failed: %s: %s" % (sql, e))
            got[k] = ("error", str(e))
            continue
        if k is not None:
            got.update(results_from_lines([rows[0][0]]))
    db.close()
    return got


def run_shell(shell, ext, probes):
    # One statement a line after the .load, so an error's line names its probe.
    script = ".load %s\n" % ext + "".join(sql + "\n" for sql, _ in probes.statements)
    r = subprocess.run([shell, ":memory:"], input=script.encode("latin-1"), capture_output=True, timeout=120)
    got = results_from_lines(r.stdout.decode("latin-1").splitlines())
    for line in r.stderr.decode("latin-1").splitlines():
        # "Runtime error near line N: message" (or "Parse error ...").
        head, _, message = line.partition(": ")
        n = head.rsplit(" ", 1)[-1]
        if not n.isdigit() or int(n) < 2:
            raise RuntimeError("sqlite3 shell: " + line)
        sql, k = probes.statements[int(n) - 2]
        if k is None:
            raise RuntimeError("setting failed: %s: %s" % (sql, message))
        got[k] = ("error", message)
    return got


def check(way, probes, got):
    failures = 0
    for k, (what, expr, want) in enumerate(probes.expected):
        have = got.get(k)
        ok = have is not None and have[0] == want[0] and (
            have[1] == want[1] if want[0] == "value" else want[1] in have[1])
        if not ok:
            failures += 1
            if failures <= 20:
                print("FAIL %s: %s: %s\n  got      %r\n  expected %r" % (way, what, expr, have, want))
    print("%s: %d of %d probes as expected" % (way, len(probes.expected) - failures, len(probes.expected)))
    return failures


def shared_settings(ext):
    """Settings are the process's: one connection's temprix_set is seen by
    another connection of the same process."""
    a, b = sqlite3.connect(":memory:"), sqlite3.connect(":memory:")
    for db in (a, b):
        db.enable_load_extension(True)
        db.load_extension(ext)
    a.execute("SELECT temprix_set('year_window', 1950)")
    seen = b.execute("SELECT tojul('12/25/49')").fetchone()[0]
    b.execute("SELECT temprix_set('year_window', NULL)")
    seen_after = a.execute("SELECT tojul('12/25/49')").fetchone()[0]
    a.close(), b.close()
    want = (day_number(datetime.date(2049, 12, 25)), day_number(datetime.date(1949, 12, 25)))
    if (seen, seen_after) != want:
        print("FAIL shared settings: got %r, expected %r" % ((seen, seen_after), want))
        return 1
    print("module: the settings are shared by the connections of a process")
    return 0


# ---- 100,000 typed dates, window 1950 ---------------------------------------
ROWS = 100_000
WINDOW = 1950
# Text that names no real date under any window: shapes a user might type.
BAD = ["2/30/%02d", "13/1/%02d", "0/12/%02d", "4/31/%02d", "12/0/%02d", "12/25", "", "n/a", "2/29/1900x%02d"]


def typed_dates():
    """(id, old text, ISO 8601 or None) rows, from Python's calendar: dates of
    every day of the window in turn, written as people type them (padded or
    not, two-digit or four-digit years), one row in ten naming no date."""
    first = datetime.date(WINDOW, 1, 1)
    span = (datetime.date(WINDOW + 100, 1, 1) - first).days
    rows = []
    for i in range(ROWS):
        if i % 10 == 3:
            bad = BAD[(i // 10) % len(BAD)]
            rows.append((i, bad % (i % 100) if "%" in bad else bad, None))
            continue
        d = first + datetime.timedelta(days=(i * 367) % span)
        year = "%d" % d.year if i % 7 == 0 else "%02d" % (d.year % 100)
        text = ("%02d/%02d/%s" if i % 2 else "%d/%d/%s") % (d.month, d.day, year)
        rows.append((i, text, d.isoformat()))
    return rows


def bulk(ext, shell, tmp):
    rows = typed_dates()
    path = os.path.join(tmp, "typed.db")
    with sqlite3.connect(path) as db:
        db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, old TEXT, iso TEXT)")
        db.executemany("INSERT INTO t (id, old) VALUES (?, ?)", [(i, old) for i, old, _ in rows])
    no_date = [i for i, _, iso in rows if iso is None]
    # Day 0 is a date to todate_iso (as to TODATE): text that names none
    # gets tojul's 0 and so the ISO text of 15 October 1582.
    want_iso = [(i, iso if iso is not None else "1582-10-15") for i, _, iso in rows]
    update = ("SELECT temprix_set('year_window', %d);\n"
              "UPDATE t SET iso = todate_iso(tojul(old));\n"
              "SELECT id FROM t WHERE tojul(old) = 0 ORDER BY id;\n" % WINDOW)
    failures = 0

    shell_copy = os.path.join(tmp, "shell.db")
    shutil.copy(path, shell_copy)
    r = subprocess.run([shell, shell_copy], input=(".load %s\n" % ext + update).encode(),
                       capture_output=True, timeout=120)
    lines = r.stdout.decode().split()
    got_no_date = [int(x) for x in lines[1:]]  # after temprix_set's answer
    with sqlite3.connect(shell_copy) as db:
        got_iso = db.execute("SELECT id, iso FROM t ORDER BY id").fetchall()
    failures += compare_bulk("shell", r.returncode, r.stderr.decode(), got_no_date, no_date, got_iso, want_iso)

    module_copy = os.path.join(tmp, "module.db")
    shutil.copy(path, module_copy)
    db = sqlite3.connect(module_copy)
    db.enable_load_extension(True)
    db.load_extension(ext)
    statements = update.strip().split("\n")
    db.execute(statements[0])
    db.execute(statements[1])
    db.commit()
    got_no_date = [x for (x,) in db.execute(statements[2])]
    got_iso = db.execute("SELECT id, iso FROM t ORDER BY id").fetchall()
    db.execute("SELECT temprix_set('year_window', NULL)")
    db.close()
    failures += compare_bulk("module", 0, "", got_no_date, no_date, got_iso, want_iso)
    return failures


def compare_bulk(way, status, stderr, got_no_date, no_date, got_iso, want_iso):
    problems = []
    if status != 0 or stderr:
        problems.append("status %d, stderr %r" % (status, stderr[:300]))
    if got_no_date != no_date:
        problems.append("rows naming no date: %d listed, %d expected, first listed %r, expected %r"
                        % (len(got_no_date), len(no_date), got_no_date[:5], no_date[:5]))
    if len(got_iso) != ROWS:
        problems.append("%d rows, expected %d" % (len(got_iso), ROWS))
    wrong = [(g, w) for g, w in zip(got_iso, want_iso) if g != w]
    if wrong:
        problems.append("%d ISO texts differ, first: got %r, expected %r" % (len(wrong), wrong[0][0], wrong[0][1]))
    for p in problems:
        print("FAIL %s, %d rows: %s" % (way, ROWS, p))
    if not problems:
        print("%s: UPDATE of %d rows to ISO 8601 as expected, %d rows naming no date listed"
              % (way, ROWS, len(no_date)))
    return 1 if problems else 0


def main():
    ext, dumper, shell = (os.path.abspath(a) if a else a for a in sys.argv[1:4])
    if not shell:
        print("FAIL: no sqlite3 shell given")
        return 1
    # A sanitizer build preloads the sanitizer's runtime for this process and
    # the shell, which are not instrumented; the table writer is, and links
    # its own copy.
    dumper_env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    cases = json.loads(subprocess.run([dumper], capture_output=True, check=True,
                                      env=dumper_env).stdout.decode("latin-1"))
    probes = build_probes(cases)
    failures = check("module", probes, run_module(ext, probes))
    failures += check("shell", probes, run_shell(shell, ext, probes))
    failures += shared_settings(ext)
    with tempfile.TemporaryDirectory(prefix="temprix-sqlite-") as tmp:
        failures += bulk(ext, shell, tmp)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
