// temprix: the calendar library compiled to WebAssembly, for Node >= 18 and
// browsers.  This module is the whole binding: it instantiates
// dist/temprix.wasm itself (no emscripten runtime) and wraps the C functions
// in JavaScript ones.  Each loaded instance has its own memory; a call's
// options reach the library as a temprix_format value read by its _with
// functions, so no call sees another's options and the library's shared
// settings are never used.
//
// Text is read as the library reads it: one byte a character, latin-1, so a
// string whose characters are all U+0000..U+00FF is handed over byte for
// byte, and a string with any character above U+00FF names no date (day 0,
// reason "malformed").  An embedded U+0000 ends the text for the lenient
// reading, as a NUL does in C; the strict reading takes such a string for
// malformed, since it has something after the date (as SQL's tojul_strict).

/** The last day number the library names: 31 December 32767. */
export const LAST_DAY = 11390164;

// The strict reasons, indexed by TEMPRIX_STRICT_OK (0), _MALFORMED (1) and
// _NOT_A_DATE (2) of temprix.h.
const REASONS = Object.freeze(['ok', 'malformed', 'not-a-date']);

// The default format, the library's own with an empty profile (its
// separator "/" is the pattern's; yearWindow 0 is the window 1900-1999).
const DEFAULT_FORMAT = 'MM/dd/yy';
// TEMPRIX_DATE_TEXT_MAX: the longest text a printer writes, NUL included.
const DATE_TEXT_MAX = 25;
// sizeof(temprix_format): a fixed-size value, 8 uint64_t.
const FORMAT_SIZE = 64;
// The largest block asked of malloc: under the 2 GiB the module's memory
// may grow to (emscripten's default MAXIMUM_MEMORY).
const MAX_BLOCK = 2 ** 31 - 2 ** 16;

// @wasm-source-begin (global-script.mjs puts the embedded bytes here)
// The bytes of dist/temprix.wasm, next to this file: read from disk in Node,
// fetched in a browser.  Node 20's fetch cannot read file: URLs, which is why
// emscripten's own loader fails there; this one asks for the file itself.
async function wasmSource() {
  const url = new URL('./dist/temprix.wasm', import.meta.url);
  if (url.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`temprix: cannot fetch ${url}: ${response.status}`);
  return response;
}
// @wasm-source-end

/**
 * Loads the library: compiles and instantiates the WebAssembly module.
 * `options.wasm` may give the module's bytes (a BufferSource), a fetch
 * Response or a compiled WebAssembly.Module instead of the file next to
 * this one.
 */
export async function load(options = {}) {
  const source = options.wasm ?? (await wasmSource());
  let exports = null;
  // The four imports the standalone module has: the C library's
  // environment (empty: getenv() finds nothing, so no environment variable
  // changes the library's behaviour here), its exit (reached only through
  // abort(), which no argument of these functions leads to) and a growth
  // notice (the views below are remade whenever the memory's buffer
  // changes).
  const imports = {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      environ_sizes_get(countPtr, sizePtr) {
        const view = new DataView(exports.memory.buffer);
        view.setUint32(countPtr, 0, true);
        view.setUint32(sizePtr, 0, true);
        return 0;
      },
      environ_get() {
        return 0;
      },
      proc_exit(code) {
        throw new WebAssembly.RuntimeError(`temprix: the library exited (${code})`);
      },
    },
  };
  let instance;
  if (source instanceof WebAssembly.Module) {
    instance = await WebAssembly.instantiate(source, imports);
  } else if (typeof Response === 'function' && source instanceof Response) {
    // Compiled while it downloads; a server that does not send the type
    // application/wasm makes instantiateStreaming refuse, and then the
    // bytes are compiled once they are all there.
    const copy = source.clone();
    try {
      ({ instance } = await WebAssembly.instantiateStreaming(source, imports));
    } catch (error) {
      if (!(error instanceof TypeError)) throw error;
      ({ instance } = await WebAssembly.instantiate(await copy.arrayBuffer(), imports));
    }
  } else {
    ({ instance } = await WebAssembly.instantiate(source, imports));
  }
  exports = instance.exports;
  exports._initialize();
  return new Temprix(exports);
}

