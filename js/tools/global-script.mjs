// Prints temprix.mjs as a classic script with the .wasm inside, for pages
// opened from disk (file: URLs), where browsers load neither ES modules nor
// the .wasm file: the module's wasmSource() is replaced by one returning the
// embedded bytes, its exports become the properties of globalThis.temprix.
//   node tools/global-script.mjs temprix.mjs dist/temprix.wasm > dist/temprix.global.js
import { readFileSync } from 'node:fs';

const [moduleFile, wasmFile] = process.argv.slice(2);
const source = readFileSync(moduleFile, 'utf8');
const wasm = readFileSync(wasmFile).toString('base64');

const begin = source.indexOf('// @wasm-source-begin');
const end = source.indexOf('// @wasm-source-end');
if (begin < 0 || end < begin) throw new Error(`${moduleFile}: no @wasm-source block`);
const embedded = `async function wasmSource() {
  const text = atob(WASM_BASE64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}
const WASM_BASE64 = '${wasm}';
`;
const body = source.slice(0, begin) + embedded + source.slice(source.indexOf('\n', end) + 1);
const names = [...body.matchAll(/^export (?:async function|function|const) (\w+)/gm)].map((m) => m[1]);
if (body.includes('import.meta') || /^import /m.test(body)) throw new Error('module syntax left outside the block');
process.stdout.write(`// Generated from temprix.mjs by tools/global-script.mjs: do not edit.
(function () {
'use strict';
${body.replace(/^export /gm, '')}
globalThis.temprix = Object.freeze({ ${names.join(', ')} });
})();
`);
