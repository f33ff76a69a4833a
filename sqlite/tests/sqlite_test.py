#!/usr/bin/python3
"""The SQLite extension through both ways in, the sqlite3 shell (.load) and
Python's sqlite3 module: every row of the shared case tables (written as
JSON by temprix_cases_json), through the one-argument forms under the
settings and through the per-call forms, the patterns that name no date
refused, the NULL and type rules, the settings shared by every connection,
the per-call forms in an index, generated columns and a CHECK constraint,
and a table of 100,000 typed dates converted to ISO 8601 with one UPDATE,
checked against Python's calendar.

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


def string_literal(text):
    """SQL for a text of these characters, as a user writes it: UTF-8
    between quotes, a NUL joined in with char(0)."""
    pieces = []
    for i, part in enumerate(text.split("\0")):
        if i > 0:
            pieces.append("char(0)")
        if part:
            pieces.append("'%s'" % part.replace("'", "''"))
    return " || ".join(pieces) or "''"


def quoted(value):
    """What SQL's quote() gives for a result."""
    if value is None:
        return "NULL"
    if isinstance(value, int):
        return str(value)
    return "'" + value.replace("'", "''") + "'"


DEFAULT_PATTERN, DEFAULT_SEPARATOR = "MM/dd/yy", "/"


def names_a_date(pattern, separator=None):
    """Whether a pattern (with this separator, or its own for None) names a
    date, by the rule the extension applies (temprix_format_init's), written
    out again here: three fields M|MM, d|dd, yy|yyyy in the order M-d-y,
    d-M-y or y-M-d, joined by one space or ASCII punctuation character."""
    own = [c for c in pattern if c not in "Mdy"]
    if not own:
        return False
    sep = own[0]
    if separator is not None and separator != sep:
        return False
    if not (" " <= sep <= "~" and not sep.isalnum()):
        return False
    kinds = {"M": "M", "MM": "M", "d": "d", "dd": "d", "yy": "y", "yyyy": "y"}
    fields = pattern.split(sep)
    return len(fields) == 3 and all(f in kinds for f in fields) and \
        "".join(kinds[f] for f in fields) in ("Mdy", "dMy", "yMd")


def effective(row):
    """The pattern and separator a row of the tables runs under (None: the
    key is absent, so the default)."""
    pattern = DEFAULT_PATTERN if row["pattern"] is None else row["pattern"]
    separator = DEFAULT_SEPARATOR if row["separator"] is None else row["separator"]
    return pattern, separator


def expressible(row):
    """Whether SQL can hold a row's settings: the extension refuses a
    pattern and separator that name no date."""
    return names_a_date(*effective(row))


def settings(row):
    pattern, separator = effective(row)
    return ["SELECT temprix_set('short_date', %s);" % text_literal(pattern),
            "SELECT temprix_set('date_separator', %s);" % text_literal(separator),
            "SELECT temprix_set('year_window', %d);" % row["first_year"]]


