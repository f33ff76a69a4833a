#!/usr/bin/env python3
"""temprix check --csv on a corpus of tricky files (tests/cli/csv/) and on
generated ones (a field larger than a read block, a record beyond the
tool's limit), each compared byte for byte with an output derived here:

- a small splitter of this file finds each record's raw fields (byte
  spans, quoted or not) and its starting line; Python's csv module must
  read the same field values from the input, so the splitter is checked
  against an independent reader;
- the day number of each chosen value comes from `temprix tojul` (the
  library through the tool), its ISO text from Python's datetime;
- the expected output is the input with only the chosen fields' bytes
  replaced (a quoted field stays quoted), and the expected diagnostics
  name the file, the record's first line and the column.

Usage: csv_test.py PATH_TO_TEMPRIX"""

import csv
import datetime
import io
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "csv")
BOM = b"\xef\xbb\xbf"
LIMIT = 16 << 20  # the tool's longest record held whole
DAY0 = datetime.date(1582, 10, 15)
SHOWN = 256  # the most bytes of a value a diagnostic quotes

# (file, columns as given, options): options may hold "delimiter",
# "no_header", "print" (number or iso), "trim", "settings" (tool options).
CASES = [
    ("quotes.csv", ["born"], {"print": "iso"}),
    ("quotes.csv", ["born", "note"], {}),
    ("newlines.csv", ["born"], {"print": "iso"}),
    ("newlines.csv", ["2"], {}),
    ("crlf.csv", ["born"], {"print": "iso"}),
    ("bom.csv", ["born"], {"print": "iso"}),
    ("bom.csv", ["1"], {"no_header": True}),
    ("empty_fields.csv", ["born", "4"], {}),
    ("no_final_newline.csv", ["born"], {"print": "iso"}),
    ("no_final_newline_quoted.csv", ["born"], {"print": "iso"}),
    ("ragged.csv", ["born"], {"print": "iso"}),
    ("ragged.csv", ["4"], {}),
    ("data.tsv", ["born", "city"], {"delimiter": "\t", "print": "iso"}),
    ("semicolon.csv", ["born"],
     {"delimiter": ";", "print": "iso", "settings": ["--short-date", "dd.MM.yyyy", "--date-sep", "."]}),
    ("quoted_header.csv", ['date "of" birth'], {"print": "iso"}),
    ("unicode.csv", ["born"], {"print": "iso"}),
    ("padded.csv", ["born"], {"print": "iso", "trim": True}),
    ("padded.csv", ["born"], {"print": "iso"}),
    ("two_columns.csv", ["to", "from"], {"print": "iso"}),
    ("big_field.csv", ["born"], {"print": "iso"}),
    ("big_value.csv", ["born"], {}),
    ("beyond_limit.csv", ["born"], {"print": "iso"}),
    ("utf8_values.csv", ["born"], {}),
    ("huge_header.csv", ["2"], {"print": "iso"}),
]


