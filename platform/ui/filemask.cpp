/*
 * Splits a mask at its semicolons and tries the patterns from left to right until one fits the
 * whole name.
 */
#include "platform/ui/filemask.h"

#include <cctype>
#include <cstddef>

namespace {

bool SameLetter(char a, char b) {
  // tolower is undefined for negative values, which a plain char above 127 may have.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Wildcard match with backtracking to the last "*": linear in practice, no recursion.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. For
      // "*.bmp" and "a.b.bmp" the star first settles on "a", fails at "m", and ends up with "a.b".
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesMask(std::string_view fileName, std::string_view mask) {
  size_t start = 0;
  while (start <= mask.size()) {
    size_t end = mask.find(';', start);
    if (end == std::string_view::npos) end = mask.size();
    const std::string_view pattern = mask.substr(start, end - start);
    // Empty patterns, as after the semicolon in "*.bmp;", are skipped, so an empty mask matches
    // nothing.
    if (!pattern.empty() && MatchesPattern(fileName, pattern)) return true;
    start = end + 1;
  }
  return false;
}