// ---- Argument checks ---------------------------------------------------------

function int16(name, value) {
  if (!Number.isInteger(value) || value < -32768 || value > 32767)
    throw new RangeError(`temprix: ${name} must be an integer in [-32768, 32767], not ${value}`);
  return value;
}

function int32(name, value) {
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647)
    throw new RangeError(`temprix: ${name} must be a 32-bit integer, not ${value}`);
  return value;
}

// The elements of a column argument, as an array (an Int32Array of day
// numbers as it is).  Only an iterable other than a string is a column:
// Array.from would turn a number (t.format(150186)) or an object into an
// empty column and a string into a column of its characters, each a
// silently wrong answer.  Called before the call's format is built, since
// a generator may itself call this instance with other options.
function listOf(name, values, element) {
  if (values instanceof Int32Array || Array.isArray(values)) return values;
  if (values === null || values === undefined || typeof values === 'string' ||
      typeof values[Symbol.iterator] !== 'function')
    throw new TypeError(`temprix: ${name} must be an iterable of ${element}, not ${typeof values === 'string' ? 'a string' : String(values)}`);
  return Array.from(values);
}

// Whether every character of the string is one byte of latin-1.
function isLatin1(text) {
  for (let i = 0; i < text.length; ++i) if (text.charCodeAt(i) > 0xff) return false;
  return true;
}

// The options of one call, { format, separator, yearWindow }, checked for
// what JavaScript must settle before the C side sees them: strings of
// latin-1 characters and a 16-bit integer window.  Whether the pattern
// names a date, the separator fits it and the window is allowed is
// temprix_format_init's to say (#formatOf).
function optionsOf(opts) {
  const format = opts?.format ?? DEFAULT_FORMAT;
  if (typeof format !== 'string' || !isLatin1(format))
    throw new TypeError('temprix: format must be a string of latin-1 characters');
  const separator = opts?.separator ?? null;
  if (separator !== null && (typeof separator !== 'string' || !isLatin1(separator)))
    throw new TypeError('temprix: separator must be a string of latin-1 characters');
  // A NUL would end the text the C side reads, which would then be another
  // pattern than the one given.
  if (format.includes('\0') || separator?.includes('\0'))
    throw new RangeError('temprix: format and separator cannot hold U+0000');
  const window = opts?.yearWindow ?? 0;
  if (!Number.isInteger(window) || window < -32768 || window > 32767)
    throw new RangeError(`temprix: yearWindow must be an integer in [1500, 9900], not ${window}`);
  return { format, separator, window };
}

// ---- The instance ------------------------------------------------------------

class Temprix {
  #c;
  #bytes = null; // Uint8Array over the module's memory, remade after growth
  #scratch = 0; // one block of the module's heap, reused by every call
  #scratchSize = 0;
  #format = 0; // a temprix_format in the module's heap (see #formatOf)
  #formatOpts = null; // the options it was last built from

  constructor(exports) {
    this.#c = exports;
  }

  // The memory as bytes, remade when the memory has grown (growth detaches
  // the old buffer).
  #heap() {
    if (this.#bytes === null || this.#bytes.buffer !== this.#c.memory.buffer)
      this.#bytes = new Uint8Array(this.#c.memory.buffer);
    return this.#bytes;
  }

