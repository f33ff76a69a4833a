#!/usr/bin/python3
"""Every function that include/temprix.h declares with TEMPRIX_API is
documented: it has an entry in the RETURN VALUE section of temprix(3)
(docs/man/temprix.3), and the prose (not only a code block) of c-api.md,
columns.md or host-api.md names it.  A function added to the header fails
this test until both say what it returns.  (The packaging stage checks the
man page's SYNOPSIS against the header.)

usage: api_documented_test.py SOURCE_DIR
"""
import re
import sys

source_dir = sys.argv[1]
header = open(f'{source_dir}/include/temprix.h', encoding='utf-8').read()
# "TEMPRIX_API <type> [TEMPRIX_CALL] NAME(" on one line, as the header writes them.
functions = re.findall(r'^TEMPRIX_API\b[^(;]*?\b([A-Za-z_]\w*)\s*\(', header, re.M)

man = open(f'{source_dir}/docs/man/temprix.3', encoding='utf-8').read()
section = re.search(r'^\.SH RETURN VALUE$(.*?)^\.SH ', man, re.M | re.S)
return_value = section.group(1) if section else ''


def prose(name):
    """The page without its fenced blocks."""
    text = open(f'{source_dir}/docs/{name}', encoding='utf-8').read()
    return re.sub(r'^```.*?^```', '', text, flags=re.M | re.S)


pages = {name: prose(name) for name in ('c-api.md', 'columns.md', 'host-api.md')}

failures = []
if len(functions) < 30:
    failures.append(f'found only {len(functions)} functions in temprix.h: has its layout changed?')
if not return_value:
    failures.append('docs/man/temprix.3 has no RETURN VALUE section')
for name in functions:
    word = re.compile(r'(?<![\w])' + re.escape(name) + r'(?!\w)')
    if not word.search(return_value):
        failures.append(f'{name} has no entry in the RETURN VALUE section of temprix(3)')
    if not any(word.search(text) for text in pages.values()):
        failures.append(f'{name} is named in the prose of none of ' + ', '.join(pages))
for failure in failures:
    print('FAIL ' + failure)
print(f'{len(functions)} functions of temprix.h looked for, {len(failures)} gaps')
sys.exit(1 if failures else 0)
