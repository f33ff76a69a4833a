// formatForLocale over every locale glibc lists (locale -a, Debian's
// locales-all): each one whose Intl short date is three numeric fields with
// one one-character separator must map, and what it maps to must print the
// dates Intl prints and read them back.  The other groups are pinned one
// by one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { t, need } from './support.mjs';

// The BCP 47 tags of the glibc locales that Intl has data for: de_DE.utf8
// and de_DE@euro are both de-DE, eo is eo; C and POSIX are none.
function glibcLocales() {
  let names;
  try {
    names = execFileSync('locale', ['-a'], { encoding: 'utf8' }).split('\n');
  } catch {
    return [];
  }
  const tags = new Set();
  for (const name of names) {
    const m = /^([a-z]{2,3})(?:_([A-Z]{2}))?(?:[.@]|$)/.exec(name);
    if (m) tags.add(m[2] ? `${m[1]}-${m[2]}` : m[1]);
  }
  return [...tags].filter((tag) => Intl.DateTimeFormat.supportedLocalesOf([tag]).length > 0).sort();
}
const locales = glibcLocales();

const BIDI = /[\u200e\u200f\u061c]/g;
const HAS_BIDI = /[\u200e\u200f\u061c]/;
const intlParts = (locale, date, extra = {}) =>
  new Intl.DateTimeFormat(locale, { dateStyle: 'short', timeZone: 'UTC', ...extra }).formatToParts(date);

// Three fields of digits of any script with the same one character
// between them and nothing around: the shape every such locale must map.
function isPlainNumeric(locale) {
  const parts = intlParts(locale, Date.UTC(1993, 11, 25));
  return (
    parts.length === 5 &&
    [0, 2, 4].every((i) => parts[i].type !== 'literal' && /^\p{Nd}+$/u.test(parts[i].value)) &&
    parts[1].value.length === 1 &&
    parts[1].value === parts[3].value
  );
}

// Some dates across the range, with one- and two-digit days and months and
// years on both sides of 2000.
const SAMPLE_DAYS = [1, 100, 150186, 152384, 152444, 160000, 200000, 700000];
const dayToUtc = (day) => Date.UTC(2000, 0, 1) + (day - 152384) * 86400000;

test('every glibc locale with a plain numeric short date maps, and agrees with Intl', need('locale -a', locales.length > 0), (ctx) => {
  const plain = locales.filter(isPlainNumeric);
  assert.ok(plain.length >= 200, `only ${plain.length} of ${locales.length} locales are plain numeric`);
  for (const locale of plain) {
    const opts = t.formatForLocale(locale);
    assert.ok(opts, `${locale} did not map`);
    for (const day of SAMPLE_DAYS) {
      // Intl's Gregorian text in Latin digits, as the library prints and
      // reads it (a two-digit year is read in the default window).
      const intl = intlParts(locale, dayToUtc(day), { calendar: 'gregory', numberingSystem: 'latn' })
        .map((p) => p.value.replace(BIDI, '')).join('');
      assert.equal(t.todate(day, opts), intl, `${locale} ${day}`);
      const read = t.tojulStrict(intl, opts).day;
      if (!opts.format.includes('yyyy') && (t.yearName(day) < 1900 || t.yearName(day) > 1999)) continue;
      assert.equal(read, day, `${locale} reads ${intl}`);
    }
  }
  ctx.diagnostic(`${plain.length} of ${locales.length} glibc locales are plain numeric; all map`);
});

test('the other short dates: bidi marks are dropped, suffixes and two-character separators refused', () => {
  // Locales whose verdict is the same in the ICU data of Node 18 and 20
  // (mk-MK, for one, has a trailing " г." in Node 20's and none in 18's).
  const rows = [
    // locale, mapped format or null, what it shows
    ['ar-EG', { format: 'd/M/yyyy', separator: '/' }, 'Arabic: the right-to-left marks around "/" are dropped'],
    ['ar-AE', { format: 'd/M/yyyy', separator: '/' }, 'the same with Latin digits'],
    ['bg-BG', null, 'a trailing " г." is text after the third field'],
    ['sr-RS', null, 'a trailing "." (and ". " between the fields in newer ICU data)'],
    ['hu-HU', null, '". " between the fields and a trailing "."'],
    ['ko-KR', null, '". " between the fields and a trailing "."'],
    ['sk-SK', null, '". " between the fields: two characters'],
    ['sl-SI', null, '". " between the fields: two characters'],
    ['ps-AF', { format: 'yyyy/M/d', separator: '/' }, 'non-Gregorian by default: its Gregorian short date'],
    ['fa-IR', { format: 'yyyy/M/d', separator: '/' }, 'the same for the Persian calendar of fa-IR'],
    ['en-US', { format: 'M/d/yy', separator: '/' }, 'the plain case'],
    ['de-DE', { format: 'dd.MM.yy', separator: '.' }, 'the plain case'],
  ];
  for (const [locale, expected, what] of rows) assert.deepEqual(t.formatForLocale(locale), expected, `${locale}: ${what}`);
  assert.equal(t.tojul('25/12/1993', t.formatForLocale('ar-EG')), 150186);
  assert.equal(t.tojul('25\u200f/12\u200f/1993', t.formatForLocale('ar-EG')), 0, 'typed marks are text above U+00FF');
  assert.throws(() => t.formatForLocale('not a locale'), RangeError);
});

test('every other glibc locale falls in one of the groups, each with its verdict', need('locale -a', locales.length > 0), (ctx) => {
  const groups = { bidi: [], suffix: [], twoCharacters: [], calendar: [] };
  for (const locale of locales.filter((l) => !isPlainNumeric(l))) {
    const literals = intlParts(locale, Date.UTC(1993, 11, 25)).filter((p) => p.type === 'literal').map((p) => p.value);
    const calendar = new Intl.DateTimeFormat(locale, { dateStyle: 'short' }).resolvedOptions().calendar;
    const mapped = t.formatForLocale(locale);
    if (literals.some((l) => HAS_BIDI.test(l))) {
      groups.bidi.push(locale);
      assert.ok(mapped, `${locale}: the marks are dropped`);
      assert.equal(t.todate(150186, mapped).replace(/\d+/g, 'n'), 'n/n/n', locale);
    } else if (literals.some((l) => l === '. ')) {
      groups.twoCharacters.push(locale);
      assert.equal(mapped, null, `${locale}: two characters between fields`);
    } else if (calendar !== 'gregory') {
      groups.calendar.push(locale);
      assert.ok(mapped, `${locale}: its Gregorian short date`);
    } else if (literals.length === 3) {
      groups.suffix.push(locale);
      assert.equal(mapped, null, `${locale}: text after the third field`);
    } else {
      assert.fail(`${locale} is in no group: ${JSON.stringify(literals)}`);
    }
  }
  ctx.diagnostic(Object.entries(groups).map(([k, v]) => `${k} ${v.length}: ${v.join(' ')}`).join('; '));
  for (const [name, members] of Object.entries(groups)) assert.ok(members.length > 0, `no locale in ${name}`);
});
