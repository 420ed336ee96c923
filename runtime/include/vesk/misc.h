/* Fatal errors, the collector's diagnostics and assertions. */
#ifndef VESK_MISC_H
#define VESK_MISC_H

#include "values.h"
#include "fail.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Write the message to standard error and exit with status 2. */
Vesk_noreturn void fatal_error(const char *msg);
Vesk_noreturn void fatal_error_arg(const char *fmt, const char *arg);

/* Collector progress messages: printed (and flushed) only when verb_gc. fmt
 * takes its one number as an unsigned long ("%ld", "%lu"), whatever the
 * type of the value passed. */
extern int verb_gc;
void gc_message(const char *fmt, unsigned long arg);

/* Assertions, active in debug builds. */
Vesk_noreturn void vesk_assert_failed(const char *expr, const char *file, int line);
#ifdef VESK_DEBUG
#define vesk_assert(e) ((e) ? (void)0 : vesk_assert_failed(#e, __FILE__, __LINE__))
#define vesk_unreachable() vesk_assert_failed("unreachable", __FILE__, __LINE__)
#else
#define vesk_assert(e) ((void)0)
#define vesk_unreachable() __builtin_unreachable()
#endif

#ifdef __cplusplus
}
#endif

#endif
