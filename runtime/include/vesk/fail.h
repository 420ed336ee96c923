/* Raising language exceptions from C.
 *
 * An exception is an atom (no argument) or a block whose tag names the
 * exception. Raising abandons the C frames in between and delivers the value
 * to the innermost raise point, external_raise: normally the running
 * interpreter activation, which continues as the RAISE instruction. */
#ifndef VESK_FAIL_H
#define VESK_FAIL_H

#include "values.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Tags of the exceptions the run-time raises. */
#define Out_of_memory_exn 0     /* atom(0) */
#define Sys_error_exn 1         /* one field: the message */
#define Failure_exn 2           /* one field: the message */
#define Invalid_argument_exn 3  /* one field: the message */
#define End_of_file_exn 4       /* atom(4) */
#define Zero_divide_exn 5       /* atom(5) */
#define Break_exn 6             /* atom(6) */
#define Not_found_exn 7         /* atom(7) */

/* The current raise point (its layout is the run-time's own, in
 * raise_point.h). */
struct longjmp_buffer;
extern struct longjmp_buffer *external_raise;
extern value exn_bucket;

#if defined(__cplusplus)
#define Vesk_noreturn [[noreturn]]
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define Vesk_noreturn _Noreturn
#elif defined(__GNUC__)
#define Vesk_noreturn __attribute__((noreturn))
#else
#define Vesk_noreturn
#endif

Vesk_noreturn void mlraise(value v);
Vesk_noreturn void raise_with_arg(tag_t tag, value arg);
Vesk_noreturn void raise_with_string(tag_t tag, const char *text);
Vesk_noreturn void failwith(const char *text);
Vesk_noreturn void invalid_argument(const char *text);
Vesk_noreturn void raise_out_of_memory(void);

#ifdef __cplusplus
}
#endif

#endif