def window_argument(first_year):
    """The per-call forms' window argument: left out for the 1900 window."""
    return "" if first_year == 1900 else ", %d" % first_year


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
    tojul_rows = [dict(r, first_year=r["century"] * 100) for r in cases["tojul"]] + cases["window_tojul"]
    for row in tojul_rows:
        if not expressible(row):
            continue
        p.setup(*settings(row))
        expected = None if row["text"] is None else row["expected"]
        p.value(row["what"], "tojul(%s)" % text_literal(row["text"]), expected)
        # The per-call form, under the same settings given as arguments.
        p.value(row["what"] + ": per call", "tojul(%s, %s%s)" % (
            text_literal(row["text"]), text_literal(effective(row)[0]), window_argument(row["first_year"])),
            expected)
    for row in cases["window_tojul"]:  # every text there has the strict form
        p.setup(*settings(row))
        p.value(row["what"], "tojul_strict(%s)" % text_literal(row["text"]), row["expected"])
        p.value(row["what"] + ": per call", "tojul_strict(%s, %s%s)" % (
            text_literal(row["text"]), text_literal(effective(row)[0]), window_argument(row["first_year"])),
            row["expected"])
    for row in cases["todate"]:
        p.setup(*settings(dict(row, first_year=1900)))
        p.value(row["what"], "todate(%d)" % row["day_number"], row["expected"])
        p.value(row["what"] + ": per call", "todate(%d, %s)" % (row["day_number"], text_literal(effective(row)[0])),
                row["expected"])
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

    # Every pattern of the tables: one that names no date is refused by
    # temprix_set and by the per-call forms, and leaves the settings as
    # they were; one that names a date is taken with its own separator.
    p.setup(*settings({"pattern": None, "separator": None, "first_year": 1900}))
    patterns = sorted({effective(r)[0] for t in ("strdate", "todate", "tojul", "lastday", "window_tojul")
                       for r in cases[t]})
    for pattern in patterns:
        sql = text_literal(pattern)
        if names_a_date(pattern):
            p.value("a pattern that names a date: " + pattern, "temprix_set('short_date', %s)" % sql, pattern)
            p.value("it is printed with its own separator: " + pattern, "todate(152443)",
                    pattern.replace("dd", "29").replace("d", "29").replace("MM", "02").replace("M", "2")
                    .replace("yyyy", "2000").replace("yy", "00"))
            p.value("as the per-call form prints it: " + pattern, "todate(152443) = todate(152443, %s)" % sql, 1)
            p.setup("SELECT temprix_set('short_date', NULL);")
        else:
            p.error("a pattern that names no date: " + pattern, "temprix_set('short_date', %s)" % sql,
                    "temprix_set('short_date'")
            p.value("the refused pattern changed nothing: " + pattern, "todate(150186)", "12/25/93")
            p.error("a per-call pattern that names no date: " + pattern, "tojul('12/25/93', %s)" % sql,
                    "tojul(): the pattern")
            p.error("a per-call pattern that names no date: " + pattern, "todate(150186, %s)" % sql,
                    "todate(): the pattern")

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
    # Text as characters: the rule the ways in that take strings share.
    p.setup(*settings({"pattern": None, "separator": None, "first_year": 1900}))
    for row in cases["string_texts"]:
        lit = string_literal(row["text"])
        strict = row["lenient"] if row["strict"] == "ok" else 0
        p.value(row["what"], "tojul(%s)" % lit, row["lenient"])
        p.value(row["what"] + ": strict", "tojul_strict(%s)" % lit, strict)
        p.value(row["what"] + ": per call", "tojul(%s, 'MM/dd/yy')" % lit, row["lenient"])
        p.value(row["what"] + ": strict per call", "tojul_strict(%s, 'MM/dd/yy')" % lit, strict)
    p.value("the latin-1 bytes themselves read as the characters",
            "tojul(CAST(X'3132B73235B73933' AS TEXT)) = tojul('12\u00b725\u00b793')", 1)
    p.value("TOJUL reads up to a NUL", "tojul(CAST(X'31322F32352F39330078' AS TEXT))", 150186)
    p.value("a NUL inside is not the strict form", "tojul_strict(CAST(X'31322F32352F39330078' AS TEXT))", 0)
    p.value("a text cast from an integer is read", "tojul(CAST(19931225 AS TEXT))", 0)
    p.value("a long text is read whole", "lastday('12/5/99' || printf('%.500c', 'x'))",
            day_number(datetime.date(1999, 12, 31)))
    # Lengths past 16 bits, where a narrowed length would cut the text.
    for tail, where in [("printf('%.70000c', 'x')", "past 65,536 bytes"),
                        ("printf('%.65528c', 'x')", "ending at 65,536 bytes")]:
        p.value("a text " + where + ": lastday", "lastday('12/5/99' || %s)" % tail,
                day_number(datetime.date(1999, 12, 31)))
        p.value("a text " + where + ": tojul", "tojul('12/25/93' || %s)" % tail, 150186)
        p.value("a text " + where + ": tojul per call", "tojul('25.12.1993' || %s, 'dd.MM.yyyy')" % tail, 150186)
        p.value("a text " + where + " is not the strict form", "tojul_strict('12/25/93' || %s)" % tail, 0)
        p.value("a text " + where + " with its date at the end", "tojul_strict(CAST(%s || '12/25/93' AS TEXT))" % tail, 0)
    p.value("a strict text of 65,544 bytes with a NUL after 8",
            "tojul_strict(CAST(X'31322F32352F393300' || printf('%.65535c', 'x') AS TEXT))", 0)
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
            "temprix_set('date_separator'): the separator is one character")
    p.error("a pattern as a number", "temprix_set('short_date', 12)",
            "temprix_set('short_date'): expected text or NULL, got an integer")
    p.value("the refused settings changed nothing", "todate(150186)", "12/25/93")
    p.value("a set pattern", "temprix_set('short_date', 'dd.MM.yyyy')", "dd.MM.yyyy")
    p.value("a pattern brings its own separator", "todate(150186)", "25.12.1993")
    p.value("and reads strictly with it", "tojul_strict('25.12.1993')", 150186)
    p.value("a set separator", "temprix_set('date_separator', '.')", ".")
    p.value("printed under them", "todate(150186)", "25.12.1993")
    p.value("a new separator goes into the pattern", "temprix_set('date_separator', '-')", "-")
    p.value("printed with it", "todate(150186)", "25-12-1993")
    p.value("read strictly with it", "tojul_strict('25-12-1993')", 150186)
    p.value("the old separator is no longer the strict form", "tojul_strict('25.12.1993')", 0)
    p.error("no separator", "temprix_set('date_separator', '')",
            "temprix_set('date_separator', ''): the pattern 'dd-MM-yyyy' needs a separator")
    p.error("a field letter as the separator", "temprix_set('date_separator', 'M')",
            "the pattern 'dd-MM-yyyy' needs a separator")
    p.error("a digit as the separator", "temprix_set('date_separator', '1')",
            "the pattern 'dd-MM-yyyy' needs a separator")
    p.value("the refused separators changed nothing", "todate(150186)", "25-12-1993")
    p.value("NULL restores the default separator", "temprix_set('date_separator', NULL)", "/")
    p.value("into the pattern", "todate(150186)", "25/12/1993")
    p.value("NULL restores the default pattern", "temprix_set('short_date', NULL)", "MM/dd/yy")
    p.value("printed under the defaults", "todate(150186)", "12/25/93")
    p.value("a separator set first", "temprix_set('date_separator', '.')", ".")
    p.value("goes into the default pattern", "todate(150186)", "12.25.93")
    p.value("then a pattern", "temprix_set('short_date', 'yyyy-MM-dd')", "yyyy-MM-dd")
    p.value("which brings its own", "todate(150186)", "1993-12-25")
    p.error("the empty pattern", "temprix_set('short_date', '')",
            "temprix_set('short_date', ''): the pattern names no date (a pattern is three fields")
    p.error("a word", "temprix_set('short_date', 'hello')", "the pattern names no date")
    p.error("a pattern without a separator", "temprix_set('short_date', 'yyyyMMdd')", "the pattern names no date")
    p.value("the refused patterns changed nothing", "todate(150186)", "1993-12-25")
    p.setup("SELECT temprix_set('short_date', NULL);")
    p.value("NULL restores the separator too", "todate(150186)", "12/25/93")

    # The per-call forms: their arguments, and no setting, decide.
    for f, args in [("tojul", "'12/25/93'"), ("tojul_strict", "'12/25/93'"), ("todate", "150186")]:
        p.value("NULL text gives NULL", "%s(NULL, 'MM/dd/yy')" % f, None)
        p.value("a NULL pattern gives NULL", "%s(%s, NULL)" % (f, args), None)
        p.error("a pattern that is not text", "%s(%s, 12)" % (f, args),
                f + "(): expected a pattern (text), got an integer")
        p.error("a pattern as a blob", "%s(%s, X'4D4D2F64642F7979')" % (f, args),
                f + "(): expected a pattern (text), got a blob")
        p.error("a pattern with a NUL inside", "%s(%s, CAST(X'4D4D2F64642F797900' AS TEXT))" % (f, args),
                f + "(): the pattern 'MM/dd/yy' names no date")
    for f in ["tojul", "tojul_strict"]:
        p.value("a NULL window gives NULL", "%s('12/25/93', 'MM/dd/yy', NULL)" % f, None)
        p.error("a window as text", "%s('12/25/93', 'MM/dd/yy', '1950')" % f,
                f + "(): expected a first year (an integer) for the window, got text")
        for year in [1499, 9901, 0, -1950, 1900 + 65536, 2**31 + 1900]:
            p.error("a window outside 1500 to 9900: %d" % year, "%s('12/25/93', 'MM/dd/yy', %d)" % (f, year),
                    f + "(): the first year must be 1500 to 9900, not %d" % year)
        p.error("an integer is no date text", "%s(150186, 'MM/dd/yy')" % f, f + "(): expected date text, got an integer")
        p.error("a blob is no date text", "%s(X'31322F32352F3933', 'MM/dd/yy')" % f,
                f + "(): expected date text, got a blob")
    p.error("text is no day number", "todate('150186', 'MM/dd/yy')", "todate(): expected a day number (an integer), got text")
    p.error("past 32 bits", "todate(2147483648, 'MM/dd/yy')", "todate(): 2147483648 is out of the range of day numbers")
    p.value("TOJUL reads up to a NUL, per call too", "tojul(CAST(X'31322F32352F39330078' AS TEXT), 'MM/dd/yy')", 150186)
    p.value("a NUL inside is not the strict form, per call too",
            "tojul_strict(CAST(X'31322F32352F39330078' AS TEXT), 'MM/dd/yy')", 0)
    p.setup("SELECT temprix_set('year_window', 1950);", "SELECT temprix_set('short_date', 'dd.MM.yyyy');")
    p.value("the shared window does not reach the per-call forms", "tojul('12/25/49', 'MM/dd/yy')",
            day_number(datetime.date(1949, 12, 25)))
    p.value("nor the shared pattern", "todate(150186, 'MM/dd/yy')", "12/25/93")
    p.value("the per-call window", "tojul('12/25/49', 'MM/dd/yy', 1950)", day_number(datetime.date(2049, 12, 25)))
    p.setup("SELECT temprix_set('year_window', NULL);", "SELECT temprix_set('short_date', NULL);")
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
    r = subprocess.run([shell, ":memory:"], input=script.encode("utf-8"), capture_output=True, timeout=120)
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


