/*
 * Turns a command's arguments into positional names, flags and option values, then checks the
 * texts that sizes and colours are given as. ParseArgs adds a count of the positionals to what
 * ParseOptions gathers. Sizes go through two stages: ParseSizeText splits the text, and
 * RefuseEmptySize converts the halves and rejects what no picture can have. Bad input leaves as an
 * exception, so a returned result has passed its checks.
 */
#include "cli/cli_args.h"

#include "platform/dospath.h"
#include "platform/sysutils.h"
#include "resample/resize_command.h"

std::string ParsedArgs::Value(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

// Only options declared repeatable are found here; for others the list is empty even when they
// were given.
std::vector<std::string> ParsedArgs::Values(const std::string& name) const {
  auto it = repeated.find(name);
  return it == repeated.end() ? std::vector<std::string>{} : it->second;
}

ParsedArgs ParseOptions(const std::vector<std::string>& args,
                        const std::vector<OptionSpec>& options) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "--" counts as positional and does not end the options; so does a name with a single
    // dash.
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      parsed.positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string inlineValue;
    bool hasInlineValue = false;
    // The first '=' splits, so "--a=b=c" gives a the value "b=c", and "--a=" gives an empty value
    // that still counts as given.
    if (auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasInlineValue = true;
    }
    const OptionSpec* spec = nullptr;
    for (const auto& option : options)
      if (option.name == name) spec = &option;
    if (!spec) throw UsageError("unknown option --" + name);
    if (!spec->takesValue) {
      if (hasInlineValue) throw UsageError("option --" + name + " takes no value");
      parsed.flags.insert(name);
      continue;
    }
    if (!hasInlineValue && i + 1 >= args.size())
      throw UsageError("option --" + name + " needs a value");
    // The next argument is taken whatever it looks like, even with a leading "--"; ++i keeps it
    // from being parsed again.
    const std::string& value = hasInlineValue ? inlineValue : args[++i];
    parsed.values[name] = value;
    if (spec->repeatable) parsed.repeated[name].push_back(value);
  }
  return parsed;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& options,
                     size_t positionalCount) {
  ParsedArgs parsed = ParseOptions(args, options);
  if (parsed.positional.size() != positionalCount)
    throw UsageError("expected " + std::to_string(positionalCount) + " file name" +
                     (positionalCount == 1 ? "" : "s") + ", got " +
                     std::to_string(parsed.positional.size()));
  return parsed;
}

std::string HostFileArg(const std::string& arg) { return IsDosPath(arg) ? "./" + arg : arg; }

SizeText ParseSizeText(const std::string& text) {
  auto x = text.find_first_of("xX");
  // Only the shape is checked: "96x" and "x128" fail, while "axb" passes and is left to StrToInt.
  if (x == std::string::npos || x == 0 || x + 1 >= text.size())
    throw UsageError("--size wants WIDTHxHEIGHT, such as 96x128, not \"" + text + "\"");
  return {text.substr(0, x), text.substr(x + 1)};
}

void RefuseEmptySize(const SizeText& size) {
  const int height = StrToInt(size.height);
  const int width = StrToInt(size.width);
  // This comes first, so ResizeSizeRefusal is asked only about sizes of at least 1 x 1.
  if (width < 1 || height < 1) throw RefusedError(SZeroSize);
  if (const std::string refusal = ResizeSizeRefusal(width, height); !refusal.empty())
    throw RefusedError(refusal);
}

RgbText ParseColourText(const std::string& option, const std::string& text) {
  const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  // Checked before std::stoul, which would accept a sign or "0x" and stop quietly at a stray
  // character.
  const bool hex = digits.size() == 6 &&
                   digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!hex) throw UsageError("--" + option + " wants a colour as RRGGBB, such as 00ff00, not \"" + text + "\"");
  const unsigned long value = std::stoul(digits, nullptr, 16);
  // Each cast keeps the low byte: 12ab34 shifts to 12, 12ab and 12ab34, giving 12, ab and 34.
  return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}
