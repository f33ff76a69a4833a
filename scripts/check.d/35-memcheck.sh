#!/usr/bin/env bash
# The test suite under valgrind's memcheck, but for the seven sweeps that
# walk every date (or every year, every two-digit-year text, every short
# text of digits and separators or every 8-byte text of digits,
# separators and NULs at every column level) through plain
# arithmetic on fixed buffers: under valgrind they cost more than all the other tests together (about two minutes on
# two cores), find nothing the sanitizer stage (20-sanitizers.sh, which runs
# them whole under ASan and UBSan) does not, and scripts/memcheck.sh alone
# still runs them.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/memcheck.sh \
  -E '^(Strict\.SweepOfEveryDate|Sweep\.EveryDayNumberAgainstChrono|DayNumberText\.EveryDayNumberAsToChars|Sweep\.EveryYearPrintsAsPrintfWould|Columns\.EveryTwoDigitYearTextAtEveryLevel|Columns\.EveryShortTextOfDigitsAndSeparators|Columns\.EveryEightByteTextOfDigitsSeparatorsAndNuls)$'
