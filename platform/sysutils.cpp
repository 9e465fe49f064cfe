/*
 * Converts text to 32-bit integers and back, fills message templates, and keeps a list of lines
 * that can be saved to and loaded from a text file. Failed conversions and bad list indexes build
 * their message with Format and leave as exceptions. Saving joins the lines into one text and
 * hands it over whole. Loading reads the file into memory before it splits it, so the old lines
 * survive when opening or reading fails.
 */
#include "platform/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/dospath.h"
#include "platform/file_replacement.h"
#include "platform/streams.h"

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 32);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char directive = format[i + 1];
    if (directive == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Only the "%" is copied here; the next character follows as plain text in the next round, so
    // "%x" stays "%x" and uses up no argument.
    if ((directive != 's' && directive != 'd') || next == args.end()) {
      out += c;
      continue;
    }
    // The argument's own type decides the output, not the letter: a number given for "%s" is
    // written in decimal too.
    if (const auto* text = std::get_if<std::string_view>(&*next))
      out += *text;
    else
      out += std::to_string(std::get<long long>(*next));
    ++next;
    ++i;
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view text) {
  throw EConvertError(Format(SInvalidInteger, {text}));
}

}  // namespace

int32_t StrToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or prefix with no digits behind it, such as "-", "$" or "0x", ends here like the empty
  // text.
  if (i >= text.size()) RaiseInvalidInteger(text);

  // Accumulate in 64 bits and stop as soon as the value leaves every range we accept.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) RaiseInvalidInteger(text);
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checked after each digit, so value is at most FFFFFFFF when the next digit comes and the
    // multiplication cannot overflow 64 bits.
    if (value > 0xFFFFFFFFull) RaiseInvalidInteger(text);
  }
  if (hex) {
    // Hexadecimal texts give the 32-bit pattern.
    uint32_t pattern = static_cast<uint32_t>(value);
    // Unsigned negation wraps: "-$1" gives FFFFFFFF, which is returned as -1.
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }
  if (negative) {
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not. The
    // negation below runs in 64 bits because 2147483648 has no 32-bit signed form.
    if (value > 0x80000000ull) RaiseInvalidInteger(text);
    return static_cast<int32_t>(-static_cast<int64_t>(value));
  }
  if (value > 0x7FFFFFFFull) RaiseInvalidInteger(text);
  return static_cast<int32_t>(value);
}

std::string IntToStr(long long value) { return std::to_string(value); }

const std::string& TStringList::operator[](int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format(SListIndexError, {index}));
  return lines_[static_cast<size_t>(index)];
}

void TStringList::Insert(int index, std::string line) {
  // An index equal to Count() is allowed here and appends the line.
  if (index < 0 || index > Count()) throw EListError(Format(SListIndexError, {index}));
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format(SListIndexError, {index}));
  lines_.erase(lines_.begin() + index);
}

std::string TStringList::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStringList::SaveToFile(const std::string& fileName) const {
  ReplaceFile(fileName, Text());
}

namespace {

std::string SizeText(int64_t bytes) {
  if (bytes > 0 && bytes % (1 << 20) == 0) return IntToStr(bytes >> 20) + " MiB";
  return IntToStr(bytes) + " bytes";
}

}  // namespace

void TStringList::LoadFromFile(const std::string& fileName, int64_t maxBytes) {
  TMemoryStream stream;
  {
    TFileStream file(fileName, TFileStream::Mode::OpenRead);
    // A negative maxBytes switches the limit off; a file of exactly maxBytes bytes is still read.
    if (maxBytes >= 0 && file.Size() > maxBytes)
      throw EFileOpenFailure(fileName, DosToHostPath(fileName),
                             "it is larger than " + SizeText(maxBytes) + ", more than such a file holds");
    stream.LoadFromStream(file);
  }
  // This is a view into the stream's memory, so stream must live until the loop below has copied
  // the last line.
  const std::string_view text(reinterpret_cast<const char*>(stream.Memory()),
                              static_cast<size_t>(stream.Size()));
  lines_.clear();
  // One allocation for the list: growing it line by line moves every line again.
  lines_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    // Steps over the line feed. "a\r\n\r\nb" gives "a", an empty line and "b"; a line feed at the
    // very end adds no empty line after it.
    start = end + 1;
  }
}
