/* Buffered channels (see vesk/io.h): the descriptor loops, the byte, word
 * and block operations the run-time uses, and the channel primitives. */
#include "vesk/io.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "str.h"
#include "sys.h"
#include "vesk/callback.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* Every operation on a closed channel fails as an operation on a closed
 * descriptor would. Raises. */
static void check_open(struct channel *channel)
{
  if (Channel_is_closed(channel)) {
    errno = EBADF;
    sys_error(nullptr);
  }
}

/* The record of a channel value, checked open. Raises. */
static struct channel *open_channel(value vchannel)
{
  struct channel *channel = Channel_val(vchannel);
  check_open(channel);
  return channel;
}

static struct channel *open_channels;  /* the list of open records */

/* Raises out of memory. */
struct channel *open_descr(int descriptor)
{
  struct channel *channel = (struct channel *)stat_alloc(sizeof(struct channel));
  unsigned char *buffer = (unsigned char *)stat_alloc(Channel_buffer_size);
  channel->descriptor = descriptor;
  channel->file_pos = 0;
  channel->buffer = channel->cursor = channel->limit = buffer;
  channel->buffer_end = buffer + Channel_buffer_size;
  channel->output = 0;
  channel->next_open = open_channels;
  open_channels = channel;
  return channel;
}

/* Marks the record closed and releases its buffer; the descriptor is closed
 * and its result ignored. */
static void close_channel(struct channel *channel)
{
  for (struct channel **link = &open_channels; *link != nullptr; link = &(*link)->next_open)
    if (*link == channel) {
      *link = channel->next_open;
      break;
    }
  close(channel->descriptor);
  stat_free(channel->buffer);
  channel->buffer = channel->cursor = channel->limit = channel->buffer_end = nullptr;
  channel->descriptor = -1;
}

/* Raises the system-error exception (text alone) on a failure other than an
 * interruption. Runs outside any blocking section. */
void really_write(int descriptor, const void *p, size_t len)
{
  const char *bytes = (const char *)p;
  while (len > 0) {
    ssize_t n = write(descriptor, bytes, len);
    if (n == -1) {
      if (errno == EINTR) continue;
      sys_error(nullptr);
    }
    bytes += n;
    len -= (size_t)n;
  }
}

/* A pending keyboard break may raise from inside the blocking section,
 * abandoning the read. Raises the system-error exception on failure. */
size_t really_read(int descriptor, void *p, size_t len)
{
  enter_blocking_section();
  ssize_t n;
  do n = read(descriptor, p, len);
  while (n == -1 && errno == EINTR);
  int error = errno;
  leave_blocking_section();
  if (n == -1) {
    errno = error;
    sys_error(nullptr);
  }
  return (size_t)n;
}

/* ---- Output ---- */

void channel_flush(struct channel *channel)
{
  check_open(channel);
  size_t n = (size_t)(channel->limit - channel->buffer);
  if (n > 0) {
    really_write(channel->descriptor, channel->buffer, n);
    channel->file_pos += (int64_t)n;
    channel->cursor = channel->limit = channel->buffer;
  }
}

