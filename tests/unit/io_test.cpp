// Buffered channels: word formats, buffering and positions, the paths that
// bypass the buffer, line scanning, end of file, and closed channels.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string.h>

#include "channel_fixture.h"
#include "runtime_fixture.h"

namespace {

// A string value holding text.
value string_value(const std::string &text)
{
  value s = alloc_string((mlsize_t)text.size());
  memcpy(String_val(s), text.data(), text.size());
  return s;
}

std::string pattern(size_t n)
{
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = (char)('a' + i % 23);
  return s;
}

// Writes text with the output primitive (start 0, whole length).
void output_text(value channel, const std::string &text)
{
  value s = string_value(text);
  output(channel, s, Val_int(0), Val_int((int32_t)text.size()));
}

// Reads up to n bytes with one input call.
std::string input_text(value channel, size_t n)
{
  value s = alloc_string((mlsize_t)n);
  int32_t got = Int_val(input(channel, s, Val_int(0), Val_int((int32_t)n)));
  return std::string(String_val(s), (size_t)got);
}

}  // namespace

TEST(Channels, WordsAreBigEndian)
{
  start_runtime();
  value out = channel_on();
  output_int(out, Val_int(-1));
  output_int(out, Val_int(1));
  flush(out);
  EXPECT_EQ(hex(file_bytes_of(out)), "FF FF FF FF 00 00 00 01");

  struct {
    std::string bytes;
    int32_t expected;
  } cases[] = {{bytes({0x80, 0, 0, 0}), 0},
               {bytes({0x40, 0, 0, 0}), Min_int},
               {bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1},
               {bytes({0x12, 0x34, 0x56, 0x78}), 0x12345678}};
  for (const auto &c : cases) EXPECT_EQ(Int_val(input_int(channel_on(c.bytes))), c.expected) << hex(c.bytes);
}

TEST(Channels, OutputWaitsForFlush)
{
  start_runtime();
  value out = channel_on();
  output_char(out, Val_int('x' + 256));  // only the low 8 bits count
  EXPECT_EQ(Int_val(pos_out(out)), 1);
  EXPECT_EQ(file_bytes_of(out), "");
  flush(out);
  EXPECT_EQ(file_bytes_of(out), "x");
  EXPECT_EQ(Int_val(pos_out(out)), 1);
}

TEST(Channels, SeekBackInsideTheBufferKeepsTheHighWaterMark)
{
  start_runtime();
  value out = channel_on();
  output_text(out, "abcdef");
  seek_out(out, Val_int(2));
  output_char(out, Val_int('X'));
  EXPECT_EQ(Int_val(pos_out(out)), 3);
  EXPECT_EQ(file_bytes_of(out), "");  // no system call yet
  flush(out);
  EXPECT_EQ(file_bytes_of(out), "abXdef");
}

// A block larger than the buffer, written after a seek back to the start of
// a buffer that still holds pending bytes, supersedes them.
TEST(Channels, LargeBlockAfterSeekBackLeavesNoStaleBytes)
{
  start_runtime();
  value out = channel_on();
  output_text(out, "0123456789");
  seek_out(out, Val_int(0));
  std::string big = pattern(5000);
  output_text(out, big);
  output_char(out, Val_int('!'));
  flush(out);
  EXPECT_EQ(file_bytes_of(out), big + "!");
}

// Blocks that fill the buffer, cross its end, or bypass it must all land in
// order, whatever the buffer held before.
TEST(Channels, BlocksOfEverySizeLandInOrder)
{
  start_runtime();
  value out = channel_on();
  std::string expected;
  for (size_t len : {10, 4086, 1, 4095, 4096, 9000, 3, 12000, 0, 4097}) {
    std::string piece = pattern(len + expected.size() % 7).substr(0, len);
    output_text(out, piece);
    expected += piece;
    EXPECT_EQ(Int_val(pos_out(out)), (int32_t)expected.size());
  }
  flush(out);
  EXPECT_EQ(file_bytes_of(out), expected);

  value in = channel_on(expected);
  std::string read;
  for (size_t len : {5, 4096, 1, 10000, 4095, 7, 100000}) read += input_text(in, len);
  while (read.size() < expected.size()) read += input_text(in, 4096);
  EXPECT_EQ(read, expected);
  EXPECT_EQ(Int_val(pos_in(in)), (int32_t)expected.size());
}