  // A block of at least `size` bytes, 8-aligned (malloc's alignment); the
  // same block until a larger one is asked for.  Sizes stay below 2 GiB,
  // the module's largest memory: a larger number would wrap when passed
  // as malloc's 32-bit size_t and give a block too small.
  #reserve(size) {
    if (size > this.#scratchSize) {
      if (size > MAX_BLOCK) throw new RangeError(`temprix: ${size} bytes are more than the module's memory`);
      if (this.#scratch !== 0) this.#c.free(this.#scratch);
      const want = Math.min(Math.max(size, 2 * this.#scratchSize, 256), MAX_BLOCK);
      this.#scratch = this.#c.malloc(want);
      if (this.#scratch === 0) {
        this.#scratchSize = 0;
        throw new RangeError(`temprix: cannot allocate ${want} bytes of WebAssembly memory`);
      }
      this.#scratchSize = want;
    }
    return this.#scratch;
  }

  // Writes the latin-1 string and a NUL at `at`; false (nothing useful
  // written) when a character is above U+00FF.
  #put(text, at) {
    const heap = this.#heap();
    for (let i = 0; i < text.length; ++i) {
      const c = text.charCodeAt(i);
      if (c > 0xff) return false;
      heap[at + i] = c;
    }
    heap[at + text.length] = 0;
    return true;
  }

  // The NUL-ended text at `at`, as latin-1.
  #get(at, length = -1) {
    const heap = this.#heap();
    let end = at;
    if (length < 0) while (heap[end] !== 0) ++end;
    else end = at + length;
    let text = '';
    for (let i = at; i < end; ++i) text += String.fromCharCode(heap[i]);
    return text;
  }

  // The address of a temprix_format built by temprix_format_init from a
  // call's options; RangeError when the C side refuses them.  One value
  // is kept in the module's heap and built again only when the options
  // differ from the last call's, compared as given (cheap for a repeated
  // call).  The format is the call's alone: the _with functions read it
  // and never the library's shared settings.
  #formatOf(opts) {
    // A pattern given in place of the options (t.todate(day, "dd.MM.yyyy"))
    // has no member format: it would print in the default format.
    if (opts !== undefined && opts !== null && typeof opts !== 'object')
      throw new TypeError('temprix: opts must be an object { format, separator, yearWindow }');
    const format = opts?.format, separator = opts?.separator, window = opts?.yearWindow;
    const last = this.#formatOpts;
    if (last !== null && format === last.format && separator === last.separator && window === last.window)
      return this.#format;
    const o = optionsOf(opts);
    this.#formatOpts = null;
    if (this.#format === 0) {
      this.#format = this.#c.malloc(FORMAT_SIZE);
      if (this.#format === 0) throw new RangeError('temprix: cannot allocate a format');
    }
    const at = this.#reserve(o.format.length + 1 + (o.separator === null ? 0 : o.separator.length + 1));
    this.#put(o.format, at);
    const separatorAt = o.separator === null ? 0 : at + o.format.length + 1;
    if (separatorAt !== 0) this.#put(o.separator, separatorAt);
    if (this.#c.temprix_format_init(this.#format, at, separatorAt, o.window) !== 0) {
      throw new RangeError(
        `temprix: format ${JSON.stringify(o.format)}` +
          (o.separator === null ? '' : ` with separator ${JSON.stringify(o.separator)}`) +
          (o.window === 0 ? '' : ` and yearWindow ${o.window}`) +
          ' names no date (three fields M|MM, d|dd, yy|yyyy in the order M-d-y, d-M-y or y-M-d,' +
          ' joined by one punctuation character or space; yearWindow in [1500, 9900])',
      );
    }
    this.#formatOpts = { format, separator, window };
    return this.#format;
  }

  // ---- Reading date text ---------------------------------------------------

