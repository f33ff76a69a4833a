#!/usr/bin/python3
"""Runs the examples of README.md and docs/*.md that show output, and
compares what they print today with what the page says.

  - A fenced block preceded by the line "<!-- doc-test -->" is a shell
    session: each line starting with "$ " is a command, the lines under it
    up to the next command are its output (standard output and standard
    error together, as a terminal shows them).  The commands of one block
    run in one bash, in an empty temporary folder, under a pseudo-terminal,
    in the C locale, with the built tool first on the PATH as "temprix".
  - A fenced C block preceded by "<!-- doc-test: c -->" is a program: it is
    compiled against the built library and run, and its output must be the
    next fenced block.
  - A fenced SQL block preceded by "<!-- doc-test: sql -->" is a script for
    the sqlite3 shell, run in a fresh shell (".load libtemprix_sqlite" finds
    the built extension, as it finds an installed one).  A statement whose
    last line ends in a comment "-- RESULT" must print RESULT as the shell's
    quote mode prints one row (values joined by ", ", text quoted);
    "-- error: TEXT" means it must fail with a message containing TEXT; any
    other statement must succeed.  Without the built extension (or in a
    sanitizer build, whose extension an uninstrumented shell cannot load)
    these blocks are counted as skipped, and so are shell sessions that load
    it.
  - README.md's quick start: the output block after "The first prints" must
    be what the first quick-start command's last command (the tool on one
    date) prints.

usage: doc_examples_test.py SOURCE_DIR TOOL C_COMPILER LIBRARY [C_FLAGS]
(C_FLAGS: one argument, split at blanks, e.g. the sanitizer flags; the
environment variable TEMPRIX_SQLITE_EXTENSION names the built SQLite
extension, if any)
"""
import os
import pty
import re
import sqlite3
import subprocess
import sys
import tempfile

source_dir, tool, c_compiler, library = sys.argv[1:5]
c_flags = sys.argv[5].split() if len(sys.argv) > 5 else []
failures = []
checked = 0
skipped_sql = 0
sqlite_extension = os.environ.get('TEMPRIX_SQLITE_EXTENSION') or None


def run_in_pty(script, cwd, env):
    """Runs script with bash under a pseudo-terminal; returns its output."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(['/bin/bash', '-c', script], cwd=cwd, env=env,
                            stdin=subprocess.DEVNULL, stdout=slave, stderr=slave)
    os.close(slave)
    chunks = []
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:  # EIO: every writer has closed the terminal
            break
        if not data:
            break
        chunks.append(data)
    os.close(master)
    proc.wait(timeout=60)
    return b''.join(chunks).decode('utf-8', 'replace').replace('\r\n', '\n')


def environment(folder):
    tool_dir = os.path.join(folder, 'bin')
    os.makedirs(tool_dir, exist_ok=True)
    os.symlink(os.path.abspath(tool), os.path.join(tool_dir, 'temprix'))
    env = {'PATH': tool_dir + ':/usr/bin:/bin', 'LC_ALL': 'C', 'HOME': folder, 'TERM': 'dumb'}
    if sqlite_extension:  # ".load libtemprix_sqlite" finds it as an installed one
        env['LD_LIBRARY_PATH'] = os.path.dirname(os.path.abspath(sqlite_extension))
    return env


def fences(lines, start):
    """The fenced block that begins at or after line start: (first line
    inside, the lines inside, the line after it)."""
    i = start
    while i < len(lines) and not lines[i].startswith('```'):
        i += 1
    j = i + 1
    while j < len(lines) and not lines[j].startswith('```'):
        j += 1
    return i + 1, lines[i + 1:j], j + 1


def check_session(page, line_no, block):
    """One shell session: commands and their expected output."""
    global checked, skipped_sql
    if sqlite_extension is None and any('libtemprix_sqlite' in line for line in block):
        skipped_sql += 1
        return
    steps = []  # (command, expected output lines)
    for line in block:
        if line.startswith('$ '):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
        else:
            failures.append(f'{page}:{line_no}: output before the first command')
            return
    marker = '@@doc-test-step@@'
    # The marker before each command must not change $? for "echo $?".
    script = 'rc=0\n' + ''.join(
        f'printf "%s\\n" "{marker}"; (exit $rc)\n{cmd}\nrc=$?\n' for cmd, _ in steps)
    with tempfile.TemporaryDirectory() as folder:
        out = run_in_pty(script, folder, environment(folder))
    parts = out.split(marker + '\n')[1:]
    if len(parts) != len(steps):
        failures.append(f'{page}:{line_no}: the session ran {len(parts)} of {len(steps)} commands:\n{out}')
        return
    for (cmd, expected), got in zip(steps, parts):
        checked += 1
        want = ''.join(line + '\n' for line in expected)
        if got != want:
            failures.append(f'{page}:{line_no}: $ {cmd}\n  the page says:\n{want}  it prints:\n{got}')


def check_c_program(page, line_no, code, expected):
    global checked
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'example.c')
        with open(source, 'w') as f:
            f.write('\n'.join(code) + '\n')
        program = os.path.join(folder, 'example')
        build = subprocess.run(
            [c_compiler, '-std=c99', '-Wall', '-Wextra', '-Werror',
             *c_flags, '-I', os.path.join(source_dir, 'include'), source, '-o', program, library,
             '-Wl,-rpath,' + os.path.dirname(os.path.abspath(library))],
            capture_output=True, text=True)
        if build.returncode != 0:
            failures.append(f'{page}:{line_no}: the C example does not compile:\n{build.stderr}')
            return
        run = subprocess.run([program], capture_output=True, text=True,
                             env={'LC_ALL': 'C'}, timeout=60)
        want = ''.join(line + '\n' for line in expected)
        if run.returncode != 0 or run.stdout != want:
            failures.append(f'{page}:{line_no}: the C example (exit {run.returncode}) prints:\n'
                            f'{run.stdout}  the page says:\n{want}')


def trailing_comment(line):
    """The text after a "--" that is outside quotes, or None."""
    quote = None
    for k, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif line.startswith('--', k):
            return line[k + 2:].strip()
    return None


def sql_units(block):
    """The block as units for the shell: (first line, lines, expected), a
    dot command or one complete statement each; expected is the result its
    last line's comment gives, or None."""
    units, pending, start = [], [], 0
    for k, line in enumerate(block):
        if not pending and (not line.strip() or line.lstrip().startswith('--')):
            continue
        if not pending and line.startswith('.'):
            units.append((k, [line], None))
            continue
        if not pending:
            start = k
        pending.append(line)
        if sqlite3.complete_statement('\n'.join(pending)):
            units.append((start, pending, trailing_comment(pending[-1])))
            pending = []
    if pending:
        units.append((start, pending, 'error: an incomplete statement at the end of the block'))
    return units