# ---- The per-call forms in the schema ----------------------------------------
def connect(ext, path=":memory:"):
    db = sqlite3.connect(path)
    db.enable_load_extension(True)
    db.load_extension(ext)
    db.enable_load_extension(False)
    return db


def german_dates():
    """(id, text) rows in dd.MM.yyyy, one in nine naming no date, with
    repeated dates so that an index lookup finds several rows."""
    rows = []
    for i in range(3000):
        d = datetime.date(1990, 1, 1) + datetime.timedelta(days=(i * 37) % 4000)
        text = "%02d.%02d.%04d" % (d.day, d.month, d.year) if i % 9 else "%d.02.%d" % (29 + i % 3, 1990 + i % 10)
        rows.append((i, text))
    return rows


def schema(ext, tmp):
    """An index on tojul(d, pattern) that a query uses, a generated column
    and a CHECK constraint, each giving what the one-argument forms give
    under the same settings; the one-argument forms stay out of the schema."""
    problems = []
    path = os.path.join(tmp, "schema.db")
    db = connect(ext, path)
    rows = german_dates()
    db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, d TEXT)")
    db.executemany("INSERT INTO t VALUES (?, ?)", rows)
    db.execute("CREATE INDEX t_day ON t (tojul(d, 'dd.MM.yyyy'))")
    db.commit()
    db.execute("SELECT temprix_set('short_date', 'dd.MM.yyyy')")

    plan = " ".join(r[3] for r in db.execute(
        "EXPLAIN QUERY PLAN SELECT id FROM t WHERE tojul(d, 'dd.MM.yyyy') BETWEEN ? AND ?", (147000, 147100)))
    if "USING INDEX t_day" not in plan:
        problems.append("the range query does not use the index: %s" % plan)
    lookups = 0
    for low, high in [(149000, 149000), (149500, 149600), (0, 0), (148000, 150000), (1, 11390164)]:
        by_index = db.execute("SELECT id FROM t WHERE tojul(d, 'dd.MM.yyyy') BETWEEN ? AND ? ORDER BY id",
                              (low, high)).fetchall()
        by_scan = db.execute("SELECT id FROM t NOT INDEXED WHERE tojul(d) BETWEEN ? AND ? ORDER BY id",
                             (low, high)).fetchall()
        lookups += len(by_index)
        if by_index != by_scan or not by_index:
            problems.append("days %d to %d: %d rows through the index, %d by tojul(d) under the settings"
                            % (low, high, len(by_index), len(by_scan)))
    # The index holds what the expression gives now, row for row.
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
        problems.append("integrity_check: the index does not match its expression")

    db.execute("SELECT temprix_set('year_window', 1950)")
    db.execute("SELECT temprix_set('short_date', 'dd.MM.yy')")
    db.execute("""CREATE TABLE g (d TEXT,
                    day INTEGER GENERATED ALWAYS AS (tojul(d, 'dd.MM.yy', 1950)) VIRTUAL,
                    iso TEXT GENERATED ALWAYS AS (todate_iso(NULLIF(tojul(d, 'dd.MM.yy', 1950), 0))) STORED,
                    back TEXT GENERATED ALWAYS AS (todate(tojul(d, 'dd.MM.yy', 1950), 'dd.MM.yy')) STORED)""")
    short = [(t[:6] + t[8:],) for _, t in rows]  # the same dates with two-digit years
    db.executemany("INSERT INTO g (d) VALUES (?)", short)
    differ = db.execute("""SELECT count(*) FROM g WHERE day IS NOT tojul(d)
                             OR iso IS NOT todate_iso(NULLIF(tojul(d), 0)) OR back IS NOT todate(tojul(d))""").fetchone()[0]
    named = db.execute("SELECT count(*) FROM g WHERE day <> 0").fetchone()[0]
    if differ or not 0 < named < len(short):
        problems.append("generated columns: %d rows differ from the one-argument forms, %d of %d name a date"
                        % (differ, named, len(short)))

    db.execute("SELECT temprix_set('short_date', 'yyyy-MM-dd')")
    db.execute("SELECT temprix_set('year_window', NULL)")
    db.execute("CREATE TABLE c (d TEXT CHECK (tojul_strict(d, 'yyyy-MM-dd') <> 0))")
    texts = ["1993-12-25", "2000-2-29", "1900-02-29", "1993-12-25x", "93/12/25", "1993-13-01", "",
             "12/25/93", "32767-12-31", "1582-10-15", "1582-10-16", "1993-12-2 "]
    for text in texts:
        try:
            db.execute("INSERT INTO c VALUES (?)", (text,))
            taken = True
        except sqlite3.IntegrityError as e:
            taken = False
            if "CHECK constraint failed" not in str(e):
                problems.append("CHECK on %r: %s" % (text, e))
        strict = db.execute("SELECT tojul_strict(?)", (text,)).fetchone()[0] != 0
        if taken != strict:
            problems.append("CHECK %s %r, tojul_strict under the settings gives %s"
                            % ("took" if taken else "refused", text, "a date" if strict else "0"))
    db.commit()

    for expr in ["tojul(d)", "tojul_strict(d)", "todate(id)"]:
        try:
            db.execute("CREATE INDEX t_bad ON t (%s)" % expr)
            problems.append("an index on %s was accepted" % expr)
            db.execute("DROP INDEX t_bad")
        except sqlite3.OperationalError as e:
            if "non-deterministic" not in str(e):
                problems.append("an index on %s: %s" % (expr, e))
    db.execute("SELECT temprix_set('short_date', NULL)")
    db.close()

    # Another connection, under other settings, reads the same schema.
    db = connect(ext, path)
    db.execute("SELECT temprix_set('short_date', 'MM/dd/yy')")
    again = db.execute("SELECT count(*) FROM t WHERE tojul(d, 'dd.MM.yyyy') BETWEEN 1 AND 11390164").fetchone()[0]
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok" or again == 0:
        problems.append("reopened under other settings: integrity_check fails or no row found (%d)" % again)
    db.close()

    for problem in problems:
        print("FAIL schema: " + problem)
    if not problems:
        print("module: an index (%d rows found through it), generated columns and a CHECK constraint "
              "on the per-call forms agree with the one-argument forms" % lookups)
    return 1 if problems else 0


