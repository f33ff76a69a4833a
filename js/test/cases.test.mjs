// The shared behaviour tables through the package: every row of the text
// tables read by tojul, by the column reader (parse) and strictly, and the
// calendar tables through the calendar functions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { t, cases, optsOf, refusing } from './support.mjs';

const table = cases();

test('tojul and parse give each row its day number, or refuse its format everywhere', () => {
  const { tally, refused } = refusing(t);
  for (const row of [...table.tojul, ...table.window_tojul]) {
    const opts = optsOf(row);
    if (refused(row)) {
      for (const read of [() => t.tojulStrict(row.text, opts), () => t.parse([row.text], opts),
        () => t.todate(1, opts), () => t.lastDayOfMonth(row.text, opts)])
        assert.throws(read, RangeError, row.what);
      continue;
    }
    assert.equal(t.tojul(row.text, opts), row.expected, row.what);
    assert.deepEqual([...t.parse([row.text], opts)], [row.expected], row.what);
  }
  // The tables' odd profile patterns are refused; the rest must be most.
  assert.ok(tally.accepted > 3 * tally.refused, JSON.stringify(tally));
});

test('the strict reading either refuses a row or agrees with the lenient one', () => {
  const { refused } = refusing(t);
  let agreed = 0;
  for (const row of table.tojul) {
    if (refused(row)) continue;
    const opts = optsOf(row);
    const { day, reason } = t.tojulStrict(row.text, opts);
    assert.ok(day === 0 || day === row.expected, row.what);
    assert.equal(reason === 'ok', day !== 0, row.what);
    assert.deepEqual([...t.parse([row.text], { ...opts, strict: true })], [day], row.what);
    if (day !== 0) ++agreed;
  }
  assert.ok(agreed > 0, 'no row was read strictly');
});

test('every window row has the strict form: strict and lenient agree', () => {
  const rows = table.window_tojul;
  for (const row of rows) {
    const { day, reason } = t.tojulStrict(row.text, optsOf(row));
    assert.equal(day, row.expected, row.what);
    assert.equal(reason, row.expected === 0 ? 'not-a-date' : 'ok', row.what);
  }
  // The column reader, one call for each settings of the table.
  const groups = Map.groupBy?.(rows, (r) => JSON.stringify(optsOf(r))) ?? group(rows);
  for (const [key, group_] of groups) {
    const { days, reasons } = t.parseStrict(group_.map((r) => r.text), JSON.parse(key));
    assert.deepEqual([...days], group_.map((r) => r.expected), key);
    assert.deepEqual([...reasons], group_.map((r) => (r.expected === 0 ? 2 : 0)), key);
  }
});

// Map.groupBy for Node 18 and 20.
function group(rows) {
  const groups = new Map();
  for (const r of rows) {
    const key = JSON.stringify(optsOf(r));
    groups.set(key, [...(groups.get(key) ?? []), r]);
  }
  return groups;
}

test('todate and format print each row', () => {
  const { tally, refused } = refusing(t);
  for (const row of table.todate) {
    if (refused(row)) continue;
    const opts = optsOf(row);
    assert.equal(t.todate(row.day_number, opts), row.expected, row.what);
    assert.deepEqual(t.format([row.day_number], opts), [row.expected], row.what);
  }
  assert.ok(tally.accepted > 3 * tally.refused, JSON.stringify(tally));
});

test('lastDayOfMonth rewrites each row', () => {
  const { tally, refused } = refusing(t);
  for (const row of [...table.lastday, ...table.window_lastday]) {
    if (refused(row)) continue;
    const got = t.lastDayOfMonth(row.text, optsOf(row));
    assert.equal(got.day, row.expected, row.what);
    assert.equal(got.text, row.expected === 0 ? '' : row.rewritten, row.what);
  }
  assert.ok(tally.accepted > 3 * tally.refused, JSON.stringify(tally));
});

test('the calendar functions give each row', () => {
  for (const r of table.tojulian) assert.equal(t.toJulian(r.month, r.day, r.year), r.expected, r.what);
  for (const r of table.fromjulian) {
    const { month, day, year } = t.fromJulian(r.day_number);
    assert.deepEqual([month, day, year], [r.month, r.day, r.year], r.what);
  }
  for (const r of table.leap) assert.equal(t.isLeapYear(r.year), r.leap === 1, `year ${r.year}`);
  for (const r of table.daysinmonth) assert.equal(t.daysInMonth(r.month, r.year), r.expected);
  for (const r of table.dayofweek) assert.equal(t.dayOfWeek(r.day_number), r.expected);
  for (const r of table.yearname) assert.equal(t.yearName(r.day_number), r.expected);
  for (const r of table.dayname) assert.equal(t.dayName(r.day_number), r.expected);
});
