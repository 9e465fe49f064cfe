// Hostile files for the tests and the benchmarks, made where they are used: a file of
// holes that claims a size it never stored, and Steam library lists of many libraries.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// A file of size bytes that holds nothing (a sparse file): costs no disk.
inline void MakeSparseFile(const std::string& path, int64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const int ignored = ::ftruncate(fd, size);
  ::close(fd);
}

// A libraryfolders.vdf of count distinct libraries that are not there ("/z" and three
// letters or digits: 80,000 of them in under 1 MiB), and then the library last, if any.
inline std::string ManyLibrariesVdf(int count, const std::string& last) {
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string text = "\"libraryfolders\"{";
  for (int i = 0; i < count; ++i) {
    std::string name = "/z";
    for (int n = i, k = 0; k < 3; ++k, n /= 62) name += digits[n % 62];
    text += "\"path\"\"" + name + "\"";
  }
  if (!last.empty()) text += "\"path\"\"" + last + "\"";
  return text + "}";
}