void flush_open_outputs(void)
{
  /* Blocked for good: the process is on its way out, and a SIGPIPE made
   * pending here must not end it before its exit status is set. */
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe_signal, nullptr);
  for (struct channel *c = open_channels; c != nullptr; c = c->next_open) {
    if (!c->output) continue;
    int flags = fcntl(c->descriptor, F_GETFL);
    if (flags < 0) continue;
    if (!(flags & O_NONBLOCK)) fcntl(c->descriptor, F_SETFL, flags | O_NONBLOCK);
    for (unsigned char *p = c->buffer; p < c->limit;) {
      ssize_t n = write(c->descriptor, p, (size_t)(c->limit - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  /* full (EAGAIN), broken (EPIPE), or another failure */
      p += n;
    }
    c->cursor = c->limit = c->buffer;
    if (!(flags & O_NONBLOCK)) fcntl(c->descriptor, F_SETFL, flags);
  }
}

void putword(struct channel *channel, uint32_t word)
{
  put_byte(channel, (unsigned char)(word >> 24));
  put_byte(channel, (unsigned char)(word >> 16));
  put_byte(channel, (unsigned char)(word >> 8));
  put_byte(channel, (unsigned char)word);
}

/* Copies len bytes that fit at cursor. */
static void buffer_bytes(struct channel *channel, const char *p, size_t len)
{
  memcpy(channel->cursor, p, len);
  channel->cursor += len;
  if (channel->cursor > channel->limit) channel->limit = channel->cursor;
}

/* A block at least as large as the free space of a buffer whose cursor is
 * at its start goes straight to the descriptor. It covers every byte
 * between buffer and limit (there are at most a buffer's worth), so those
 * bytes, left pending by a seek back inside the buffer, are superseded and
 * dropped; sending them later would write stale bytes after the block. */
void putblock(struct channel *channel, const void *p, size_t len)
{
  check_open(channel);
  channel->output = 1;
  const char *bytes = (const char *)p;
  size_t free = (size_t)(channel->buffer_end - channel->cursor);
  if (channel->cursor == channel->buffer && len >= free) {
    really_write(channel->descriptor, bytes, len);
    channel->file_pos += (int64_t)len;
    channel->limit = channel->buffer;
    return;
  }
  if (len <= free) {
    buffer_bytes(channel, bytes, len);
    return;
  }
  buffer_bytes(channel, bytes, free);
  size_t whole = (size_t)(channel->buffer_end - channel->buffer);
  really_write(channel->descriptor, channel->buffer, whole);
  channel->file_pos += (int64_t)whole;
  channel->cursor = channel->limit = channel->buffer;
  bytes += free;
  len -= free;
  if (len <= whole) {
    buffer_bytes(channel, bytes, len);
  } else {
    really_write(channel->descriptor, bytes, len);
    channel->file_pos += (int64_t)len;
  }
}

/* ---- Input ---- */

/* Raises the end-of-file exception when nothing is left. */
unsigned char refill(struct channel *channel)
{
  check_open(channel);
  size_t n = really_read(channel->descriptor, channel->buffer, Channel_buffer_size);
  if (n == 0) mlraise(Atom(End_of_file_exn));
  channel->file_pos += (int64_t)n;
  channel->limit = channel->buffer + n;
  channel->cursor = channel->buffer + 1;
  return channel->buffer[0];
}

uint32_t getword(struct channel *channel)
{
  uint32_t word = 0;
  for (int i = 0; i < 4; i++) word = (word << 8) | get_byte(channel);
  return word;
}

size_t getblock(struct channel *channel, void *p, size_t len)
{
  check_open(channel);
  size_t avail = (size_t)(channel->limit - channel->cursor);
  if (avail == 0 && len >= Channel_buffer_size) {
    channel->cursor = channel->limit = channel->buffer;
    size_t n = really_read(channel->descriptor, p, len);
    channel->file_pos += (int64_t)n;
    return n;
  }
  if (avail == 0 && len > 0) {
    avail = really_read(channel->descriptor, channel->buffer, Channel_buffer_size);
    channel->file_pos += (int64_t)avail;
    channel->limit = channel->buffer + avail;
    channel->cursor = channel->buffer;
  }
  size_t n = len < avail ? len : avail;
  memcpy(p, channel->cursor, n);
  channel->cursor += n;
  return n;
}

int really_getblock(struct channel *channel, void *p, size_t len)
{
  char *bytes = (char *)p;
  while (len > 0) {
    size_t n = getblock(channel, bytes, len);
    if (n == 0) return 0;
    bytes += n;
    len -= n;
  }
  return 1;
}

/* ---- Primitives ---- */

/* Seeks the descriptor to an absolute position; a result other than dest
 * raises the system-error exception. */
static void seek_descriptor(struct channel *channel, int64_t dest)
{
  if (lseek(channel->descriptor, (off_t)dest, SEEK_SET) != (off_t)dest) sys_error(nullptr);
}

value open_descriptor(value descriptor)
{
  return Val_channel(open_descr(Int_val(descriptor)));
}

value channel_descriptor(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  return Val_int(channel->descriptor);
}

/* The size of the file, unflushed output excluded; the descriptor is left
 * at file_pos. */
value channel_size(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  off_t size = lseek(channel->descriptor, 0, SEEK_END);
  if (size == -1) sys_error(nullptr);
  seek_descriptor(channel, channel->file_pos);
  return Val_int(size);
}

value flush(value vchannel)
{
  channel_flush(Channel_val(vchannel));
  return Val_unit;
}

value output_char(value vchannel, value byte)
{
  put_byte(Channel_val(vchannel), (unsigned char)Int_val(byte));
  return Val_unit;
}

value output_int(value vchannel, value n)
{
  putword(Channel_val(vchannel), (uint32_t)Int_val(n));
  return Val_unit;
}

value output(value vchannel, value s, value start, value length)
{
  check_range(s, start, length, "output");
  putblock(Channel_val(vchannel), Bytes_val(s) + Int_val(start), (size_t)Int_val(length));
  return Val_unit;
}

/* Inside the buffered range only the cursor moves (the high-water mark
 * stays, so flush still sends every buffered byte). */
value seek_out(value vchannel, value position)
{
  struct channel *channel = open_channel(vchannel);
  int64_t dest = Int_val(position);
  if (dest >= channel->file_pos && dest <= channel->file_pos + (channel->limit - channel->buffer)) {
    channel->cursor = channel->buffer + (dest - channel->file_pos);
    return Val_unit;
  }
  channel_flush(channel);
  seek_descriptor(channel, dest);
  channel->file_pos = dest;
  return Val_unit;
}

value pos_out(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  return Val_int(channel->file_pos + (channel->cursor - channel->buffer));
}

/* A failing flush raises and leaves the channel open. */
value close_out(value vchannel)
{
  struct channel *channel = Channel_val(vchannel);
  channel_flush(channel);
  close_channel(channel);
  return Val_unit;
}

value input_char(value vchannel)
{
  return Val_int(get_byte(Channel_val(vchannel)));
}

/* Bit 31 of the word is lost; bit 30 becomes the sign. */
value input_int(value vchannel)
{
  return Val_int((int32_t)getword(Channel_val(vchannel)));
}

value input(value vchannel, value s, value start, value length)
{
  check_range(s, start, length, "input");
  size_t n = getblock(Channel_val(vchannel), Bytes_val(s) + Int_val(start), (size_t)Int_val(length));
  return Val_int((int32_t)n);
}

value seek_in(value vchannel, value position)
{
  struct channel *channel = open_channel(vchannel);
  int64_t dest = Int_val(position);
  if (dest >= channel->file_pos - (channel->limit - channel->buffer) && dest <= channel->file_pos) {
    channel->cursor = channel->limit - (channel->file_pos - dest);
    return Val_unit;
  }
  seek_descriptor(channel, dest);
  channel->file_pos = dest;
  channel->cursor = channel->limit = channel->buffer;
  return Val_unit;
}

value pos_in(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  return Val_int(channel->file_pos - (channel->limit - channel->cursor));
}

value close_in(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  close_channel(channel);
  return Val_unit;
}

/* Looks ahead for a line feed from cursor, reading more as needed, and
 * consumes nothing. n > 0: a line of n bytes (line feed included) is
 * buffered at cursor; n < 0: -n bytes are buffered without a line feed and
 * no more can be (end of file, or the buffer is full); 0: end of file with
 * nothing buffered. */
value input_scan_line(value vchannel)
{
  struct channel *channel = open_channel(vchannel);
  unsigned char *p = channel->cursor;
  for (;;) {
    if (p >= channel->limit) {
      if (channel->cursor > channel->buffer) {
        size_t shift = (size_t)(channel->cursor - channel->buffer);
        memmove(channel->buffer, channel->cursor, (size_t)(channel->limit - channel->cursor));
        channel->cursor -= shift;
        channel->limit -= shift;
        p -= shift;
      }
      if (channel->limit >= channel->buffer_end)
        return Val_int(-(int32_t)(channel->limit - channel->cursor));
      size_t n = really_read(channel->descriptor, channel->limit,
                             (size_t)(channel->buffer_end - channel->limit));
      if (n == 0) return Val_int(-(int32_t)(channel->limit - channel->cursor));
      channel->file_pos += (int64_t)n;
      channel->limit += n;
    }
    if (*p++ == '\n') return Val_int((int32_t)(p - channel->cursor));
  }
}
