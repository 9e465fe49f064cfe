// Hostile files for the tests and the benchmarks, made where they are used (a file of
// holes that claims a size it never stored, FIFOs, Steam library lists of many
// libraries, a script of many lumps), and the table of them through the commands that
// read them: tests/cli/test_hostile_files.cpp checks each answer, bench/hostile times it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/scratch_drive.h"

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

// The environment a case's program runs in: drive c:, home, data and config folders all
// below the scratch folder base.
inline std::vector<std::string> HostileCaseEnvironment(const std::string& base) {
  return {"VEXILO_DRIVE_C=" + base + "/drive_c", "HOME=" + base + "/home", "XDG_DATA_HOME=" + base + "/data",
          "XDG_CONFIG_HOME=" + base + "/config"};
}

struct HostileCase {
  const char* name;
  const char* program;  // in the program folder
  // Makes the fixture below the scratch folder and gives the program's arguments.
  std::function<std::vector<std::string>(const std::string& base)> fixture;
  int exitStatus;
  const char* message;  // a text the output or the error output holds
};

// A picture to build and a Steam home whose only Steam folder holds the file at
// steamapps/libraryfolders.vdf that make makes.
inline std::vector<std::string> BuildWithLibraryList(const std::string& base,
                                                     const std::function<void(const std::string&)>& make) {
  const std::string steamapps = base + "/home/.steam/steam/steamapps";
  std::filesystem::create_directories(steamapps);
  make(steamapps + "/libraryfolders.vdf");
  WriteHostFile(base + "/in.bmp", MakeBmp8(MakeTestPicture(64, 32)));
  return {"build", base + "/in.bmp", "--game", "auto"};
}

// A Half-Life folder whose valve/liblist.gam is what make makes.
inline std::vector<std::string> GamesWithLibList(const std::string& base,
                                                 const std::function<void(const std::string&)>& make) {
  WriteHostFile(base + "/hl/hl_linux", "");
  WriteHostFile(base + "/hl/cstrike/liblist.gam", "game \"Counter-Strike\"\n");
  std::filesystem::create_directories(base + "/hl/valve");
  make(base + "/hl/valve/liblist.gam");
  return {"games", "--game", base + "/hl"};
}

inline void Fifo(const std::string& path) { ::mkfifo(path.c_str(), 0600); }
inline void Gigabyte(const std::string& path) { MakeSparseFile(path, int64_t{1} << 30); }

