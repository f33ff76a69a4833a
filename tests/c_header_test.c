/* The public header compiles as C99 with every warning on, and its
 * declarations link against the library from C. */
#include <stdio.h>
#include <string.h>

#include "temprix.h"

int main(void) {
  char text[TEMPRIX_DATE_TEXT_MAX];
  int16_t m = 0, d = 0, y = 0;
  int failures = 0;
  failures += TOJUL("12/25/93") != 150186;
  failures += TODATE(text, 150186) != 8 || strcmp(text, "12/25/93") != 0;
  failures += _FROMJULIAN(&m, &d, &y, 150186) != 2449347 || m != 12 || d != 25 || y != 1993;
  failures += strcmp(DAYNAME(150186), "Saturday") != 0;
  printf("%d passed, %d failed\n", 4 - failures, failures);
  return failures == 0 ? 0 : 1;
}
