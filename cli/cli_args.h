// Command line of vexilo-make: one command word, positional file names and options.
//
//   vexilo-make COMMAND ARG... [--option [VALUE]]...
//
// Options are declared per command; an unknown option, a missing value or the wrong
// number of positional arguments is a usage error (exit status 2).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A usage error: the message is shown with the usage text.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A refused check (a picture too large, a game folder without the game): exit status 2.
class RefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string name;   // without the leading "--"
  bool takesValue;
  std::string value{};  // the value's placeholder in the help ("WxH")
  std::string help{};   // one line for --help and the manual page
  bool repeatable = false;  // may be given more than once, each value kept
};

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // options with a value (the last one given)
  std::map<std::string, std::vector<std::string>> repeated;  // every value, in order
  std::set<std::string> flags;                // options without one

  bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
  std::string Value(const std::string& name, const std::string& fallback) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(const std::string& name) const;
};

// Parses args (after the command word). Raises UsageError.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
                     size_t positionalCount);
// The same for a command that counts its positional arguments itself.
ParsedArgs ParseOptions(const std::vector<std::string>& args,
                        const std::vector<OptionSpec>& options);

// A file name from the command line as the platform should take it. The names are host
// paths; one that would read as a DOS path ("c:logo.bmp", a file in the current folder)
// gets a leading "./".
std::string HostFileArg(const std::string& arg);

// "WxH" with two whole numbers; UsageError otherwise. The texts are kept as typed, so
// that they pass through the same conversion as the window's size entries.
struct SizeText {
  std::string width;
  std::string height;
};
SizeText ParseSizeText(const std::string& text);

// Converts the texts as the window does (height first: EConvertError for a text that is
// no number) and raises RefusedError with the window's warning "Width or Height cannot be
// zero!" when either is below 1: a picture of no pixels is nothing to save or build; and
// with the resize's refusal (ResizeSizeRefusal) a size no picture can have.
void RefuseEmptySize(const SizeText& size);

// "RRGGBB" (six hexadecimal digits, a leading '#' allowed) as the value of --option;
// UsageError naming the option otherwise.
struct RgbText {
  uint8_t red = 0, green = 0, blue = 0;
};
RgbText ParseColourText(const std::string& option, const std::string& text);
