"""The examples of docs/python.md run as written: the >>> session and the
pandas recipe, whose printed output must be the one the page shows."""

import contextlib
import doctest
import io
import os
import re

from conftest import ROOT

PAGE = os.path.join(ROOT, "docs", "python.md")


def blocks():
    with open(PAGE, encoding="utf-8") as f:
        return re.findall(r"```(\w*)\n(.*?)```", f.read(), flags=re.S)


def test_session_examples():
    sessions = [code for lang, code in blocks() if lang == "python" and ">>>" in code]
    assert sessions
    for code in sessions:
        test = doctest.DocTestParser().get_doctest(code, {}, "docs/python.md", PAGE, 0)
        runner = doctest.DocTestRunner()
        runner.run(test)
        assert runner.failures == 0 and runner.tries > 0


def test_pandas_recipe_prints_what_the_page_shows():
    found = blocks()
    index = next(i for i, (lang, code) in enumerate(found)
                 if lang == "python" and "bad = df[" in code)
    code, shown = found[index][1], found[index + 1][1]
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(code, "docs/python.md recipe", "exec"), {})
    assert out.getvalue() == shown
