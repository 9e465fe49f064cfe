/*
 * Copies a player's logo aside before a build replaces it, and afterwards reports what the batch
 * file left at the destinations. BackUpPlayerDecal leaves out the files that IsKeptVexiloDecal
 * recognises and hands the rest to BackUpFile. MakeReadOnly and IsKeptVexiloDecal are two ends of
 * one convention: the write bits cleared by the first are part of what the second looks for, so a
 * change to either needs the other. Nothing is remembered in memory between calls; file modes,
 * lump names and the backup folder hold all the state.
 */
#include "decal/decal_keeping.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "decal/decal_wad_check.h"
#include "platform/user_folders.h"
#include "platform/dospath.h"
#include "platform/file_replacement.h"
#include "platform/little_endian.h"
#include "platform/small_file.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "wad3/wad3_layout.h"

namespace {

namespace fs = std::filesystem;

// The lump names our WAD builder writes: "{NEW" for the picture "{NEW.BMP", and the
// game's own "LOGO" for a one-colour logo, which carries our builder's mark.
constexpr const char* kOurLumpName = "{NEW";
constexpr const char* kOneColourLumpName = "LOGO";

// A regular file whole (a FIFO swapped in after a look is refused, not waited on).
std::string ReadWhole(const std::string& hostPath, bool& ok) {
  try {
    TMemoryStream stream;
    stream.LoadFromFile(hostPath);
    ok = true;
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  } catch (const Exception&) {
    // An unreadable file and an empty one both give an empty string, so callers must look at ok to
    // tell them apart.
    ok = false;
    return {};
  }
}

// The 16-byte name field in the directory entry of a one-lump WAD, or empty.
std::string OnlyLumpNameField(const std::string& d) {
  if (d.size() < wad3::kHeaderBytes || !wad3::StartsAsWad3(d)) return {};
  auto u32 = [&](size_t at) { return le::Read32(reinterpret_cast<const uint8_t*>(d.data()) + at); };
  // Held in 64 bits so that the sum below cannot wrap: in 32 bits an offset of 0xFFFFFFF0 plus 32
  // would come out as 16 and pass the bounds test.
  const uint64_t directory = u32(wad3::kDirectoryOffsetAt);
  if (u32(wad3::kLumpCountAt) != 1 || directory + wad3::kEntryBytes > d.size()) return {};
  return d.substr(directory + wad3::kEntryNameAt, wad3::kNameBytes);
}

bool IsOurLump(const std::string& field) {
  // A field without a NUL is taken whole, and an empty field gives an empty name, which matches
  // neither of ours.
  const std::string name = field.substr(0, field.find('\0'));
  if (name == kOurLumpName) return true;
  const std::string mark = kBuilderMark;
  // The mark is looked for just past the NUL that ends the name, at position 5 for "LOGO". The
  // name must be compared first: a name filling all 16 bytes would put the start at 17, where
  // compare throws.
  return name == kOneColourLumpName && field.compare(name.size() + 1, mark.size(), mark) == 0;
}

// Local time to the second, so two backups can share a stamp; BackUpFile numbers them apart.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Writes the backup whole or not at all; the message names the file and the reason.
void WriteWholeFile(const std::string& target, const std::string& bytes) {
  try {
    ReplaceFile(target, bytes);
  } catch (const Exception& error) {
    throw Exception(MessageWithReason(error));
  }
}

}  // namespace

std::string DecalBackupFolder() {
  return UserFolderOf(UserFolder::Data) + "/vexilo/backups";
}

bool IsKeptVexiloDecal(const std::string& path) {
  const std::string host = DosToHostPath(path);
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // One write bit for anybody is enough to make the file the player's: mode 0644 leaves 0200 here,
  // 0444 leaves 0.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return false;
  // The logos our builder writes are within the game's limit; a larger file is not one.
  const SmallFile file = ReadSmallFile(host, kMaxDecalFileBytes);
  // A file that cannot be read counts as not ours, which sends BackUpPlayerDecal on to BackUpFile,
  // where a failed read raises instead of passing silently.
  return file.read && IsOurLump(OnlyLumpNameField(file.bytes));
}

