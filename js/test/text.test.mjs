// The package's own rules on top of the C functions: latin-1 text, missing
// elements, options that hold for one call only, argument checks; and the
// column paths against the scalar ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cases, t } from './support.mjs';
import { LAST_DAY } from '../temprix.mjs';

test('text is latin-1: a character above U+00FF names no date, U+0000 ends the text', () => {
  // The rule every way in that takes strings shares (tests/cases/string_cases.h).
  const rows = cases().string_texts.map((r) => [r.text, r.lenient, r.strict, r.what]);
  for (const [text, lenient, reason, what] of rows) {
    assert.equal(t.tojul(text), lenient, what);
    assert.equal(t.tojulStrict(text).reason, reason, what);
    assert.deepEqual([...t.parse([text])], [lenient], what);
    assert.deepEqual([...t.parseStrict([text]).reasons], [['ok', 'malformed', 'not-a-date'].indexOf(reason)], what);
    assert.deepEqual([...t.parse([text], { strict: true })], [t.tojulStrict(text).day], what);
  }
  // A format's separator is ASCII punctuation or a space (temprix_format_init).
  assert.throws(() => t.tojul('25\u00b712\u00b71993', { format: 'dd\u00b7MM\u00b7yyyy' }), RangeError);
});

test('null and undefined name no date; any other non-string is refused', () => {
  assert.equal(t.tojul(null), 0);
  assert.deepEqual(t.tojulStrict(undefined), { day: 0, reason: 'malformed' });
  assert.deepEqual([...t.parse(['12/25/93', null, undefined, '12/26/93'])], [150186, 0, 0, 150187]);
  assert.throws(() => t.tojul(150186), TypeError);
  assert.throws(() => t.parse(['12/25/93', 5]), TypeError);
});

test('options hold for their call only', () => {
  const german = { format: 'dd.MM.yyyy', separator: '.' };
  assert.equal(t.tojul('25.12.1993', german), 150186);
  assert.equal(t.tojul('25.12.1993'), 0, 'the defaults are back without options');
  assert.equal(t.todate(150186, german), '25.12.1993');
  assert.equal(t.todate(150186), '12/25/93');
  assert.equal(t.tojul('12/25/49', { yearWindow: 1950 }), 170640);
  assert.equal(t.tojul('12/25/49'), 134115, 'the window is 1900-1999 again');
  assert.equal(t.tojul('25-12-1993', { format: 'dd-MM-yyyy' }), 150186, 'the separator follows the pattern');
  assert.equal(t.tojulStrict('25-12-1993', { format: 'dd-MM-yyyy' }).day, 150186);
});

test('a column is an iterable other than a string, and options are an object', () => {
  // Each of these once gave an answer without a word: [] for a number,
  // the characters of a string one by one, the default format for a
  // pattern given in place of the options.
  for (const [call, what] of [
    [() => t.format(150186), 'a day number in place of a column'],
    [() => t.format({ length: 2 }), 'an array-like that is no iterable'],
    [() => t.parse('12/25/93'), 'a text in place of a column'],
    [() => t.parseStrict(150186), 'a number in place of a column'],
    [() => t.parse(null), 'null'],
    [() => t.todate(150186, 'dd.MM.yyyy'), 'a pattern in place of the options'],
    [() => t.tojul('25.12.1993', 'dd.MM.yyyy'), 'a pattern in place of the options'],
    [() => t.parse(['25.12.1993'], 'dd.MM.yyyy'), 'a pattern in place of the options'],
    [() => t.lastDayOfMonth('2/1/93', 1950), 'a window in place of the options'],
  ])
    assert.throws(call, TypeError, what);
  assert.deepEqual(t.format(new Set([150186])), ['12/25/93'], 'a Set is an iterable');
  assert.equal(t.todate(150186, null), '12/25/93', 'null options are the defaults');
});

test('a generator that calls the instance does not change the call\'s format', () => {
  // The format is built after the column is read, so the options of the
  // calls made while iterating do not replace the call's own.
  function* texts() {
    yield t.todate(150186); // the default format, MM/dd/yy
    yield '25.12.1993';
  }
  assert.deepEqual([...t.parse(texts(), { format: 'dd.MM.yyyy' })], [0, 150186]);
  function* days() {
    yield t.tojul('12/25/93');
  }
  assert.deepEqual(t.format(days(), { format: 'yyyy-MM-dd' }), ['1993-12-25']);
});

