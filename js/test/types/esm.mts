// Compiled by types.test.mjs with tsc --noEmit: the ES module entry's
// declarations against the package's documented use.
import { load, formatForLocale, weekdayName, LAST_DAY, type Options, type StrictReason } from 'temprix';

const t = await load();
const opts: Options = formatForLocale('de-DE') ?? { format: 'MM/dd/yy' };
const day: number = t.tojul('25.12.1993', opts);
const strict: { day: number; reason: StrictReason } = t.tojulStrict('12/25/93');
const days: Int32Array = t.parse(['12/25/93', null], { strict: true });
const both: { days: Int32Array; reasons: Uint8Array } = t.parseStrict(new Set(['12/25/93']));
const texts: string[] = t.format(days, { yearWindow: 1950 });
const last: { day: number; text: string } = t.lastDayOfMonth('2/1/93');
const parts: { month: number; day: number; year: number; julianDay: number } = t.fromJulian(day);
const leap: boolean = t.isLeapYear(2000);
const names: string[] = [t.dayName(day), t.weekdayName(day, 'fr-FR', 'short'), weekdayName(0, 'en-US')];
const counts: number[] = [t.toJulian(12, 25, 1993), t.daysInMonth(2, 2000), t.dayOfWeek(day), t.yearName(day), LAST_DAY];
// @ts-expect-error: a day number is a number
t.todate('150186');
// @ts-expect-error: there is no such option
t.tojul('12/25/93', { pattern: 'MM/dd/yy' });
console.log(strict, both, texts, last, parts, leap, names, counts);
