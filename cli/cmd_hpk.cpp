// vexilo-make hpk list|extract|remove|check: a mod folder's logo cache (custom.hpk), for
// server admins. Entries are numbered from 1 in the directory's order; an entry is named
// by its number or by its MD5 (32 hexadecimal digits, either letter case).
//
//   hpk list FILE                              one line an entry: number, MD5, bytes,
//                                              sides, kind, the rules' verdict
//   hpk extract FILE [N|MD5...] --to DIR [--png]   DIR/<md5>.wad (and .png) of each sound
//                                              entry named, or of all; exit 1 when one
//                                              named is broken
//   hpk remove FILE N|MD5...                   the cache without them, the old one backed up
//   hpk check FILE                             structure and every MD5; exit 1 when broken
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "decal/decal_keeping.h"
#include "hpk/cache_edit.h"
#include "hpk/cache_logo.h"
#include "hpk/logo_cache.h"
#include "imaging/image_modules.h"
#include "platform/sysutils.h"

namespace {

// Opening and parsing happen in the constructor, so a failure leaves it as an exception and no
// half-read cache exists. Members are initialised in the order they are declared, whatever the
// initialiser list says: bytes must stay above cache, because ReadLogoCache reads from it.
struct OpenCache {
  explicit OpenCache(const std::string& arg)
      : file(arg), bytes(HostFileArg(arg)), cache(ReadLogoCache(bytes, arg)) {}
  std::string file;  // as typed, for messages
  CacheFileBytes bytes;
  LogoCache cache;
};

// Turns an index counted from 0 into the number a user types: index 0 is "entry 1".
std::string EntryName(size_t index) { return "entry " + std::to_string(index + 1); }

// The entries the words name, in the directory's order, each once. An MD5 names every
// entry that has it.
std::vector<size_t> SelectEntries(const OpenCache& open, const std::vector<std::string>& words) {
  const std::vector<CacheEntry>& entries = open.cache.entries;
  // The set gives both promises above, order and uniqueness: the words 3 1 3 yield the indices 0
  // and 2.
  std::set<size_t> chosen;
  for (const std::string& word : words) {
    // Nine digits at most, so std::stoul cannot overflow even where unsigned long has 32 bits. An
    // MD5 that happens to consist of digits alone has 32 of them and so goes on to the MD5 branch.
    if (!word.empty() && word.size() <= 9 &&
        word.find_first_not_of("0123456789") == std::string::npos) {
      const unsigned long number = std::stoul(word);
      // Zero is refused here, before the subtraction below could wrap it round to a huge index.
      if (number < 1 || number > entries.size())
        throw RefusedError(open.file + " has no entry " + word + ": it holds " +
                           std::to_string(entries.size()));
      chosen.insert(number - 1);
    } else if (const auto md5 = ParseMd5Hex(word)) {
      bool found = false;
      // The scan runs on after a match, because two entries may share an MD5 and both are then
      // chosen.
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].record.Md5() != *md5) continue;
        chosen.insert(i);
        found = true;
      }
      if (!found)
        throw RefusedError("no entry of " + open.file + " has the MD5 " + word);
    } else {
      // A word of neither form is a usage error, whereas a well-formed number or MD5 that the
      // cache does not hold is a refusal.
      throw UsageError("\"" + word + "\" is neither an entry number nor an MD5 of 32 "
                       "hexadecimal digits");
    }
  }
  return {chosen.begin(), chosen.end()};
}

