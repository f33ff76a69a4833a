#!/usr/bin/python3
"""Every option that `temprix --help` lists is documented: on the tool's
reference page docs/tool.md and in its man page tools/temprix.1.  So an
option added to the tool fails this test until both pages describe it.

usage: options_documented_test.py TOOL SOURCE_DIR
"""
import re
import subprocess
import sys

tool, source_dir = sys.argv[1:3]

help_text = subprocess.run([tool, '--help'], capture_output=True, text=True,
                           check=True, env={'LC_ALL': 'C'}).stdout
# An option is a word starting with '-' at the start of an indented help
# line, or after the comma of "-h, --help".
options = []
for line in help_text.splitlines():
    m = re.match(r'\s+(-[A-Za-z]|--[a-z][a-z0-9-]*)(?:, (--[a-z][a-z0-9-]*))?(?=[\s=]|$)', line)
    if m:
        options += [o for o in m.groups() if o]


def mentions(text, option):
    return re.search(r'(?<![\w-])' + re.escape(option) + r'(?![\w-])', text) is not None


tool_page = open(f'{source_dir}/docs/tool.md', encoding='utf-8').read()
# The man page as man shows it: roff's "\-" is a hyphen, font changes go.
man_page = open(f'{source_dir}/tools/temprix.1', encoding='utf-8').read()
man_page = re.sub(r'\\f[BIRP]', '', man_page.replace('\\-', '-'))

failures = []
if len(options) < 10 or '--help' not in options or '--version' not in options:
    failures.append(f'found only {options} in temprix --help: has its layout changed?')
for option in options:
    if not mentions(tool_page, option):
        failures.append(f'{option} is in temprix --help but not in docs/tool.md')
    if not mentions(man_page, option):
        failures.append(f'{option} is in temprix --help but not in tools/temprix.1')
for failure in failures:
    print('FAIL ' + failure)
print(f'{len(options)} options of temprix --help looked for, {len(failures)} missing')
sys.exit(1 if failures else 0)
