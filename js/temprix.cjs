// The CommonJS entry of temprix: the same functions as temprix.mjs, which
// holds the one implementation.  load() is asynchronous in both, so this
// entry imports the ES module when it is first called.
'use strict';

let module_ = null;
const esm = () => (module_ ??= import('./temprix.mjs'));

exports.LAST_DAY = 11390164;
exports.load = async (options) => (await esm()).load(options);