test('out-of-range arguments are refused, not truncated', () => {
  assert.throws(() => t.tojul('12/25/93', { yearWindow: 1499 }), RangeError);
  assert.throws(() => t.tojul('12/25/93', { yearWindow: 9901 }), RangeError);
  assert.throws(() => t.toJulian(12, 25, 65536 + 1993), RangeError);
  assert.throws(() => t.todate(1.5), RangeError);
  assert.throws(() => t.format([2 ** 31]), RangeError);
  assert.throws(() => t.tojul('12/25/93', { format: 'dd\u20acMM' }), TypeError);
  for (const opts of [{ format: 'MMM/dd/yy' }, { format: 'yyyyMMdd' }, { format: 'dd.MM.yyyy', separator: '/' },
    { format: 'yyyy-dd-MM' }, { format: '' }, { format: 'MM/dd/yy', separator: '//' },
    { format: 'MM/dd/yy\0x' }, { format: 'MM/dd/yy', separator: '/\0' }])
    assert.throws(() => t.todate(150186, opts), RangeError, JSON.stringify(opts));
  assert.equal(t.todate(150186, { format: 'MM/dd/yy', yearWindow: 0 }), '12/25/93', 'window 0 is 1900');
  assert.equal(t.todate(-1), '');
  assert.equal(t.todate(LAST_DAY + 1), '');
});

test('parse takes any iterable, and large columns grow the memory', () => {
  function* texts() {
    yield '12/25/93';
    yield '2/30/93';
  }
  assert.deepEqual([...t.parse(texts())], [150186, 0]);
  const many = new Array(300000).fill('12/25/1993');
  const days = t.parse(many, { format: 'MM/dd/yyyy' });
  assert.equal(days.length, many.length);
  assert.ok(days.every((d) => d === 150186));
});

test('format then parse gives every sampled day back, in each order and width', () => {
  // Every 13th day number over the whole range, first and last included.
  const days = [];
  for (let d = 1; d <= LAST_DAY; d += 13) days.push(d);
  days.push(LAST_DAY);
  for (const format of ['MM/dd/yyyy', 'd.M.yyyy', 'yyyy-MM-dd']) {
    const texts = t.format(Int32Array.from(days), { format });
    assert.deepEqual(t.parse(texts, { format, strict: true }), Int32Array.from(days), format);
    assert.equal(texts[0], t.todate(1, { format }));
  }
});

test('the column reader gives what the scalar reader gives, text by text', () => {
  // Short texts of digits and separators, with a few other characters:
  // most name no date, many do, some only in the lenient reading.
  const alphabet = '0123456789//---.. x\u00e9';
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const texts = [];
  for (let i = 0; i < 20000; ++i) {
    let s = '';
    const n = Math.floor(random() * 12);
    for (let k = 0; k < n; ++k) s += alphabet[Math.floor(random() * alphabet.length)];
    texts.push(s);
  }
  for (const opts of [{}, { format: 'yyyy-MM-dd' }, { format: 'd.M.yy', yearWindow: 1950 }]) {
    const lenient = t.parse(texts, opts);
    const strict = t.parseStrict(texts, opts);
    let dates = 0;
    texts.forEach((text, i) => {
      assert.equal(lenient[i], t.tojul(text, opts), JSON.stringify(text));
      const one = t.tojulStrict(text, opts);
      assert.equal(strict.days[i], one.day, JSON.stringify(text));
      assert.equal(['ok', 'malformed', 'not-a-date'][strict.reasons[i]], one.reason, JSON.stringify(text));
      if (lenient[i] !== 0) ++dates;
    });
    assert.ok(dates > 100, `only ${dates} dates among the texts for ${JSON.stringify(opts)}`);
  }
});

test('weekday names come from Intl in the library\'s order', () => {
  assert.equal(t.weekdayName(150186, 'en-US'), 'Saturday');
  assert.equal(t.weekdayName(150186, 'de-DE'), 'Samstag');
  assert.equal(t.weekdayName(0, 'de-DE'), '', 'as dayName, nothing for day 0 and before');
  for (let d = 1; d <= 7; ++d) assert.equal(t.weekdayName(d, 'en-US'), t.dayName(d));
});
