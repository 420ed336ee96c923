/* The allocation interface, the write barrier and the local roots.
 *
 * Minor heap: blocks of 1..256 fields, bump-allocated upward from
 * young_start; the fields are not initialised, and the caller fills every
 * one with plain stores before it allocates again.
 * Major heap: alloc_shr, free-list allocation; fill the fields with
 * initialize when a value may point into the minor heap.
 *
 * Who may collect: alloc, alloc_tuple, copy_double, alloc_string,
 * copy_string, alloc_array, copy_string_array and alloc_final may run a
 * minor collection (and with it a major slice). alloc_shr never collects
 * but may raise out of memory. initialize and modify never collect. A value
 * held in a C variable across a call that may collect must be in a local
 * root record (Begin_roots / End_roots below). */
#ifndef VESK_MEMORY_H
#define VESK_MEMORY_H

#include <stddef.h>
#include "values.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Minor-heap allocation (may collect). */
value alloc(mlsize_t size, tag_t tag);
value alloc_tuple(mlsize_t size);
value copy_double(double d);
value alloc_string(mlsize_t len);
value copy_string(const char *s);
value alloc_array(value (*f)(const char *), const char **p);
value copy_string_array(const char **p);
int convert_flag_list(value list, const int *flags);

/* Major-heap allocation (never collects; raises out of memory). */
value alloc_shr(mlsize_t size, tag_t tag);
value alloc_final(mlsize_t size, int routine, mlsize_t mem, mlsize_t max);
void adjust_gc_speed(mlsize_t mem, mlsize_t max);

/* Finalisation routines of tag-255 blocks, by index (no host function
 * pointer ever goes into a value). A routine must not allocate. */
typedef void (*final_fun)(value block);
int register_final_routine(final_fun routine);

/* Write barrier (never collects). */
extern value **ref_table_ptr, **ref_table_limit;
void realloc_ref_table(void);
void darken(value v);
extern int gc_phase;
#define Phase_mark 0
#define Phase_sweep 1

/* The first store into a field of a block from alloc_shr. */
static inline void initialize(value *field, value v)
{
  *field = v;
  if (Is_block(v) && Is_young(v)) {
    *ref_table_ptr++ = field;
    if (ref_table_ptr >= ref_table_limit) realloc_ref_table();
  }
}

/* Every other store into a block that may lie in the major heap (modify;
 * young_stored is its work once a young value has replaced old in *field,
 * for a caller that knows the value young). For a
 * field of the major heap, marking darkens the value overwritten, and a
 * young value is remembered unless the field held one already. A young
 * value overwritten needs neither (darkening ignores a value outside the
 * major heap, and a field of the major heap that holds a young value is
 * remembered already), nor does a store of no young value while not
 * marking: both are told before the heap test, the dearest part. A young
 * value over a young one, the usual case of a loop that stores fresh values
 * into the same fields, is told without the phase. */
static inline void young_stored(value *field, value old)
{
  if ((Is_block(old) && Is_young(old)) || !Is_in_heap(Val_ptr(field))) return;
  if (gc_phase == Phase_mark && Is_block(old)) darken(old); /* an integer has nothing to darken */
  *ref_table_ptr++ = field;
  if (ref_table_ptr >= ref_table_limit) realloc_ref_table();
}
static inline void modify(value *field, value v)
{
  value old = *field;
  *field = v;
  int old_young = Is_block(old) && Is_young(old);
  if (Is_block(v) && Is_young(v)) {
    young_stored(field, old);
  } else if (gc_phase == Phase_mark && Is_block(old) && !old_young && Is_in_heap(Val_ptr(field))) {
    darken(old);
  }
}

/* Signalling the collector. */
extern volatile int something_to_do;
extern int force_major_slice;
void urge_major_slice(void);

/* Local root records. A primitive that keeps values in C variables across
 * a call that may collect registers the variables:
 *
 *   value a = ..., b = ...;
 *   Begin_roots2(a, b);
 *   ... calls that may collect; a and b are updated in place ...
 *   End_roots();
 *
 * A record holds the count n, the addresses of the n rooted variables and
 * the link to the previous record; c_roots_head is the innermost record.
 * Records nest last-in first-out and are released before returning or
 * raising (a raise caught by the interpreter restores c_roots_head itself).
 * The collector visits the variables of each record from the innermost
 * record outward. */
struct vesk_root_record {
  struct vesk_root_record *link;  /* the enclosing record, or null */
  int count;                      /* how many entries of slots are used */
  value *slots[5];                /* addresses of the rooted variables */
};
extern struct vesk_root_record *c_roots_head;
#define Begin_roots_n(n, ...)                                                  \
  {                                                                            \
    struct vesk_root_record vesk_roots__ = {c_roots_head, (n), {__VA_ARGS__}}; \
    c_roots_head = &vesk_roots__
#define Begin_roots1(a) Begin_roots_n(1, &(a))
#define Begin_roots2(a, b) Begin_roots_n(2, &(a), &(b))
#define Begin_roots3(a, b, c) Begin_roots_n(3, &(a), &(b), &(c))
#define Begin_roots4(a, b, c, d) Begin_roots_n(4, &(a), &(b), &(c), &(d))
#define Begin_roots5(a, b, c, d, e) Begin_roots_n(5, &(a), &(b), &(c), &(d), &(e))
#define End_roots()                 \
  c_roots_head = vesk_roots__.link; \
  }

/* C-heap memory in the arena (raise out of memory on failure). */
void *stat_alloc(size_t n);
void *stat_resize(void *p, size_t n);
void stat_free(void *p);
/* q such that q + offset is a multiple of 4096, len usable bytes, or null. */
void *aligned_malloc(size_t len, size_t offset, void **raw);

/* The global table of the running program (a major-heap block). */
extern value global_data;

#ifdef __cplusplus
}
#endif

#endif
