/* Limits and tunables of the run-time, each with its reason.
 *
 * Everything here is fixed by the file formats and the machine model (a
 * 32-bit word, 4096-byte pages) unless it says it is a setting. */
#ifndef VESK_CONFIG_H
#define VESK_CONFIG_H

/* Bytes of a page of the major heap's page table: the granularity at which
 * chunks are registered, and the alignment of every chunk. */
#define Page_size 4096
#define Page_log 12

/* Blocks of at most this many fields may go to the minor heap; larger ones
 * are allocated directly in the major heap. */
#define Max_young_size 256

/* The largest block size that a header can hold (22 bits). */
#define Max_block_size 4194303u

/* The largest chunk: exactly what the largest block needs (4194304 words). */
#define Max_chunk_bytes 16777216u

/* Default settings, overridden by VESKRUNPARAM (letters s, i, o, v). */
#define Default_minor_words 32768
#define Default_increment_words 63488
#define Default_percent_free 30
#define Default_verbose 0

/* Both interpreter stacks start at 4096 words and double when the
 * interpreter finds less than 256 words left on entry to a function; a
 * stack of more than Max_stack_words - 1 words is never grown (2 MB). */
#define Initial_stack_bytes 16384
#define Stack_threshold_bytes 1024
#define Max_stack_words 524288

/* The gray stack of the incremental marker starts with this many entries and
 * never holds more than stat_heap_size / 128 entries. */
#define Gray_vals_initial 2048

/* The walkers of structured values (comparison, hashing) keep their pending
 * work on an explicit stack so that deep structures never deepen the C
 * stack. The first Walk_stack_local entries live in the walker's frame, so
 * that flat and shallow values cost no set-up; deeper walks move to a C-heap
 * buffer that doubles up to Max_walk_depth entries (96 MB for comparison),
 * which bounds the memory a cyclic value can make a walk take. */
#define Walk_stack_local 32
#define Max_walk_depth 8388608u

/* format_int and format_float format into a buffer of this many bytes in
 * their frame first: every ordinary number fits, and only a wider output is
 * formatted a second time, straight into a string of its exact length. */
#define Format_local_bytes 64

/* Size in bytes of the buffer of a channel. */
#define Channel_buffer_size 4096

/* The writers of marshalled values start with an image of this many words
 * (16 KB) and a sharing table of this many entries (a prime, so that the
 * low bits of block addresses spread over it); both double as needed, so
 * small values cost little and large ones amortise the growth. */
#define Extern_initial_words 4096
#define Extern_table_initial_size 2039

/* The arena below 4 GB in which every address that can be stored in a value
 * or a stack word lives. The default fits below 2 GB, where
 * AddressSanitizer's shadow memory begins; VESK_ARENA_MB changes it. */
#define Arena_default_mb 1536
#define Arena_hint 0x10000000u

#endif
