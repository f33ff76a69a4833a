// The packed package (npm pack) installed into an empty folder and used
// from both module kinds, as a user of the npm package would.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const packageDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const npm = (args, cwd) => execFileSync('npm', [...args, '--no-audit', '--no-fund', '--loglevel=error'], { cwd, encoding: 'utf8' });

test('the packed tarball installs into an empty folder and loads as ES module and CommonJS', () => {
  const work = mkdtempSync(join(tmpdir(), 'temprix-pack-'));
  const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', work], packageDir));
  const files = packed.files.map((f) => f.path).sort();
  assert.deepEqual(files, ['dist/temprix.global.js', 'dist/temprix.wasm', 'package.json', 'temprix.cjs',
    'temprix.d.cts', 'temprix.d.mts', 'temprix.mjs']);

  const app = join(work, 'app');
  execFileSync('mkdir', [app]);
  writeFileSync(join(app, 'package.json'), '{ "name": "app", "private": true }\n');
  // --offline: the package has no dependency to fetch.
  npm(['install', '--offline', join(work, packed.filename)], app);
  assert.deepEqual(readdirSync(join(app, 'node_modules')).filter((f) => !f.startsWith('.')), ['temprix'],
    'no runtime dependency');

  const esm = `import { load, formatForLocale } from 'temprix';
    const t = await load();
    console.log(t.tojul('12/25/93'), t.todate(150186, formatForLocale('de-DE')), t.parse(['2/30/93', '12/26/93']).join());`;
  const cjs = `const { load } = require('temprix');
    load().then((t) => console.log(t.tojul('12/25/93'), t.tojulStrict('12/25/93xyz').reason, t.dayName(150186)));`;
  writeFileSync(join(app, 'esm.mjs'), esm);
  writeFileSync(join(app, 'cjs.cjs'), cjs);
  assert.equal(execFileSync(process.execPath, ['esm.mjs'], { cwd: app, encoding: 'utf8' }), '150186 25.12.93 0,150187\n');
  assert.equal(execFileSync(process.execPath, ['cjs.cjs'], { cwd: app, encoding: 'utf8' }), '150186 malformed Saturday\n');
});
