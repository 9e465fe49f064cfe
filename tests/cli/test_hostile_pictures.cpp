// Hostile files through every command that reads one (check, preview, build, copy), as a
// player runs vexilo-make: each refused with its message and exit status and leaving no
// output file, or, where the command needs no more than the file holds, done. The files
// are made at run time (tests/support/hostile_pictures.h); their time and memory are
// measured in bench/picture_formats (bench_hostile_pictures).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/hostile_pictures.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

// Runs vexilo-make over a table of files and commands and compares the exit status, the message
// and whether an output file exists. The input files are written once for the suite, below the
// system's temporary directory, and the rows share them. For each row the test works out where the
// command would write, deletes what is there, runs the command, and then expects either a message
// and no output or a regular file. Run and OutputOf must agree on that place, or a missing output
// would prove nothing.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

class HostilePictures : public ::testing::Test {
 protected:
  // Called once by gtest before the suite's first test. The process number keeps runs at the same
  // time apart, and the removal clears what a dead process with the same number may have left. The
  // files folder must exist before WriteHostileFiles fills it.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("vexilo-hostile-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "files");
    fs::create_directories(*dir_ / "drive_c");
    fs::create_directories(*dir_ / "game" / "cstrike");
    // Some build rows expect success with this folder as --game, so an empty hl.exe beside cstrike
    // is enough of an install.
    std::ofstream(*dir_ / "game" / "hl.exe") << "";
    hostile::WriteHostileFiles((*dir_ / "files").string());
  }
  // The folder goes first, since its path is read through the pointer that is then deleted.
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }

  // The command on a fixture; out is where its output would go.
  static ProcessResult Run(const std::string& command, const std::string& file,
                           const fs::path& out) {
    const std::string in = (*dir_ / "files" / file).string();
    std::vector<std::string> args = {command, in};
    // Each command takes its output differently: build finds its place from --game and --cs,
    // preview and copy get the path as their second argument, and check is given none.
    if (command == "build")
      args.insert(args.end(), {"--game", (*dir_ / "game").string(), "--cs", "--size", "96x128",
                               "--wait"});
    else if (command != "check")
      args.push_back(out.string());
    // The home folder is not created during setup, so these runs depend on --game and not on a
    // Steam library.
    return RunProcess(kTool, args,
                      {"VEXILO_DRIVE_C=" + (*dir_ / "drive_c").string(),
                       "HOME=" + (*dir_ / "home").string(),
                       "XDG_DATA_HOME=" + (*dir_ / "data").string()});
  }
  // For check this gives out.bmp, a path the command is never told; its rows still assert that
  // nothing appears there.
  static fs::path OutputOf(const std::string& command) {
    if (command == "build") return *dir_ / "game" / "cstrike" / "pldecal.wad";
    return *dir_ / (command == "preview" ? "out.png" : "out.bmp");
  }

  // Owned by the suite and valid only between SetUpTestSuite and TearDownTestSuite. It is static
  // because both of those are, as are the helpers that build paths from it.
  static fs::path* dir_;
};
fs::path* HostilePictures::dir_ = nullptr;

constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kLogoReads = "the in-game look reads a logo WAD or an 8-bit BMP";
// odd.bmp gets this answer too, with 100 x 100 pixels, so a side within the range is not by itself
// enough.
constexpr const char* kQlumpySides = "qlumpy makes logos of 16 to 256 pixels a side";
// check looks at the size of the file first: wide.bmp, with 263222 bytes, is refused for its size,
// and only a file within 1024 to 20480 bytes gets as far as this message.
constexpr const char* kNoWad = "it does not start with \"WAD3\"";
// zeros.png declares 16384 x 16384 = 268435456 pixels, which need 16777216 bytes, and it has
// 1061953, so build refuses it. rle-ends.bmp has 4096 x 4096 = 16777216 pixels, which is not more
// than the limit, and is built.
constexpr const char* kLittleData = "(a picture of more than 16777216 pixels needs a byte for every 16)";

