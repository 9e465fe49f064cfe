// A scratch folder for the fuzz targets that work on files: made on the first call and
// removed when the run ends. HOME points at it and drive c: at its subfolder drive_c.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

struct FuzzScratch {
  std::string folder;  // HOME
  std::string driveC;  // VEXILO_DRIVE_C, folder + "/drive_c"
};

namespace fuzz_scratch_detail {
struct RemovedAtExit {
  std::string path;
  ~RemovedAtExit() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
}  // namespace fuzz_scratch_detail

// The run's scratch folder, /tmp/vexilo-fuzz-<name>-XXXXXX; later calls return the same.
inline const FuzzScratch& TheFuzzScratch(const std::string& name) {
  static const FuzzScratch scratch = [&] {
    std::string pattern = "/tmp/vexilo-fuzz-" + name + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    FuzzScratch made{pattern, pattern + "/drive_c"};
    std::filesystem::create_directories(made.driveC);
    ::setenv("HOME", made.folder.c_str(), 1);
    ::setenv("VEXILO_DRIVE_C", made.driveC.c_str(), 1);
    return made;
  }();
  static const fuzz_scratch_detail::RemovedAtExit removal{scratch.folder};
  return scratch;
}

inline void WriteFuzzFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
