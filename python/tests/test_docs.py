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


def test_docstring_examples():
    # The Examples of every numpydoc docstring of the vectorised functions
    # and the accessor, under the default settings.
    from temprix import _accessor, _columns
    for module in (_columns, _accessor):
        finder = doctest.DocTestFinder(exclude_empty=True)
        tests = [t for t in finder.find(module) if t.examples]
        assert len(tests) >= (5 if module is _columns else 1), module.__name__
        for test in tests:
            runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
            runner.run(test)
            assert runner.failures == 0, test.name