TEST(Channels, InputReturnsWhatTheBufferHolds)
{
  start_runtime();
  value in = channel_on("0123456789");
  EXPECT_EQ(input_text(in, 0), "");  // asks the descriptor for nothing
  EXPECT_EQ(Channel_val(in)->limit, Channel_val(in)->buffer);
  EXPECT_EQ(Int_val(input_char(in)), '0');  // buffers all ten bytes
  EXPECT_EQ(input_text(in, 100), "123456789");
  EXPECT_EQ(input_text(in, 100), "");  // end of file: 0, no exception
  value exn;
  EXPECT_TRUE(raises([&] { input_char(in); }, &exn));
  EXPECT_EQ(exn, Atom(End_of_file_exn));
}

TEST(Channels, InputIntAtEndOfFileConsumesWhatItTook)
{
  start_runtime();
  value in = channel_on(bytes({1, 2}));
  value exn;
  EXPECT_TRUE(raises([&] { input_int(in); }, &exn));
  EXPECT_EQ(exn, Atom(End_of_file_exn));
  EXPECT_EQ(Int_val(pos_in(in)), 2);
}

TEST(Channels, SeekInInsideAndOutsideTheBuffer)
{
  start_runtime();
  std::string text = pattern(10000);
  value in = channel_on(text);
  input_text(in, 10);
  seek_in(in, Val_int(3));  // still buffered
  EXPECT_EQ(Int_val(pos_in(in)), 3);
  EXPECT_EQ(input_text(in, 4), text.substr(3, 4));
  seek_in(in, Val_int(9000));  // beyond the buffer
  EXPECT_EQ(Int_val(pos_in(in)), 9000);
  EXPECT_EQ(input_text(in, 5), text.substr(9000, 5));
}

TEST(Channels, PositionsCountFromWhereTheDescriptorStood)
{
  start_runtime();
  int fd = memory_file("abcdef");
  lseek(fd, 2, SEEK_SET);
  value in = open_descriptor(Val_int(fd));
  EXPECT_EQ(Int_val(pos_in(in)), 0);
  EXPECT_EQ(Int_val(input_char(in)), 'c');
  EXPECT_EQ(Int_val(pos_in(in)), 1);
  EXPECT_EQ(Int_val(channel_descriptor(in)), fd);
}

TEST(Channels, ChannelSizeLeavesOutUnflushedBytes)
{
  start_runtime();
  value out = channel_on();
  output_text(out, "abc");
  flush(out);
  output_text(out, "defg");
  EXPECT_EQ(Int_val(channel_size(out)), 3);
  int fd = Channel_val(out)->descriptor;
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 3);  // back at the start of the buffer
  flush(out);
  EXPECT_EQ(file_bytes_of(out), "abcdefg");
}

TEST(Channels, ScanLine)
{
  start_runtime();
  value in = channel_on("ab\nlast");
  EXPECT_EQ(Int_val(input_scan_line(in)), 3);
  EXPECT_EQ(Int_val(pos_in(in)), 0);
  EXPECT_EQ(input_text(in, 3), "ab\n");
  EXPECT_EQ(Int_val(input_scan_line(in)), -4);  // last line without a line feed
  EXPECT_EQ(input_text(in, 4), "last");
  EXPECT_EQ(Int_val(input_scan_line(in)), 0);

  // A line that does not fit the buffer; the scan first moves the unread
  // bytes to the buffer's start.
  value longer = channel_on("x\n" + pattern(5000) + "\n");
  input_text(longer, 2);
  EXPECT_EQ(Int_val(input_scan_line(longer)), -4096);
  EXPECT_EQ(Int_val(pos_in(longer)), 2);
  EXPECT_EQ(input_text(longer, 10), pattern(10));
}

TEST(Channels, RangesOutsideTheStringAreRefused)
{
  start_runtime();
  value out = channel_on();
  value s = string_value("abcd");
  Begin_roots1(s);  // the exceptions allocate
  struct {
    int32_t start, length;
  } cases[] = {{-1, 1}, {0, 5}, {3, 2}, {2, -1}};
  for (auto c : cases) {
    value exn;
    EXPECT_TRUE(raises([&] { output(out, s, Val_int(c.start), Val_int(c.length)); }, &exn));
    EXPECT_EQ(exn_message(exn), "output");
    EXPECT_TRUE(raises([&] { input(out, s, Val_int(c.start), Val_int(c.length)); }, &exn));
    EXPECT_EQ(exn_message(exn), "input");
  }
  End_roots();
}

