/* System services for programs, and the one way every primitive of the
 * run-time reports a failed system call: the system-error exception, whose
 * argument is "name: text" or the text alone, text being the platform's
 * message for errno. The primitives themselves (sys_exit ... sys_catch_break)
 * are declared in vesk/prims.h.
 *
 * sys_init fills the slots of the global table that the language's system
 * module reads:
 *   1..14  file-permission bits: 128 256 64, three times, 0 0, 128 256 64
 *   15     the command line, an array of strings
 *   16     false
 *   17     16777210 (4194303 words of 4 bytes, less 2)
 *   18     4194303, the largest block size */
#ifndef VESK_SYS_H
#define VESK_SYS_H

#include "vesk/fail.h"
#include "vesk/values.h"

/* The platform's text for the current errno. */
const char *error_message(void);

/* Raises the system-error exception for the current errno, with the name
 * (when not null) before the text. name may point into a heap string: it is
 * copied out before anything is allocated. Allocates, so may collect. */
Vesk_noreturn void sys_error(const char *name);

/* Fills slots 1 to 18 of global_data from the null-terminated argument
 * array; slots the table does not have are left out. May collect. */
void sys_init(char **argv);

/* The keyboard-interrupt handler installed by sys_catch_break. */
void intr_handler(int signal_number);

#endif