  /**
   * The day number of the date text, 1 to LAST_DAY, or 0 when it names no
   * real date.  Reads as TOJUL: any one non-digit ends a field, text after
   * the third field is ignored.  null and undefined give 0.
   */
  tojul(text, opts) {
    const f = this.#formatOf(opts);
    if (text === null || text === undefined) return 0;
    if (typeof text !== 'string') throw new TypeError('temprix: text must be a string');
    const at = this.#reserve(text.length + 1);
    if (!this.#put(text, at)) return 0;
    return this.#c.temprix_tojul_with(f, at);
  }

  /**
   * The strict reading: `{ day, reason }`, where reason is "ok" (a real
   * date), "malformed" (not exactly three runs of digits joined by the
   * separator) or "not-a-date" (of the form, but no real date); day is 0
   * unless the reason is "ok".
   */
  tojulStrict(text, opts) {
    const f = this.#formatOf(opts);
    if (text === null || text === undefined) return { day: 0, reason: REASONS[1] };
    if (typeof text !== 'string') throw new TypeError('temprix: text must be a string');
    if (text.includes('\0')) return { day: 0, reason: REASONS[1] };
    const at = this.#reserve(text.length + 8);
    const reasonAt = (at + text.length + 4) & ~3;
    if (!this.#put(text, at)) return { day: 0, reason: REASONS[1] };
    const day = this.#c.temprix_tojul_strict_with(f, at, reasonAt);
    const reason = new Int32Array(this.#c.memory.buffer, reasonAt, 1)[0];
    return { day, reason: REASONS[reason] };
  }

  // Lays the texts out as one column in the module's memory: the bytes back
  // to back, then count + 1 offsets, then `extra` bytes per element for
  // the results.  A text with a character above U+00FF, null or undefined
  // is laid out empty, which every reader takes for no date ("malformed"
  // in the strict reading); so is, for a strict reading (`strict`), a text
  // holding U+0000, which the C reader would end there.  Returns the
  // addresses.
  #column(list, extra, strict) {
    const count = list.length;
    let bytes = 0;
    for (let i = 0; i < count; ++i) {
      const t = list[i];
      if (typeof t === 'string') bytes += t.length;
      else if (t !== null && t !== undefined)
        throw new TypeError(`temprix: element ${i} is not a string`);
    }
    if (bytes > 0x7fffffff) throw new RangeError('temprix: the column is over 2 GiB of text');
    const offsetsStart = (bytes + 3) & ~3;
    const resultsStart = offsetsStart + 4 * (count + 1);
    const at = this.#reserve(resultsStart + extra * count);
    const heap = this.#heap();
    const offsets = new Int32Array(heap.buffer, at + offsetsStart, count + 1);
    let end = at;
    offsets[0] = 0;
    for (let i = 0; i < count; ++i) {
      const text = list[i];
      if (typeof text === 'string') {
        // All characters ORed together: above 0xFF when any one is.
        let all = 0;
        const n = text.length;
        for (let k = 0; k < n; ++k) {
          const c = text.charCodeAt(k);
          all |= c;
          heap[end + k] = c;
        }
        if (all <= 0xff && !(strict && text.includes('\0'))) end += n;
      }
      offsets[i + 1] = end - at;
    }
    return { count, data: at, offsets: at + offsetsStart, results: at + resultsStart };
  }

  /**
   * The day number of each text (an iterable of strings), as an Int32Array:
   * tojul's value for each, or the strict reading's with `opts.strict`.
   * All the texts are copied into the module's memory once and read by the
   * library's column reader.
   */
  parse(texts, opts) {
    const list = listOf('texts', texts, 'strings');
    const f = this.#formatOf(opts);
    const col = this.#column(list, 4, Boolean(opts?.strict));
    if (opts?.strict) this.#c.temprix_tojul_strict_column_with(f, col.data, col.offsets, col.count, col.results);
    else this.#c.temprix_tojul_column_with(f, col.data, col.offsets, col.count, col.results);
    return new Int32Array(this.#c.memory.buffer, col.results, col.count).slice();
  }

  /**
   * The strict reading of each text: `{ days, reasons }`, an Int32Array and
   * a Uint8Array of 0 ("ok"), 1 ("malformed") and 2 ("not-a-date").
   */
  parseStrict(texts, opts) {
    const list = listOf('texts', texts, 'strings');
    const f = this.#formatOf(opts);
    const col = this.#column(list, 5, true);
    const reasonsAt = col.results + 4 * col.count;
    this.#c.temprix_tojul_strict_column_reason_with(f, col.data, col.offsets, col.count, col.results, reasonsAt);
    const buffer = this.#c.memory.buffer;
    return {
      days: new Int32Array(buffer, col.results, col.count).slice(),
      reasons: new Uint8Array(buffer, reasonsAt, col.count).slice(),
    };
  }

  // ---- Printing ------------------------------------------------------------

  /**
   * The day number as date text in the format: "12/25/93" for 150186 with
   * the defaults; "" outside [0, LAST_DAY].
   */
  todate(day, opts) {
    const f = this.#formatOf(opts);
    int32('day', day);
    const at = this.#reserve(DATE_TEXT_MAX);
    const n = this.#c.temprix_todate_with(f, at, day);
    return this.#get(at, n);
  }

  /**
   * Each day number (an iterable of numbers, or an Int32Array) as date text,
   * as todate gives it: an array of strings.
   */
  format(days, opts) {
    const list = listOf('days', days, 'day numbers');
    const f = this.#formatOf(opts);
    const count = list.length;
    const dataSize = count * (DATE_TEXT_MAX - 1);
    const daysStart = (dataSize + 3) & ~3;
    const offsetsStart = daysStart + 4 * count;
    const at = this.#reserve(offsetsStart + 4 * (count + 1));
    const daysOut = new Int32Array(this.#c.memory.buffer, at + daysStart, count);
    if (list instanceof Int32Array) daysOut.set(list);
    else for (let i = 0; i < count; ++i) daysOut[i] = int32(`day ${i}`, list[i]);
    this.#c.temprix_todate_column_with(f, at + daysStart, count, at, at + offsetsStart);
    const heap = this.#heap();
    const offsets = new Int32Array(heap.buffer, at + offsetsStart, count + 1);
    const texts = new Array(count);
    for (let i = 0; i < count; ++i) {
      let text = '';
      for (let k = at + offsets[i]; k < at + offsets[i + 1]; ++k) text += String.fromCharCode(heap[k]);
      texts[i] = text;
    }
    return texts;
  }

  /**
   * The last day of the month of valid date text: `{ day, text }`, the day
   * number and that day as text in the format ("2/1/93" gives 150254 and
   * "02/28/93"); `{ day: 0, text: "" }` for text that names no date.
   */
  lastDayOfMonth(text, opts) {
    const f = this.#formatOf(opts);
    if (text === null || text === undefined) return { day: 0, text: '' };
    if (typeof text !== 'string') throw new TypeError('temprix: text must be a string');
    const at = this.#reserve(Math.max(text.length + 1, DATE_TEXT_MAX));
    if (!this.#put(text, at)) return { day: 0, text: '' };
    const day = this.#c.temprix_lastdayofmonth_with(f, at);
    return day === 0 ? { day: 0, text: '' } : { day, text: this.#get(at) };
  }

  // ---- Calendar --------------------------------------------------------------

  /** The day number of month, day and year (_TOJULIAN): months and days run on; 0 before 1582. */
  toJulian(month, day, year) {
    return this.#c._TOJULIAN(int16('month', month), int16('day', day), int16('year', year));
  }

  /**
   * The date of a day number: `{ month, day, year, julianDay }`, the
   * astronomical Julian Day Number being day + 2299161; all 0 outside
   * [0, LAST_DAY].
   */
  fromJulian(dayNumber) {
    int32('day', dayNumber);
    const at = this.#reserve(8);
    const julianDay = this.#c._FROMJULIAN(at, at + 2, at + 4, dayNumber);
    const parts = new Int16Array(this.#c.memory.buffer, at, 3);
    return { month: parts[0], day: parts[1], year: parts[2], julianDay };
  }

  /** Whether the year is a Gregorian leap year (applied to every year). */
  isLeapYear(year) {
    return this.#c.ISLEAPYEAR(int16('year', year)) === 1;
  }

  /** Days of the month [1, 12] in the year: 28 to 31; 0 for another month. */
  daysInMonth(month, year) {
    return this.#c.DAYSINMONTH(int16('month', month), int16('year', year));
  }

  /** The weekday index, day % 7 truncated: 0 Friday, 1 Saturday ... 6 Thursday. */
  dayOfWeek(day) {
    return this.#c.DAYOFWEEK(int32('day', day));
  }

  /** The year of the day number; 0 outside [0, LAST_DAY]. */
  yearName(day) {
    return this.#c.YEARNAME(int32('day', day));
  }

  /** The English weekday name ("Saturday" for 150186); "" for a day number of 0 or less. */
  dayName(day) {
    return this.#get(this.#c.DAYNAME(int32('day', day)));
  }

  /**
   * The weekday name of the day number in a BCP 47 locale, from Intl
   * ("Samstag" for 150186 in "de-DE"); "" where dayName gives "".  `style`
   * is Intl's weekday style: "long" (the default), "short" or "narrow".
   */
  weekdayName(day, locale, style = 'long') {
    if (this.dayName(day) === '') return '';
    return weekdayName(this.dayOfWeek(day), locale, style);
  }

  /** See the module function formatForLocale. */
  formatForLocale(locale) {
    return formatForLocale(locale);
  }
}

// ---- Locales ---------------------------------------------------------------

// 2 January 2001, a Tuesday; its day and month have one digit and its year
// two distinct forms, so the printed widths tell d from dd, M from MM and
// yy from yyyy.
const SAMPLE = Date.UTC(2001, 0, 2);
// Friday 5 January 2001: weekday index 0 (Friday), +1 a day.
const FRIDAY = Date.UTC(2001, 0, 5);
const DAY_MS = 86400000;

// Bidirectional controls that locales put around their separators
// (left-to-right mark, right-to-left mark, Arabic letter mark): invisible,
// never typed, so they are dropped from the separators.
const BIDI_MARKS = /[\u200e\u200f\u061c]/g;

// A character that can stand between fields: printable ASCII, and not a
// letter, a digit or '%' (as the C side's locale mapping asks).
function isSeparator(c) {
  return c.length === 1 && c >= ' ' && c <= '~' && !/[0-9A-Za-z%]/.test(c);
}

/**
 * The short-date format of a BCP 47 locale as `{ format, separator }` for
 * the options of the other functions ("de-DE" gives { format: "dd.MM.yy",
 * separator: "." }), mapped from Intl.DateTimeFormat(locale, { dateStyle:
 * "short" }) in the Gregorian calendar with Latin digits, the only ones the
 * library reads.  null for a locale whose short date does not map cleanly:
 * anything but three numeric fields (day, month, year) in an order the
 * library reads (M-d-y, d-M-y, y-M-d) with the same one-character separator
 * between them and nothing before or after.  Bidirectional marks around a
 * separator (the Arabic locales) are dropped.  Throws RangeError for a
 * locale tag that Intl rejects.
 */
export function formatForLocale(locale) {
  const parts = new Intl.DateTimeFormat(locale, {
    dateStyle: 'short',
    calendar: 'gregory',
    numberingSystem: 'latn',
    timeZone: 'UTC',
  }).formatToParts(SAMPLE);
  if (parts.length !== 5) return null;
  const letters = { day: 'd', month: 'M', year: 'y' };
  let format = '';
  let order = '';
  let separator = null;
  for (let i = 0; i < 5; ++i) {
    const { type, value } = parts[i];
    if (i % 2 === 1) {
      const sep = value.replace(BIDI_MARKS, '');
      if (type !== 'literal' || !isSeparator(sep) || (separator !== null && sep !== separator)) return null;
      separator = sep;
      format += sep;
      continue;
    }
    const letter = letters[type];
    if (letter === undefined || order.includes(letter) || !/^[0-9]+$/.test(value)) return null;
    const width = letter === 'y' ? (value.length === 4 ? 4 : value.length === 2 ? 2 : 0) : value.length;
    if (width !== 1 && width !== 2 && width !== 4) return null;
    if (letter !== 'y' && width === 4) return null;
    order += letter;
    format += letter.repeat(width);
  }
  if (order !== 'Mdy' && order !== 'dMy' && order !== 'yMd') return null;
  return { format, separator };
}

/**
 * The name of weekday index 0 (Friday) to 6 (Thursday), the library's
 * order, in a BCP 47 locale, from Intl.  A negative index (DAYOFWEEK of a
 * negative day number) counts back from Friday.
 */
export function weekdayName(index, locale, style = 'long') {
  const i = ((int16('index', index) % 7) + 7) % 7;
  return new Intl.DateTimeFormat(locale, { weekday: style, timeZone: 'UTC' }).format(FRIDAY + i * DAY_MS);
}