inline const HostileCase kHostileCases[] = {
    {"check_a_fifo", "vexilo-make",
     [](const std::string& base) {
       Fifo(base + "/pldecal.wad");
       return std::vector<std::string>{"check", base + "/pldecal.wad"};
     },
     1, "pldecal.wad: it is not a regular file"},
    {"check_a_gigabyte_of_holes", "vexilo-make",
     [](const std::string& base) {
       Gigabyte(base + "/pldecal.wad");
       return std::vector<std::string>{"check", base + "/pldecal.wad"};
     },
     1, "the file is 1073741824 bytes; the game takes 1024 to 20480 bytes"},
    {"build_auto_with_a_fifo_for_the_library_list", "vexilo-make",
     [](const std::string& base) { return BuildWithLibraryList(base, Fifo); }, 2,
     "No Half-Life or Sven Co-op folder was found"},
    {"build_auto_with_a_gigabyte_library_list", "vexilo-make",
     [](const std::string& base) { return BuildWithLibraryList(base, Gigabyte); }, 2,
     "No Half-Life or Sven Co-op folder was found"},
    {"build_auto_with_80000_libraries_none_there", "vexilo-make",
     [](const std::string& base) {
       return BuildWithLibraryList(base, [&](const std::string& vdf) {
         WriteHostFile(vdf, ManyLibrariesVdf(80000, ""));
       });
     },
     2, "No Half-Life or Sven Co-op folder was found"},
    // The last of 80,000 libraries holds the game: the whole list is read.
    {"games_auto_finds_the_last_of_80000_libraries", "vexilo-make",
     [](const std::string& base) {
       const std::string library = base + "/disk2/SteamLibrary";
       WriteHostFile(library + "/steamapps/common/Half-Life/hl_linux", "");
       WriteHostFile(base + "/home/.steam/steam/steamapps/libraryfolders.vdf",
                     ManyLibrariesVdf(79999, library));
       return std::vector<std::string>{"games"};
     },
     0, "/disk2/SteamLibrary/steamapps/common/Half-Life (Steam edition"},
    {"games_with_a_fifo_for_liblist", "vexilo-make",
     [](const std::string& base) { return GamesWithLibList(base, Fifo); }, 0,
     "  valve    valve           none\n"},
    {"games_with_a_gigabyte_liblist", "vexilo-make",
     [](const std::string& base) { return GamesWithLibList(base, Gigabyte); }, 0,
     "  valve    valve           none\n"},
    {"qlumpy_of_10000_lumps", "qlumpy",
     [](const std::string& base) {
       std::string script = "$DEST \"" + base + "/out.wad\"\n$loadbmp \"" + base + "/in.bmp\"\n";
       for (int i = 0; i < 10000; ++i) script += "L" + std::to_string(i) + " miptex\n";
       WriteHostFile(base + "/in.bmp", MakeBmp8(MakeTestPicture(16, 16)));
       WriteHostFile(base + "/out.ls", script);
       return std::vector<std::string>{base + "/out.ls"};
     },
     1, "(4099): A WAD holds at most 4096 lumps; this is lump 4097"},
    // The script's pictures: a gigabyte of holes, and one larger than any 8-bit BMP of
    // qlumpy's largest sides, refused before they are read.
    {"qlumpy_loading_a_gigabyte_of_holes", "qlumpy",
     [](const std::string& base) {
       Gigabyte(base + "/in.bmp");
       WriteHostFile(base + "/out.ls", "$DEST \"" + base + "/out.wad\"\n$loadbmp \"" + base +
                                           "/in.bmp\"\nLOGO miptex\n");
       return std::vector<std::string>{base + "/out.ls"};
     },
     1, "Not a usable BMP file: it does not begin with \"BM\""},
    {"qlumpy_loading_a_bmp_of_two_gigabytes", "qlumpy",
     [](const std::string& base) {
       MakeSparseFile(base + "/in.bmp", int64_t{2} << 30);
       WriteHostFile(base + "/out.ls", "$DEST \"" + base + "/out.wad\"\n$loadbmp \"" + base +
                                           "/in.bmp\"\nLOGO miptex\n");
       return std::vector<std::string>{base + "/out.ls"};
     },
     1, "Not a usable BMP file: it is larger than any 8-bit picture of 32768 x 32768"},
    {"qlumpy_of_a_fifo", "qlumpy",
     [](const std::string& base) {
       Fifo(base + "/out.ls");
       return std::vector<std::string>{base + "/out.ls"};
     },
     1, "it is not a regular file"},
    {"qlumpy_of_a_gigabyte_script", "qlumpy",
     [](const std::string& base) {
       Gigabyte(base + "/out.ls");
       return std::vector<std::string>{base + "/out.ls"};
     },
     1, "it is larger than 1 MiB"},
    {"vexilo_cmd_of_a_fifo", "vexilo-cmd",
     [](const std::string& base) {
       Fifo(base + "/lumpy.bat");
       return std::vector<std::string>{base + "/lumpy.bat"};
     },
     1, "it is not a regular file"},
    {"vexilo_cmd_of_a_gigabyte_batch_file", "vexilo-cmd",
     [](const std::string& base) {
       Gigabyte(base + "/lumpy.bat");
       return std::vector<std::string>{base + "/lumpy.bat"};
     },
     1, "it is larger than 1 MiB"},
};
