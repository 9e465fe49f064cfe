// A scratch drive c: for one test: a fresh temporary folder that VEXILO_DRIVE_C points
// at while the object lives, and small file helpers on host paths.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

class ScratchDrive {
 public:
  ScratchDrive() {
    char pattern[] = "/tmp/vexilo-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    base_ = made != nullptr ? made : "/tmp/vexilo-test-fallback";
    std::filesystem::create_directories(DriveC());
    if (const char* old = std::getenv("VEXILO_DRIVE_C")) oldDrive_ = old;
    ::setenv("VEXILO_DRIVE_C", DriveC().c_str(), 1);
  }
  ~ScratchDrive() {
    if (oldDrive_.empty())
      ::unsetenv("VEXILO_DRIVE_C");
    else
      ::setenv("VEXILO_DRIVE_C", oldDrive_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // The temporary folder; drive c: is its subfolder "drive_c".
  const std::string& Base() const { return base_; }
  std::string DriveC() const { return base_ + "/drive_c"; }
  // Host path of a path relative to drive c: ("mydecal/x.bmp").
  std::string OnC(const std::string& relative) const { return DriveC() + "/" + relative; }

 private:
  std::string base_;
  std::string oldDrive_;
};

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file and folder below root, as relative paths; folders end with '/'.
inline std::set<std::string> ListTree(const std::string& root) {
  std::set<std::string> entries;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::string relative = std::filesystem::relative(it->path(), root).string();
    if (it->is_directory()) relative += '/';
    entries.insert(relative);
  }
  return entries;
}
