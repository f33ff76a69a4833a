/* Converts "12/25/93" to a day number and back, and names its weekday,
 * with the default short-date settings ("MM/dd/yy", base year 1900). */
#include <stdio.h>

#include "temprix.h"

int main(void) {
  const char *typed = "12/25/93";
  char text[TEMPRIX_DATE_TEXT_MAX];
  temprix_day_t day = TOJUL(typed);
  if (day == 0) {
    fprintf(stderr, "\"%s\" is not a valid date\n", typed);
    return 1;
  }
  TODATE(text, day);
  printf("%s -> day %ld -> %s, a %s\n", typed, (long)day, text, DAYNAME(day));
  return 0;
}
