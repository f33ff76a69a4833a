#!/usr/bin/python3
"""The Visual Basic modules of the Windows release, packaging/windows/
temprix.bas (VB6, VBA 32-bit) and temprix64.bas (VBA 7, 64-bit), held to
the header, since no VB compiler runs here: each declares the fifteen
exports, each bound by Alias to its export name, with the parameters and
the result of the header's prototype, width for width.  Integer is 16-bit,
Long 32-bit, LongPtr a pointer; a parameter without ByVal, or a String, is
passed as a pointer.  In the 32-bit module a pointer fits a Long; in the
64-bit one only a LongPtr holds it, and every Declare must be PtrSafe.

usage: basic_declarations_test.py SOURCE_DIR
"""
import re
import sys

source_dir = sys.argv[1]
header = open(f'{source_dir}/include/temprix.h', encoding='utf-8').read()
# The fifteen exports: the prototypes with TEMPRIX_CALL, joined across lines.
exports = {}
for ret, name, params in re.findall(
        r'^TEMPRIX_API\s+(.*?)\s*TEMPRIX_CALL\s+(\w+)\(([^)]*)\);', header, re.M | re.S):
    def kind(decl):
        decl = ' '.join(decl.split())
        if '*' in decl:
            return 'pointer'
        if re.match(r'(const )?(int16_t|temprix_part_t)\b', decl):
            return '16'
        if re.match(r'(const )?(int32_t|temprix_day_t)\b', decl):
            return '32'
        return decl
    args = [] if params.strip() == 'void' else [kind(p) for p in params.split(',')]
    exports[name] = (kind(ret) if ret != 'void' else None, args)

failures = []
if len(exports) != 15:
    failures.append(f'found {len(exports)} exports in temprix.h, not 15')


def vb_kind(by_value, vb_type, bits):
    if not by_value or vb_type == 'String':
        return {'pointer'}
    return {'Integer': {'16'}, 'Long': {'32', 'pointer'} if bits == 32 else {'32'},
            'LongPtr': {'pointer'}}.get(vb_type, {vb_type})


for module, bits in (('temprix.bas', 32), ('temprix64.bas', 64)):
    text = open(f'{source_dir}/packaging/windows/{module}', encoding='utf-8').read()
    text = re.sub(r' _\r?\n\s*', ' ', text)  # continuation lines
    declared = {}
    for m in re.finditer(r'^Public Declare (PtrSafe )?(Function|Sub) (\w+) Lib "temprix\.dll" '
                         r'Alias "(\w+)" \(([^)]*)\)(?: As (\w+))?', text, re.M):
        ptrsafe, what, _, alias, params, result = m.groups()
        declared[alias] = True
        if bits == 64 and not ptrsafe:
            failures.append(f'{module}: {alias} is not PtrSafe')
        if alias not in exports:
            failures.append(f'{module}: {alias} is no export of temprix.dll')
            continue
        want_result, want_args = exports[alias]
        if (what == 'Sub') != (want_result is None):
            failures.append(f'{module}: {alias} is a {what}, the header returns {want_result}')
        elif result and want_result not in vb_kind(True, result, bits):
            failures.append(f'{module}: {alias} returns As {result}, the header {want_result}')
        got = [p.strip() for p in params.split(',')] if params.strip() else []
        if len(got) != len(want_args):
            failures.append(f'{module}: {alias} takes {len(got)} parameters, the header {len(want_args)}')
            continue
        for param, want in zip(got, want_args):
            pm = re.match(r'(ByVal )?\w+ As (\w+)$', param)
            if not pm or want not in vb_kind(bool(pm.group(1)), pm.group(2), bits):
                failures.append(f'{module}: {alias}: "{param}" is not a {want}-bit parameter'
                                if want != 'pointer' else f'{module}: {alias}: "{param}" is no pointer')
    for name in exports:
        if name not in declared:
            failures.append(f'{module} does not declare {name}')
    if bits == 64 and re.search(r'^\s*(Public |Private )?Declare (?!PtrSafe)', text, re.M):
        failures.append(f'{module}: a Declare without PtrSafe')
for failure in failures:
    print('FAIL ' + failure)
print(f'{len(exports)} exports held against temprix.bas and temprix64.bas, {len(failures)} differ')
sys.exit(1 if failures else 0)
