// The demo page: a date field checked as you type in a locale's short-date
// format, a box converting a pasted column, and a locale chooser.  Uses the
// package's classic-script build (globalThis.temprix).
'use strict';

const LOCALES = ['en-US', 'en-GB', 'de-DE', 'fr-FR', 'es-ES', 'it-IT', 'nl-NL', 'pl-PL', 'ru-RU',
  'ja-JP', 'zh-CN', 'pt-BR', 'sv-SE', 'fi-FI', 'ar-EG', 'fa-IR', 'hu-HU', 'bg-BG'];
const WHY = {
  ok: '',
  malformed: 'not of the form',
  'not-a-date': 'of the form, but no such date',
};
const $ = (id) => document.getElementById(id);

temprix.load().then((t) => {
  const select = $('locale');
  const own = navigator.language;
  for (const tag of [own, ...LOCALES.filter((l) => l !== own)]) {
    const option = document.createElement('option');
    option.value = option.textContent = tag;
    select.append(option);
  }

  // The options of the chosen locale, or null when its format does not map.
  let opts = null;
  let locale = own;
  function chooseLocale() {
    const typed = $('locale-tag').value.trim();
    locale = typed || select.value;
    try {
      const mapped = t.formatForLocale(locale);
      opts = mapped && { ...mapped, yearWindow: Number($('window').value) || 1900 };
      // The library checks the options when they are first used: a window
      // outside 1500 to 9900 (the field's min and max do not stop a typed
      // one) is refused here, once, instead of by the check of every
      // keystroke, which would leave the last answer on the page.
      if (opts) t.tojul('', opts);
      $('format').textContent = mapped ? `${mapped.format} (separator "${mapped.separator}")`
        : `${locale}: its short date does not map to day, month and year with one separator`;
    } catch (e) {
      opts = null;
      $('format').textContent = `${locale}: ${e.message}`;
    }
    check();
    convert();
  }

  function isoOf(day) {
    const { year, month, day: d } = t.fromJulian(day);
    return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
  }

  function check() {
    const field = $('date');
    const text = field.value;
    field.classList.remove('valid', 'invalid');
    const show = (status, reason, day, weekday, iso) => {
      $('status').textContent = status;
      $('reason').textContent = reason;
      $('day').textContent = day;
      $('weekday').textContent = weekday;
      $('iso').textContent = iso;
    };
    if (text === '') return show('–', '–', '–', '–', '–');
    if (opts === null) return show('invalid', 'no short-date format for these settings', '–', '–', '–');
    const { day, reason } = t.tojulStrict(text, opts);
    field.classList.add(day ? 'valid' : 'invalid');
    if (day === 0) show('invalid', `${WHY[reason]} ${reason === 'malformed' ? opts.format : ''}`.trim(), '–', '–', '–');
    else show('valid', '–', String(day), t.weekdayName(day, locale), isoOf(day));
  }

  function convert() {
    const lines = $('column').value.split(/\r?\n/).filter((l) => l !== '');
    const body = $('column-out').tBodies[0];
    body.replaceChildren();
    if (opts === null || lines.length === 0) {
      $('column-summary').textContent = '';
      return;
    }
    const { days, reasons } = t.parseStrict(lines, opts);
    let bad = 0;
    lines.forEach((line, i) => {
      const row = body.insertRow();
      const cells = [line, days[i] || '', days[i] ? isoOf(days[i]) : '', WHY[['ok', 'malformed', 'not-a-date'][reasons[i]]]];
      for (const value of cells) row.insertCell().textContent = value;
      if (!days[i]) { ++bad; row.cells[3].className = 'no'; }
    });
    $('column-summary').textContent = `${lines.length} lines, ${lines.length - bad} dates, ${bad} not`;
  }

  select.addEventListener('change', () => { $('locale-tag').value = ''; chooseLocale(); });
  $('locale-tag').addEventListener('change', chooseLocale);
  $('window').addEventListener('change', chooseLocale);
  $('date').addEventListener('input', check);
  $('convert').addEventListener('click', convert);
  chooseLocale();
  document.body.dataset.ready = 'yes';
});
