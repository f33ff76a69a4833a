// The package against JavaScript's own ways of reading a typed date, on the
// same inputs in one run: date-fns parse + isValid, dayjs customParseFormat
// in strict mode, luxon DateTime.fromFormat and new Date(text).
//
//   node bench/peers.mjs                  1,000,000 texts; prints the tables
//   node bench/peers.mjs --size 20000     a smaller run (the check stage's)
//   node bench/peers.mjs --write-docs     also puts the tables into
//                                         docs/javascript.md (between its
//                                         peers:begin and peers:end marks)
//
// The correctness rows are judged: the run fails when the package reads one
// of them otherwise than the library's rules say, or when its column reader
// disagrees with its scalar one on the inputs.  The speed figures are
// printed with their ratios and the goals, never judged.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { load } from '../temprix.mjs';

const require = createRequire(import.meta.url);
const { parse: fnsParse, isValid: fnsIsValid } = require('date-fns');
const dayjs = require('dayjs');
dayjs.extend(require('dayjs/plugin/customParseFormat'));
const { DateTime } = require('luxon');

const args = process.argv.slice(2);
const size = args.includes('--size') ? Number(args[args.indexOf('--size') + 1]) : 1_000_000;
const writeDocs = args.includes('--write-docs');
const here = dirname(fileURLToPath(import.meta.url));
const versions = Object.fromEntries(['date-fns', 'dayjs', 'luxon'].map((name) =>
  [name, JSON.parse(readFileSync(join(here, '..', 'node_modules', name, 'package.json'), 'utf8')).version]));

const t = await load();
const FORMAT = 'MM/dd/yy';
const reference = new Date(2026, 0, 1); // date-fns reads two-digit years near this date

// Each reader: text -> "YYYY-MM-DD" or null (no date), for the rows.
const iso = (y, m, d) => `${String(y).padStart(4, '0')}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
const fromDate = (d) => (Number.isNaN(d.getTime()) ? null : iso(d.getFullYear(), d.getMonth() + 1, d.getDate()));
const fromDay = (day) => {
  if (day === 0) return null;
  const { month, day: d, year } = t.fromJulian(day);
  return iso(year, month, d);
};
const readers = [
  { name: 'temprix `tojul`', row: (s) => fromDay(t.tojul(s, { format: FORMAT })) },
  { name: 'temprix `tojulStrict`', row: (s) => fromDay(t.tojulStrict(s, { format: FORMAT }).day) },
  { name: 'temprix `tojul`, `yearWindow: 1950`', row: (s) => fromDay(t.tojul(s, { format: FORMAT, yearWindow: 1950 })) },
  { name: `date-fns ${versions['date-fns']} \`parse\` + \`isValid\``, row: (s) => { const d = fnsParse(s, FORMAT, reference); return fnsIsValid(d) ? fromDate(d) : null; } },
  { name: `dayjs ${versions.dayjs} strict`, row: (s) => { const d = dayjs(s, 'MM/DD/YY', true); return d.isValid() ? d.format('YYYY-MM-DD') : null; } },
  { name: `luxon ${versions.luxon} \`fromFormat\``, row: (s) => { const d = DateTime.fromFormat(s, FORMAT); return d.isValid ? d.toISODate() : null; } },
  { name: '`new Date(text)`', row: (s) => fromDate(new Date(s)) },
];

// The rows, with what the library's rules give for each (default window
// 1900-1999 unless the reader says otherwise).
const rows = [
  { text: '2/30/93', why: 'no 30 February', lenient: null, strict: null, window1950: null },
  { text: '02/29/00', why: '2000 is a leap year (1900 is not)', lenient: null, strict: null, window1950: '2000-02-29' },
  { text: '12/25/93xyz', why: 'text after the date', lenient: '1993-12-25', strict: null, window1950: '1993-12-25' },
  { text: '1/1/49', why: 'two-digit year: which century', lenient: '1949-01-01', strict: '1949-01-01', window1950: '2049-01-01' },
  { text: '1/1/50', why: 'two-digit year: which century', lenient: '1950-01-01', strict: '1950-01-01', window1950: '1950-01-01' },
  { text: ' 12/25/93', why: 'a leading space', lenient: null, strict: null, window1950: null },
  { text: '', why: 'the empty text', lenient: null, strict: null, window1950: null },
];

