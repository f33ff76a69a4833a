// Compiled by types.test.mjs with tsc --noEmit: the CommonJS entry's
// declarations.
import temprix = require('temprix');

temprix.load().then((t: temprix.Temprix) => {
  const r: temprix.StrictReason = t.tojulStrict('12/25/93xyz').reason;
  const last: 11390164 = temprix.LAST_DAY;
  console.log(r, last, t.tojul('12/25/93'));
});
