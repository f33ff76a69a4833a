// DuckDB as a peer of the column readers: try_strptime(text, '%m/%d/%y')
// over 2^20 "MM/dd/yy" texts of random dates of 1583 to 2100 (a fixed
// seed), the shape of the benchmark's `short` set, in a table made inside
// DuckDB; each query timed 7 times, the median reported, on one thread and
// on THREADS threads (default: every CPU this process may use).  Prints
// one line per setting, which scripts/performance_page.py reads:
//   duckdb 1.5.6 try_strptime, 1 thread: 88.1 ns a date (1048576 texts, 1048576 read)
// Usage: node peer.mjs [THREADS]   (from a folder where `npm ci` ran)
//        TEMPRIX_DUCKDB_TEXTS=N       another count of texts (the smoke run)
import { DuckDBInstance } from '@duckdb/node-api';
import os from 'node:os';

const count = Number(process.env.TEMPRIX_DUCKDB_TEXTS || (1 << 20));
const repeats = 7;
const many = Number(process.argv[2] || os.availableParallelism());

async function measure(threads) {
  const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
  const db = await instance.connect();
  await db.run('SELECT setseed(0.1993)');
  // 1583-01-01 to 2100-12-31: 189,173 days.
  await db.run(`CREATE TABLE texts AS SELECT strftime(DATE '1583-01-01' +
      CAST(floor(random() * 189173) AS INTEGER), '%m/%d/%y') AS s FROM range(${count})`);
  const version = (await (await db.runAndReadAll('SELECT version()')).getRows())[0][0];
  const times = [];
  let read = 0;
  for (let r = 0; r < repeats; ++r) {
    const start = process.hrtime.bigint();
    const rows = (await (await db.runAndReadAll(
        "SELECT count(try_strptime(s, '%m/%d/%y')) FROM texts")).getRows());
    times.push(Number(process.hrtime.bigint() - start));
    read = Number(rows[0][0]);
  }
  times.sort((a, b) => a - b);
  const ns = times[repeats >> 1] / count;
  const label = threads === 1 ? '1 thread' : `${threads} threads`;
  console.log(`duckdb ${version.replace(/^v/, '')} try_strptime, ${label}: ${ns.toFixed(1)} ns a date ` +
              `(${count} texts, ${read} read)`);
  db.closeSync?.();
  if (read !== count) {
    console.error(`duckdb read ${read} of ${count} texts`);
    process.exitCode = 1;
  }
}

await measure(1);
if (many > 1) await measure(many);
