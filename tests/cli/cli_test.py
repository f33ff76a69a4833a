#!/usr/bin/env python3
"""The temprix tool on a table of command lines: each row gives the
arguments, the files it needs, the environment and standard input, and the
exact standard output, standard error and exit status expected.

Usage: cli_test.py PATH_TO_TEMPRIX
Files are made in a fresh temporary directory; {dir} in arguments and in
the expected texts stands for it.  Every row runs under LC_ALL=C unless it
sets its own locale variables."""

import datetime
import os
import re
import subprocess
import sys
import tempfile

TRY = "Try 'temprix --help' for more information.\n"

INFO_1993 = (
    "day number      150186\n"
    "date text       12/25/93\n"
    "date parts      month 12, day 25, year 1993\n"
    "weekday         Saturday\n"
    "leap year       no\n"
    "days in month   31\n"
    "last day        12/31/93 (day number 150192)\n"
    "julian day      2449347\n"
)

# A file of many lines, longer than the tool's 1 MiB read block, so lines
# straddle block boundaries: known dates in turn, one invalid in seven.
CYCLE = [("12/25/93", "150186"), ("1/1/2000", "152384"), ("2/29/2000", "152443"),
         ("10/16/1582", "1"), ("12/31/32767", "11390164"), ("7/4/76", "143803"),
         ("2/30/93", "0")]
MANY = 200_000
MANY_TEXT = "".join(CYCLE[i % 7][0] + ("\r\n" if i % 3 == 0 else "\n") for i in range(MANY))
MANY_OUT = "".join(CYCLE[i % 7][1] + "\n" for i in range(MANY))
MANY_ERR = "".join('{dir}/many.txt:%d: "2/30/93" is not a valid date\n' % (i + 1)
                   for i in range(MANY) if i % 7 == 6)

LONGEST = "9" * 4096  # the longest line accepted

# Blocks of short refused lines, whose diagnostics outgrow what the parser
# writes for a block itself (256 KiB): the writer writes the rest.
REFUSED = 120_000
REFUSED_KINDS = [("2/30/93", '"2/30/93" is not a valid date'),
                 ("x", '"x" is malformed (expected a date such as 12/25/93)'),
                 ("7" * 4097, "line is longer than 4096 bytes")]
REFUSED_KIND = [2 if i % 10_000 == 9_999 else i % 2 for i in range(REFUSED)]
REFUSED_TEXT = "".join(REFUSED_KINDS[k][0] + "\n" for k in REFUSED_KIND)
REFUSED_ERR = "".join("{dir}/refused.txt:%d: %s\n" % (i + 1, REFUSED_KINDS[k][1])
                      for i, k in enumerate(REFUSED_KIND))

# --year-window auto starts 80 years before the current year, taken here
# from Python's clock and calendar (in UTC, as the row runs the tool): the
# window's first and last days.
DAY_ZERO = datetime.date(1582, 10, 15)
AUTO_FIRST = datetime.datetime.now(datetime.timezone.utc).year - 80
AUTO_TEXT = ["1/1/%02d" % (AUTO_FIRST % 100), "12/31/%02d" % ((AUTO_FIRST - 1) % 100)]
AUTO_OUT = "%d\n%d\n" % ((datetime.date(AUTO_FIRST, 1, 1) - DAY_ZERO).days,
                          (datetime.date(AUTO_FIRST + 99, 12, 31) - DAY_ZERO).days)
NAMES_NO_DATE = (": the pattern names no date (expected three fields, M or MM, d or dd, yy or yyyy, in the order "
                 "M d y, d M y or y M d, joined by one separator, e.g. dd.MM.yyyy)\n" + TRY)
WINDOW_RANGE = ": expected auto or a first year of 1500 to 9900\n" + TRY

FILES = {
    "valid.txt": "12/25/93\n1/1/2000\n",
    "mixed.txt": "12/25/93\n2/30/93\n\n13/1/99\n1/1/2000\n",
    "crlf.txt": "12/25/93\r\n2/29/2000\r\n",
    "nolf.txt": "12/25/93\n1/1/2000",
    "empty.txt": "",
    "strict.txt": "12/25/93\n12/25/93xyz\n 12/25/93\n12-25-93\n000000001225/93\n2/30/93\n1/1/2000\n",
    "overlong.txt": "x" * 5000 + "\n12/25/93\n" + "7" * 4097 + "\r\n" + LONGEST + "\r\n",
    "huge_line.txt": "1" * 3_000_000 + "\n12/25/93\n" + "2" * 2_000_000,
    "many.txt": MANY_TEXT,
    "many_valid.txt": "12/25/93\n" * MANY,
    "refused.txt": REFUSED_TEXT,
    "german.txt": "25.12.1993\n31.2.1993\n",
    "dmy.ini": "[intl]\nsShortDate=dd.MM.yyyy\nsDate=.\n",
    "bad.ini": "[intl]\nsShortDate dd.MM.yyyy\n",
    "empty_pattern.ini": "[intl]\nsShortDate=\nsDate=/\n",
    "no_sep.ini": "[intl]\nsShortDate=dd.MM.yyyy\nsDate=/\n",
    "days.txt": "Montag\nDienstag\nMittwoch\nDonnerstag\nFreitag\nSamstag\nSonntag\n",
    "days6.txt": "Mo\nTu\nWe\nTh\nFr\nSa\n",
    "days_crlf.txt": "Mo\r\nTu\r\nWe\r\nTh\r\nFr\r\nSa\r\nSu\r\n",
    "days_bom.txt": "\ufeffMo\nTu\nWe\nTh\nFr\nSa\nSu\n",
    "days_blank.txt": "Mo\nTu\n\nTh\nFr\nSa\nSu\n",
    "padded.txt": " 12/25/93\t\n\t \n12/25/93  \n  2/30/93\n",
    "people.csv": "name,born,city\r\nAl,12/25/93,Oslo\r\n\"Bo, Jr.\",\"2/30/93\",\"Rome\"\r\n"
                  "Cy,1/1/2000\r\n\"Di\nDo\",7/4/76,x\r\nEd\r\n",
    "quote_bad.csv": "name,born\nAl,\"12/25/93\"x\nBo,1/1/2000\nCy,\"7/4/76\n",
    "dup.csv": "born,born\n12/25/93,1/1/2000\n",
    "bom_only.csv": "\ufeff",
    "bom.txt": "\ufeff12/25/93\n\ufeff1/1/2000\n",
    "bom_only.txt": "\ufeff",
    "esc\x1b[31m.txt": "2/30/93\n",
    "no_end_1.csv": "a,b\n1,12/25/93",
    "no_end_2.csv": "a,b\r\n2,1/1/2000\r\n",
    "days_nul.txt": "\0Mo\nTu\nWe\nTh\nFr\nSa\nSu\n",
}

