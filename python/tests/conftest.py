"""Fixtures of the Python tests: the shared behaviour tables of tests/cases
(printed as JSON by tests/cases/cases_json.cpp, so that no row is copied here), and the
library's process-wide settings put back to the defaults around each test.

TEMPRIX_CASES_JSON names the built table printer (the CMake test sets it);
without it the printer is compiled here with the system's C++ compiler."""

import importlib
import json
import os
import subprocess

import pytest

import temprix

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def need(module):
    """Imports an optional test dependency; a missing one skips the test,
    except under CI=true, where it fails."""
    try:
        return importlib.import_module(module)
    except ImportError as error:
        if os.environ.get("CI") == "true":
            pytest.fail(f"{module} is required under CI: {error}")
        pytest.skip(f"{module} is not installed")


def _table_printer(tmp_dir):
    given = os.environ.get("TEMPRIX_CASES_JSON")
    if given:
        return given
    program = os.path.join(tmp_dir, "cases_json")
    subprocess.check_call([os.environ.get("CXX", "c++"), "-std=c++20", "-O0",
                           "-I", os.path.join(ROOT, "tests"),
                           os.path.join(ROOT, "tests", "cases", "cases_json.cpp"), "-o", program])
    return program


@pytest.fixture(scope="session")
def cases(tmp_path_factory):
    """The tables as dicts of rows; texts are str of code points 0-255."""
    program = _table_printer(str(tmp_path_factory.mktemp("cases")))
    return json.loads(subprocess.check_output([program]).decode("ascii"))


def apply_settings(row):
    """Puts the row's profile settings in place (None: key absent), as a
    profile file may hold them: set_short_date refuses some of them."""
    temprix._native._set_profile(row["pattern"], row["separator"])


@pytest.fixture(autouse=True)
def default_settings():
    temprix.clear_profile()
    temprix.set_base_century(19)
    yield
    temprix.clear_profile()
    temprix.set_base_century(19)
