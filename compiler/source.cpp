#include "source.h"

#include <algorithm>
#include <cstdio>

namespace vesk {

Diagnostics diagnostics;

SourceFile::SourceFile(std::string name_, std::string text_)
    : name(std::move(name_)), text(std::move(text_))
{
  line_starts.push_back(0);
  for (uint32_t i = 0; i < text.size(); i++)
    if (text[i] == '\n')
      line_starts.push_back(i + 1);
}

void SourceFile::position(uint32_t offset, int &line, int &column) const
{
  auto it = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
  size_t index = (it - line_starts.begin()) - 1;
  line = (int)index + 1;
  column = (int)(offset - line_starts[index]) + 1;
}

std::string SourceFile::line_text(uint32_t offset) const
{
  int line, column;
  position(offset, line, column);
  uint32_t begin = line_starts[line - 1];
  uint32_t end = begin;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r')
    end++;
  return text.substr(begin, end - begin);
}

Location span(Location a, Location b)
{
  Location l = a;
  if (b.end > l.end)
    l.end = b.end;
  return l;
}

namespace {

// A quoted line longer than `quoted_width` bytes (a generated file, or an
// input on one line) is cut to that many bytes around the located text,
// starting `quoted_context` bytes before it, with "..." where it is cut.
constexpr size_t quoted_width = 160;
constexpr size_t quoted_context = 40;
const char ellipsis[] = "...";

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string format_diagnostic(Location loc, const char *kind, const std::string &message)
{
  if (!loc.file)
    return std::string(kind) + ": " + message + "\n";
  int line, column;
  loc.file->position(loc.start, line, column);
  std::string out = loc.file->name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                    ": " + kind + ": " + message + "\n";
  std::string text = loc.file->line_text(loc.start);
  size_t at = std::min<size_t>(column - 1, text.size()); // the located text, in `text`
  size_t width = loc.end > loc.start ? loc.end - loc.start : 1;
  // The window of the line that is quoted: [begin, end), never inside a
  // UTF-8 sequence.
  size_t begin = 0, end = text.size();
  if (text.size() > quoted_width) {
    begin = at > quoted_context ? at - quoted_context : 0;
    end = std::min(text.size(), begin + quoted_width);
    begin = end - quoted_width;
    while (begin > 0 && continuation_byte(text[begin]))
      begin++;
    while (end < text.size() && continuation_byte(text[end]))
      end--;
  }
  std::string quoted = (begin > 0 ? ellipsis : "") + text.substr(begin, end - begin) +
                       (end < text.size() ? ellipsis : "");
  // Tabs stay tabs under the caret line, so that the carets line up.
  std::string carets(begin > 0 ? sizeof ellipsis - 1 : 0, ' ');
  for (size_t i = begin; i < at; i++)
    carets += text[i] == '\t' ? '\t' : ' ';
  size_t room = end > at ? end - at : 0;
  carets.append(std::max<size_t>(1, std::min(width, room)), '^');
  out += "  " + quoted + "\n  " + carets + "\n";
  return out;
}

void report_error(Location loc, const std::string &message)
{
  diagnostics.errors++;
  std::fputs(format_diagnostic(loc, "error", message).c_str(), stderr);
}

void error(Location loc, const std::string &message)
{
  report_error(loc, message);
  throw CompileError();
}

void warning(Location loc, const std::string &message)
{
  if (diagnostics.warnings_only_in && loc.file != diagnostics.warnings_only_in)
    return;
  diagnostics.warnings++;
  std::fputs(format_diagnostic(loc, "warning", message).c_str(), stderr);
}

void file_error(const std::string &file, const std::string &message)
{
  diagnostics.errors++;
  std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
  throw CompileError();
}

} // namespace vesk
