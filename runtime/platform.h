/* The host platform: POSIX paths and the executable search.
 *
 * A name containing '/' is used as it stands. Otherwise each entry of PATH
 * (':'-separated; an empty entry is the current directory) is tried as
 * entry/name, then entry/name.exe. */
#ifndef VESK_PLATFORM_H
#define VESK_PLATFORM_H

/* The full path of the first readable candidate, in a static 256-byte buffer
 * that the next call overwrites; null when none is found (or PATH is not
 * set). Candidates that do not fit the buffer are skipped. */
const char *searchpath(const char *name);

/* Opens the file at path for reading: a descriptor, or -1 when it cannot be
 * opened or is a directory. */
int open_file_for_reading(const char *path);

/* The path of the running program's own file, as the kernel knows it. */
const char *own_executable(void);

#endif