# (what, arguments, expected stdout, expected stderr, status, extra)
# extra: "stdin" text, "env" additions, "stdout_file" to redirect stdout,
# "prefix": compare stdout by its start only.
CASES = [
    # tojul / todate / lastday / dayname / info
    ("tojul, valid", ["tojul", "12/25/93", "1/1/2000"], "150186\n152384\n", "", 0, {}),
    ("tojul, one invalid", ["tojul", "12/25/93", "2/30/93"], "150186\n0\n",
     'temprix: "2/30/93" is not a valid date\n', 1, {}),
    ("tojul, quotes control characters", ["tojul", 'a"\t'], "0\n",
     'temprix: "a\\"\\x09" is not a valid date\n', 1, {}),
    ("diagnostics escape C1 controls and bidirectional formatting, keep other UTF-8",
     ["tojul", "x\u0085\u202e\u2069\u200f\u00e9\u20ac"], "0\n",
     'temprix: "x\\u0085\\u202e\\u2069\\u200f\u00e9\u20ac" is not a valid date\n', 1, {}),
    ("todate", ["todate", "150186", "0", "11390164"], "12/25/93\n10/15/82\n12/31/67\n", "", 0, {}),
    ("todate, out of range", ["todate", "-1"], "\n",
     "temprix: day number -1 names no date (day numbers run from 0 to 11390164)\n", 1, {}),
    ("todate, not a number", ["todate", "150186", "12/25/93"], "",
     "temprix: todate: 12/25/93 is not a day number\n" + TRY, 2, {}),
    ("todate, beyond 32 bits", ["todate", "99999999999"], "",
     "temprix: todate: 99999999999 is out of the range of day numbers\n" + TRY, 2, {}),
    ("lastday", ["lastday", "2/1/93", "2/10/2000"], "02/28/93\t149886\n02/29/00\t152443\n", "", 0, {}),
    ("lastday, invalid keeps the text", ["lastday", "2/30/93"], "2/30/93\t0\n",
     'temprix: "2/30/93" is not a valid date\n', 1, {}),
    ("dayname, English", ["dayname", "152384", "1", "7"], "Saturday\nSaturday\nFriday\n", "", 0, {}),
    ("dayname, day 0 has no name", ["dayname", "0"], "\n",
     "temprix: day number 0 has no weekday name\n", 1, {}),
    ("info from text", ["info", "12/25/93"], INFO_1993, "", 0, {}),
    ("info from a day number", ["info", "150186"], INFO_1993, "", 0, {}),
    ("info, leap year month end with a two-digit year", ["info", "2/10/2000"],
     "day number      152424\ndate text       02/10/00\ndate parts      month 2, day 10, year 2000\n"
     "weekday         Thursday\nleap year       yes\ndays in month   29\n"
     "last day        02/29/00 (day number 152443)\njulian day      2451585\n", "", 0, {}),
    ("info, invalid text", ["info", "2/30/93"], "", 'temprix: "2/30/93" is not a valid date\n', 1, {}),
    ("info, day 0", ["info", "0"], "",
     "temprix: day number 0 names no date (dates run from 1 to 11390164)\n", 1, {}),
    ("info takes one argument", ["info", "1", "2"], "",
     "temprix: info takes one date text or day number\n" + TRY, 2, {}),

    # check
    ("check, valid file", ["check", "{dir}/valid.txt"], "150186\n152384\n", "", 0, {}),
    ("check, mixed file", ["check", "{dir}/mixed.txt"], "150186\n0\n0\n0\n152384\n",
     '{dir}/mixed.txt:2: "2/30/93" is not a valid date\n'
     '{dir}/mixed.txt:3: "" is not a valid date\n'
     '{dir}/mixed.txt:4: "13/1/99" is not a valid date\n', 1, {}),
    ("check, day numbers of every length (dates from an independent calendar)", ["check"],
     "1\n9\n10\n99\n100\n999\n1000\n9999\n10000\n99999\n100000\n999999\n1000000\n9999999\n10000000\n"
     "11390164\n", "", 0,
     {"stdin": "10/16/1582\n10/24/1582\n10/25/1582\n1/22/1583\n1/23/1583\n7/10/1585\n7/11/1585\n"
                "3/1/1610\n3/2/1610\n7/29/1856\n7/30/1856\n9/10/4320\n9/11/4320\n11/8/28961\n"
                "11/9/28961\n12/31/32767\n"}),
    ("check, CRLF", ["check", "{dir}/crlf.txt"], "150186\n152443\n", "", 0, {}),
] + [
    # Lines whose text spans 8 to 16 bytes past a multiple of 256 (the line
    # and the NUL that ends it), in batches of eight or more: each vector
    # level of the column readers reads them whole, lenient and strict.
    row for level in ("portable", "sse41", "avx2", "avx512") for row in [
        ("check, lines of 263 bytes, column reader %s" % level, ["--no-locale", "check", "--print", "iso"],
         "1993-12-25\n" * 8, "", 0, {"stdin": ("12/25/1993" + " " * 253 + "\n") * 8, "env": {"TEMPRIX_SIMD": level}}),
        ("check, lines of 519 bytes, column reader %s" % level, ["--no-locale", "check"],
         "150186\n" * 9, "", 0, {"stdin": ("12/25/1993" + " " * 509 + "\n") * 9, "env": {"TEMPRIX_SIMD": level}}),
        ("check --strict, lines of 263 bytes, column reader %s" % level, ["--no-locale", "check", "--strict"],
         "0\n" * 8, "".join('(standard input):%d: "12/25/93%s" is malformed (expected a date such as 12/25/93)\n'
                             % (i + 1, "x" * 255) for i in range(8)), 1,
         {"stdin": ("12/25/93" + "x" * 255 + "\n") * 8, "env": {"TEMPRIX_SIMD": level}}),
    ]
] + [
    ("check, CRLF printed as text", ["check", "--print", "text", "{dir}/crlf.txt"],
     "12/25/93\n02/29/00\n", "", 0, {}),
    ("check, text: an invalid line prints empty", ["check", "--print=text", "{dir}/mixed.txt"],
     "12/25/93\n\n\n\n01/01/00\n",
     '{dir}/mixed.txt:2: "2/30/93" is not a valid date\n'
     '{dir}/mixed.txt:3: "" is not a valid date\n'
     '{dir}/mixed.txt:4: "13/1/99" is not a valid date\n', 1, {}),
    ("check, last line without LF", ["check", "{dir}/nolf.txt"], "150186\n152384\n", "", 0, {}),
    ("check, empty file", ["check", "{dir}/empty.txt"], "", "", 0, {}),
    ("check, missing file, the others still read", ["check", "{dir}/missing.txt", "{dir}/valid.txt"],
     "150186\n152384\n", "temprix: {dir}/missing.txt: No such file or directory\n", 2, {}),
    ("check, a directory", ["check", "{dir}"], "", "temprix: {dir}: Is a directory\n", 2, {}),
    ("check, standard input", ["check"], "150186\n0\n", '(standard input):2: "x" is not a valid date\n', 1,
     {"stdin": "12/25/93\nx\n"}),
    ("check, - among files", ["check", "{dir}/valid.txt", "-"], "150186\n152384\n1\n", "", 0,
     {"stdin": "10/16/1582\n"}),
    ("check, quiet keeps the diagnostics", ["check", "--quiet", "{dir}/mixed.txt"], "",
     '{dir}/mixed.txt:2: "2/30/93" is not a valid date\n'
     '{dir}/mixed.txt:3: "" is not a valid date\n'
     '{dir}/mixed.txt:4: "13/1/99" is not a valid date\n', 1, {}),
    ("check, strict", ["check", "--strict", "{dir}/strict.txt"], "150186\n0\n0\n0\n0\n0\n152384\n",
     '{dir}/strict.txt:2: "12/25/93xyz" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:3: " 12/25/93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:4: "12-25-93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:5: "000000001225/93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:6: "2/30/93" is not a valid date\n', 1, {}),
    ("check, strict under century 15: an impossible date, not malformed",
     ["check", "--strict", "--century", "15", "-"], "0\n0\n4089\n",
     '(standard input):1: "1/1/5" is not a valid date\n'
     '(standard input):2: "1/1/5x" is malformed (expected a date such as 12/25/93)\n', 1,
     {"stdin": "1/1/5\n1/1/5x\n12/25/93\n"}),
    ("check, strict with a NUL byte", ["check", "--strict"], "0\n",
     '(standard input):1: "12/25/93\\x00x" is malformed (expected a date such as 12/25/93)\n', 1,
     {"stdin": "12/25/93\0x\n"}),
    # Lines 8 bytes past a multiple of 256, whose length cut to a byte
    # would read them as "12/25/19" and "12/25/93" (eight lines: the vector
    # readers' blocks).
    ("check, a line of 263 bytes is read whole", ["--no-locale", "check", "--print", "iso"],
     "1993-12-25\n" * 8, "", 0, {"stdin": ("12/25/1993" + " " * 253 + "\n") * 8}),
    ("check, strict refuses a date and 255 x", ["--no-locale", "check", "--strict"], "0\n" * 8,
     "".join('(standard input):%d: "12/25/93%s" is malformed (expected a date such as 12/25/93)\n'
             % (i + 1, "x" * 255) for i in range(8)), 1,
     {"stdin": ("12/25/93" + "x" * 255 + "\n") * 8}),
    ("check, strict day first", ["check", "--strict", "--short-date", "dd.MM.yyyy", "--date-sep", "."],
     "150186\n0\n", '(standard input):2: "25/12/1993" is malformed (expected a date such as 25.12.1993)\n', 1,
     {"stdin": "25.12.1993\n25/12/1993\n"}),
    ("check, over-long lines are reported", ["check", "{dir}/overlong.txt"], "0\n150186\n0\n0\n",
     "{dir}/overlong.txt:1: line is longer than 4096 bytes\n"
     "{dir}/overlong.txt:3: line is longer than 4096 bytes\n"
     '{dir}/overlong.txt:4: "' + LONGEST + '" is not a valid date\n', 1, {}),
    ("check, lines longer than a read block", ["check", "{dir}/huge_line.txt"], "0\n150186\n0\n",
     "{dir}/huge_line.txt:1: line is longer than 4096 bytes\n"
     "{dir}/huge_line.txt:3: line is longer than 4096 bytes\n", 1, {}),
    ("check, many lines across read blocks", ["check", "{dir}/many.txt"], MANY_OUT, MANY_ERR, 1, {}),
    ("check, a write error", ["check", "{dir}/valid.txt"], None,
     "temprix: write error: No space left on device\n", 2, {"stdout_file": "/dev/full"}),
    ("check --jobs 3, many lines across read blocks", ["check", "--jobs", "3", "{dir}/many.txt"],
     MANY_OUT, MANY_ERR, 1, {}),
    ("check --jobs 3, many lines from a pipe", ["check", "--jobs=3"], MANY_OUT,
     MANY_ERR.replace("{dir}/many.txt", "(standard input)"), 1, {"stdin": MANY_TEXT}),
    ("check --jobs 4, lines longer than a read block", ["check", "--jobs", "4", "{dir}/huge_line.txt"],
     "0\n150186\n0\n",
     "{dir}/huge_line.txt:1: line is longer than 4096 bytes\n"
     "{dir}/huge_line.txt:3: line is longer than 4096 bytes\n", 1, {}),
    ("check --jobs 2, over-long lines", ["check", "--jobs", "2", "{dir}/overlong.txt"], "0\n150186\n0\n0\n",
     "{dir}/overlong.txt:1: line is longer than 4096 bytes\n"
     "{dir}/overlong.txt:3: line is longer than 4096 bytes\n"
     '{dir}/overlong.txt:4: "' + LONGEST + '" is not a valid date\n', 1, {}),
    ("check --jobs 2, files, a missing one and standard input",
     ["check", "--jobs", "2", "{dir}/mixed.txt", "{dir}/missing.txt", "-", "{dir}/nolf.txt"],
     "150186\n0\n0\n0\n152384\n0\n150186\n152384\n",
     '{dir}/mixed.txt:2: "2/30/93" is not a valid date\n'
     '{dir}/mixed.txt:3: "" is not a valid date\n'
     '{dir}/mixed.txt:4: "13/1/99" is not a valid date\n'
     "temprix: {dir}/missing.txt: No such file or directory\n"
     '(standard input):1: "x" is not a valid date\n', 2, {"stdin": "x\n"}),
    ("check --jobs 2, strict", ["check", "--jobs", "2", "--strict", "{dir}/strict.txt"],
     "150186\n0\n0\n0\n0\n0\n152384\n",
     '{dir}/strict.txt:2: "12/25/93xyz" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:3: " 12/25/93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:4: "12-25-93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:5: "000000001225/93" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/strict.txt:6: "2/30/93" is not a valid date\n', 1, {}),
    ("check --jobs 2, blocks of refused lines", ["check", "--jobs", "2", "--strict", "{dir}/refused.txt"],
     "0\n" * REFUSED, REFUSED_ERR, 1, {}),
    ("check --jobs 4, a write error among many blocks", ["check", "--jobs", "4", "{dir}/many_valid.txt"], None,
     "temprix: write error: No space left on device\n", 2, {"stdout_file": "/dev/full"}),

    # --print in another form, --trim
    ("check --print iso", ["check", "--print", "iso", "{dir}/mixed.txt"],
     "1993-12-25\n\n\n\n2000-01-01\n",
     '{dir}/mixed.txt:2: "2/30/93" is not a valid date\n'
     '{dir}/mixed.txt:3: "" is not a valid date\n'
     '{dir}/mixed.txt:4: "13/1/99" is not a valid date\n', 1, {}),
    ("check --print iso: years from 10000 in the expanded form", ["check", "--print", "iso"],
     "1582-10-16\n9999-12-31\n+10000-01-01\n+32767-12-31\n", "", 0,
     {"stdin": "10/16/1582\n12/31/9999\n1/1/10000\n12/31/32767\n"}),
    ("check --print PATTERN, read MM/dd/yy and write dd.MM.yyyy", ["check", "--print", "dd.MM.yyyy"],
     "25.12.1993\n05.01.2005\n", "", 0, {"stdin": "12/25/93\n1/5/2005\n"}),
    ("check --print PATTERN with --print-sep", ["check", "--print", "d/M/yy", "--print-sep", "/"],
     "5/1/05\n", "", 0, {"stdin": "1/5/05\n"}),
    ("check --print PATTERN leaves the input settings alone",
     ["--short-date", "dd.MM.yyyy", "--date-sep", ".", "check", "--print", "yyyy-MM-dd"],
     "1993-12-25\n\n", '(standard input):2: "12/25/93" is not a valid date\n', 1,
     {"stdin": "25.12.1993\n12/25/93\n"}),
    ("todate --print iso", ["todate", "--print", "iso", "150186", "0", "-1"], "1993-12-25\n1582-10-15\n\n",
     "temprix: day number -1 names no date (day numbers run from 0 to 11390164)\n", 1, {}),
    ("todate --print PATTERN", ["todate", "--print=yy-MM-dd", "150186"], "93-12-25\n", "", 0, {}),
    ("lastday --print iso: the month end readable in any century; invalid prints empty",
     ["lastday", "--print", "iso", "2/10/2000", "2/30/93"], "2000-02-29\t152443\n\t0\n",
     'temprix: "2/30/93" is not a valid date\n', 1, {}),
    ("--print number outside check", ["todate", "--print", "number", "1"], "",
     "temprix: --print number applies to check only\n" + TRY, 2, {}),
    ("--print for dayname", ["dayname", "--print", "iso", "1"], "",
     "temprix: --print applies to check, todate and lastday only\n" + TRY, 2, {}),
    ("--print PATTERN in an order the library cannot print", ["check", "--print", "yyyy/dd/MM"], "",
     "temprix: --print yyyy/dd/MM: the fields print in the order M d y, d M y or y M d, "
     "and the first character decides which\n" + TRY, 2, {}),
    ("--print PATTERN too long", ["check", "--print", "dd.MM.yyyy.x"], "",
     "temprix: --print dd.MM.yyyy.x: a pattern has at most 11 characters\n" + TRY, 2, {}),
    ("--print-sep not in the pattern", ["check", "--print", "dd.MM.yyyy", "--print-sep", "-"], "",
     "temprix: --print dd.MM.yyyy: the pattern holds no separator -\n" + TRY, 2, {}),
    ("--print PATTERN with a line feed", ["check", "--print", "dd\nMM.yyyy"], "",
     'temprix: --print "dd\\x0aMM.yyyy": a pattern holds no control characters\n' + TRY, 2, {}),
    ("--print-sep of a control character", ["check", "--print", "dd.MM.yyyy", "--print-sep", "\x1b"], "",
     'temprix: --print-sep "\\x1b": the separator is not a control character\n' + TRY, 2, {}),
    ("--short-date with a line feed", ["--short-date", "MM/dd\n/yy", "todate", "1"], "",
     'temprix: --short-date "MM/dd\\x0a/yy": a pattern holds no control characters\n' + TRY, 2, {}),
    ("--date-sep of a tab", ["--date-sep", "\t", "todate", "1"], "",
     'temprix: --date-sep "\\x09": the separator is not a control character\n' + TRY, 2, {}),
    ("--print-sep without a pattern", ["check", "--print-sep", "-"], "",
     "temprix: --print-sep needs --print PATTERN\n" + TRY, 2, {}),
    ("check --trim: blanks and tabs around a line", ["check", "--trim", "{dir}/padded.txt"],
     "150186\n0\n150186\n0\n",
     '{dir}/padded.txt:2: "" is not a valid date\n{dir}/padded.txt:4: "2/30/93" is not a valid date\n', 1, {}),
    ("check --strict --trim trims first", ["check", "--strict", "--trim", "{dir}/padded.txt"],
     "150186\n0\n150186\n0\n",
     '{dir}/padded.txt:2: "" is malformed (expected a date such as 12/25/93)\n'
     '{dir}/padded.txt:4: "2/30/93" is not a valid date\n', 1, {}),
    ("check --trim: the space-padded day glibc prints for bg_BG",
     ["--locale", "bg_BG.UTF-8", "check", "--trim", "--print", "iso"], "1900-05-06\n", "", 0,
     {"stdin": " 6.05.1900\n"}),
    ("check without --trim: the same text is no date", ["--locale", "bg_BG.UTF-8", "check"], "0\n",
     '(standard input):1: " 6.05.1900" is not a valid date\n', 1, {"stdin": " 6.05.1900\n"}),
    ("--trim outside check", ["tojul", "--trim", "1/1/93"], "", "temprix: --trim applies to check only\n" + TRY, 2, {}),

    # check --csv (the byte-exact corpus is tests/cli/csv_test.py)
    ("csv: the column by name, quoting and CRLF kept",
     ["check", "--csv", "--column", "born", "--print", "iso", "{dir}/people.csv"],
     'name,born,city\r\nAl,1993-12-25,Oslo\r\n"Bo, Jr.","",\"Rome\"\r\nCy,2000-01-01\r\n'
     '"Di\nDo",1976-07-04,x\r\nEd\r\n',
     '{dir}/people.csv:3: column "born": "2/30/93" is not a valid date\n'
     '{dir}/people.csv:7: column "born" is missing: the record has 1 field\n', 1, {}),
    ("csv: two columns by name and number, day numbers",
     ["check", "--csv", "--column", "2", "--column", "city", "--quiet", "{dir}/people.csv"], "",
     '{dir}/people.csv:2: column "city": "Oslo" is not a valid date\n'
     '{dir}/people.csv:3: column 2: "2/30/93" is not a valid date\n'
     '{dir}/people.csv:3: column "city": "Rome" is not a valid date\n'
     '{dir}/people.csv:4: column "city" is missing: the record has 2 fields\n'
     '{dir}/people.csv:5: column "city": "x" is not a valid date\n'
     '{dir}/people.csv:7: column 2 is missing: the record has 1 field\n', 1, {}),
    ("csv: a column not in the header", ["check", "--csv", "--column", "died", "{dir}/people.csv",
                                         "{dir}/valid.txt"], "",
     '{dir}/people.csv:1: column "died" is not in the header\n'
     '{dir}/valid.txt:1: column "died" is not in the header\n', 2, {}),
    ("csv: each file has its own header; a file without the column is skipped, the others converted",
     ["check", "--csv", "--column", "born", "--print", "iso", "{dir}/dup.csv", "{dir}/people.csv", "-"],
     'name,born,city\r\nAl,1993-12-25,Oslo\r\n"Bo, Jr.","",\"Rome\"\r\nCy,2000-01-01\r\n'
     '"Di\nDo",1976-07-04,x\r\nEd\r\nx,born\n1,2000-01-01\n',
     '{dir}/dup.csv:1: column "born" appears more than once in the header\n'
     '{dir}/people.csv:3: column "born": "2/30/93" is not a valid date\n'
     '{dir}/people.csv:7: column "born" is missing: the record has 1 field\n', 2,
     {"stdin": "x,born\n1,1/1/2000\n"}),
    ("csv: a name twice in the header", ["check", "--csv", "--column", "born", "{dir}/dup.csv"], "",
     '{dir}/dup.csv:1: column "born" appears more than once in the header\n', 2, {}),
    ("csv: text after a closing quote, an unterminated quote",
     ["check", "--csv", "--column", "born", "{dir}/quote_bad.csv"],
     'name,born\nAl,"12/25/93"x\nBo,152384\nCy,"7/4/76\n',
     "{dir}/quote_bad.csv:2: field 2: text after the closing quote; record copied unchanged\n"
     "{dir}/quote_bad.csv:4: field 2: unterminated quote; the record runs to the end of the input "
     "and is copied unchanged\n", 1, {}),
    ("csv: standard input, no header, tab delimiter, --trim",
     ["check", "--csv", "--no-header", "--column", "1", "--delimiter", "\\t", "--trim", "--print", "iso"],
     "1993-12-25\tx y\n\tz\n", '(standard input):2: column 1: "2/30/93" is not a valid date\n', 1,
     {"stdin": " 12/25/93 \tx y\n2/30/93\tz\n"}),
    ("csv: a pattern that holds the delimiter is quoted",
     ["check", "--csv", "--no-header", "--column", "2", "--print", "dd,MM,yyyy"],
     'a,"25,12,1993",b\n', "", 0, {"stdin": "a,12/25/93,b\n"}),
    ("csv: strict tells malformed from impossible",
     ["check", "--csv", "--no-header", "--column", "1", "--strict", "--quiet"], "",
     '(standard input):1: column 1: "12-25-93" is malformed (expected a date such as 12/25/93)\n'
     '(standard input):2: column 1: "2/30/93" is not a valid date\n', 1,
     {"stdin": "12-25-93\n2/30/93\n12/25/93\n"}),
    ("csv: strict under century 15, an impossible date, not malformed",
     ["check", "--csv", "--no-header", "--column", "1", "--strict", "--century", "15", "--print", "iso"],
     "\n\n1993-12-25\n",
     '(standard input):1: column 1: "1/1/5" is not a valid date\n'
     '(standard input):2: column 1: "1/1/5x" is malformed (expected a date such as 12/25/93)\n', 1,
     {"stdin": "1/1/5\n1/1/5x\n12/25/1993\n"}),
    ("csv: each column in its own format; --print text re-prints each in its own",
     ["check", "--csv", "--column", "born:dd.MM.yyyy", "--column", "hired:yy-MM-dd", "--print", "text"],
     "name,born,hired\nAl,25.12.1993,05-01-05\nBo,,\n", '(standard input):3: column "born": "30.02.1993" is not a valid date\n'
     '(standard input):3: column "hired": "13/01/99" is not a valid date\n', 1,
     {"stdin": "name,born,hired\nAl,25.12.1993,5-1-5\nBo,30.02.1993,13/01/99\n"}),
    ("csv: a pattern with ':' as its separator; a column without one keeps the settings",
     ["--short-date", "d/M/yyyy", "check", "--csv", "--no-header", "--column", "1:yyyy:MM:dd", "--column", "2",
      "--strict"], "150186,150186\n0,0\n",
     '(standard input):2: column 1: "1993-12-25" is malformed (expected a date such as 1993:12:25)\n'
     '(standard input):2: column 2: "12/25/1993" is not a valid date\n', 1,
     {"stdin": "1993:12:25,25/12/1993\n1993-12-25,12/25/1993\n"}),
    ("csv: a column's pattern reads two-digit years in the settings' window",
     ["--year-window", "1950", "check", "--csv", "--no-header", "--column", "1:dd.MM.yy"], "170640\n134480\n", "", 0,
     {"stdin": "25.12.49\n25.12.50\n"}),
    ("csv: a name that contains ':' is given by number", ["check", "--csv", "--column", "2:MM/dd/yy", "--print", "iso"],
     "id,at:start\n1,1993-12-25\n", "", 0, {"stdin": "id,at:start\n1,12/25/93\n"}),
    ("csv: a column's pattern that names no date", ["check", "--csv", "--column", "born:dd.MM.yyy"], "",
     'temprix: --column "born:dd.MM.yyy"' + NAMES_NO_DATE, 2, {}),
    ("csv: an empty pattern", ["check", "--csv", "--column", "born:"], "", 'temprix: --column "born:"' + NAMES_NO_DATE,
     2, {}),
    ("csv: a pattern with a control character", ["check", "--csv", "--column", "born:dd\n.MM.yyyy"], "",
     'temprix: --column "born:dd\\x0a.MM.yyyy": a pattern holds no control characters\n' + TRY, 2, {}),
    ("csv: --strict under a profile format that names no date, every column with its own",
     ["--profile", "{dir}/no_sep.ini", "check", "--csv", "--no-header", "--column", "1:dd.MM.yyyy", "--strict"],
     "150186\n", "", 0, {"stdin": "25.12.1993\n"}),
    ("--csv without --column", ["check", "--csv"], "", "temprix: --csv needs at least one --column\n" + TRY, 2, {}),
    ("--column without --csv", ["check", "--column", "born"], "",
     "temprix: --column, --delimiter and --no-header need --csv\n" + TRY, 2, {}),
    ("--no-header with a column name", ["check", "--csv", "--no-header", "--column", "born"], "",
     "temprix: --column born: without a header, columns are given by number\n" + TRY, 2, {}),
    ("--column 0", ["check", "--csv", "--column", "0"], "", "temprix: --column 0: columns are numbered from 1\n" + TRY, 2, {}),
    ("--column up to the fields of the longest record (16 MiB)",
     ["check", "--csv", "--no-header", "--column", "16777216", "--column", "0000000000016777215"], "a\n",
     "(standard input):1: column 0000000000016777215 is missing: the record has 1 field\n", 1, {"stdin": "a\n"}),
    ("--column beyond them", ["check", "--csv", "--column", "16777217"], "",
     "temprix: --column 16777217: no record has that many fields (at most 16777216)\n" + TRY, 2, {}),
    ("--column of many digits", ["check", "--csv", "--column", "000123456789"], "",
     "temprix: --column 000123456789: no record has that many fields (at most 16777216)\n" + TRY, 2, {}),
    # A byte order mark starts each input, not each line: the second one is text.
    ("check: a byte order mark at the start of each file is skipped",
     ["check", "{dir}/bom.txt", "{dir}/bom.txt"], "150186\n0\n150186\n0\n",
     '{dir}/bom.txt:2: "\ufeff1/1/2000" is not a valid date\n' * 2, 1, {}),
    ("check: and on standard input", ["check", "--strict"], "150186\n0\n",
     '(standard input):2: "\ufeff1/1/2000" is malformed (expected a date such as 12/25/93)\n', 1,
     {"stdin": "\ufeff12/25/93\n\ufeff1/1/2000\n"}),
    # A file name is shown as typed unless it holds what quoting escapes: then
    # quoted, so that it can neither forge a diagnostic line nor drive the terminal.
    ("a file name with an escape sequence is quoted", ["check", "{dir}/esc\x1b[31m.txt"], "0\n",
     '"{dir}/esc\\x1b[31m.txt":1: "2/30/93" is not a valid date\n', 1, {}),
    ("and with --csv", ["check", "--csv", "--no-header", "--column", "1", "{dir}/esc\x1b[31m.txt"], "0\n",
     '"{dir}/esc\\x1b[31m.txt":1: column 1: "2/30/93" is not a valid date\n', 1, {}),
    *[(f"a missing file name with a line break is quoted: {what}", args, "",
       'temprix: "{dir}/no\\x0asuch": No such file or directory\n', 2, {})
      for what, args in [("check", ["check", "{dir}/no\nsuch"]),
                         ("--csv", ["check", "--csv", "--column", "1", "--no-header", "{dir}/no\nsuch"]),
                         ("--day-names", ["--day-names", "{dir}/no\nsuch", "dayname", "1"]),
                         ("--profile", ["--profile", "{dir}/no\nsuch", "tojul", "1/1/93"])]],
    ("check: a file of a byte order mark only has no lines", ["check", "{dir}/bom_only.txt"], "", "", 0, {}),
    ("csv: a file of a byte order mark only is empty", ["check", "--csv", "--column", "born", "{dir}/bom_only.csv"],
     "\ufeff", "", 0, {}),
    ("csv: each file's last record is ended before the next file",
     ["check", "--csv", "--column", "b", "{dir}/no_end_1.csv", "{dir}/no_end_2.csv", "{dir}/no_end_1.csv"],
     "a,b\n1,150186\na,b\r\n2,152384\r\na,b\n1,150186", "", 0, {}),
    ("--column twice", ["check", "--csv", "--column", "born", "--column", "born"], "",
     "temprix: --column born is given twice\n" + TRY, 2, {}),
    ("one column by name and number", ["check", "--csv", "--column", "born", "--column", "2", "{dir}/people.csv"], "",
     '{dir}/people.csv:1: column "born" and column 2 are the same column\n', 2, {}),
    ("--delimiter of a quote", ["check", "--csv", "--column", "1", "--delimiter", '"'], "",
     "temprix: --delimiter \": expected one character other than a quote or a line end (\\t or tab for a tab)\n"
     + TRY, 2, {}),

    # settings
    ("--profile", ["--profile", "{dir}/dmy.ini", "tojul", "25.12.1993"], "150186\n", "", 0, {}),
    ("--profile, a bad file stops the tool", ["--profile", "{dir}/bad.ini", "tojul", "1/1/93"], "",
     "temprix: {dir}/bad.ini:2: expected key=value or [section]\n", 2, {}),
    ("--profile, a missing file", ["--profile", "{dir}/nope.ini", "tojul", "1/1/93"], "",
     "temprix: {dir}/nope.ini: No such file or directory\n", 2, {}),
    ("--profile, a file that never ends", ["--profile", "/dev/zero", "tojul", "1/1/93"], "",
     "temprix: /dev/zero: larger than 16 MiB, the most a profile file may hold\n", 2, {}),
    ("--short-date and --date-sep", ["todate", "150186", "--short-date", "yyyy-MM-dd", "--date-sep=-"],
     "1993-12-25\n", "", 0, {}),
    ("--short-date without --date-sep takes the pattern's separator",
     ["--short-date", "dd.MM.yyyy", "todate", "150186"], "25.12.1993\n", "", 0, {}),
    ("--short-date without --date-sep, year first", ["--short-date", "yyyy-MM-dd", "todate", "150186"],
     "1993-12-25\n", "", 0, {}),
    ("--short-date without --date-sep over a locale's separator", ["--short-date", "yyyy-MM-dd", "check"],
     "150186\n", "", 0, {"stdin": "1993-12-25\n", "env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("a profile pattern that names no date: kept, and the message blames it",
     ["--profile", "{dir}/empty_pattern.ini", "todate", "150186", "-1"], "\n\n",
     "temprix: cannot print day number 150186: the short-date format of --profile {dir}/empty_pattern.ini "
     "names no date\ntemprix: day number -1 names no date (day numbers run from 0 to 11390164)\n", 1, {}),
    ("a profile pattern without its separator", ["--profile", "{dir}/no_sep.ini", "todate", "150186"], "  25\n",
     "temprix: cannot print day number 150186: the short-date format of --profile {dir}/no_sep.ini "
     "names no date\n", 1, {}),
    ("a profile pattern that names no date, info",
     ["--profile", "{dir}/no_sep.ini", "info", "150186"],
     INFO_1993.replace("12/25/93", "  25").replace("12/31/93", "  31"),
     "temprix: cannot print day number 150186: the short-date format of --profile {dir}/no_sep.ini "
     "names no date\n", 1, {}),
    ("a profile pattern that names no date, lastday", ["--profile", "{dir}/no_sep.ini", "lastday", "2/1/93"],
     "  31\t149858\n", 'temprix: cannot print the month end of "2/1/93": the short-date format of --profile '
     '{dir}/no_sep.ini names no date\n', 1, {}),
    ("a profile pattern that names no date, another --print is fine",
     ["--profile", "{dir}/no_sep.ini", "todate", "--print", "iso", "150186"], "1993-12-25\n", "", 0, {}),
    ("a profile pattern that names no date refuses --strict", ["--profile", "{dir}/no_sep.ini", "check", "--strict"],
     "", "temprix: --strict: the short-date format of --profile {dir}/no_sep.ini names no date\n", 2, {}),
    ("a profile pattern that names no date refuses check --print text",
     ["--profile", "{dir}/empty_pattern.ini", "check", "--print", "text"], "",
     "temprix: --print text: the short-date format of --profile {dir}/empty_pattern.ini names no date\n", 2, {}),
    ("--short-date that names no date", ["--short-date", "hello", "todate", "150186"], "",
     'temprix: --short-date "hello"' + NAMES_NO_DATE, 2, {}),
    ("--short-date empty", ["--short-date", "", "todate", "150186"], "",
     'temprix: --short-date ""' + NAMES_NO_DATE, 2, {}),
    ("--short-date without the separator given", ["--short-date", "dd.MM.yyyy", "--date-sep", "/", "check"], "",
     'temprix: --short-date "dd.MM.yyyy" with --date-sep "/"' + NAMES_NO_DATE, 2, {}),
    ("--short-date with no separator", ["--short-date", "yyyyMMdd", "todate", "1"], "",
     'temprix: --short-date "yyyyMMdd"' + NAMES_NO_DATE, 2, {}),
    ("--short-date of a three-letter month", ["--short-date", "MMM/dd/yy", "tojul", "1/1/93"], "",
     'temprix: --short-date "MMM/dd/yy"' + NAMES_NO_DATE, 2, {}),
    ("--print PATTERN with a trailing separator", ["check", "--print", "MM/dd/yy/"], "",
     'temprix: --print "MM/dd/yy/"' + NAMES_NO_DATE, 2, {}),
    ("--date-sep alone that the default pattern does not use", ["--no-locale", "--date-sep", "-", "todate", "150186"], "  12\n",
     "temprix: cannot print day number 150186: the short-date format of the default MM/dd/yy with --date-sep - "
     "names no date\n", 1, {}),
    ("--short-date over the profile", ["--profile", "{dir}/dmy.ini", "--short-date", "d.M.yy", "todate", "152388"],
     "5.1.00\n", "", 0, {}),
    ("--short-date too long", ["--short-date", "dd.MM.yyyy.x", "todate", "1"], "",
     "temprix: --short-date dd.MM.yyyy.x: a pattern has at most 11 characters\n" + TRY, 2, {}),
    ("--date-sep of two characters", ["--date-sep", "./", "todate", "1"], "",
     "temprix: --date-sep ./: the separator is one character (or none)\n" + TRY, 2, {}),
    ("--century", ["--century", "20", "tojul", "12/25/05", "12/25/1905"], "154569\n118044\n", "", 0, {}),
    ("--century below the range", ["--century", "14", "tojul", "1/1/93"], "",
     "temprix: --century 14: the century must be 15 to 99\n" + TRY, 2, {}),
    ("--century above the range", ["--century=100", "tojul", "1/1/93"], "",
     "temprix: --century 100: the century must be 15 to 99\n" + TRY, 2, {}),
    ("--century not a number", ["--century", "x", "tojul", "1/1/93"], "",
     "temprix: --century x: the century must be 15 to 99\n" + TRY, 2, {}),
    ("--year-window", ["--year-window", "1950", "tojul", "12/25/49", "12/25/50", "12/25/1949", "12/25/949"],
     "170640\n134480\n134115\n134115\n", "", 0, {}),
    ("--year-window auto: 80 years back", ["--year-window=auto", "tojul"] + AUTO_TEXT, AUTO_OUT, "", 0,
     {"env": {"TZ": "UTC"}}),
    ("--year-window, lastday", ["--year-window", "1950", "lastday", "2/10/00", "2/1/49"],
     "02/29/00\t152443\n02/28/49\t170340\n", "", 0, {}),
    ("--year-window, check reads the month end back", ["check", "--year-window", "1950"],
     "152443\n170340\n", "", 0, {"stdin": "02/29/00\n02/28/49\n"}),
    ("--year-window, strict", ["check", "--strict", "--year-window", "1583", "-"], "36526\n78\n0\n0\n",
     '(standard input):3: "10/16/82x" is malformed (expected a date such as 12/25/93)\n'
     '(standard input):4: "2/29/82" is not a valid date\n', 1,
     {"stdin": "10/16/82\n1/1/83\n10/16/82x\n2/29/82\n"}),
    ("--year-window below the range", ["--year-window", "1499", "tojul", "1/1/93"], "",
     "temprix: --year-window 1499" + WINDOW_RANGE, 2, {}),
    ("--year-window above the range", ["--year-window=9901", "tojul", "1/1/93"], "",
     "temprix: --year-window 9901" + WINDOW_RANGE, 2, {}),
    ("--year-window of a century, not a year", ["--year-window", "19", "tojul", "1/1/93"], "",
     "temprix: --year-window 19" + WINDOW_RANGE, 2, {}),
    ("--year-window not a number", ["--year-window", "1950x", "tojul", "1/1/93"], "",
     "temprix: --year-window 1950x" + WINDOW_RANGE, 2, {}),
    ("--year-window and --century", ["--century", "20", "--year-window", "1950", "tojul", "1/1/93"], "",
     "temprix: --century and --year-window exclude each other\n" + TRY, 2, {}),
    ("--day-names", ["--day-names", "{dir}/days.txt", "dayname", "152384", "152385", "152386"],
     "Samstag\nSonntag\nMontag\n", "", 0, {}),
    ("--day-names with CRLF, in info", ["--day-names", "{dir}/days_crlf.txt", "info", "12/25/93"],
     INFO_1993.replace("Saturday", "Sa"), "", 0, {}),
    ("--day-names: a byte order mark is no part of Monday", ["--day-names", "{dir}/days_bom.txt", "dayname", "3"],
     "Mo\n", "", 0, {}),
    ("--day-names with six lines", ["--day-names", "{dir}/days6.txt", "dayname", "1"], "",
     "temprix: {dir}/days6.txt: expected 7 day names, one a line, Monday first; found 6\n", 2, {}),
    ("--day-names with eight lines", ["--day-names", "{dir}/days.txt.8", "dayname", "1"], "",
     "temprix: {dir}/days.txt.8: expected 7 day names, one a line, Monday first; found more than 7\n", 2, {}),
    ("--day-names with an empty line", ["--day-names", "{dir}/days_blank.txt", "dayname", "1"], "",
     "temprix: {dir}/days_blank.txt:3: empty day name\n", 2, {}),
    ("--day-names with a line that starts with NUL", ["--day-names", "{dir}/days_nul.txt", "dayname", "1"], "",
     "temprix: {dir}/days_nul.txt:1: a day name holds a NUL byte\n", 2, {}),
    ("--day-names from an endless source", ["--day-names", "/dev/zero", "dayname", "1"], "",
     "temprix: /dev/zero: larger than 64 KiB, the most a day-names file may hold\n", 2, {}),
    ("--day-names, a missing file", ["--day-names", "{dir}/nope.txt", "dayname", "1"], "",
     "temprix: {dir}/nope.txt: No such file or directory\n", 2, {}),

    # the locale
    ("LC_ALL=de_DE", ["todate", "150186"], "25.12.1993\n", "", 0, {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("LC_ALL=de_DE, day names", ["dayname", "152384"], "Samstag\n", "", 0, {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("LC_ALL=de_DE, check", ["check", "{dir}/german.txt"], "150186\n0\n",
     '{dir}/german.txt:2: "31.2.1993" is not a valid date\n', 1, {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("LC_TIME over LANG", ["todate", "150186"], "1993-12-25\n", "", 0,
     {"env": {"LC_ALL": None, "LANG": "de_DE.UTF-8", "LC_TIME": "sv_SE.UTF-8"}}),
    ("LANG alone", ["todate", "150186"], "25/12/93\n", "", 0, {"env": {"LC_ALL": None, "LANG": "en_GB.UTF-8"}}),
    ("options after the locale", ["--short-date", "yyyy-MM-dd", "--date-sep", "-", "todate", "150186"],
     "1993-12-25\n", "", 0, {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("--no-locale", ["--no-locale", "todate", "150186"], "12/25/93\n", "", 0, {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("--no-locale, English day names", ["--no-locale", "dayname", "152384"], "Saturday\n", "", 0,
     {"env": {"LC_ALL": "de_DE.UTF-8"}}),
    ("--locale", ["--locale", "cs_CZ.UTF-8", "todate", "152388"], "5.1.2000\n", "", 0, {}),
    ("--locale, day names", ["--locale", "fr_FR.UTF-8", "dayname", "152384"], "samedi\n", "", 0, {}),
    ("--locale not installed", ["--locale", "xx_NOWHERE", "todate", "1"], "",
     "temprix: locale xx_NOWHERE is not installed\n", 2, {}),
    ("--locale whose format does not map", ["--locale", "ja_JP.UTF-8", "todate", "150186"], "12/25/93\n",
     "temprix: warning: the date format of locale ja_JP.UTF-8 has no short-date pattern; "
     "using the default MM/dd/yy\n", 0, {}),
    ("--locale and --no-locale", ["--locale", "C", "--no-locale", "todate", "1"], "",
     "temprix: --locale and --no-locale exclude each other\n" + TRY, 2, {}),
    ("a user locale that is not installed falls back quietly", ["todate", "150186"], "12/25/93\n", "", 0,
     {"env": {"LC_ALL": "xx_NOWHERE.UTF-8"}}),

    # usage
    ("--help", ["--help"], "Usage: temprix [OPTION]... COMMAND [ARGUMENT]...\n", "", 0, {"prefix": True}),
    ("--version", ["--version"], "temprix 1.0.0\n", "", 0, {}),
    ("no command", [], "", "temprix: no command given\n" + TRY, 2, {}),
    ("unknown command", ["frobnicate"], "", "temprix: unknown command frobnicate\n" + TRY, 2, {}),
    ("unknown option", ["--bogus", "tojul", "1/1/93"], "", "temprix: unknown option --bogus\n" + TRY, 2, {}),
    ("an option without its value", ["tojul", "1/1/93", "--short-date"], "",
     "temprix: option --short-date needs a value\n" + TRY, 2, {}),
    ("a flag with a value", ["--quiet=yes", "check"], "", "temprix: option --quiet takes no value\n" + TRY, 2, {}),
    ("--print of another kind", ["check", "--print", "xml"], "",
     "temprix: --print xml: expected number, text, iso or a pattern with the fields d, M and y "
     "(e.g. dd.MM.yyyy)\n" + TRY, 2, {}),
    ("--jobs 0", ["check", "--jobs", "0"], "",
     "temprix: --jobs 0: the number of threads must be 1 to 256\n" + TRY, 2, {}),
    ("--jobs beyond the range", ["check", "--jobs=257"], "",
     "temprix: --jobs 257: the number of threads must be 1 to 256\n" + TRY, 2, {}),
    ("--jobs not a number", ["check", "--jobs", "-1"], "",
     "temprix: --jobs -1: the number of threads must be 1 to 256\n" + TRY, 2, {}),
    ("--jobs outside check", ["tojul", "--jobs", "2", "1/1/93"], "",
     "temprix: --jobs applies to check only\n" + TRY, 2, {}),
    ("--quiet outside check", ["tojul", "--quiet", "1/1/93"], "", "temprix: --quiet applies to check only\n" + TRY, 2, {}),
    ("--strict outside check", ["tojul", "--strict", "1/1/93"], "", "temprix: --strict applies to check only\n" + TRY, 2, {}),
    ("a command without arguments", ["tojul"], "", "temprix: tojul needs an argument\n" + TRY, 2, {}),
    ("-- ends the options", ["todate", "--", "-5"], "\n",
     "temprix: day number -5 names no date (day numbers run from 0 to 11390164)\n", 1, {}),
]


def main():
    tool = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory(prefix="temprix-cli-") as tmp:
        for name, text in FILES.items():
            with open(os.path.join(tmp, name), "w", newline="") as f:
                f.write(text)
        with open(os.path.join(tmp, "days.txt.8"), "w") as f:
            f.write(FILES["days.txt"] + "Extra\n")

        for what, args, out, err, status, extra in CASES:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
            for key, value in extra.get("env", {}).items():
                if value is None:
                    env.pop(key, None)
                else:
                    env[key] = value
            argv = [tool] + [a.replace("{dir}", tmp) for a in args]
            stdout_target = subprocess.PIPE
            if "stdout_file" in extra:
                stdout_target = open(extra["stdout_file"], "wb")
            result = subprocess.run(argv, input=extra.get("stdin", "").encode(), stdout=stdout_target,
                                    stderr=subprocess.PIPE, env=env, cwd=tmp, timeout=60)
            got_out = result.stdout.decode("utf-8", "replace") if result.stdout is not None else None
            got_err = result.stderr.decode("utf-8", "replace")
            want_out = out.replace("{dir}", tmp) if out is not None else None
            want_err = err.replace("{dir}", tmp)
            problems = []
            if result.returncode != status:
                problems.append("status %d, expected %d" % (result.returncode, status))
            if want_out is not None:
                ok = got_out.startswith(want_out) if extra.get("prefix") else got_out == want_out
                if not ok:
                    problems.append("stdout:\n  got      %r\n  expected %r" % (got_out[:400], want_out[:400]))
            if got_err != want_err:
                problems.append("stderr:\n  got      %r\n  expected %r" % (got_err[:400], want_err[:400]))
            if problems:
                failures += 1
                print("FAIL %s: temprix %s" % (what, " ".join(args)))
                for p in problems:
                    print("  " + p)
    print("%d of %d command lines as expected" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
