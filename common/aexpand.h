/* Diversion files on the command line.
 *
 * An argument "@name" stands for the words of the file "name": a word is a
 * maximal run of bytes other than NUL, space, tab, line feed and carriage
 * return (form feed, vertical tab and bytes of 128 and above are word bytes;
 * there is no quoting). Diversions do not nest: a word beginning with '@' is
 * an ordinary argument. The words take the place of the diversion argument,
 * in file order; every other argument keeps its place.
 *
 * Every program except the parser generator expands its arguments this way
 * before looking at anything else. The code is plain C-style C++ (malloc, no
 * library beyond libc) because it is linked into the run-time archive, which
 * must link with a plain C link. */
#ifndef VESK_AEXPAND_H
#define VESK_AEXPAND_H

#ifdef __cplusplus
extern "C" {
#endif

/* Counts the words of the NUL-terminated TEXT and overwrites every separator
 * it passes with NUL, so that each word becomes a string in place. The scan
 * stops at the first NUL byte of TEXT. */
int split_words(char *text);

/* Replaces the argument vector (*ARGC, *ARGV) by its expansion: a new array
 * of the expanded count of entries followed by a null entry. The file
 * buffers and the new array stay allocated until the program exits; entries
 * of the old array for diversion arguments are overwritten with their file
 * buffers. Returns 0, or -1 after writing one of these to standard error
 * (then *ARGC and *ARGV are unchanged):
 *   "Not enough memory\n"
 *   "Cannot open diversion file %s\n"   (the name after '@')
 * A caller that gets -1 exits at once with status 2. */
int expand_diversions(int *argc, char ***argv);

#ifdef __cplusplus
}
#endif

#endif
