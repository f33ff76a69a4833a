// The TypeScript declarations of both entries, compiled by tsc (a pinned
// dev-dependency) against test/types/: an ES module and a CommonJS file
// that use the package by its name, with lines that must be type errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { need } from './support.mjs';

const packageDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const tsc = join(packageDir, 'node_modules', 'typescript', 'bin', 'tsc');

test('the declarations type-check the documented use from both module kinds', need('typescript (npm ci)', existsSync(tsc)), () => {
  const out = execFileSync(process.execPath, [tsc, '-p', join(packageDir, 'test', 'types')], { encoding: 'utf8' });
  assert.equal(out, '');
});
