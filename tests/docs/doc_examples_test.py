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

Every other C, C++, Python, SQL and shell block is complete, and is run:
  - unmarked C (```c) and C++ (```cpp) blocks are programs, compiled with
    warnings as errors against the built library and run: they must exit 0;
  - an unmarked Python block runs with the interpreter that
    TEMPRIX_DOC_PYTHON names (one that imports the built module), in an
    empty folder; a block of ">>> " lines is a doctest, its output compared.
    Without TEMPRIX_DOC_PYTHON the Python blocks are counted as skipped
    (scripts/check.d/50-python.sh runs them against the installed module);
  - an unmarked shell block runs in bash (-e, -o pipefail) like a session;
  - "<!-- doc-test: windows -->": a C program for Windows, compiled (not
    run) by MinGW-w64's i686-w64-mingw32-gcc when it is installed;
  - "<!-- doc-fragment -->": a fragment of a complete block of the same
    language on the page (usually a program that makes the calls of the
    fragments before it and prints their results): one complete block, which
    is run, must hold every statement of the fragment, comments aside;
  - "<!-- doc-synopsis -->": C declarations, each of which must be the
    header's own (include/temprix.h, blanks and the export macros aside);
  - "<!-- doc-test: not run: REASON -->": a block that installs into the
    system, builds for minutes or needs the user's own files; the reason
    says where it is run instead.  Any other block of those languages
    without one of these forms fails the test.

usage: doc_examples_test.py SOURCE_DIR TOOL C_COMPILER LIBRARY [C_FLAGS]
(C_FLAGS: one argument, split at blanks, e.g. the sanitizer flags; the
environment variable TEMPRIX_SQLITE_EXTENSION names the built SQLite
extension, if any)
"""
import os
import pty
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

source_dir = sys.argv[1]
tool, c_compiler, library = (sys.argv[2:5] + [None] * 3)[:3]
c_flags = sys.argv[5].split() if len(sys.argv) > 5 else []
failures = []
checked = 0
skipped_sql = 0
skipped_python = 0
skipped_windows = 0
not_run = 0
sqlite_extension = os.environ.get('TEMPRIX_SQLITE_EXTENSION') or None
cxx_compiler = os.environ.get('TEMPRIX_CXX_COMPILER') or 'c++'
doc_python = os.environ.get('TEMPRIX_DOC_PYTHON') or None
# TEMPRIX_DOC_ONLY=python: only the Python blocks (the Python stage).
only_python = os.environ.get('TEMPRIX_DOC_ONLY') == 'python'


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


def build_and_run(page, line_no, code, language):
    """A complete C or C++ block: compiled against the built library with
    warnings as errors, then run; it must exit 0."""
    global checked
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'example.c' if language == 'c' else 'example.cpp')
        with open(source, 'w') as f:
            f.write('\n'.join(code) + '\n')
        program = os.path.join(folder, 'example')
        compiler, std = (c_compiler, '-std=c99') if language == 'c' else (cxx_compiler, '-std=c++20')
        build = subprocess.run(
            [compiler, std, '-Wall', '-Wextra', '-Werror', *c_flags,
             '-I', os.path.join(source_dir, 'include'), source, '-o', program, library,
             '-Wl,-rpath,' + os.path.dirname(os.path.abspath(library))],
            capture_output=True, text=True)
        if build.returncode != 0:
            failures.append(f'{page}:{line_no}: the {language} block does not compile:\n{build.stderr}')
            return
        run = subprocess.run([program], capture_output=True, text=True, cwd=folder,
                             env={'LC_ALL': 'C'}, timeout=60)
        if run.returncode != 0:
            failures.append(f'{page}:{line_no}: the {language} block exits {run.returncode}:\n'
                            f'{run.stdout}{run.stderr}')


def check_windows_c(page, line_no, code):
    global checked, skipped_windows
    mingw = shutil.which('i686-w64-mingw32-gcc')
    if mingw is None:
        skipped_windows += 1
        return
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'example.c')
        with open(source, 'w') as f:
            f.write('\n'.join(code) + '\n')
        build = subprocess.run([mingw, '-std=c99', '-Wall', '-Wextra', '-Werror', '-c',
                                '-I', os.path.join(source_dir, 'include'), source,
                                '-o', os.path.join(folder, 'example.o')],
                               capture_output=True, text=True)
        if build.returncode != 0:
            failures.append(f'{page}:{line_no}: the Windows C block does not compile:\n{build.stderr}')


def check_python(page, line_no, code):
    """A Python block that imports the module runs with TEMPRIX_DOC_PYTHON;
    one that only loads the SQLite extension runs with this interpreter and
    the built extension on the loader's path."""
    global checked, skipped_python
    text = '\n'.join(code)
    needs_module = re.search(r'(?<!\w)temprix\b', text) is not None
    needs_extension = 'libtemprix_sqlite' in text
    # Debian's own Python, which the pages name (it loads SQLite extensions).
    python = doc_python if needs_module else '/usr/bin/python3'
    if python is None or needs_extension and sqlite_extension is None:
        skipped_python += 1
        return
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, LC_ALL='C', HOME=folder, PYTHONDONTWRITEBYTECODE='1')
        if sqlite_extension is not None:
            env['LD_LIBRARY_PATH'] = os.path.dirname(os.path.abspath(sqlite_extension))
        if code and code[0].startswith('>>> '):
            source = os.path.join(folder, 'example.txt')
            with open(source, 'w') as f:
                f.write('\n'.join(code) + '\n')
            command = [doc_python, '-m', 'doctest', source]
        else:
            source = os.path.join(folder, 'example.py')
            with open(source, 'w') as f:
                f.write('\n'.join(code) + '\n')
            command = [doc_python, source]
        run = subprocess.run([python] + command[1:], capture_output=True, text=True,
                             cwd=folder, env=env, timeout=300)
        if run.returncode != 0:
            failures.append(f'{page}:{line_no}: the Python block fails:\n{run.stdout}{run.stderr}')


