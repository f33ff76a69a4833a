"""No reference or memory leak: reference counts of the arguments are
unchanged after calls that succeed and calls that raise, and the traced
memory stays flat over a million scalar calls and a million parsed
elements (sys.gettotalrefcount too, on a debug build of Python)."""

import gc
import sys
import tracemalloc

import numpy as np
import pytest

import temprix


def test_reference_counts_of_elements():
    texts = ["12/25/93", b"1/1/2000", "2/30/93", "\u20ac"]
    before = [sys.getrefcount(t) for t in texts]
    values = (texts + [None]) * 1000
    array = np.array(values, dtype=object)
    for _ in range(20):
        temprix.parse(values)
        temprix.parse(array, strict=True)
        with pytest.raises(TypeError):
            temprix.parse(values + [1])        # raises after taking every reference
    del values, array
    assert [sys.getrefcount(t) for t in texts] == before


def _mixed_calls(n):
    texts = ["12/25/93", b"2/1/2000", "2/30/93", "12/25/93\u20ac"]
    for i in range(n // 8):
        t = texts[i & 3]
        temprix.tojul(t)
        temprix.tojul_strict(t)
        temprix.todate(150186 + i)
        temprix.to_parts(i)
        temprix.day_name(i)
        temprix.last_day_of_month(t)
        temprix.day_number(12, 25, 1993)
        try:
            temprix.todate(2**40)
        except OverflowError:
            pass


def test_memory_is_flat_over_a_million_calls():
    column = np.array(["12/25/93", "2/30/93", "x"] * 1700)
    objects = column.astype(object)
    _mixed_calls(80_000)                 # warm up caches and free lists
    for _ in range(10):
        temprix.parse(objects)
        temprix.format(temprix.parse(column))
    gc.collect()
    total_before = sys.gettotalrefcount() if hasattr(sys, "gettotalrefcount") else None
    tracemalloc.start()
    try:
        start, _ = tracemalloc.get_traced_memory()
        _mixed_calls(1_000_000)
        for _ in range(200):             # a million elements each way
            temprix.parse(column)
            temprix.parse(objects)
            temprix.format(temprix.parse(column))
        gc.collect()
        end, _ = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert end - start < 64 * 1024, f"traced memory grew by {end - start} bytes"
    if total_before is not None:
        assert sys.gettotalrefcount() - total_before < 1000