TEST(Channels, FailedSystemCallsRaiseSysError)
{
  start_runtime();
  int fd = open("/dev/null", O_RDONLY);
  value out = open_descriptor(Val_int(fd));
  output_char(out, Val_int('x'));
  value exn;
  EXPECT_TRUE(raises([&] { flush(out); }, &exn));
  EXPECT_EQ(Tag_val(exn), (tag_t)Sys_error_exn);
  EXPECT_EQ(exn_message(exn), strerror(EBADF));  // the text alone, no name
  EXPECT_EQ(Int_val(pos_out(out)), 1);          // the channel keeps its fields
  close(fd);
}

// A closed channel keeps its record; every operation on it fails as one on
// a closed descriptor.
TEST(Channels, EveryOperationOnAClosedChannelFails)
{
  start_runtime();
  value in = channel_on("abc"), out = channel_on();
  int in_fd = Channel_val(in)->descriptor;
  close_in(in);
  output_char(out, Val_int('z'));
  close_out(out);
  EXPECT_EQ(fcntl(in_fd, F_GETFD), -1);  // the descriptor was closed
  value s = string_value("abcd");
  Begin_roots1(s);  // the exceptions allocate
  std::function<void()> operations[] = {
      [&] { input_char(in); },         [&] { input_int(in); },
      [&] { input(in, s, Val_int(0), Val_int(4)); },
      [&] { input_scan_line(in); },   [&] { seek_in(in, Val_int(0)); },
      [&] { pos_in(in); },            [&] { close_in(in); },
      [&] { channel_size(in); },      [&] { channel_descriptor(in); },
      [&] { output_char(out, Val_int('a')); },
      [&] { output_int(out, Val_int(1)); },
      [&] { output(out, s, Val_int(0), Val_int(4)); },
      [&] { flush(out); },            [&] { seek_out(out, Val_int(0)); },
      [&] { pos_out(out); },          [&] { close_out(out); },
      [&] { intern_val(in); },        [&] { extern_val(out, Val_int(1)); },
  };
  for (auto &operation : operations) {
    value exn = Val_unit;
    EXPECT_TRUE(raises(operation, &exn));
    EXPECT_TRUE(Is_block(exn) && Tag_val(exn) == Sys_error_exn);
    if (Is_block(exn) && Tag_val(exn) == Sys_error_exn) {
      EXPECT_EQ(exn_message(exn), strerror(EBADF));
    }
  }
  End_roots();
}

// A fatal exit sends what output channels hold, and only output channels
// (an input channel's buffer is never written back); a broken pipe or a full
// one neither stops nor blocks the exit.
TEST(Channels, FatalExitSendsUnflushedOutputWithoutBlocking)
{
  start_runtime();
  int out_fd = memory_file(), in_fd = memory_file("input bytes");
  auto die_with_pending_output = [&] {
    value out = Val_channel(open_descr(out_fd));
    value in = Val_channel(open_descr(in_fd));
    output_text(out, "kept");
    input_text(in, 5);
    int broken[2];
    int full[2];
    if (pipe(broken) != 0 || pipe(full) != 0) _exit(3);
    close(broken[0]);
    output_text(Val_channel(open_descr(broken[1])), "into a broken pipe");
    fcntl(full[1], F_SETFL, O_NONBLOCK);
    while (write(full[1], "x", 1) == 1) {  // fill it; the reader never reads
    }
    fcntl(full[1], F_SETFL, 0);
    output_text(Val_channel(open_descr(full[1])), "into a full pipe");
    fatal_error("Fatal error: test.\n");
  };
  EXPECT_EXIT(die_with_pending_output(), testing::ExitedWithCode(2), "^Fatal error: test.\n$");
  EXPECT_EQ(file_bytes(out_fd), "kept");
  EXPECT_EQ(file_bytes(in_fd), "input bytes");
  close(out_fd);
  close(in_fd);
}