let failures = 0;
for (const row of rows) {
  const want = [row.lenient, row.strict, row.window1950];
  for (let k = 0; k < 3; ++k) {
    const got = readers[k].row(row.text);
    if (got !== want[k]) {
      console.error(`peers: ${readers[k].name} reads ${JSON.stringify(row.text)} as ${got}, not ${want[k]}`);
      ++failures;
    }
  }
}

// The inputs: dates typed as MM/dd/yy, one in eight of them an impossible
// day of a month (the 30th and 31st where the month is shorter), so that
// every reader meets rejections too.  A fixed seed: the same texts each run.
let seed = 2463534242;
const random = (n) => {
  seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
  return seed % n;
};
const pad = (n) => String(n).padStart(2, '0');
const texts = new Array(size);
for (let i = 0; i < size; ++i) {
  const month = 1 + random(12);
  const day = random(8) === 0 ? 29 + random(3) : 1 + random(28);
  texts[i] = `${pad(month)}/${pad(day)}/${pad(random(100))}`;
}

function nonZero(days) {
  let n = 0;
  for (let i = 0; i < days.length; ++i) if (days[i] !== 0) ++n;
  return n;
}

// Each reader's loop: the validity of every text, counted so that no work
// can be dropped.
const loops = [
  { name: readers[3].name, run: () => { let n = 0; for (const s of texts) if (fnsIsValid(fnsParse(s, FORMAT, reference))) ++n; return n; } },
  { name: readers[4].name, run: () => { let n = 0; for (const s of texts) if (dayjs(s, 'MM/DD/YY', true).isValid()) ++n; return n; } },
  { name: readers[5].name, run: () => { let n = 0; for (const s of texts) if (DateTime.fromFormat(s, FORMAT).isValid) ++n; return n; } },
  { name: readers[6].name, run: () => { let n = 0; for (const s of texts) if (!Number.isNaN(new Date(s).getTime())) ++n; return n; } },
  { name: 'temprix `parse` (column reader)', ours: true, run: () => nonZero(t.parse(texts, { format: FORMAT })) },
  { name: 'temprix `parse`, strict', ours: true, run: () => nonZero(t.parse(texts, { format: FORMAT, strict: true })) },
  { name: 'temprix `tojul`, one call a text', ours: true, run: () => { let n = 0; for (const s of texts) if (t.tojul(s, { format: FORMAT }) !== 0) ++n; return n; } },
];

// The column reader against the scalar one on every input.
const column = t.parse(texts, { format: FORMAT });
for (let i = 0; i < size; ++i) {
  if (column[i] !== t.tojul(texts[i], { format: FORMAT })) {
    console.error(`peers: parse and tojul differ on ${texts[i]}`);
    ++failures;
    break;
  }
}