std::string BackUpPlayerDecal(const std::string& wadPath, const std::string& mod) {
  if (IsKeptVexiloDecal(wadPath)) return {};
  return BackUpFile(wadPath, mod);
}

std::string BackUpFile(const std::string& path, const std::string& prefix) {
  const std::string host = DosToHostPath(path);
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  bool ok = false;
  const std::string bytes = ReadWhole(host, ok);
  if (!ok) throw Exception(Format("Cannot open file %s", {host}));

  const std::string folder = DecalBackupFolder();
  std::error_code error;
  // The result is not looked at here; the test below settles it, whether the folder is new, was
  // there before or could not be made.
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error))
    throw Exception(Format("Cannot create file %s", {folder}));
  // If the folder cannot be opened for listing, the loop has no entries and the copy is written
  // without the search for duplicates.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // Comparing sizes first spares reading the backups that cannot match.
    if (!entry.is_regular_file(error) || entry.file_size(error) != bytes.size()) continue;
    bool same = false;
    // The flag matters for an empty source file: a backup that fails to read also gives an empty
    // string and would otherwise pass for a copy. It is tested after the call that sets it.
    if (ReadWhole(entry.path().string(), same) == bytes && same) return {};  // kept before
  }
  const fs::path source(host);
  const std::string stem = folder + "/" + prefix + "-" + source.stem().string() + "-" + TimeStamp();
  const std::string extension = source.extension().string();
  std::string target = stem + extension;
  // An earlier backup with the same name but other bytes is left alone: the second in one second
  // gets "-2", the third "-3".
  for (int n = 2; fs::exists(target, error); ++n)
    target = stem + "-" + std::to_string(n) + extension;
  WriteWholeFile(target, bytes);
  return target;
}

bool MakeReadOnly(const std::string& path) {
  const std::string host = DosToHostPath(path);
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) return false;
  // The final mask drops the file type bits that stat reports along with the permissions: 0100644
  // becomes 0100444, then 0444.
  return ::chmod(host.c_str(), info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777) == 0;
}

DecalReport ReportDecals(const std::string& gameDir, const DecalBoxes& boxes, bool keepInPlace,
                         bool batchFailed) {
  DecalReport report;
  const std::vector<DecalDestination> destinations = DecalDestinations(gameDir, boxes);
  if (destinations.empty()) {
    report.lines.push_back("No WAD was kept: no destination box is ticked.");
    return report;
  }
  for (const auto& destination : destinations) {
    const std::string host = DosToHostPath(destination.wadPath);
    const std::string folder = fs::path(host).parent_path().string();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      report.lines.push_back("not made " + destination.label + ": the folder " + folder +
                             " does not exist");
      report.allMade = false;
      continue;
    }
    if (!fs::exists(host, error)) {
      report.lines.push_back("missing " + destination.label);
      report.allMade = false;
      continue;
    }
    // Asked only after the existence tests, so a missing file is still called missing, and before
    // MakeReadOnly, so a file left from an earlier build keeps its mode.
    if (batchFailed) {
      report.lines.push_back("not made " + destination.label +
                             ": the batch file failed, so the file there may be an old one");
      report.allMade = false;
      continue;
    }
    // MakeReadOnly stands last so that it runs only when the other conditions hold. If it fails,
    // the report merely lacks the read-only line; allMade is not affected.
    const bool keptInPlace = keepInPlace && boxes.edition == GameEdition::Steam &&
                             !destination.mod.empty() && MakeReadOnly(host);
    const DecalWadCheck check = CheckDecalWadFile(host);
    if (!check.ok) {
      report.lines.push_back(destination.label + " is not a logo the game uses: " +
                             check.brokenRule);
      report.allMade = false;
      continue;
    }
    std::string line = "made " + destination.label + " (" + std::to_string(check.width) +
                       " x " + std::to_string(check.height) + ", " +
                       (check.colour ? "colour" : "one-colour") + ")";
    report.lines.push_back(line + " in " + folder);
    if (keptInPlace)
      report.lines.push_back(destination.label + " " + SKeptInPlace);
    for (const auto& warning : check.warnings)
      report.lines.push_back("warning: " + destination.label + ": " + warning);
  }
  return report;
}