def generated():
    """Files too large to keep in the repository."""
    # A 3 MB quoted field with quotes and line breaks before the date
    # column, then enough rows to cross several read blocks.
    big = b'"' + (b'x""y,z\n' * 450_000) + b'"'
    rows = b"".join(b"r%d,%d/%d/19%02d\n" % (i, i % 12 + 1, i % 28 + 1, i % 100) for i in range(60_000))
    yield "big_field.csv", b"note,born\n" + big + b",12/25/93\n" + rows + b"last,2/30/93"
    # A bad value of 300 kB in the chosen column, quoted and not, is named
    # by its start.
    yield "big_value.csv", (b"born,x\n2/30/93" + b" " * 300_000 + b",a\n\"13/1/99" + b"x" * 300_000 +
                            b"\",b\n12/25/93,c\n" + b"7" * 256 + b"\n" + b"8" * 257 + b"\n")
    # One record beyond the limit, with a quoted line break in it, between
    # ordinary ones.
    # One just beyond the limit, one far beyond it (handed on while it is
    # still being read), then a bad date whose line number must count the
    # line breaks inside both.
    huge = b'"' + b"q" * (LIMIT // 2) + b"\n" + b"q" * (LIMIT // 2) + b'"'
    huger = b'"' + b"q\n" * (LIMIT // 2) + b"\"\"" * (LIMIT // 4) + b'"'
    # Long values cut in a diagnostic where a character of two, three or
    # four bytes crosses the cut; controls a terminal would act on (C1,
    # bidirectional overrides) and bytes of no UTF-8 character, escaped.
    cut = b"".join(b"x" * (SHOWN - k) + ch * 3 + b"\n"
                   for ch in ("\u00e9".encode(), "\u20ac".encode(), "\U0001F600".encode())
                   for k in (1, 2, 3))
    yield "utf8_values.csv", (b"born\n" + cut + "\u0085\u202e12/25/93\u2066\u061c".encode() +
                              b"\n\xc0\xaf\xed\xa0\x80\xff\x9b\n\xe2\x80\n")
    # A header beyond the limit: with the column given by number it is
    # reported and copied, and the records after it are converted.
    yield "huge_header.csv", (b'"' + b"h" * LIMIT + b'",born\n' + b"a,12/25/93\nb,2/30/93\r\nc,1/1/2000")
    yield "beyond_limit.csv", (b"note,born\nn,12/25/93\n" + huge + b",1/1/2000\nm,7/4/76\n" + huger +
                               b",1/1/2000\r\no,2/30/93\n")


class Unsplittable(Exception):
    pass


def split(data, delim):
    """(start, end, line, fields, problem) for each record; fields are
    (begin, end, quoted) byte spans; problem is None, ("quote", i) for an
    unterminated quote or ("after", i) for text after a closing quote."""
    records = []
    n = len(data)
    i = 0
    line = 1
    while i < n:
        start = i
        if start == 0 and data.startswith(BOM):
            i = 3
        fields = []
        problem = None
        feeds = 0
        while True:
            if i < n and data[i:i + 1] == b'"':
                j = i + 1
                while True:
                    k = data.find(b'"', j)
                    if k < 0:
                        problem = problem or ("quote", len(fields))
                        k = n - 1
                        break
                    if data[k + 1:k + 2] == b'"':
                        j = k + 2
                        continue
                    break
                feeds += data.count(b"\n", i, k + 1)
                begin, i = i, k + 1
                if i < n and data[i:i + 1] not in (delim, b"\n") and data[i:i + 2] != b"\r\n" \
                        and data[i:] != b"\r":
                    problem = problem or ("after", len(fields))
                    while i < n and data[i:i + 1] not in (delim, b"\n"):
                        i += 1
                fields.append((begin, i, True))
            else:
                j = i
                while j < n and data[j:j + 1] not in (delim, b"\n"):
                    j += 1
                e = j
                if e > i and data[e - 1:e] == b"\r" and (j == n or data[j:j + 1] == b"\n"):
                    e -= 1
                fields.append((i, e, False))
                i = j
            if i >= n:
                break
            if data[i:i + 1] == delim:
                i += 1
                continue
            if data[i:i + 1] == b"\r":
                i += 1
            i += 1  # the LF
            break
        records.append((start, min(i, n), line, fields, problem))
        line += 1 + feeds
    return records


def value(data, span):
    begin, end, quoted = span
    raw = data[begin:end]
    if quoted:
        return raw[1:-1].replace(b'""', b'"')
    return raw


def check_splitter(data, delim, records, what):
    """Python's csv module reads the same values (files without problems)."""
    if any(r[4] for r in records):
        return
    text = data[3:] if data.startswith(BOM) else data
    reader = csv.reader(io.StringIO(text.decode("latin-1"), newline=""),
                        delimiter=delim.decode(), strict=True)
    csv.field_size_limit(len(data) + 1)
    theirs = [[f.encode("latin-1") for f in row] for row in reader]
    ours = [[value(data, f) for f in r[3]] for r in records]
    if theirs != ours:
        raise Unsplittable("%s: the splitter and Python's csv module differ:\n  %r\n  %r"
                           % (what, ours[:5], theirs[:5]))


# Code points a diagnostic escapes although they are well-formed UTF-8: the
# C1 controls and the bidirectional formatting characters.
INVISIBLE = set(range(0x80, 0xA0)) | {0x61C, 0x200E, 0x200F} | set(range(0x202A, 0x202F)) \
    | set(range(0x2066, 0x206A))


def quoted(text):
    """The tool's quoting: Python's strict UTF-8 decoder decides what is a
    character; anything else is a byte, escaped."""
    out = [b'"']
    i = 0
    while i < len(text):
        c = text[i]
        if c in b'"\\':
            out.append(b"\\" + bytes([c]))
            i += 1
            continue
        if c < 0x80:
            out.append(bytes([c]) if 0x20 <= c < 0x7F else b"\\x%02x" % c)
            i += 1
            continue
        for n in (2, 3, 4):
            try:
                ch = text[i:i + n].decode("utf-8")
            except UnicodeDecodeError:
                continue
            out.append(b"\\u%04x" % ord(ch) if ord(ch) in INVISIBLE else text[i:i + n])
            i += n
            break
        else:
            out.append(b"\\x%02x" % c)
            i += 1
    out.append(b'"')
    return b"".join(out)


def shown_start(v):
    """The start of a long value a diagnostic shows: at most SHOWN bytes,
    not ending inside a UTF-8 character."""
    if len(v) <= SHOWN:
        return v
    for n in range(SHOWN, SHOWN - 4, -1):
        if v[n] & 0xC0 != 0x80:
            return v[:n]
    return v[:SHOWN]


def day_numbers(tool, values, settings, env):
    """TOJUL of each value through the tool.  An argument has at most 128 kB,
    so a longer value goes as its first 1000 bytes: the library reads three
    fields and ignores the rest, and the long values of the corpus end
    their third field within their first ten bytes."""
    if not values:
        return {}
    args = [tool] + settings + ["tojul", "--"] + [v[:1000].decode("latin-1") for v in values]
    out = subprocess.run([a.encode("latin-1") if isinstance(a, str) else a for a in args],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env).stdout
    numbers = [int(x) for x in out.split()]
    assert len(numbers) == len(values), "tojul printed %d results for %d values" % (len(numbers), len(values))
    return dict(zip(values, numbers))


def expected(tool, name, data, columns, opts, env):
    delim = opts.get("delimiter", ",").encode()
    records = split(data, delim)
    check_splitter(data, delim, records, name)
    header = not opts.get("no_header")
    trim = opts.get("trim")
    out, err = [], []
    status = 0

    def diag(line, what):
        err.append(name.encode() + b":%d: " % line + what + b"\n")

    body = records
    chosen = []  # (index, label)
    if header:
        names = [value(data, f) for f in records[0][3]] if not all(c.isdigit() for c in columns) else []
        for c in columns:
            if c.isdigit():
                chosen.append((int(c) - 1, b"column " + c.encode()))
            else:
                chosen.append((names.index(c.encode()), b"column " + quoted(c.encode())))
        out.append(data[records[0][0]:records[0][1]])
        if records[0][1] - records[0][0] > LIMIT:  # columns by number only
            diag(1, b"the header is longer than %d bytes; copied unchanged" % LIMIT)
            status = 1
        body = records[1:]
    else:
        chosen = [(int(c) - 1, b"column " + c.encode()) for c in columns]
    chosen.sort(key=lambda x: x[0])

    def clean(v):
        return v.strip(b" \t") if trim else v

    wanted = sorted({clean(value(data, r[3][i])) for r in body if not r[4] and r[1] - r[0] <= LIMIT
                     for i, _ in chosen if i < len(r[3])})
    numbers = day_numbers(tool, [v for v in wanted if b"\0" not in v], opts.get("settings", []), env)
    for start, end, line, fields, problem in body:
        raw = data[start:end]
        if end - start > LIMIT:
            diag(line, b"record is longer than %d bytes; copied unchanged" % LIMIT)
            out.append(raw)
            status = 1
            continue
        if problem:
            kind, i = problem
            if kind == "quote":
                diag(line, b"field %d: unterminated quote; the record runs to the end of the input and is "
                           b"copied unchanged" % (i + 1))
            else:
                diag(line, b"field %d: text after the closing quote; record copied unchanged" % (i + 1))
            out.append(raw)
            status = 1
            continue
        missing = [label for i, label in chosen if i >= len(fields)]
        if missing:
            diag(line, missing[0] + b" is missing: the record has %d field%s"
                 % (len(fields), b"" if len(fields) == 1 else b"s"))
            out.append(raw)
            status = 1
            continue
        cursor = start
        for i, label in chosen:
            begin, stop, was_quoted = fields[i]
            v = clean(value(data, fields[i]))
            n = numbers[v]
            if n == 0:
                shown = quoted(shown_start(v)) + (b"... (%d bytes)" % len(v) if len(v) > SHOWN else b"")
                diag(line, label + b": " + shown + b" is not a valid date")
                status = 1
            if opts.get("print") == "iso":
                text = b"" if n == 0 else (DAY0 + datetime.timedelta(days=n)).isoformat().encode()
            else:
                text = str(n).encode()
            out.append(data[cursor:begin])
            out.append(b'"' + text + b'"' if was_quoted else text)
            cursor = stop
        out.append(data[cursor:end])
    return b"".join(out), b"".join(err), status


# The most memory the widest record may take, whatever the column's number:
# its bytes, a read block, and the writer's buffers, with room for the
# sanitizers' quarantine; a span kept for every field up to the column
# would take 24 bytes a field, more than 400 MB here.
WIDEST_RSS_MB = 256


def check_widest_record(tool, tmp, env):
    """The last field of a record of the most fields the tool holds: 16 MiB
    of delimiters and its line feed, 16,777,216 fields."""
    path = os.path.join(tmp, "widest.csv")
    with open(path, "wb") as f:
        f.write(b"," * (LIMIT - 1) + b"\n")
    with open(path, "rb") as stdin, open(os.path.join(tmp, "widest.out"), "wb") as stdout:
        child = subprocess.Popen([tool, "check", "--csv", "--no-header", "--column", str(LIMIT), "--print", "iso"],
                                 stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=env)
        err = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
    with open(os.path.join(tmp, "widest.out"), "rb") as f:
        out = f.read()
    want_err = b'(standard input):1: column %d: "" is not a valid date\n' % LIMIT
    problems = []
    if os.waitstatus_to_exitcode(status) != 1 or err != want_err:
        problems.append("status %d, stderr %r" % (os.waitstatus_to_exitcode(status), err[:300]))
    if out != b"," * (LIMIT - 1) + b"\n":
        problems.append("output of %d bytes differs from the input" % len(out))
    if usage.ru_maxrss > WIDEST_RSS_MB * 1024:
        problems.append("%d MB of memory, more than %d MB" % (usage.ru_maxrss // 1024, WIDEST_RSS_MB))
    for p in problems:
        print("FAIL --column %d on a record of as many fields: %s" % (LIMIT, p))
    return 1 if problems else 0


def check_two_formats(tool, tmp, env):
    """Two columns in two formats in one pass give what two single-column
    passes give, one after the other, each under --short-date, and what
    Python's calendar says: born in dd.MM.yyyy, hired in MM/dd/yy (the
    1900 window), quoted and not, with impossible and malformed values."""
    rows = [b"id,born,hired,note"]
    want = [b"id,born,hired,note"]
    for i in range(3000):
        born = datetime.date(1583, 1, 1) + datetime.timedelta(days=(i * 7919) % 150000)
        hired = datetime.date(1900, 1, 1) + datetime.timedelta(days=(i * 104729) % 36524)
        b = b"%02d.%02d.%04d" % (born.day, born.month, born.year)
        h = b"%02d/%02d/%02d" % (hired.month, hired.day, hired.year % 100)
        nb, nh = (born - DAY0).days, (hired - DAY0).days
        if i % 17 == 3:
            b, nb = b"30.02.%04d" % born.year, 0      # no such day
        if i % 23 == 5:
            h, nh = b"x", 0                           # no date at all
        if i % 5 == 0:
            b, h = b'"' + b + b'"', b'"' + h + b'"'
        rows.append(b"%d,%s,%s,n" % (i, b, h))
        want.append(b"%d,%s,%s,n" % (i, b'"%d"' % nb if b.startswith(b'"') else b"%d" % nb,
                                     b'"%d"' % nh if h.startswith(b'"') else b"%d" % nh))
    data = b"\n".join(rows) + b"\n"
    want = b"\n".join(want) + b"\n"

    def run(args, stdin):
        r = subprocess.run([tool, "--no-locale"] + args, input=stdin, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=env)
        return r.stdout, r.stderr, r.returncode

    both = run(["check", "--csv", "--column", "born:dd.MM.yyyy", "--column", "hired:MM/dd/yy"], data)
    first = run(["--short-date", "dd.MM.yyyy", "check", "--csv", "--column", "born"], data)
    second = run(["--short-date", "MM/dd/yy", "check", "--csv", "--column", "hired"], first[0])

    def key(line):  # the line number, then born before hired
        return (int(line.split(b":")[1]), b'"hired"' in line)

    merged = sorted(first[1].splitlines() + second[1].splitlines(), key=key)
    problems = []
    if both[0] != want:
        problems.append("the two-column output is not Python's")
    if both[0] != second[0]:
        problems.append("the two-column output differs from two passes")
    if both[1].splitlines() != merged or not merged:
        problems.append("diagnostics differ: %r / %r" % (both[1][:200], b"\n".join(merged)[:200]))
    if both[2] != 1 or max(first[2], second[2]) != 1:
        problems.append("status %d, passes %d and %d" % (both[2], first[2], second[2]))
    for p in problems:
        print("FAIL two columns in two formats: " + p)
    return 1 if problems else 0


def main():
    tool = os.path.abspath(sys.argv[1])
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    failures = 0
    with tempfile.TemporaryDirectory(prefix="temprix-csv-") as tmp:
        # First, while this process is small: a child's peak memory counts
        # what it shared with this process before it ran the tool.
        failures += check_widest_record(tool, tmp, env)
        failures += check_two_formats(tool, tmp, env)
        for name, data in generated():
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(data)
        for name, columns, opts in CASES:
            path = os.path.join(CORPUS, name)
            if not os.path.exists(path):
                path = os.path.join(tmp, name)
            with open(path, "rb") as f:
                data = f.read()
            want_out, want_err, want_status = expected(tool, name, data, columns, opts, env)
            args = opts.get("settings", []) + ["check", "--csv"]
            for c in columns:
                args += ["--column", c]
            if "delimiter" in opts:
                args += ["--delimiter", opts["delimiter"]]
            if opts.get("no_header"):
                args.append("--no-header")
            if opts.get("trim"):
                args.append("--trim")
            if "print" in opts:
                args += ["--print", opts["print"]]
            # The file on standard input for one run, by name for the other,
            # so that both ways of reading are compared.
            for how in ("file", "stdin"):
                if how == "file":
                    result = subprocess.run([tool] + args + [name], cwd=os.path.dirname(path),
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
                    err = want_err
                else:
                    with open(path, "rb") as f:
                        result = subprocess.run([tool] + args, stdin=f, stdout=subprocess.PIPE,
                                                stderr=subprocess.PIPE, env=env)
                    err = want_err.replace(name.encode() + b":", b"(standard input):")
                problems = []
                if result.returncode != want_status:
                    problems.append("status %d, expected %d" % (result.returncode, want_status))
                if result.stdout != want_out:
                    at = next((i for i in range(min(len(result.stdout), len(want_out)))
                               if result.stdout[i] != want_out[i]), min(len(result.stdout), len(want_out)))
                    problems.append("stdout differs at byte %d:\n  got      %r\n  expected %r"
                                    % (at, result.stdout[max(0, at - 40):at + 40], want_out[max(0, at - 40):at + 40]))
                if result.stderr != err:
                    problems.append("stderr:\n  got      %r\n  expected %r" % (result.stderr[:600], err[:600]))
                if problems:
                    failures += 1
                    print("FAIL %s %s (%s)" % (name, " ".join(args), how))
                    for p in problems:
                        print("  " + p)
    runs = 2 * len(CASES) + 2
    print("%d of %d CSV runs as expected" % (runs - failures, runs))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
