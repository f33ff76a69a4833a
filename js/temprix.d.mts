// Types of temprix's ES module entry (temprix.mjs).

/** The last day number the library names: 31 December 32767. */
export const LAST_DAY: 11390164;

/** The settings of one call; each missing member takes its default. */
export interface Options {
  /** Short-date pattern: M|MM, d|dd, yy|yyyy in the order M-d-y, d-M-y or y-M-d. Default "MM/dd/yy". */
  format?: string;
  /** The separator; default: the pattern's own (its first character that is not M, d or y). */
  separator?: string;
  /** First year of the two-digit-year window, [1500, 9900]. Default 1900 (years 1900-1999). */
  yearWindow?: number;
}

export interface ParseOptions extends Options {
  /** Read strictly: exactly three runs of digits joined by the separator. */
  strict?: boolean;
}

/** Why a strict reading gave 0: "ok" for a real date. */
export type StrictReason = 'ok' | 'malformed' | 'not-a-date';

export interface LoadOptions {
  /** The module's bytes, a fetch Response or a compiled module, instead of dist/temprix.wasm next to the entry. */
  wasm?: BufferSource | Response | WebAssembly.Module;
}

export interface Temprix {
  /** Day number of the text, 1 to LAST_DAY, or 0 when it names no real date. */
  tojul(text: string | null | undefined, opts?: Options): number;
  /** The strict reading and its reason; day is 0 unless the reason is "ok". */
  tojulStrict(text: string | null | undefined, opts?: Options): { day: number; reason: StrictReason };
  /** Day number of each text (null or undefined: 0). */
  parse(texts: Iterable<string | null | undefined>, opts?: ParseOptions): Int32Array;
  /** Strict reading of each text; reasons hold 0 "ok", 1 "malformed", 2 "not-a-date". */
  parseStrict(texts: Iterable<string | null | undefined>, opts?: Options): { days: Int32Array; reasons: Uint8Array };
  /** The day number as text; "" outside [0, LAST_DAY]. */
  todate(day: number, opts?: Options): string;
  /** Each day number as text. */
  format(days: Iterable<number> | Int32Array, opts?: Options): string[];
  /** The last day of the text's month as day number and text; { 0, "" } for no date. */
  lastDayOfMonth(text: string | null | undefined, opts?: Options): { day: number; text: string };
  /** Day number of the parts; months and days run on; 0 before 1582. */
  toJulian(month: number, day: number, year: number): number;
  /** Parts of the day number and its Julian Day Number; all 0 outside [0, LAST_DAY]. */
  fromJulian(day: number): { month: number; day: number; year: number; julianDay: number };
  isLeapYear(year: number): boolean;
  /** 28 to 31; 0 for a month outside [1, 12]. */
  daysInMonth(month: number, year: number): number;
  /** day % 7 truncated: 0 Friday, 1 Saturday ... 6 Thursday. */
  dayOfWeek(day: number): number;
  /** The year of the day number; 0 outside [0, LAST_DAY]. */
  yearName(day: number): number;
  /** English weekday name; "" for a day number of 0 or less. */
  dayName(day: number): string;
  /** Weekday name in a locale, from Intl; "" where dayName gives "". */
  weekdayName(day: number, locale?: string | string[], style?: 'long' | 'short' | 'narrow'): string;
  /** The locale's short date as options, or null when it does not map. */
  formatForLocale(locale?: string | string[]): { format: string; separator: string } | null;
}

/** Compiles and instantiates the module; each instance is independent. */
export function load(options?: LoadOptions): Promise<Temprix>;
/** The locale's short date as options, or null when it does not map. */
export function formatForLocale(locale?: string | string[]): { format: string; separator: string } | null;
/** Name of weekday index 0 (Friday) to 6 (Thursday) in a locale. */
export function weekdayName(index: number, locale?: string | string[], style?: 'long' | 'short' | 'narrow'): string;
