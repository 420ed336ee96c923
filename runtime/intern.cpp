/* Reading marshalled values: the entry that tells the formats apart by
 * their magic number, and the reader of images (see extern.h), 32-bit and
 * 64-bit, in either byte order.
 *
 * A 32-bit image is read in one transfer into one string block of the
 * image's size allocated in the major heap; its first word (the first
 * block's header) is kept aside until the image has been read, so that the
 * big block stays a valid string while the channel may raise. Then two
 * passes: the first walks the headers (reversing the byte order when
 * needed, checking each header, marking where each block starts and giving
 * it the big block's colour), the second turns each field's offset into a
 * pointer, after checking that the offset leads to a block's first field.
 *
 * A 64-bit image is read into a temporary buffer, checked and measured in
 * one pass, then shrunk block by block into the big block: each block's
 * first 64-bit field is overwritten with the word number of its new first
 * field, and a second pass over the new image turns offsets into pointers
 * through those numbers.
 *
 * All the blocks get the colour alloc_shr gave the big block, so the
 * collector sees them as allocated at that moment; they point only to each
 * other and to atoms, so no write barrier is needed. */
#include "intern.h"

#include <string.h>

#include "extern.h"
#include "raise_guard.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "little-endian images are read without reversal");

#define Intern_bad_offset "intern: bad pointer"
#define Intern_bad_atom "intern: bad atom"
#define Intern_not_representable "intern: 64-bit component not representable"

/* ---- Reader state (globals, so that the raise guard's clean-up sees it) ---- */

static uint64_t *intern_words64;      /* the 64-bit image being shrunk */
static unsigned char *intern_starts;  /* a bit per image word: a header starts there */

static void release_intern_buffers(void)
{
  stat_free(intern_words64);
  intern_words64 = nullptr;
  stat_free(intern_starts);
  intern_starts = nullptr;
}

static void alloc_starts(uint32_t words)
{
  size_t bytes = words / 8 + 1;
  intern_starts = (unsigned char *)stat_alloc(bytes);
  memset(intern_starts, 0, bytes);
}

static void mark_start(uint32_t word)
{
  intern_starts[word >> 3] |= (unsigned char)(1u << (word & 7));
}

static int is_start(uint32_t word)
{
  return (intern_starts[word >> 3] >> (word & 7)) & 1;
}

value alloc_intern_block(uint64_t words)
{
  vesk_assert(words >= 2);
  if (words - 1 > Max_block_size) failwith(Intern_too_big);
  return alloc_shr((mlsize_t)(words - 1), String_tag);
}

/* A field that holds an atom code: the atom, or 0 when the code names no
 * tag. */
static value atom_of_code(uint64_t code)
{
  return code >> 2 <= 255 ? Atom(code >> 2) : 0;
}

/* The header of a block that a reader may lay out: null when it is
 * acceptable, else the failure text. len is the length of a string, as its
 * last byte gives it (ignored for other tags). */
static const char *check_header(tag_t tag, mlsize_t size, mlsize_t float_size, int64_t len)
{
  if (size == 0) return Intern_bad_header;
  if (tag == Double_tag) return size == float_size ? nullptr : Intern_bad_header;
  if (tag == String_tag) return len >= 0 ? nullptr : Intern_bad_header;
  return is_structured_tag(tag) ? nullptr : Intern_bad_header;
}

/* ---- 32-bit images ---- */

/* Pass 1 over an image of n words at hp, header 0 included: reverses the
 * byte order when asked (headers, each field of structured blocks, the 8
 * bytes of a float as one unit; strings stay), checks each header, marks
 * its start and gives it colour. Returns null or a failure text. */
static const char *lay_out_32(value *hp, uint32_t n, color_t color, int reversed)
{
  for (uint32_t pos = 0; pos < n;) {
    header_t hd = reversed ? __builtin_bswap32(hp[pos]) : hp[pos];
    mlsize_t size = Size_hd(hd);
    tag_t tag = Tag_hd(hd);
    if (size > n - pos - 1) return Intern_overrun;
    int64_t len = 0;
    if (tag == String_tag && size > 0) len = 4 * (int64_t)size - 1 - ((unsigned char *)(hp + pos + 1))[4 * size - 1];
    const char *error = check_header(tag, size, Double_wosize, len);
    if (error != nullptr) return error;
    if (reversed && tag == Double_tag) {
      uint64_t bits;
      memcpy(&bits, hp + pos + 1, 8);
      bits = __builtin_bswap64(bits);
      memcpy(hp + pos + 1, &bits, 8);
    } else if (reversed && is_structured_tag(tag)) {
      for (mlsize_t i = 1; i <= size; i++) hp[pos + i] = __builtin_bswap32(hp[pos + i]);
    }
    hp[pos] = Make_header(size, color, tag);
    mark_start(pos);
    pos += size + 1;
  }
  return nullptr;
}