def sweep(ext):
    """The per-call forms against the one-argument forms under the same
    settings, over every day number at a stride of 997 (and past both ends) and
    every text todate prints for them, in every order and width."""
    db = connect(ext)
    problems = []
    checked = 0
    for pattern in ["MM/dd/yy", "M/d/yyyy", "dd.MM.yyyy", "d-M-yy", "yyyy-MM-dd", "yy MM dd", "yy/M/d"]:
        for window in [1900, 1950, 9900]:
            db.execute("SELECT temprix_set('short_date', ?)", (pattern,))
            db.execute("SELECT temprix_set('year_window', ?)", (window,))
            row = db.execute("""
                WITH RECURSIVE n(x) AS (SELECT -2 UNION ALL SELECT x + 997 FROM n WHERE x < 11390164 + 997)
                SELECT count(*),
                       sum(todate(x) IS NOT todate(x, :p)),
                       sum(tojul(todate(x)) IS NOT tojul(todate(x), :p, :w)),
                       sum(tojul_strict(todate(x)) IS NOT tojul_strict(todate(x), :p, :w)),
                       sum(tojul(todate(x), :p, :w) <> 0)
                FROM n""", {"p": pattern, "w": window}).fetchone()
            checked += row[0]
            if row[1] or row[2] or row[3] or row[4] == 0:
                problems.append("%s, window %d: of %d day numbers, todate differs for %d, tojul for %d, "
                                "tojul_strict for %d; %d read back to a date" % ((pattern, window) + row))
    db.execute("SELECT temprix_set('short_date', NULL)")
    db.execute("SELECT temprix_set('year_window', NULL)")
    db.close()
    for problem in problems:
        print("FAIL sweep: " + problem)
    if not problems:
        print("module: %d day numbers, per call and under the settings alike" % checked)
    return 1 if problems else 0