// Used by extract when no entry is named. An empty cache gives an empty list, so nothing is
// written and nothing counts as broken.
std::vector<size_t> AllEntries(const OpenCache& open) {
  std::vector<size_t> all(open.cache.entries.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

// The caller picks the stream: the list command sends warnings to stderr, which leaves the table
// alone on stdout, while the check command prints them among its results.
void PrintWarnings(const OpenCache& open, FILE* stream) {
  for (const std::string& warning : open.cache.warnings)
    std::fprintf(stream, "%s: warning: %s\n", open.file.c_str(), warning.c_str());
}

// A broken entry shows the rule it breaks and drops its warnings; a sound one shows "ok" with the
// warnings after it, as in "ok, first, second".
std::string VerdictColumn(const EntryVerdict& verdict) {
  if (!verdict.Ok()) return "broken: " + verdict.brokenRule;
  std::string text = "ok";
  for (const std::string& warning : verdict.warnings) text += ", " + warning;
  return text;
}

}  // namespace

// Gathers the whole table in one string before printing, so an exception on the way leaves no
// partial table. Broken entries are shown in their rows and do not make the command fail; hpk
// check does that.
void RunHpkList(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, CommandNamed("hpk list").options, 1);
  const OpenCache open(parsed.positional[0]);
  // The heading and the rows share this format, which keeps them aligned. The columns take 73
  // characters at their set widths, well inside the buffer, and snprintf would cut off anything
  // longer. The verdict has no fixed length, so it is appended to the string instead.
  constexpr const char* kColumns = "%-6s %-32s  %7s  %-9s  %-10s  ";
  char line[160];
  std::snprintf(line, sizeof line, kColumns, "#", "MD5", "bytes", "sides", "kind");
  std::string out = std::string(line) + "verdict\n";
  for (size_t i = 0; i < open.cache.entries.size(); ++i) {
    const CacheEntry& entry = open.cache.entries[i];
    const EntryVerdict verdict = InspectCacheEntry(open.bytes, entry);
    // The sides and kind of a broken entry are not relied on; both columns show "-".
    const std::string sides =
        verdict.Ok() ? std::to_string(verdict.width) + "x" + std::to_string(verdict.height) : "-";
    const char* kind = !verdict.Ok() ? "-" : verdict.colour ? "colour" : "one-colour";
    std::snprintf(line, sizeof line, kColumns, std::to_string(i + 1).c_str(),
                  Md5Hex(entry.record.Md5()).c_str(), std::to_string(entry.length).c_str(),
                  sides.c_str(), kind);
    out += line + VerdictColumn(verdict) + "\n";
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  PrintWarnings(open, stderr);
}

// The number of words varies, so ParseOptions is used and the cache name is checked by hand.
// Entries are selected before the folder is made: a wrong number or MD5 ends the command with
// nothing created.
void RunHpkExtract(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseOptions(args, CommandNamed("hpk extract").options);
  if (parsed.positional.empty()) throw UsageError("name the logo cache");
  if (!parsed.Has("to")) throw UsageError("--to DIR is required");
  const OpenCache open(parsed.positional[0]);
  const std::vector<std::string> words(parsed.positional.begin() + 1, parsed.positional.end());
  const std::vector<size_t> chosen = words.empty() ? AllEntries(open) : SelectEntries(open, words);

  const std::string folder = HostFileArg(parsed.Value("to", ""));
  std::error_code error;
  // The error_code overload does not throw. Success is judged by whether the folder is there
  // afterwards, so one that already existed is fine, and the system's message is added just when
  // there is one.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder))
    throw Exception("Cannot make the folder " + folder + (error ? ": " + error.message() : ""));
  ImageModules modules;
  size_t broken = 0;
  for (size_t i : chosen) {
    // The try sits inside the loop so that one broken entry is reported and counted while the
    // others are still written. Exceptions other than EInvalidGraphic end the command at once.
    try {
      for (const std::string& path : ExportCacheEntry(open.bytes, open.cache.entries[i],
                                                      EntryName(i), folder, parsed.Has("png")))
        std::printf("%zu: %s\n", i + 1, path.c_str());
    } catch (const EInvalidGraphic& e) {
      // Flushed first, so that paths already printed come before this message when both streams go
      // to the same terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "%s: %s\n", open.file.c_str(), e.what());
      ++broken;
    }
  }
  std::fflush(stdout);
  if (broken > 0)
    throw Exception(std::to_string(broken) + " of " + std::to_string(chosen.size()) +
                    " entries are broken and were not extracted.");
}

// Works in two steps: the words are resolved to entries, then RemoveCacheEntries changes the file.
// A word that names no entry throws in the first step, before the cache is touched.
void RunHpkRemove(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseOptions(args, CommandNamed("hpk remove").options);
  if (parsed.positional.size() < 2)
    throw UsageError("name the logo cache and at least one entry (its number or MD5)");
  std::vector<CacheEntryRef> refs;
  {
    // The block ends the life of the opened cache and its bytes before the same file is edited;
    // refs carries over what is needed. The MD5 kept beside the index also lets the messages below
    // name entries that are gone by then.
    const OpenCache open(parsed.positional[0]);
    const std::vector<std::string> words(parsed.positional.begin() + 1, parsed.positional.end());
    for (size_t i : SelectEntries(open, words))
      refs.push_back({i, open.cache.entries[i].record.Md5()});
  }
  const CacheRemoval removal = RemoveCacheEntries(HostFileArg(parsed.positional[0]), refs);
  // The numbers are those of the cache before the removal: taking out 2 and 5 prints "entry 2" and
  // "entry 5", although the entries after them have moved up.
  for (const CacheEntryRef& ref : refs)
    std::printf("removed %s (%s)\n", EntryName(ref.index).c_str(), Md5Hex(ref.md5).c_str());
  if (!removal.backupPath.empty())
    std::printf("the old cache is kept as %s\n", removal.backupPath.c_str());
  else
    std::printf("a copy of the old cache was already in %s\n", DecalBackupFolder().c_str());
  if (removal.fileDeleted)
    std::printf("no entry is left, so %s is deleted\n", parsed.positional[0].c_str());
  std::fflush(stdout);
}

// Two levels of failure: a cache that cannot be read as a whole stops at once, while broken
// entries are listed one by one and counted, and the exception comes at the end.
void RunHpkCheck(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, CommandNamed("hpk check").options, 1);
  const std::string& file = parsed.positional[0];
  // Optional, so that the cache can be constructed inside the try block and still be used after
  // it.
  std::optional<OpenCache> open;
  try {
    open.emplace(file);
  } catch (const ELogoCacheRefused& e) {
    // The verdict goes to stdout in the same form as the other results, and the rethrow passes the
    // same exception on, so the command still fails.
    std::printf("%s: broken: %s\n", file.c_str(), e.Rule().c_str());
    std::fflush(stdout);
    throw;
  }
  size_t broken = 0;
  for (size_t i = 0; i < open->cache.entries.size(); ++i) {
    const CacheEntry& entry = open->cache.entries[i];
    const EntryVerdict verdict = InspectCacheEntry(open->bytes, entry);
    // Sound entries print nothing; they appear in the final count.
    if (verdict.Ok()) continue;
    ++broken;
    std::printf("%s: %s (%s): broken: %s\n", file.c_str(), EntryName(i).c_str(),
                Md5Hex(entry.record.Md5()).c_str(), verdict.brokenRule.c_str());
  }
  // Warnings do not count as broken, so a cache with warnings alone still ends in "ok".
  PrintWarnings(*open, stdout);
  const size_t count = open->cache.entries.size();
  // An empty cache passes as "ok (0 entries)"; a single entry gives "1 entry".
  if (broken == 0)
    std::printf("%s: ok (%zu entr%s)\n", file.c_str(), count, count == 1 ? "y" : "ies");
  std::fflush(stdout);
  if (broken > 0)
    throw Exception(file + " is broken: " + std::to_string(broken) + " of " +
                    std::to_string(count) + " entries break the game's rules.");
}
