/* The peers of the C caller (c_caller.c), from the peers' shared library:
 * the same functions as peers.h's chrono_day_from_parts, strptime_timegm_short
 * and gmtime_strftime, with C names. */
#ifndef TEMPRIX_BENCH_PEERS_C_H
#define TEMPRIX_BENCH_PEERS_C_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int32_t temprix_bench_chrono_day_from_parts(
    int16_t month, int16_t day, int16_t year);
__attribute__((visibility("default"))) int32_t temprix_bench_strptime_timegm(const char *text);
__attribute__((visibility("default"))) int16_t temprix_bench_gmtime_strftime(char *buffer,
                                                                            int32_t n);

#ifdef __cplusplus
}
#endif

#endif
