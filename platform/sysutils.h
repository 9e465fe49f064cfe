// Exceptions, text-to-number conversion, message formatting and the text list.
//
// Every failure in Vexilo is an exception derived from Exception; its message is the
// text the user sees in the error display. Library code never prints and never
// returns error codes.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// ---- Messages of the platform -------------------------------------------------------
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SFCreateError = "Cannot create file %s";
inline constexpr const char* SFOpenError = "Cannot open file %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SInvalidCast = "Invalid class typecast";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
inline constexpr const char* SOutOfMemory = "Out of memory";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";

// ---- Exceptions ------------------------------------------------------------------------
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define VEXILO_EXCEPTION(Name, Base)    \
  class Name : public Base {            \
   public:                              \
    using Base::Base;                   \
  }

VEXILO_EXCEPTION(EConvertError, Exception);      // text to number, class assignment
VEXILO_EXCEPTION(EStreamError, Exception);
VEXILO_EXCEPTION(EFCreateError, EStreamError);   // "Cannot create file %s"
VEXILO_EXCEPTION(EFOpenError, EStreamError);     // "Cannot open file %s"
VEXILO_EXCEPTION(EReadError, EStreamError);      // "Stream read error"
VEXILO_EXCEPTION(EWriteError, EStreamError);     // "Stream write error"
VEXILO_EXCEPTION(EInvalidGraphic, Exception);    // "Bitmap image is not valid", ...
VEXILO_EXCEPTION(EInvalidGraphicOperation, Exception);
VEXILO_EXCEPTION(EInvalidCast, Exception);       // "Invalid class typecast"
VEXILO_EXCEPTION(EListError, Exception);
VEXILO_EXCEPTION(EOutOfMemory, Exception);
VEXILO_EXCEPTION(EMathError, Exception);
VEXILO_EXCEPTION(EZeroDivide, EMathError);       // "Floating point division by zero"
VEXILO_EXCEPTION(EInvalidOp, EMathError);        // "Invalid floating point operation"
VEXILO_EXCEPTION(EVazodereError, Exception);     // the image modules' failures
VEXILO_EXCEPTION(EGbmError, Exception);          // the BMP decoder's failures

#undef VEXILO_EXCEPTION

// ---- Formatting ------------------------------------------------------------------------
// One argument of Format: a text or a whole number.
using FormatArg = std::variant<std::string_view, long long>;

// Fills "%s" and "%d" in order from args; "%%" is a percent sign. A missing argument
// leaves the directive as it stands. Only what the program's messages need.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

// ---- Numbers ---------------------------------------------------------------------------
// Text to 32-bit integer: optional leading spaces, then either an optional sign and
// decimal digits, or one of the prefixes "$", "x", "X", "0x", "0X" and hexadecimal
// digits (a sign may stand before the prefix). Out of the 32-bit range, trailing
// characters, or the empty text raise EConvertError "'%s' is not a valid integer value".
// Hexadecimal values up to FFFFFFFF are taken as their 32-bit pattern.
int32_t StrToInt(std::string_view text);
std::string IntToStr(long long value);

// The largest script or batch file the tools read: far more than any of ours holds.
inline constexpr int64_t kScriptFileLimit = int64_t{1} << 20;

// ---- Text list ---------------------------------------------------------------------------
// An ordered list of lines, as the hidden text lists of the windows hold them.
class TStringList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const;
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Every line followed by CR LF.
  std::string Text() const;

  // Writes Text() to fileName (DOS or host path): created or replaced whole (see
  // file_replacement.h), no byte-order mark. Raises EFCreateError "Cannot create file %s" (the name as given) when the
  // file cannot be created, and EWriteError when it cannot be written whole.
  void SaveToFile(const std::string& fileName) const;
  // Replaces the lines with those of a text file: split at each line feed, a carriage
  // return before it dropped; a last line without a line feed counts too.
  // Raises EFOpenError "Cannot open file %s", also for a file that is not a regular
  // one (a FIFO is refused, not waited on) and, when maxBytes is not negative, for a
  // file larger than maxBytes, before anything is read.
  void LoadFromFile(const std::string& fileName, int64_t maxBytes = -1);

 private:
  std::vector<std::string> lines_;
};
