// The JavaScript examples of docs/javascript.md and README.md: a fenced
// block after "<!-- doc-test: js -->" (an ES module) or "<!-- doc-test:
// cjs -->" (CommonJS) is run with Node inside the package (so 'temprix'
// names it), and what it prints must be the next fenced block.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from './support.mjs';

function examples(page) {
  const lines = readFileSync(join(ROOT, page), 'utf8').split('\n');
  const fence = (from) => {
    let i = from;
    while (!lines[i].startsWith('```')) ++i;
    let j = i + 1;
    while (!lines[j].startsWith('```')) ++j;
    return [lines.slice(i + 1, j).join('\n'), j + 1];
  };
  const found = [];
  lines.forEach((line, n) => {
    const m = /^<!-- doc-test: (js|cjs) -->$/.exec(line);
    if (!m) return;
    const [code, after] = fence(n + 1);
    const [output] = fence(after);
    found.push({ where: `${page}:${n + 1}`, kind: m[1], code, output });
  });
  return found;
}

test('the examples print what the pages say', () => {
  const all = [...examples('docs/javascript.md'), ...examples('README.md')];
  assert.ok(all.length >= 2, `only ${all.length} examples found`);
  const dir = join(ROOT, 'js', 'build-docs');
  mkdirSync(dir, { recursive: true });
  all.forEach((example, i) => {
    const file = join(dir, `example-${i}.${example.kind === 'js' ? 'mjs' : 'cjs'}`);
    writeFileSync(file, example.code);
    const got = execFileSync(process.execPath, [file], { encoding: 'utf8' });
    assert.equal(got, `${example.output}\n`, example.where);
  });
});