TEST_F(HostilePictures, EachCommandAnswersWithItsMessageAndLeavesNoOutput) {
  // The message also selects the kind of check: when empty the output must exist, otherwise it
  // must not. Rows with status 0 therefore leave it empty, and rows with status 1 fill it.
  struct Case {
    const char* file;
    const char* command;
    int exitStatus;
    std::string message;  // in standard output or error; empty for a command that is done
  };
  // The answers show the order of the tool's checks. build and copy refuse fifo.wad for its
  // extension, but the extension of fifo.bmp passes, so there the kind of file decides. That has
  // to be found out before a plain open for reading, which on a FIFO waits until somebody writes.
  // Within a command the rows may stand in any order, since the output is cleared before each.
  const Case cases[] = {
      {"fifo.wad", "check", 1, "fifo.wad: it is not a regular file"},
      {"fifo.wad", "preview", 1, kNotRegular},
      {"fifo.wad", "build", 1, "Unknown picture file extension (.wad)"},
      {"fifo.wad", "copy", 1, "Unknown picture file extension (.wad)"},
      {"fifo.bmp", "check", 1, kNotRegular},
      {"fifo.bmp", "preview", 1, kNotRegular},
      {"fifo.bmp", "build", 1, kNotRegular},
      {"fifo.bmp", "copy", 1, kNotRegular},
      {"rle-2mb.bmp", "check", 1, "the game takes 1024 to 20480 bytes"},
      {"rle-2mb.bmp", "preview", 1, std::string("is 16384 x 16384 pixels; ") + kQlumpySides},
      {"rle-2mb.bmp", "build", 1, "Bitmap image is not valid"},
      {"rle-2mb.bmp", "copy", 1, "Bitmap image is not valid"},
      {"rle-ends.bmp", "preview", 1, std::string("is 4096 x 4096 pixels; ") + kQlumpySides},
      {"rle-ends.bmp", "check", 1, kNoWad},
      {"rle-ends.bmp", "build", 0, ""},
      {"rle-ends.bmp", "copy", 0, ""},
      {"canvas.webp", "check", 1, kNoWad},
      {"canvas.webp", "preview", 1, std::string("is a WebP picture; ") + kLogoReads},
      {"canvas.webp", "build", 1, kLittleData},
      {"canvas.webp", "copy", 1,
       "WebP image is not valid: it declares 16383 x 16383 pixels but holds only 42 bytes"},
      {"flat.webp", "check", 1, kNoWad},
      {"flat.webp", "preview", 1, std::string("is a WebP picture; ") + kLogoReads},
      {"flat.webp", "build", 1, kLittleData},
      {"flat.webp", "copy", 1, kLittleData},
      {"zeros.png", "check", 1, "the file is 1061953 bytes; the game takes"},
      {"zeros.png", "preview", 1, std::string("is a PNG picture; ") + kLogoReads},
      {"zeros.png", "build", 1, kLittleData},
      {"zeros.png", "copy", 1, "PNG image is not valid: it declares 16384 x 16384 pixels"},
      {"screen.gif", "check", 1, kNoWad},
      {"screen.gif", "preview", 1, std::string("is a GIF picture; ") + kLogoReads},
      {"screen.gif", "build", 1, kLittleData},
      {"screen.gif", "copy", 1, "GIF image is not valid: it declares 16384 x 16384 pixels"},
      // Built from a decoding at an eighth; copy would hold it whole.
      {"large.jpg", "check", 1, "the game takes 1024 to 20480 bytes"},
      {"large.jpg", "preview", 1, std::string("is a JPEG picture; ") + kLogoReads},
      {"large.jpg", "build", 0, ""},
      {"large.jpg", "copy", 1, "JPEG image is not valid: it declares 16384 x 16384 pixels"},
      {"progressive.jpg", "check", 1, "the game takes 1024 to 20480 bytes"},
      {"progressive.jpg", "preview", 1, std::string("is a JPEG picture; ") + kLogoReads},
      {"progressive.jpg", "build", 1, kLittleData},
      {"progressive.jpg", "copy", 1, kLittleData},
      {"sparse.png", "check", 1, "the file is 1073741824 bytes; the game takes 1024 to 20480"},
      {"sparse.png", "preview", 1, std::string("is neither a logo WAD nor a BMP; ") + kLogoReads},
      {"sparse.png", "build", 1, "PNG image is not valid: it does not start with the PNG signature"},
      {"sparse.png", "copy", 1, "PNG image is not valid: it does not start with the PNG signature"},
      {"photo.png", "preview", 1, std::string("is a PNG picture; ") + kLogoReads},
      {"holes.png", "build", 1, "PNG image is not valid: its first bytes are damaged"},
      {"holes.png", "copy", 1, "PNG image is not valid: its first bytes are damaged"},
      {"holes.png", "preview", 1, std::string("is a PNG picture; ") + kLogoReads},
      {"holes.png", "check", 1, "the file is 1073741824 bytes; the game takes 1024 to 20480"},
      {"padded.png", "build", 1,
       "PNG image is not valid: it declares 16384 x 16384 pixels but holds only 0 bytes"},
      {"padded.png", "copy", 1,
       "PNG image is not valid: it declares 16384 x 16384 pixels but holds only 0 bytes"},
      {"padded.png", "preview", 1, std::string("is a PNG picture; ") + kLogoReads},
      {"padded.png", "check", 1, "the file is 1073741824 bytes; the game takes 1024 to 20480"},
      {"holes.webp", "build", 1, "WebP image is not valid: its first bytes are damaged"},
      {"holes.webp", "copy", 1, "WebP image is not valid: its first bytes are damaged"},
      {"holes.webp", "preview", 1, std::string("is a WebP picture; ") + kLogoReads},
      {"holes.webp", "check", 1, "the file is 1073741824 bytes; the game takes 1024 to 20480"},
      {"holes.heic", "build", 1, "HEIC image is not valid: its boxes do not chain up to the end"},
      {"holes.heic", "copy", 1, "HEIC image is not valid: its boxes do not chain up to the end"},
      {"holes.heic", "preview", 1, std::string("is neither a logo WAD nor a BMP; ") + kLogoReads},
      {"holes.heic", "check", 1, "the file is 1073741824 bytes; the game takes 1024 to 20480"},
      {"photo.png", "check", 1, kNoWad},
      {"photo.png", "build", 0, ""},
      {"photo.png", "copy", 0, ""},
      // No look a build can make, though any command may read the picture.
      {"odd.bmp", "preview", 1, std::string("is 100 x 100 pixels; ") + kQlumpySides},
      {"odd.bmp", "check", 1, kNoWad},
      {"odd.bmp", "build", 0, ""},
      {"odd.bmp", "copy", 0, ""},
      {"wide.bmp", "preview", 1, std::string("is 512 x 512 pixels; ") + kQlumpySides},
      {"wide.bmp", "check", 1, "the file is 263222 bytes; the game takes"},
      {"wide.bmp", "build", 0, ""},
      {"wide.bmp", "copy", 0, ""},
  };
  // Only EXPECT is used inside the loop, so a failing row doesn't stop the later ones, and the
  // trace names the command and file it belongs to.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.file);
    const fs::path out = OutputOf(c.command);
    // Rows of one command share an output path. Without this, the logo built from rle-ends.bmp
    // would still be there when the build of canvas.webp is expected to leave none. Removing a
    // path that doesn't exist is no error.
    fs::remove(out);
    const ProcessResult result = Run(c.command, c.file, out);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    if (c.message.empty()) {
      EXPECT_TRUE(fs::is_regular_file(out)) << result.err;
    } else {
      // Both streams are searched together, so a row need not say which one carries its message.
      EXPECT_NE((result.out + result.err).find(c.message), std::string::npos)
          << result.out << result.err;
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

}  // namespace