def check_shell(page, line_no, code):
    global checked
    checked += 1
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(['/bin/bash', '-e', '-o', 'pipefail', '-c', '\n'.join(code)],
                             cwd=folder, env=environment(folder), capture_output=True,
                             text=True, timeout=120)
        if run.returncode != 0:
            failures.append(f'{page}:{line_no}: the shell block exits {run.returncode}:\n'
                            f'{run.stdout}{run.stderr}')


def code_only(lines, language):
    """The lines without their comments and blanks, one normalized
    statement each (a C statement without its ';')."""
    text = '\n'.join(lines)
    if language in ('c', 'cpp'):
        text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
        text = re.sub(r'//[^\n]*', ' ', text)
    elif language in ('python', 'sh'):
        text = re.sub(r'(^|\s)#[^\n]*', ' ', text)
    elif language == 'sql':
        text = re.sub(r'--[^\n]*', ' ', text)
    statements = []
    for line in text.split('\n'):
        line = ' '.join(line.split()).rstrip(';').strip()
        if line.startswith('>>> ') or line.startswith('$ '):
            line = line[4 if line.startswith('>>> ') else 2:]
        if line:
            statements.append(line)
    return statements


def check_fragment(page, line_no, block, language, complete_blocks):
    """A fragment is sound when a complete block of the page, which is run,
    holds every one of its statements (comments aside)."""
    global checked
    wanted = code_only(block, language)
    missing = wanted
    for lines in complete_blocks.get(language, []):
        have = ' '.join(code_only(lines, language))
        left = [statement for statement in wanted if statement not in have]
        if not left:
            checked += 1
            return
        if len(left) < len(missing):
            missing = left
    failures.append(f'{page}:{line_no}: a fragment whose statements no complete {language} '
                    f'block of the page holds; the closest lacks: {missing}')


def declarations(text):
    """C declarations, blanks and comments aside, without the export macros."""
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'\b(TEMPRIX_API|TEMPRIX_CALL)\b', ' ', text)
    text = re.sub(r'\s+', ' ', text)
    text = re.sub(r' ?([(),;*]) ?', r'\1', text)
    return text