def check_sql(page, line_no, block):
    """One SQL script in a fresh sqlite3 shell, each statement's result
    against its comment."""
    global checked, skipped_sql
    if sqlite_extension is None:
        skipped_sql += 1
        return
    units = sql_units(block)
    marker = '@@doc-sql-%d@@'
    script = ['.mode quote', '.separator ", "']
    line_of = []  # script line number (1-based) of each unit's first line
    for k, (_, lines, _) in enumerate(units):
        script.append('.print ' + marker % k)
        line_of.append(len(script) + 1)
        script.extend(lines)
    env = dict(os.environ, LC_ALL='C',
               LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(sqlite_extension)))
    run = subprocess.run(['sqlite3', ':memory:'], input='\n'.join(script) + '\n',
                         capture_output=True, text=True, env=env, timeout=60)
    outputs = {}
    current = None
    for line in run.stdout.split('\n'):
        m = re.fullmatch(r'@@doc-sql-(\d+)@@', line)
        if m:
            current = int(m.group(1))
            outputs[current] = []
        elif current is not None and line:
            outputs[current].append(line)
    errors = {}
    for line in run.stderr.split('\n'):
        m = re.match(r'(?:Runtime|Parse) error near line (\d+): (.*)', line)
        if m:
            n = int(m.group(1))
            k = max((u for u, first in enumerate(line_of) if first <= n), default=None)
            errors[k] = m.group(2)
        elif line and not line.startswith(' '):
            errors[None] = line
    if None in errors:
        failures.append(f'{page}:{line_no}: sqlite3 says: {errors[None]}')
    for k, (first, lines, expected) in enumerate(units):
        where = f'{page}:{line_no + first}: {lines[0].strip()}'
        got = outputs.get(k, [])
        if expected is None:
            if k in errors:
                failures.append(f'{where}\n  fails: {errors[k]}')
            continue
        checked += 1
        if expected.startswith('error: '):
            if k not in errors or expected[len('error: '):] not in errors[k]:
                failures.append(f'{where}\n  the page says: {expected}\n  '
                                f'it gives: {errors.get(k, got)}')
        elif k in errors or got != [expected]:
            failures.append(f'{where}\n  the page says: {expected}\n  '
                            f'it gives: {"error: " + errors[k] if k in errors else got}')


def check_page(path):
    page = os.path.relpath(path, source_dir)
    lines = open(path, encoding='utf-8').read().split('\n')
    for i, line in enumerate(lines):
        if line.strip() == '<!-- doc-test -->':
            first, block, _ = fences(lines, i + 1)
            check_session(page, first, block)
        elif line.strip() == '<!-- doc-test: c -->':
            first, code, after = fences(lines, i + 1)
            _, expected, _ = fences(lines, after)
            check_c_program(page, first, code, expected)
        elif line.strip() == '<!-- doc-test: sql -->':
            first, block, _ = fences(lines, i + 1)
            check_sql(page, first, block)


def check_quick_start():
    global checked
    path = os.path.join(source_dir, 'README.md')
    text = open(path, encoding='utf-8').read()
    quick = re.search(r'^## Quick start\s*$(.*?)^## ', text, re.M | re.S)
    if not quick:
        failures.append('README.md: no "## Quick start" section')
        return
    lines = quick.group(1).split('\n')
    _, block, _ = fences(lines, 0)
    commands = [line for line in block if line.strip() and not line.lstrip().startswith('#')]
    last = commands[0].split('&&')[-1].strip() if commands else ''
    if not last.startswith('./build/tools/temprix '):
        failures.append(f'README.md: the first quick-start command does not end with the tool: {last!r}')
        return
    start = next((k for k, line in enumerate(lines) if line.startswith('The first prints')), None)
    if start is None:
        failures.append('README.md: no "The first prints" block in the quick start')
        return
    _, expected, _ = fences(lines, start)
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        got = run_in_pty('temprix ' + last[len('./build/tools/temprix '):], folder, environment(folder))
    want = ''.join(line + '\n' for line in expected)
    if got != want:
        failures.append(f'README.md: the quick start says:\n{want}  {last} prints:\n{got}')


check_quick_start()
check_page(os.path.join(source_dir, 'README.md'))
docs = os.path.join(source_dir, 'docs')
for name in sorted(os.listdir(docs)):
    if name.endswith('.md'):
        check_page(os.path.join(docs, name))

for failure in failures:
    print('FAIL ' + failure)
print(f'{checked} documented example(s) run, {len(failures)} differ')
if skipped_sql:
    print(f'{skipped_sql} SQL block(s) or session(s) skipped: no SQLite extension to load')
if checked == 0:
    print('FAIL no documented example found')
sys.exit(1 if failures or checked == 0 else 0)
