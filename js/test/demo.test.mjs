// The demo page in a real browser: Debian's chromium, headless, driven by
// playwright-core.  The page is opened from disk, as a person would open
// it; the ES module is also loaded from a static server, the way a site
// would use the package.  A screenshot is left in build-demo/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, dirname, extname, normalize } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { need } from './support.mjs';

const packageDir = join(dirname(fileURLToPath(import.meta.url)), '..');

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return null;
}
const chromiumPath = findChromium();
let playwright = null;
try {
  playwright = await import('playwright-core');
} catch {}

async function browse(locale, body) {
  const { chromium } = playwright;
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'];
  // The sandbox needs user namespaces that root in a container lacks.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // An empty profile: launchPersistentContext passes it as --user-data-dir.
  const profile = mkdtempSync(join(tmpdir(), 'temprix-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, locale, timeout: 60000,
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    return await body(page);
  } finally {
    await context.close();
  }
}

const demoUrl = pathToFileURL(join(packageDir, 'demo', 'index.html')).href;
const ready = (page) => page.waitForSelector('body[data-ready="yes"]', { timeout: 30000 });
const result = (page) => page.evaluate(() =>
  Object.fromEntries(['status', 'reason', 'day', 'weekday', 'iso', 'format'].map((id) => [id, document.getElementById(id).textContent])));
const canRun = need('chromium and playwright-core', chromiumPath !== null && playwright !== null);

test('the demo from disk checks a typed date in the browser\'s locale, and converts a column', canRun, async () => {
  await browse('en-US', async (page) => {
    await page.goto(demoUrl);
    await ready(page);
    assert.equal(await page.inputValue('#locale'), 'en-US', 'the browser\'s own locale comes first');
    assert.match((await result(page)).format, /^M\/d\/yy /);

    await page.fill('#date', '');
    await page.type('#date', '2/30/93');
    assert.deepEqual(await result(page), { status: 'invalid', reason: 'of the form, but no such date',
      day: '–', weekday: '–', iso: '–', format: (await result(page)).format });
    await page.fill('#date', '');
    await page.type('#date', '12/25/93');
    const valid = await result(page);
    assert.equal(valid.status, 'valid');
    assert.equal(valid.day, '150186');
    assert.equal(valid.weekday, 'Saturday');
    assert.equal(valid.iso, '1993-12-25');

    await page.fill('#column', '12/25/93\n2/30/93\n12-25-93\n1/1/2000');
    await page.click('#convert');
    assert.equal(await page.textContent('#column-summary'), '4 lines, 2 dates, 2 not');
    const cells = await page.$$eval('#column-out tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.deepEqual(cells.map((c) => c[1]), ['150186', '', '', '152384']);

    const dir = join(packageDir, 'build-demo');
    mkdirSync(dir, { recursive: true });
    await page.fill('#date', '12/25/93');
    await page.dispatchEvent('#date', 'input');
    await page.screenshot({ path: join(dir, 'demo-en-US.png'), fullPage: true });
    assert.ok(readFileSync(join(dir, 'demo-en-US.png')).length > 1000);
  });
});

test('the locale chooser: de-DE reads 25.12.1993, and a locale that does not map says so', canRun, async () => {
  await browse('en-US', async (page) => {
    await page.goto(demoUrl);
    await ready(page);
    await page.selectOption('#locale', 'de-DE');
    await page.type('#date', '25.12.1993');
    const german = await result(page);
    assert.deepEqual([german.status, german.weekday, german.iso], ['valid', 'Samstag', '1993-12-25']);
    await page.fill('#date', '12/25/93');
    await page.dispatchEvent('#date', 'input');
    assert.equal((await result(page)).reason, 'not of the form dd.MM.yy');
    await page.selectOption('#locale', 'bg-BG');
    assert.match((await result(page)).format, /does not map/);
  });
});

test('a window outside 1500 to 9900 is refused once, and the field answers again after a good one', canRun, async () => {
  await browse('en-US', async (page) => {
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(demoUrl);
    await ready(page);
    await page.type('#date', '12/25/93');
    assert.equal((await result(page)).status, 'valid');
    await page.fill('#window', '1400');
    await page.dispatchEvent('#window', 'change');
    const refused = await result(page);
    assert.match(refused.format, /yearWindow 1400/);
    assert.equal(refused.status, 'invalid', 'no answer of the old window is left on the page');
    await page.fill('#window', '1950');
    await page.dispatchEvent('#window', 'change');
    const again = await result(page);
    assert.deepEqual([again.status, again.iso], ['valid', '1993-12-25']);
    assert.deepEqual(errors, [], 'no exception escaped the page');
  });
});

test('the ES module loads in the browser from a static server', canRun, async () => {
  const types = { '.mjs': 'text/javascript', '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    try {
      const body = path === '/' ? '<!doctype html><title>temprix</title>' : readFileSync(join(packageDir, path));
      const plain = request.url.endsWith('?plain');
      response.writeHead(200, { 'content-type': plain ? 'text/plain' : (types[extname(path)] ?? 'text/html') });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await browse('en-US', async (page) => {
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      const got = await page.evaluate(async () => {
        const { load } = await import('/temprix.mjs');
        const t = await load();
        // A server that sends the module as text/plain: compiled from the bytes.
        const u = await load({ wasm: await fetch('/dist/temprix.wasm?plain') });
        return [t.tojul('12/25/93'), t.tojulStrict('2/30/93').reason, t.formatForLocale('de-DE').format,
          u.tojul('12/26/93')];
      });
      assert.deepEqual(got, [150186, 'not-a-date', 'dd.MM.yy', 150187]);
    });
  } finally {
    server.close();
  }
});
