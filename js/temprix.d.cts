// Types of temprix's CommonJS entry (temprix.cjs): load() and LAST_DAY; the
// loaded instance is the same as the ES module's.
import type { LoadOptions, Temprix } from './temprix.mjs';
export type { Options, ParseOptions, StrictReason, LoadOptions, Temprix } from './temprix.mjs';
export declare const LAST_DAY: 11390164;
export declare function load(options?: LoadOptions): Promise<Temprix>;