/* Pass 2 over the 32-bit image of words words at hp: in each structured
 * block, atom codes become atoms, and an offset f (low bits 00) becomes
 * block_at(f), the address of the block whose first field the offset names
 * in the image that was read, or 0 when no block's first field is there. */
template <typename Block_at>
static const char *adjust_pointers(value *hp, uint32_t words, Block_at block_at)
{
  for (uint32_t pos = 0; pos < words; pos += Size_hd(hp[pos]) + 1) {
    if (!is_structured_tag(Tag_hd(hp[pos]))) continue;
    value *field = hp + pos + 1, *end = field + Size_hd(hp[pos]);
    for (; field < end; field++) {
      value f = *field;
      if (Is_int(f)) continue;
      if ((f & 3) == 2) {
        if ((*field = atom_of_code(f)) == 0) return Intern_bad_atom;
      } else if ((*field = block_at(f)) == 0) {
        return Intern_bad_offset;
      }
    }
  }
  return nullptr;
}

/* The block of a 32-bit image at hp of n words whose first field is at
 * byte offset f, or 0. */
static value block_at_32(value *hp, uint32_t n, value f)
{
  uint32_t word = f >> 2;
  return word != 0 && word < n && is_start(word - 1) ? Val_ptr(hp) + f : 0;
}

/* May raise: the channel's exceptions, and failwith on a short or bad
 * image. The big block is rooted while the channel is read. */
static value read_image_32(struct channel *channel, uint32_t n, int reversed)
{
  value block = alloc_intern_block(n);
  value result;
  Begin_roots1(block);
  value *hp = Hp_val(block);
  header_t first;
  if (!really_getblock(channel, &first, 4) || !really_getblock(channel, hp + 1, (size_t)(n - 1) * 4))
    failwith(Intern_truncated);
  alloc_starts(n);
  header_t allocated = *hp;
  *hp = first;
  const char *error = lay_out_32(hp, n, Color_hd(allocated), reversed);
  if (error == nullptr) error = adjust_pointers(hp, n, [=](value f) { return block_at_32(hp, n, f); });
  if (error != nullptr) {
    *hp = allocated;
    failwith(error);
  }
  result = block;
  End_roots();
  return result;
}

/* ---- 64-bit images ---- */

/* The length of a 64-bit string block at p (its size words), as its last
 * byte, read as a signed byte, gives it; negative when that byte is bad. */
static int64_t string_length_64(const uint64_t *p, mlsize_t size)
{
  int8_t last = (int8_t)((const unsigned char *)p)[8 * size - 1];
  return last < 0 ? -1 : 8 * (int64_t)size - 1 - last;
}

/* The size of a block once shrunk to 32 bits, header included. */
static uint64_t shrunk_words(const uint64_t *p, tag_t tag, mlsize_t size)
{
  if (tag == String_tag) return 1 + (uint64_t)(string_length_64(p, size) + 4) / 4;
  if (tag == Double_tag) return 1 + Double_wosize;
  return 1 + (uint64_t)size;
}

/* Pass 1 over the n-word buffer: reverses the byte order when asked (the
 * headers, each field of structured blocks, a float's 8 bytes), checks each
 * header, marks its start, and adds up the shrunk size into *words.
 * Returns null or a failure text. */
static const char *measure_64(uint64_t *w, uint32_t n, int reversed, uint64_t *words)
{
  *words = 0;
  for (uint32_t pos = 0; pos < n;) {
    uint64_t hd = reversed ? __builtin_bswap64(w[pos]) : w[pos];
    if (hd >> 32 != 0) return reversed ? "intern: 64-bit object too big" : Intern_too_big;
    mlsize_t size = Size_hd((header_t)hd);
    tag_t tag = Tag_hd((header_t)hd);
    if (size > n - pos - 1) return Intern_overrun;
    int64_t len = tag == String_tag && size > 0 ? string_length_64(w + pos + 1, size) : 0;
    const char *error = check_header(tag, size, 1, len);
    if (error != nullptr) return error;
    if (reversed && (tag == Double_tag || is_structured_tag(tag)))
      for (mlsize_t i = 1; i <= size; i++) w[pos + i] = __builtin_bswap64(w[pos + i]);
    w[pos] = hd;
    mark_start(pos);
    *words += shrunk_words(w + pos + 1, tag, size);
    pos += size + 1;
  }
  return nullptr;
}

/* The low half of a 64-bit field when it stands for the same word in 32
 * bits: an even word must have a zero upper half, an odd one the sign
 * extension of its low half. */
static int representable(uint64_t f)
{
  uint32_t high = (uint32_t)(f >> 32), low = (uint32_t)f;
  if ((low & 1) == 0 || (int32_t)low >= 0) return high == 0;
  return high == 0xFFFFFFFFu;
}

