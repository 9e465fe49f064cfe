/*
 * Turns drive-letter paths into host paths and back, and takes paths apart as plain text.
 * DosToHostPath splits the text after the colon, gets the drive's folder from DriveHostRoot and
 * matches each component against the real directories; HostToDosPath normalises its input and
 * tests it against the roots of c:, h: and z: in that order. No root is cached: the environment
 * and the disk are consulted on each call, so even a conversion may create the folder of drive c:.
 * The helpers from IncludeTrailingBackslash on work on the text alone and never touch the disk.
 */
#include "platform/dospath.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/user_folders.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Folds ASCII only, whatever the locale: the bytes of a UTF-8 accented letter pass unchanged, so
// names differing in the case of such a letter do not match.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// lstat does not follow a final link, so a dangling link still counts as an existing name.
bool PathExists(const std::string& host) {
  struct stat info {};
  return ::lstat(host.c_str(), &info) == 0;
}

std::string CurrentHostDir() {
  std::string buffer(4096, '\0');
  // ERANGE means the buffer is too short and is worth another try at twice the size; any other
  // error, such as a deleted working folder, falls back to the root.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

// Splits a path on either separator, dropping empty parts (doubled separators) and
// resolving "." and ".." lexically; ".." never climbs above the root.
std::vector<std::string> SplitComponents(std::string_view path) {
  // Example: "\a\\b\..\d" collects a and b, drops b at the "..", and ends as a, d.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    // Trailing separators bring the scan here with nothing left; without this stop "a\" would
    // yield an extra empty part.
    if (i == start) break;
    std::string part(path.substr(start, i - start));
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// An absolute host path with no ".", "..", doubled or trailing '/'.
std::string NormalizeHostPath(std::string_view hostPath) {
  std::string absolute;
  // A relative path counts from the working folder. If that is "/", the text starts with "//",
  // which the split absorbs.
  if (hostPath.empty() || hostPath.front() != '/') {
    absolute = CurrentHostDir();
    absolute += '/';
  }
  absolute += hostPath;
  std::string result;
  for (const auto& part : SplitComponents(absolute)) {
    result += '/';
    result += part;
  }
  return result.empty() ? "/" : result;
}

// Works from the top folder down, since mkdir makes one level at a time. It fails on levels that
// already exist, which is expected, so the result is not examined.
void MakeHostDirs(const std::string& hostDir) {
  std::string partial;
  for (const auto& part : SplitComponents(hostDir)) {
    partial += '/';
    partial += part;
    ::mkdir(partial.c_str(), 0755);
  }
}

std::string DriveCRoot() {
  std::string root;
  if (const char* drive = std::getenv("VEXILO_DRIVE_C"); drive != nullptr && *drive != '\0') {
    root = drive;
  } else {
    root = UserFolderOf(UserFolder::Data) + "/vexilo/drive_c";
  }
  root = NormalizeHostPath(root);
  struct stat info {};
  // stat follows links, so a drive folder reached through a link counts as present.
  if (::stat(root.c_str(), &info) != 0) MakeHostDirs(root);
  return root;
}

// The home folder as drive h:, or empty when there is none worth a drive (HOME unset,
// "/", or not a folder).
std::string DriveHRoot() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  const std::string root = NormalizeHostPath(home);
  struct stat info {};
  if (root == "/" || ::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return root;
}

// Relative path of host below root ("" for root itself), or nullopt-like false.
bool RelativeBelow(const std::string& host, const std::string& root, std::string& relative) {
  // The general test below cannot serve this root: for "/etc" it would look for a '/' at index 1
  // and find 'e'.
  if (root == "/") {
    relative = host.size() > 1 ? host.substr(1) : "";
    return true;
  }
  if (host == root) {
    relative.clear();
    return true;
  }
  // The '/' after the prefix is required, or "/data/c2/a" would pass as lying below "/data/c". For
  // "/data/c/a/b" the relative part starts at index 8: "a/b".
  if (host.size() > root.size() && host.compare(0, root.size(), root) == 0 &&
      host[root.size()] == '/') {
    relative = host.substr(root.size() + 1);
    return true;
  }
  return false;
}

std::string DosFromRelative(char drive, const std::string& relative) {
  std::string dos{drive, ':', '\\'};
  for (char c : relative) dos += c == '/' ? '\\' : c;
  return dos;
}

}  // namespace

// The name in folder dir that equals name without regard to letter case; the exact
// name when it exists, else the first match in byte order, else empty.
std::string FindNameIgnoringCase(const std::string& dir, const std::string& name) {
  if (PathExists(dir + "/" + name)) return name;
  DIR* stream = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (stream == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(stream)) {
    std::string candidate = entry->d_name;
    // readdir gives no fixed order, so the smallest match is kept to make the result repeatable:
    // for "readme", "README" wins over "Readme".
    if (SameText(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(stream);
  return best;
}

std::vector<char> AvailableDrives() {
  if (DriveHRoot().empty()) return {'c', 'z'};
  return {'c', 'h', 'z'};
}

// Empty stands both for an unknown letter and for h: without a usable home folder; DosToHostPath
// treats the two alike.
std::string DriveHostRoot(char drive) {
  switch (AsciiLower(drive)) {
    case 'c': return DriveCRoot();
    case 'h': return DriveHRoot();
    case 'z': return "/";
    default: return {};
  }
}

std::string DriveDescription(char drive) {
  switch (AsciiLower(drive)) {
    case 'c': return "Vexilo files";
    case 'h': return "home";
    case 'z': return "/";
    default: return {};
  }
}

bool IsDosPath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

std::string DosToHostPath(std::string_view path) {
  if (!IsDosPath(path)) return std::string(path);
  const char drive = AsciiLower(path[0]);
  // No current folder is kept per drive, so "c:a" and "c:\a" give the same parts.
  const std::vector<std::string> parts = SplitComponents(path.substr(2));
  std::string root = DriveHostRoot(drive);
  if (root.empty()) {
    std::string missing = std::string("/nonexistent-drive-") + drive;
    for (const auto& part : parts) missing += "/" + part;
    return missing;
  }
  // Each component brings its own '/', so the root starts as empty text to avoid "//etc";
  // FindNameIgnoringCase reads an empty folder as "/".
  std::string host = root == "/" ? "" : root;
  bool lookUp = true;  // once a component is missing, nothing below it can exist
  for (const auto& part : parts) {
    std::string name = part;
    if (lookUp) {
      std::string found = FindNameIgnoringCase(host, part);
      if (found.empty())
        lookUp = false;
      else
        name = found;
    }
    host += '/';
    host += name;
  }
  return host.empty() ? "/" : host;
}

std::string HostToDosPath(std::string_view hostPath) {
  if (IsDosPath(hostPath)) return std::string(hostPath);
  // RelativeBelow compares plain text and relies on both sides having no trailing or doubled '/'.
  const std::string host = NormalizeHostPath(hostPath);
  const std::string root = DriveCRoot();
  std::string relative;
  if (RelativeBelow(host, root, relative)) return DosFromRelative('c', relative);
  // The drive folder may be named through a link; compare the resolved forms too.
  if (char* resolvedRoot = ::realpath(root.c_str(), nullptr)) {
    std::string canonicalRoot = resolvedRoot;
    std::free(resolvedRoot);
    // realpath fails for a file that does not exist yet; the unresolved text is then compared
    // instead.
    std::string canonicalHost = host;
    if (char* resolvedHost = ::realpath(host.c_str(), nullptr)) {
      canonicalHost = resolvedHost;
      std::free(resolvedHost);
    }
    if (RelativeBelow(canonicalHost, canonicalRoot, relative))
      return DosFromRelative('c', relative);
  }
  // Drive c: comes first, as Vexilo's own files may lie in the home folder.
  if (const std::string home = DriveHRoot(); !home.empty() && RelativeBelow(host, home, relative))
    return DosFromRelative('h', relative);
  // Cannot fail, as a normalised path starts with '/', so the result is not tested.
  RelativeBelow(host, "/", relative);
  return DosFromRelative('z', relative);
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty() || !IsSeparator(result.back())) result += '\\';
  return result;
}

std::string ExcludeTrailingBackslash(std::string_view path) {
  std::string result(path);
  // "c:\" keeps its backslash, because "c:" alone would no longer end in a root. Otherwise a
  // single separator is removed, so "c:\a\\" becomes "c:\a\".
  const bool driveRoot = result.size() == 3 && IsDosPath(result);
  if (!result.empty() && IsSeparator(result.back()) && !driveRoot && result.size() > 1)
    result.pop_back();
  return result;
}

namespace {
// Index of the last separator or drive colon, or npos.
size_t LastDelimiter(std::string_view path) {
  // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and an
  // empty path skips the loop. A colon counts only at index 1.
  for (size_t i = path.size(); i-- > 0;)
    if (IsSeparator(path[i]) || (i == 1 && path[i] == ':')) return i;
  return std::string_view::npos;
}
}  // namespace

std::string ExtractFileName(std::string_view path) {
  const size_t last = LastDelimiter(path);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ExtractFileDir(std::string_view path) {
  size_t last = LastDelimiter(path);
  if (last == std::string_view::npos) return {};
  // Drop the separator itself, except at a root ("c:\", "/", "\\").
  if (last > 0 && IsSeparator(path[last]) && path[last - 1] != ':' && !IsSeparator(path[last - 1]))
    return std::string(path.substr(0, last));
  // The delimiter stays here: "c:\b.bmp" gives "c:\", "c:b.bmp" gives "c:" and "/b" gives "/".
  return std::string(path.substr(0, last + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const size_t last = LastDelimiter(path);
  const size_t dot = path.rfind('.');
  // A dot before the last delimiter belongs to a folder: in "c:\v1.2\readme" the dot is at 5 and
  // the separator at 7, so there is no extension.
  if (dot == std::string_view::npos || (last != std::string_view::npos && dot < last)) return {};
  return std::string(path.substr(dot));
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
  return result;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so texts of different length can never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool IsDosWritableHostPath(const std::string& hostPath) {
  return hostPath.find('\\') == std::string::npos;
}

std::string HostFolderOf(const std::string& hostPath) {
  // Only '/' separates here, unlike in ExtractFileDir, as a backslash is an ordinary character in
  // a host name.
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}
