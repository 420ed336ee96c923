/* Buffered channels: a file descriptor with a 4096-byte buffer.
 *
 * One record serves input and output; the direction is decided by the
 * operations applied to it.
 *   output: [buffer, limit) holds bytes not yet sent; limit is the
 *           high-water mark, which stays after cursor once seek_out has moved
 *           back inside the buffer; file_pos is the file position of buffer[0].
 *   input:  [cursor, limit) holds bytes not yet consumed; file_pos is the
 *           file position of limit.
 * Invariants of an open channel: buffer <= cursor <= buffer_end,
 * buffer <= limit <= buffer_end, and for input cursor <= limit.
 *
 * Records live in the arena (the language holds a channel as the plain
 * address of its record, a word the collector does not follow). Closing a
 * channel releases its buffer but keeps the record, marked closed: its
 * buffer pointers are all null, so the inline fast paths below fall into the
 * slow paths, which fail on a closed channel with the system-error exception
 * (the text for a bad descriptor). A record is therefore never dangling.
 *
 * The open records form a list (next_open), so that a fatal exit can still
 * send the bytes that output channels hold (flush_open_outputs).
 *
 * Multi-byte words on a channel are 4 bytes, most significant first.
 * Every operation here may raise: the system-error exception when a system
 * call fails, the end-of-file exception where it says so, and the break
 * exception from inside a blocking read. None of them allocates in the heap
 * except through raising. This header is C99 and C++. */
#ifndef VESK_IO_H
#define VESK_IO_H

#include <stddef.h>
#include <stdint.h>
#include "values.h"

#ifdef __cplusplus
extern "C" {
#endif

struct channel {
  int descriptor;
  int64_t file_pos;          /* see above; 64 bits so that large files never overflow */
  unsigned char *cursor;     /* next byte to read, or next place to write */
  unsigned char *limit;      /* end of the bytes read, or of the bytes written */
  unsigned char *buffer_end; /* buffer + Channel_buffer_size */
  unsigned char *buffer;     /* Channel_buffer_size bytes; null once closed */
  struct channel *next_open; /* the next open record, newest first */
  int output;                /* 1 once written to: the buffer holds bytes to send */
};

#define Channel_val(v) ((struct channel *)(uintptr_t)(v))
#define Val_channel(c) Val_ptr(c)
#define Channel_is_closed(c) ((c)->buffer == NULL)

/* A fresh record for the descriptor: file_pos 0 and an empty buffer,
 * whatever the descriptor's position is. Raises out of memory. */
struct channel *open_descr(int descriptor);

/* Descriptor-level loops. really_write repeats interrupted writes;
 * really_read reads once inside a blocking section (repeating interrupted
 * reads) and returns the count, 0 at end of file. */
void really_write(int descriptor, const void *p, size_t len);
size_t really_read(int descriptor, void *p, size_t len);

/* Output. */
void channel_flush(struct channel *channel);
static inline void put_byte(struct channel *channel, unsigned char byte)
{
  channel->output = 1;
  if (channel->cursor >= channel->buffer_end) channel_flush(channel);
  *channel->cursor++ = byte;
  if (channel->cursor > channel->limit) channel->limit = channel->cursor;
}
void putword(struct channel *channel, uint32_t word);
/* The last resort of a fatal exit: sends what every open output channel
 * holds, as far as its descriptor takes it at once. Never blocks (the
 * descriptor is made non-blocking for the attempt), never raises, and a
 * broken pipe does not stop the exit (SIGPIPE stays blocked afterwards). */
void flush_open_outputs(void);
void putblock(struct channel *channel, const void *p, size_t len);

/* Input. refill raises the end-of-file exception when nothing is left. */
unsigned char refill(struct channel *channel);
static inline unsigned char get_byte(struct channel *channel)
{
  if (channel->cursor < channel->limit) return *channel->cursor++;
  return refill(channel);
}
uint32_t getword(struct channel *channel);
/* At most len bytes; fewer when the buffer held fewer; 0 at end of file. */
size_t getblock(struct channel *channel, void *p, size_t len);
/* 1 when all len bytes were read, 0 when the file ended first. */
int really_getblock(struct channel *channel, void *p, size_t len);

#ifdef __cplusplus
}
#endif

#endif