/* Shrinks the n-word buffer w (checked by measure_64) into hp, with colour.
 * Returns null or a failure text. */
static const char *shrink_blocks(uint64_t *w, uint32_t n, value *hp, color_t color)
{
  uint32_t q = 0;
  for (uint32_t pos = 0; pos < n;) {
    mlsize_t size = Size_hd((header_t)w[pos]);
    tag_t tag = Tag_hd((header_t)w[pos]);
    mlsize_t new_size = (mlsize_t)shrunk_words(w + pos + 1, tag, size) - 1;
    hp[q] = Make_header(new_size, color, tag);
    if (tag == String_tag) {
      size_t len = (size_t)string_length_64(w + pos + 1, size);
      hp[q + new_size] = 0;
      memcpy(hp + q + 1, w + pos + 1, len);
      ((unsigned char *)(hp + q + 1))[4 * new_size - 1] = (unsigned char)(4 * new_size - 1 - len);
    } else if (tag == Double_tag) {
      memcpy(hp + q + 1, w + pos + 1, 8);
    } else {
      for (mlsize_t i = 1; i <= size; i++) {
        if (!representable(w[pos + i])) return Intern_not_representable;
        hp[q + i] = (value)w[pos + i];
      }
    }
    w[pos + 1] = q + 1;
    q += new_size + 1;
    pos += size + 1;
  }
  return nullptr;
}

/* The copy of the block of the 64-bit image w of n words whose first field
 * is at byte offset f, or 0: shrink_blocks left in that field the word
 * number of the copy's first field. */
static value block_at_64(value *hp, const uint64_t *w, uint32_t n, value f)
{
  uint32_t word = f >> 3;
  return (f & 7) == 0 && word != 0 && word < n && is_start(word - 1) ? Val_ptr(hp + w[word]) : 0;
}

/* May raise: the channel's exceptions, failwith on a short or bad image,
 * out of memory. Nothing is allocated in the heap before the image has
 * been read and checked. */
static value read_image_64(struct channel *channel, uint32_t n, int reversed)
{
  intern_words64 = (uint64_t *)stat_alloc((size_t)n * 8);
  if (!really_getblock(channel, intern_words64, (size_t)n * 8)) failwith(Intern_truncated);
  alloc_starts(n);
  uint64_t words;
  const char *error = measure_64(intern_words64, n, reversed, &words);
  if (error != nullptr) failwith(error);
  value block = alloc_intern_block(words);
  value *hp = Hp_val(block);
  header_t allocated = *hp;
  error = shrink_blocks(intern_words64, n, hp, Color_hd(allocated));
  const uint64_t *w = intern_words64;
  if (error == nullptr)
    error = adjust_pointers(hp, (uint32_t)words, [=](value f) { return block_at_64(hp, w, n, f); });
  if (error != nullptr) {
    *hp = allocated;
    failwith(error);
  }
  return block;
}

/* ---- Entry ---- */

/* The value of a zero-word image: an integer, or an atom code. */
static value immediate_value(uint32_t w)
{
  if (Is_int(w)) return w;
  value atom = atom_of_code(w);
  if (atom == 0) failwith(Intern_bad_atom);
  return atom;
}

/* After the magic number of an image. Every shrunk block takes at least as
 * many words as it did in 64 bits, so the image's word count bounds the
 * big block from below: an image announcing more words than the largest
 * block is refused before anything is allocated. */
static value intern_fast_val(struct channel *channel, uint32_t magic)
{
  uint32_t n = getword(channel);
  if (n == 0) return immediate_value(getword(channel));
  if (n - 1 > Max_block_size) failwith(Intern_too_big);
  if (n == 1) failwith(Intern_bad_header);  // a lone header: no block has size 0
  value result;
  struct raise_guard guard;
  Begin_raise_guard(guard, release_intern_buffers());
  switch (magic) {
  case Intern_magic_32_big: result = read_image_32(channel, n, 1); break;
  case Intern_magic_32_little: result = read_image_32(channel, n, 0); break;
  case Intern_magic_64_big: result = read_image_64(channel, n, 1); break;
  default: result = read_image_64(channel, n, 0); break;
  }
  release_intern_buffers();
  End_raise_guard(guard);
  return result;
}

/* Reads one marshalled value of either format. May raise (see the
 * readers); allocates one block in the major heap, and never collects
 * except while raising. */
value intern_val(value vchannel)
{
  struct channel *channel = Channel_val(vchannel);
  uint32_t magic = getword(channel);
  switch (magic) {
  case Intern_magic_32_big:
  case Intern_magic_32_little:
  case Intern_magic_64_big:
  case Intern_magic_64_little: return intern_fast_val(channel, magic);
  case Compact_magic: return intern_compact_val(channel);
  default: failwith(Intern_bad_object);
  }
}