// The column reader alone: the texts already in the module's memory, one
// call of temprix_tojul_column_with, from a module instantiated here (the
// package keeps its exports to itself), to show how much of parse's time
// is the reader and how much the copy out of JavaScript's strings.
const readerAlone = await (async () => {
  let ex = null;
  const imports = {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      environ_sizes_get(count, bytes) {
        new DataView(ex.memory.buffer).setUint32(count, 0, true);
        new DataView(ex.memory.buffer).setUint32(bytes, 0, true);
        return 0;
      },
      environ_get: () => 0,
      proc_exit: () => { throw new Error('exit'); },
    },
  };
  const wasm = readFileSync(join(here, '..', 'dist', 'temprix.wasm'));
  ({ exports: ex } = (await WebAssembly.instantiate(wasm, imports)).instance);
  ex._initialize();
  const bytes = texts.reduce((n, s) => n + s.length, 0);
  const data = ex.malloc(bytes), offsets = ex.malloc(4 * (size + 1)), out = ex.malloc(4 * size);
  const format = ex.malloc(64), pattern = ex.malloc(16);
  const heap = new Uint8Array(ex.memory.buffer);
  const offs = new Int32Array(ex.memory.buffer, offsets, size + 1);
  heap.set(Buffer.from(`${FORMAT}\0`, 'latin1'), pattern);
  if (ex.temprix_format_init(format, pattern, 0, 0) !== 0) throw new Error('temprix_format_init refused');
  let end = 0;
  texts.forEach((s, i) => {
    heap.set(Buffer.from(s, 'latin1'), data + end);
    end += s.length;
    offs[i + 1] = end;
  });
  const days = new Int32Array(ex.memory.buffer, out, size);
  return () => {
    ex.temprix_tojul_column_with(format, data, offsets, size, out);
    return nonZero(days);
  };
})();
loops.push({ name: 'temprix column reader alone (texts already in wasm memory)', ours: true, run: readerAlone });

// Best of three runs (the first warms the JIT).
const timed = loops.map((loop) => {
  let best = Infinity;
  let valid = 0;
  for (let r = 0; r < 3; ++r) {
    const start = process.hrtime.bigint();
    valid = loop.run();
    best = Math.min(best, Number(process.hrtime.bigint() - start));
  }
  return { ...loop, ns: best / size, valid };
});

const validating = timed.filter((x) => !x.ours && !x.name.includes('new Date'));
const fastestPeer = validating.reduce((a, b) => (a.ns < b.ns ? a : b));
const newDate = timed.find((x) => x.name.includes('new Date'));
const ours = timed.find((x) => x.name.startsWith('temprix `parse` ('));
const fmt = (ns) => (ns >= 1000 ? `${(ns / 1000).toFixed(2)} µs` : `${ns.toFixed(0)} ns`);

const show = (v) => (v === null ? 'no date' : v);
const correctness = [
  `| text | why | ${readers.map((r) => r.name).join(' | ')} |`,
  `|---|---|${readers.map(() => '---').join('|')}|`,
  ...rows.map((row) => `| \`${JSON.stringify(row.text)}\` | ${row.why} | ${readers.map((r) => show(r.row(row.text))).join(' | ')} |`),
];
const speed = [
  `| reader | time a text | accepted | temprix \`parse\` is faster by |`,
  `|---|---|---|---|`,
  ...timed.map((x) => `| ${x.name} | ${fmt(x.ns)} | ${x.valid} | ${(x.ns / ours.ns).toFixed(1)}× |`),
];
const summary = [
  `${size.toLocaleString('en-US')} texts of \`${FORMAT}\`, one run, Node ${process.versions.node}, best of three.`,
  `Goal: at least 50× the fastest validating peer (${fastestPeer.name}): ` +
    `${(fastestPeer.ns / ours.ns).toFixed(1)}×, ${fastestPeer.ns / ours.ns >= 50 ? 'met' : 'NOT met'}; ` +
    `faster than \`new Date(text)\`: ${(newDate.ns / ours.ns).toFixed(1)}×, ${newDate.ns > ours.ns ? 'met' : 'NOT met'}.`,
];
const text = [...correctness, '', ...speed, '', ...summary].join('\n');
console.log(text);

if (writeDocs) {
  const docs = join(here, '..', '..', 'docs', 'javascript.md');
  const page = readFileSync(docs, 'utf8');
  const begin = '<!-- peers:begin (written by js/bench/peers.mjs --write-docs) -->';
  const end = '<!-- peers:end -->';
  const a = page.indexOf(begin);
  const b = page.indexOf(end);
  if (a < 0 || b < a) throw new Error(`${docs}: no peers marks`);
  writeFileSync(docs, `${page.slice(0, a + begin.length)}\n${text}\n${page.slice(b)}`);
  console.log(`peers: tables written to ${docs}`);
}
if (failures > 0) {
  console.error(`peers: ${failures} failure(s)`);
  process.exit(1);
}