def check_synopsis(page, line_no, block):
    global checked
    text = open(os.path.join(source_dir, 'include', 'temprix.h'), encoding='utf-8').read()
    header = declarations(text)
    defines = {declarations(line).strip() for line in text.split('\n') if line.startswith('#define')}
    code = [line for line in block if not line.startswith('#define')]
    for define in (line for line in block if line.startswith('#define')):
        checked += 1
        if declarations(define).strip() not in defines:
            failures.append(f'{page}:{line_no}: "{define}" is not what include/temprix.h defines')
    for decl in declarations('\n'.join(code)).split(';'):
        decl = decl.strip()
        if not decl:
            continue
        checked += 1
        if decl + ';' not in header:
            failures.append(f'{page}:{line_no}: "{decl}" is not what include/temprix.h declares')


CHECKED_LANGUAGES = {'c': 'c', 'cpp': 'cpp', 'c++': 'cpp', 'python': 'python', 'sql': 'sql',
                     'sh': 'sh', 'bash': 'sh'}


def page_blocks(lines):
    """The fenced blocks of a page: (fence line, language, marker, lines),
    the marker being the comment on the nearest non-blank line above."""
    blocks, i = [], 0
    while i < len(lines):
        if not lines[i].startswith('```'):
            i += 1
            continue
        j = i + 1
        while j < len(lines) and not lines[j].startswith('```'):
            j += 1
        k = i - 1
        while k >= 0 and not lines[k].strip():
            k -= 1
        above = lines[k].strip() if k >= 0 else ''
        marker = above if above.startswith('<!--') and above.endswith('-->') else ''
        blocks.append((i, lines[i][3:].strip(), marker, lines[i + 1:j]))
        i = j + 1
    return blocks


def check_page(path):
    global not_run
    page = os.path.relpath(path, source_dir)
    lines = open(path, encoding='utf-8').read().split('\n')
    # A merge left half done leaves both sides on the page, one of them
    # untrue, and the markers render as text.
    for k, line in enumerate(lines, 1):
        if re.match(r'(<{7}|={7}|>{7})( |$)', line):
            failures.append(f'{page}:{k}: a merge conflict marker: {line}')
    blocks = page_blocks(lines)
    complete = {}
    for _, language, marker, code in blocks:
        language = CHECKED_LANGUAGES.get(language)
        if language and marker == '' or marker in ('<!-- doc-test: c -->', '<!-- doc-test -->'):
            complete.setdefault(language or 'sh', []).append(code)
    skip_output = set()
    for n, (at, language, marker, code) in enumerate(blocks):
        first = at + 2  # the first line inside, counted from 1
        if at in skip_output:
            continue
        language = CHECKED_LANGUAGES.get(language, language)
        if only_python and language != 'python':
            continue
        if marker == '<!-- doc-test -->':
            check_session(page, first, code)
        elif marker == '<!-- doc-test: c -->':
            expected = blocks[n + 1][3] if n + 1 < len(blocks) else []
            if n + 1 < len(blocks):
                skip_output.add(blocks[n + 1][0])
            check_c_program(page, first, code, expected)
        elif marker == '<!-- doc-test: sql -->':
            check_sql(page, first, code)
        elif marker == '<!-- doc-test: windows -->':
            check_windows_c(page, first, code)
        elif marker == '<!-- doc-fragment -->':
            check_fragment(page, first, code, language, complete)
        elif marker == '<!-- doc-synopsis -->':
            check_synopsis(page, first, code)
        elif marker.startswith('<!-- doc-test: not run: '):
            not_run += 1
        elif language not in CHECKED_LANGUAGES.values():
            continue
        elif marker:
            failures.append(f'{page}:{first}: unknown marker {marker}')
        elif language in ('c', 'cpp'):
            build_and_run(page, first, code, language)
        elif language == 'python':
            check_python(page, first, code)
        elif language == 'sh':
            check_shell(page, first, code)
        else:
            failures.append(f'{page}:{first}: a {language} block that is neither run, nor a '
                            f'fragment, nor marked as not run')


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


if not only_python:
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
if skipped_python:
    print(f'{skipped_python} Python block(s) skipped: no TEMPRIX_DOC_PYTHON to run them with')
if skipped_windows:
    print(f'{skipped_windows} Windows C block(s) skipped: no i686-w64-mingw32-gcc')
print(f'{not_run} block(s) marked as not run here')
if checked == 0:
    print('FAIL no documented example found')
sys.exit(1 if failures or checked == 0 else 0)
