// What the tests share: the loaded library, the shared behaviour tables of
// tests/cases (printed as JSON by tests/cases/cases_json.cpp, so that no row
// is copied here) and the rule for tools a test needs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { load } from '../temprix.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const t = await load();

// The tables: TEMPRIX_CASES_JSON names a built table printer (the check
// stage builds temprix_cases_json); without it the printer is compiled here
// with the system's C++ compiler.
export function cases() {
  let program = process.env.TEMPRIX_CASES_JSON;
  if (!program) {
    program = join(mkdtempSync(join(tmpdir(), 'temprix-cases-')), 'cases_json');
    execFileSync(process.env.CXX ?? 'c++', ['-std=c++20', '-O0', '-I', join(ROOT, 'tests'),
      join(ROOT, 'tests', 'cases', 'cases_json.cpp'), '-o', program]);
  }
  return JSON.parse(execFileSync(program, { encoding: 'latin1' }));
}

// The options of a table row: its profile keys as the format (null: the
// library's default "MM/dd/yy"; a null separator is the pattern's own, as
// the absent key is for every row that has one) and its window.
export function optsOf(row) {
  return {
    format: row.pattern ?? 'MM/dd/yy',
    separator: row.separator ?? undefined,
    yearWindow: row.first_year ?? 0,
  };
}

// Rows whose settings the package refuses: the tables hold profile keys,
// which the shared settings take whatever they are, while the package
// takes only a format that temprix_format_init accepts ("MMM/dd/yy", a
// separator the pattern does not use, ...).  refused(row) is true when
// the row's options throw RangeError, and then every reader must throw
// it; `accepted` counts the others, so that a test cannot pass by
// refusing everything.
export function refusing(t) {
  const tally = { accepted: 0, refused: 0 };
  return {
    tally,
    refused(row) {
      try {
        t.tojul('', optsOf(row));
      } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        tally.refused++;
        return true;
      }
      tally.accepted++;
      return false;
    },
  };
}

// A test that needs a missing tool is skipped, except under CI=true, where
// it fails: { skip } for node:test.
export function need(what, present) {
  if (present) return {};
  if (process.env.CI === 'true') throw new Error(`${what} is required under CI`);
  return { skip: `${what} is not available` };
}