def varying(ext, cases):
    """The rows of the window table as a table, read in one statement with
    the pattern and the window taken from columns, so that they change from
    row to row, and again with the pattern constant and the window from a
    column (the extension keeps a built format while the pattern stays the
    same)."""
    rows = [(k, r["text"], effective(r)[0], r["first_year"], r["expected"])
            for k, r in enumerate(cases["window_tojul"] + cases["window_tojul"][::-1])]
    db = connect(ext)
    db.execute("CREATE TABLE w (k INTEGER PRIMARY KEY, text TEXT, pattern TEXT, first_year, expected INTEGER)")
    db.executemany("INSERT INTO w VALUES (?, ?, ?, ?, ?)", rows)
    got = db.execute("SELECT k, tojul(text, pattern, first_year), tojul_strict(text, pattern, first_year) "
                     "FROM w ORDER BY k").fetchall()
    # The pattern as a parameter, constant in the statement, the window
    # from a column: the kept format must not serve another window.
    for pattern in sorted({r[2] for r in rows}):
        got += db.execute("SELECT k, tojul(text, ?1, first_year), tojul_strict(text, ?1, first_year) "
                          "FROM w WHERE pattern = ?1 ORDER BY k", (pattern,)).fetchall()
    wrong = [(k, a, b, rows[k]) for k, a, b in got if a != rows[k][4] or b != rows[k][4]]
    if len(got) != 2 * len(rows):
        wrong.append("%d results for %d rows read twice" % (len(got), len(rows)))
    db.execute("UPDATE w SET first_year = CAST(first_year AS TEXT) WHERE k = 5")
    try:
        db.execute("SELECT tojul(text, 'MM/dd/yy', first_year) FROM w WHERE pattern = 'MM/dd/yy' "
                   "ORDER BY k").fetchall()
        wrong.append("a window of text in row 5 was taken")
    except sqlite3.OperationalError as e:
        if "expected a first year (an integer)" not in str(e):
            wrong.append("a window of text in row 5: %s" % e)
    db.close()
    for w in wrong[:10]:
        print("FAIL varying pattern and window: %r" % (w,))
    if not wrong:
        print("module: %d rows with the pattern and window from columns, as the table says" % len(rows))
    return 1 if wrong else 0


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
    failures += sweep(ext)
    failures += varying(ext, cases)
    with tempfile.TemporaryDirectory(prefix="temprix-sqlite-") as tmp:
        failures += bulk(ext, shell, tmp)
        failures += schema(ext, tmp)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
