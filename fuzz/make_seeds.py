#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/: a few inputs per target that
reach the interesting paths (the edge cases of reading, printing and the
profile file).  Run it again after changing an input layout."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# datetext: flags, century (or window), three 16-bit numbers, pattern NUL
# separator NUL text.  window: the first year is 1450 + 34 * the byte.
def datetext(name, text, pattern=None, separator=None, century=19, parts=(12, 25, 1993),
             window=None):
    flags = (1 if pattern is not None else 0) | (2 if separator is not None else 0)
    if window is not None:
        flags |= 4
        century = window
    head = bytes([flags, century]) + struct.pack("<hhh", *parts)
    body = (pattern or "").encode() + b"\0" + (separator or "").encode() + b"\0" + text
    write("datetext", name, head + body)


datetext("default", b"12/25/93")
datetext("four-digit-year", b"12/25/1993")
datetext("three-digit-year", b"12/25/582")
datetext("leading-space", b" 12/25/93")
datetext("empty-field", b"12//25/93")
datetext("leap-day", b"2/29/2000")
datetext("not-leap", b"2/29/1900")
datetext("first-day", b"10/16/1582")
datetext("last-day", b"12/31/32767")
datetext("year-wraps", b"1/1/67529")
datetext("eleven-digits", b"000000001225/93")
datetext("long-run", b"99999999999999999999/1/1")
datetext("two-fields", b"12/25")
datetext("base-year-20", b"12/25/05", century=20)
datetext("bad-century", b"12/25/05", century=100)
datetext("window-1960", b"12/25/59", window=15)      # 1960: "59" is 2059
datetext("window-1586", b"10/16/85", window=4)       # 1586: "85" is 1685
datetext("window-refused", b"12/25/05", window=250)  # 9950
datetext("day-first", b"25.12.1993", "dd.MM.yyyy", ".")
datetext("year-first", b"1993-12-25", "yyyy-MM-dd", "-")
datetext("month-name-width", b"12/25/93", "MMM/dd/yy", "/", parts=(-32768, -32768, -32768))
datetext("leading-separator", b"93/12/25", "/MM/dd/yy", "/")
datetext("separators-only", b"1/1/2000", "///////////", "/", parts=(-32768, -1, 32767))
datetext("percent-separator", b"12%25%1993", "MM%dd%yyyy", "%")
datetext("empty-pattern", b"1993/12/25", "", "/")
datetext("empty-separator", b"12/25/93", "M/d/yy", "")
datetext("month-end", b"2/10/2000", "M/d/yyyy", "/")

# numbers: month, day, year (16-bit), two day numbers (32-bit), base ID
# (16-bit), capacity (8-bit).
def numbers(name, month, day, year, n1, n2, base=0, capacity=16):
    write("numbers", name, struct.pack("<hhhiihb", month, day, year, n1, n2, base, capacity))


numbers("calendar", 12, 25, 1993, 150186, 152384)
numbers("run-on", 13, 0, 1999, 0, -1)
numbers("extremes", 32767, 32767, 32767, 11390164, 11390165)
numbers("smallest", 0, 0, 1582, -2147483648, 2147483647)
numbers("rejected", -1, 1, 1581, 536292871, -7, base=-32768, capacity=0)
numbers("wrapping-id", 2, 29, 1900, 152384, 7, base=32767, capacity=3)
numbers("short-buffer", 4, 31, -32768, 1, 2, base=-3, capacity=1)

# profile: INI files.
def profile(name, text):
    write("profile", name, text)


profile("basic", b"[intl]\nsShortDate=dd.MM.yyyy\nsDate=.\n")
profile("comments-crlf", b"; settings\r\n\r\n[ intl ]\r\n  sShortDate = yyyy-MM-dd  \r\nsDate=-\r\n")
profile("two-sections", b"[windows]\nload=\n[INTL]\nSSHORTDATE=M/d/yy\n[intl]\nsDate=/\n")
profile("key-before-section", b"sShortDate=MM/dd/yy\n[intl]\n")
profile("unclosed-section", b"[intl\nsDate=/\n")
profile("no-equals", b"[intl]\nsShortDate\n")
profile("empty-key", b"[intl]\n=value\n")
profile("nul-byte", b"[intl]\nsDate=\0\n")
profile("long-pattern", b"[intl]\nsShortDate=MM//dd//yy//MM//dd\nsDate=//\n")
profile("empty", b"")


# columns: settings byte, century, fixed width, then texts split by newlines.
def columns(name, texts, setting=0, century=19, width=10, pattern=None, separator=None):
    if pattern is not None:
        setting |= 0x80
        texts = [pattern.encode(), separator.encode()] + texts
    write("columns", name, bytes([setting, century, width]) + b"\n".join(texts))


columns("common-shapes", [b"12/25/93", b"1/5/93", b"12/5/1993", b"2/30/93", b"02/29/2000"] * 3)
columns("narrow-day-first", [b"5.1.1993", b"25.12.93", b"29.2.1900", b"31.4.2001"] * 4, setting=3)
columns("year-first", [b"1993-12-25", b"93-12-25", b"0993-1-5", b"1582-10-15"] * 4, setting=4)
columns("short-records", [b"12/25/93", b"1/1/1", b"", b"12/25/931"] * 4, width=7)
columns("strict-mix", [b"12/25/93", b"12-25-93", b"12/25/93x", b"12/25/93/"] * 4, setting=6)
columns("window", [b"12/25/05", b"12/25/99", b"1/1/00"] * 6, century=15, width=8)
columns("custom-pattern", [b"12x25x93", b"12/25/93", b"1x1x1993"] * 6, pattern="MMxddxyy",
        separator="x")
# Stretched texts (bits 3-6 of the settings byte): each text grows by
# kStretch[k] copies of its last byte, in columns_fuzzer.cpp.
STRETCH = [0, 240, 248, 256, 500, 1016, 4080, 4200, 8190, 32760, 65280, 65528, 65536, 65790,
           131064, 16777200]


def stretched(name, texts, by, **kw):
    columns(name, texts, setting=kw.pop("setting", 0) | STRETCH.index(by) << 3, **kw)


# 264 bytes: "12/25/1993" and 254 spaces, as a length cut to a byte (8)
# would read it.
stretched("long-264", [b"12/25/1993      "] * 9, 248, width=6)
stretched("long-strict", [b"12/25/93x", b"12/25/93 ", b"12/25/93\0"] * 6, 256, setting=6, width=0)
stretched("long-65544", [b"25.12.1993x", b"1.1.2000 "] * 9, 65528, setting=3, width=8)
stretched("long-year-first", [b"1993-12-25 ", b"93-12-25x"] * 9, 4200, setting=4, width=10)
columns("garbage", [bytes([0, 255, 47, 48, 57, 58]), b"\x00\x00\x00", b"1\x002/25/93",
                    b"9999999999/1/1"] * 4, width=0)
