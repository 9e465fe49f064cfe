// vexilo-make as a user runs it: exit statuses, messages, and the copy command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/little_endian.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/wad3_reader.h"
#include "resample/resize_command.h"
#include "tests/support/png_writer.h"
#include "decal/make_wad.h"

namespace fs = std::filesystem;

namespace {

// The macro is a plain string literal supplied by the build; wrapping it in std::string lets the
// program name be appended. The tests start this file as a child process, so it has to be built
// before they run.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

// Gives a test its own scratch folder in dir_, empty when the body starts and deleted afterwards.
// Several tests count the entries of this folder, so a helper that leaves an extra file in it
// would break them.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test programs running side by side apart, and keeps two
    // tests of one process from sharing files.
    dir_ = fs::temp_directory_path() /
           ("vexilo-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run with the same process id and test name may have left; a folder that
    // does not exist is no error for remove_all.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // GoogleTest calls this after a failed ASSERT too, so a test body may return early without
  // cleaning up.
  void TearDown() override { fs::remove_all(dir_); }

  // Joins the name to the scratch folder without creating or checking anything, so it also serves
  // for names that must not exist.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// A file that cannot be opened reads as an empty vector, not as an error, so callers check the
// exit status or the size before they index into the result.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A 3 x 2 24-bit BMP, every stored byte different, rows bottom-up and padded to 12 bytes.
std::vector<uint8_t> SmallBmp() {
  BmpBuilder bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.bitCount = 24;
  // Three pixels take 9 bytes and a BMP row is padded to a multiple of four, hence 12 bytes for
  // each of the two rows, 24 in all.
  bmp.pixels.assign(2 * 12, 0);
  // The padding bytes, positions 9 to 11 of a row, stay 0. The others differ because 7 is odd, so
  // multiplying by it modulo 256 keeps distinct numbers distinct: byte 0 is 54 * 7 = 378, stored
  // as 122, and byte 12 is 66 * 7 = 462, stored as 206.
  for (size_t i = 0; i < bmp.pixels.size(); ++i)
    if (i % 12 < 9) bmp.pixels[i] = static_cast<uint8_t>((54 + i) * 7);
  return bmp.Build();
}

// A width x height 24-bit BMP with a smooth pattern (y counted from the bottom row).
std::vector<uint8_t> PatternBmp(int width, int height) {
  return Bmp24(width, height, [&](int x, int top) {
    // Bmp24 passes the row counted from the top, so it is turned round here: in a picture 150
    // high, top row 0 becomes y = 149.
    const int y = height - 1 - top;
    // Red wraps past 255 (x + y = 86 gives 258, stored as 2). Blue stays below 255 because x is
    // less than width: at x = 95 of 96 it is 252. So pure blue does not occur in the pattern,
    // which the build without a warning further down relies on.
    return Rgb{static_cast<uint8_t>((x + y) * 3), static_cast<uint8_t>(y * 255 / height),
               static_cast<uint8_t>(x * 255 / width)};
  });
}

// Opening the stream empties an existing file, so a loop can write its next input under the same
// name. The stream closes on return, before the tool is started.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(CliArgs, ParsesPositionalsFlagsAndValues) {
  // Mixes both ways of giving a value, a separate word and the = form. The flag --cs stands right
  // before out.bmp to show that an option declared without a value leaves the next word as a
  // positional; the last argument is the number of positionals wanted.
  ParsedArgs parsed = ParseArgs({"in.bmp", "--size", "96x128", "--cs", "out.bmp", "--filter=box"},
                                {{"size", true}, {"filter", true}, {"cs", false}}, 2);
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"in.bmp", "out.bmp"}));
  EXPECT_EQ(parsed.Value("size", ""), "96x128");
  EXPECT_EQ(parsed.Value("filter", ""), "box");
  EXPECT_TRUE(parsed.Has("cs"));
  // Asking for an option that was not declared answers false instead of throwing.
  EXPECT_FALSE(parsed.Has("tfc"));
}

TEST(CliArgs, ARepeatableOptionKeepsEveryValueInOrder) {
  // The fifth member marks mod as repeatable; size leaves it at its default, so both kinds are
  // compared in one command line.
  const std::vector<OptionSpec> options{{"mod", true, "FOLDER", "", true}, {"size", true}};
  const ParsedArgs parsed =
      ParseArgs({"--mod", "dod", "--size", "1x1", "--mod=svencoop", "--size", "2x2"}, options, 0);
  // The two values come in different forms, "--mod dod" and "--mod=svencoop", yet land in one list
  // in the order typed.
  EXPECT_EQ(parsed.Values("mod"), (std::vector<std::string>{"dod", "svencoop"}));
  // For a repeatable option, Value gives the last of the list, the same answer as for an ordinary
  // option given twice.
  EXPECT_EQ(parsed.Value("mod", ""), "svencoop");
  EXPECT_EQ(parsed.Value("size", ""), "2x2");
  EXPECT_TRUE(parsed.Values("size").empty()) << "not repeatable: the last value only";
  EXPECT_TRUE(parsed.Values("other").empty());
}

TEST(CliArgs, RejectsWhatItDoesNotKnow) {
  const std::vector<OptionSpec> options{{"size", true}, {"cs", false}};
  // The four calls fail for different reasons: an option not in the list, a value left out at the
  // end of the line, a value given to a flag, and two positionals where one is wanted.
  EXPECT_THROW(ParseArgs({"a", "--tfc"}, options, 1), UsageError);
  EXPECT_THROW(ParseArgs({"a", "--size"}, options, 1), UsageError);
  EXPECT_THROW(ParseArgs({"a", "--cs=1"}, options, 1), UsageError);
  EXPECT_THROW(ParseArgs({"a", "b"}, options, 1), UsageError);
  EXPECT_THROW(ParseSizeText("96"), UsageError);
  // An empty side is refused here already, while a side that holds text but no number passes and
  // fails later, when it is converted.
  EXPECT_THROW(ParseSizeText("x96"), UsageError);
  // The sides stay strings. Conversion is a later step, which is why the resize test below gets
  // status 1 for "1ax16" but status 2 for a size without an x.
  EXPECT_EQ(ParseSizeText("96x128").width, "96");
  EXPECT_EQ(ParseSizeText("96x128").height, "128");
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    // Part of the expected error text; it is searched for, so the tool may print more around it.
    std::string message;
  } cases[] = {
      {{}, "usage:"},
      {{"paint"}, "unknown command \"paint\""},
      {{"copy", "only-one.bmp"}, "expected 2 file names, got 1"},
      {{"copy", "a.bmp", "b.bmp", "--fast"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    ProcessResult r = RunProcess(kTool, c.args);
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, CopyKeepsTheBitmap) {
  const auto bmp = SmallBmp();
  {
    // The inner block closes the stream, which flushes the bytes to disk before the tool opens the
    // file.
    std::ofstream out(Path("in.bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  ProcessResult r = RunProcess(kTool, {"copy", Path("in.bmp"), Path("out.bmp")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto copied = ReadBytes(Path("out.bmp"));
  // Must stop the test on a difference: the comparison below reads as many bytes from the copy as
  // the original has.
  ASSERT_EQ(copied.size(), bmp.size());
  // Starts after the 14-byte file header and the 40-byte info header, so only the stored rows,
  // padding included, have to agree.
  EXPECT_TRUE(std::equal(bmp.begin() + 54, bmp.end(), copied.begin() + 54));
}

TEST_F(CliTest, CopyOfAMissingFileSaysWhichFile) {
  ProcessResult r = RunProcess(kTool, {"copy", Path("missing.bmp"), Path("out.bmp")});
  EXPECT_EQ(r.exitStatus, 1);
  // The whole text is compared, with the system's own wording for the error and the closing
  // newline, so extra output would fail the test as well.
  EXPECT_EQ(r.err, "Cannot open file " + Path("missing.bmp") + ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(Path("out.bmp")));
}

TEST_F(CliTest, FileNamesAreHostPathsEvenWhenTheyLookLikeDosPaths) {
  // On the host a colon is an ordinary character, so this creates a file really named "c:in.bmp"
  // in the scratch folder.
  WriteBytes(Path("c:in.bmp"), SmallBmp());
  const fs::path before = fs::current_path();
  // The names are passed without a folder, so the working folder must be the scratch one. It
  // belongs to the whole process and has to be put back for the tests that follow.
  fs::current_path(dir_);
  // The drive variable points to a folder that was not created. If the tool read "c:" as a drive,
  // it would look there and fail.
  ProcessResult r = RunProcess(kTool, {"copy", "c:in.bmp", "d:out.bmp"},
                               {"VEXILO_DRIVE_C=" + Path("drive_c")});
  // Restored before the first check and before TearDown deletes the folder that is the working
  // folder until here.
  fs::current_path(before);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadBytes(Path("d:out.bmp")).size(), SmallBmp().size());
}

TEST_F(CliTest, CopyOfANonBitmapIsRefusedClearly) {
  {
    std::ofstream out(Path("text.bmp"));
    out << "not a picture";
  }
  // The 13 bytes of text are shorter than a BMP file header. Bad content gives status 1, as a file
  // that cannot be opened does; status 2 is for a wrong command line.
  ProcessResult r = RunProcess(kTool, {"copy", Path("text.bmp"), Path("out.bmp")});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, "Bitmap image is not valid\n");
}

TEST_F(CliTest, ResizeGivesTheEnteredSizeWithEveryFilter) {
  WriteBytes(Path("in.bmp"), PatternBmp(200, 150));
  // The mixed upper and lower case is deliberate: filter names have to match whatever their case.
  for (const char* filter : {"box", "Triangle", "HERMITE", "bell", "b-spline", "lanczos3", "Mitchell"}) {
    ProcessResult r = RunProcess(kTool, {"resize", Path("in.bmp"), Path("out.bmp"), "--size",
                                         "96x128", "--filter", filter});
    ASSERT_EQ(r.exitStatus, 0) << filter << ": " << r.err;
    const auto out = ReadBytes(Path("out.bmp"));
    // Guards the reads below, which index into the 54 header bytes.
    ASSERT_GE(out.size(), 54u);
    // In a BMP the width is the 32-bit number at offset 18, the height the one at 22, and the bit
    // count starts at 28.
    EXPECT_EQ(le::Read32(out, 18), 96u) << filter;
    EXPECT_EQ(le::Read32(out, 22), 128u) << filter;
    EXPECT_EQ(out[28], 24) << filter;  // the loaded picture's format is kept
  }
}

// Two kinds of refusal meet here: status 2 for a size or filter the command does not accept,
// status 1 for text that fails in the conversion to a number. Some expected texts come from
// SZeroSize and ResizeSizeRefusal themselves, so for those the test shows that the command passes
// the text on, not how it is worded.
TEST_F(CliTest, ResizeRefusesBadSizesAndFilters) {
  WriteBytes(Path("in.bmp"), PatternBmp(20, 10));
  struct Case {
    std::vector<std::string> extra;
    int status;
    std::string message;
  } cases[] = {
      {{"--size", "16x16", "--filter", "nearest"}, 2, "no filter named \"nearest\""},
      {{}, 2, "--size WIDTHxHEIGHT is required"},
      {{"--size", "16"}, 2, "--size wants WIDTHxHEIGHT"},
      // The height entry is converted first, as in the window.
      {{"--size", "1ax1b"}, 1, "'1b' is not a valid integer value"},
      {{"--size", "16x1b"}, 1, "'1b' is not a valid integer value"},
      {{"--size", "1ax16"}, 1, "'1a' is not a valid integer value"},
      // A picture of no pixels: the window's warning, and nothing written.
      {{"--size", "0x0"}, 2, SZeroSize},
      {{"--size", "0x10"}, 2, SZeroSize},
      {{"--size", "10x0"}, 2, SZeroSize},
      {{"--size", "-5x10"}, 2, SZeroSize},
      {{"--size", "10x-5"}, 2, SZeroSize},
      // A size no picture can have is refused before any memory is taken.
      {{"--size", "99999x99999"}, 2, ResizeSizeRefusal(99999, 99999)},
      {{"--size", "65536x16"}, 2, ResizeSizeRefusal(65536, 16)},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"resize", Path("in.bmp"), Path("out.bmp")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProcessResult r = RunProcess(kTool, args);
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The output is not deleted between cases, so a file written by one of them would make the
    // later ones fail too.
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
  }
}

// --size auto picks the edition's size nearest the picture's shape; --fit and
// --key-colour reach the resize (their geometry and colours are tested in
// tests/resample); bad values are usage errors.
TEST_F(CliTest, ResizeTakesTheBestSizeAFitAndAKeyColour) {
  // The expected sizes keep to sides divisible by 16 and to the edition's pixel budget, 12288 or
  // 14336. A square shows the difference: 112 x 112 = 12544 fits the steam budget only, so
  // original gets 96 x 96. For 192 x 108, a ratio of 1.78, the choice is 144 x 80, a ratio of 1.8.
  const struct {
    int w, h;
    const char* edition;
    uint32_t outW, outH;
  } rows[] = {
      {400, 400, "original", 96, 96},  {400, 400, "steam", 112, 112},
      {300, 400, "original", 96, 128}, {192, 108, "steam", 144, 80},
      {400, 100, "steam", 192, 48},    {100, 300, "original", 64, 192},
  };
  for (const auto& row : rows) {
    WriteBytes(Path("in.bmp"), PatternBmp(row.w, row.h));
    ProcessResult r = RunProcess(kTool, {"resize", Path("in.bmp"), Path("out.bmp"), "--size",
                                         "auto", "--edition", row.edition});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto out = ReadBytes(Path("out.bmp"));
    EXPECT_EQ(le::Read32(out, 18), row.outW) << row.w << "x" << row.h << " " << row.edition;
    EXPECT_EQ(le::Read32(out, 22), row.outH) << row.w << "x" << row.h << " " << row.edition;
  }

  // A pad gives a 32-bit picture whose bands are see-through.
  WriteBytes(Path("in.bmp"), PatternBmp(200, 50));
  // 200 x 50 scaled to fit 32 x 32 becomes 32 x 8, which leaves 12 rows of band above and 12
  // below.
  ProcessResult pad = RunProcess(kTool, {"resize", Path("in.bmp"), Path("out.bmp"), "--size",
                                         "32x32", "--fit", "pad"});
  ASSERT_EQ(pad.exitStatus, 0) << pad.err;
  auto out = ReadBytes(Path("out.bmp"));
  // An ASSERT, because the offsets below count four bytes to a pixel.
  ASSERT_EQ(out[28], 32);
  // The start of the pixels is read from the header, so the checks hold whatever header size the
  // 32-bit file has.
  const uint32_t offset = le::Read32(out, 10);
  // The fourth byte of a pixel is its alpha. The rows are stored from the bottom, so the first
  // pixel lies in the lower band.
  EXPECT_EQ(out[offset + 3], 0);                       // bottom row: a band
  // Row 16 starts 16 * 32 * 4 = 2048 bytes further on, inside the eight picture rows.
  EXPECT_EQ(out[offset + 16 * 32 * 4 + 3], 255);       // middle row: the picture

  // A key colour: a picture of that colour alone is see-through everywhere.
  WriteBytes(Path("in.bmp"), Bmp24(20, 20, [](int, int) { return Rgb{0, 255, 0}; }));
  // The colour is written with a leading # here; the build test below gives it without one and in
  // lower case, and both are accepted.
  ProcessResult key = RunProcess(kTool, {"resize", Path("in.bmp"), Path("out.bmp"), "--size",
                                         "16x16", "--key-colour", "#00FF00"});
  ASSERT_EQ(key.exitStatus, 0) << key.err;
  out = ReadBytes(Path("out.bmp"));
  ASSERT_EQ(out[28], 32);
  for (size_t i = le::Read32(out, 10); i < out.size(); i += 4) ASSERT_EQ(out[i + 3], 0) << i;

  // These are added to a valid 16x16 size and a readable picture, so the refusal can only come
  // from the option named.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--fit", "fill"}, "--fit takes stretch, crop or pad"},
      {{"--key-colour", "green"}, "--key-colour wants a colour as RRGGBB"},
      {{"--key-colour", "12345"}, "--key-colour wants a colour as RRGGBB"},
      {{"--edition", "new"}, "--edition wants steam or original"},
  };
  // The resizes above left an output behind; it has to go, or the check that a refused command
  // writes nothing would fail.
  fs::remove(Path("out.bmp"));
  for (const auto& [extra, message] : bad) {
    std::vector<std::string> args{"resize", Path("in.bmp"), Path("out.bmp"), "--size", "16x16"};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult r = RunProcess(kTool, args);
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
  }
}

// Every output is written whole or not at all. A file-size limit stands in for a full
// disk: the command fails naming the file, and the old OUT stays as it was.
TEST_F(CliTest, AnOutputThatCannotBeWrittenWholeLeavesTheOldFile) {
  // The picture is large enough for the output of each command to pass the 2048-byte limit. The
  // smallest, 16 colours at 96 x 128, still takes 54 + 64 + 48 * 128 = 6262 bytes.
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  const std::vector<std::vector<std::string>> commands = {
      {"copy", Path("in.bmp"), Path("out.bmp")},
      {"resize", Path("in.bmp"), Path("out.bmp"), "--size", "80x96"},
      {"reduce", Path("in.bmp"), Path("out.bmp")},
      {"reduce", Path("in.bmp"), Path("out.bmp"), "--colors", "16"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    WriteBytes(Path("out.bmp"), old);
    // prlimit sets the limit and then runs the command after "--", so the limit holds for the tool
    // and not for the test program.
    std::vector<std::string> args{"--fsize=2048", "--", kTool};
    args.insert(args.end(), command.begin(), command.end());
    ProcessResult r = RunProcess("/usr/bin/prlimit", args);
    // By default a write past the limit kills the process with SIGXFSZ. A normal exit with status
    // 1 and a message therefore also shows that the tool outlives the signal and sees the failed
    // write.
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, "Cannot write " + Path("out.bmp") + ": File too large\n");
    EXPECT_EQ(ReadBytes(Path("out.bmp")), old);
    // The two entries are in.bmp and out.bmp; a partly written file under another name would be a
    // third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "no temporary file is left beside it";
  }
}

// resize and build read a PNG or BMP in rows into the resize: a file that breaks off
// part-way is refused with the message of its whole reading (copy), after some rows,
// and leaves no file, neither the output nor a temporary one.
TEST_F(CliTest, AFileDamagedPartWayLeavesNoOutput) {
  // A row takes 900 bytes, so cutting 100 off the end leaves the header and 199 of the 200 rows
  // whole. The damage shows only at the last stored row, after the resize has taken in many
  // others.
  const std::vector<uint8_t> bmp = PatternBmp(300, 200);
  WriteTestPng(Path("whole.png"), 200, 150, false);
  const std::vector<uint8_t> png = ReadBytes(Path("whole.png"));
  // Removed because the entries of the folder are counted below, and only the damaged file may be
  // among them.
  fs::remove(Path("whole.png"));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut.bmp", {bmp.begin(), bmp.end() - 100}},
      {"cut.png", {png.begin(), png.begin() + png.size() * 2 / 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(c.name), c.bytes);
    // copy supplies the reference message, so the test holds resize to the same text without
    // fixing the wording here.
    const ProcessResult whole = RunProcess(kTool, {"copy", Path(c.name), Path("copy.bmp")});
    EXPECT_EQ(whole.exitStatus, 1);
    // A fixed size and auto are both tried, as auto has to work out the size from the picture's
    // own before it can resize.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"resize", Path(c.name), Path("out.bmp"), "--size", "96x128"},
          std::vector<std::string>{"resize", Path(c.name), Path("out.bmp"), "--size", "auto"}}) {
      const ProcessResult r = RunProcess(kTool, options);
      EXPECT_EQ(r.exitStatus, 1);
      EXPECT_EQ(r.err, whole.err);
      // A count of 1 covers copy.bmp of the failed copy as well as out.bmp and files with
      // temporary names.
      EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
          << "only the damaged file";
    }
    // Makes room for the next case, whose count must again be 1.
    fs::remove(Path(c.name));
  }
}

TEST_F(CliTest, AnOutputThatIsASymbolicLinkIsRefusedNotFollowed) {
  WriteBytes(Path("in.bmp"), PatternBmp(16, 16));
  WriteBytes(Path("victim"), {'v'});
  // The link has the name of the output, so a tool that simply opened it for writing would
  // overwrite victim.
  fs::create_symlink(Path("victim"), Path("out.bmp"));
  for (const char* command : {"copy", "reduce"}) {
    ProcessResult r = RunProcess(kTool, {command, Path("in.bmp"), Path("out.bmp")});
    EXPECT_EQ(r.exitStatus, 1) << command;
    EXPECT_EQ(r.err, "Cannot create file " + Path("out.bmp") +
                         ": it is a symbolic link, not a regular file\n");
    // Two things are checked: the target keeps its byte, and the link is still a link, not
    // replaced by a new file under its name.
    EXPECT_EQ(ReadBytes(Path("victim")), std::vector<uint8_t>{'v'});
    EXPECT_TRUE(fs::is_symlink(Path("out.bmp")));
  }
}

TEST_F(CliTest, ReduceWritesAnIndexedBitmap) {
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));
  struct Case {
    std::vector<std::string> extra;
    // The bits per pixel and palette entries expected in the file: 256 entries go with 8 bits, 16
    // with 4.
    int bits;
    uint32_t colours;
  } cases[] = {
      {{}, 8, 256},
      {{"--colors", "16"}, 4, 16},
      {{"--no-dither", "--no-quantize"}, 8, 256},
      {{"--colours", "classic"}, 8, 256},
      {{"--colours", "best"}, 8, 256},
      {{"--colours", "Best", "--colors", "16", "--no-dither"}, 4, 16},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"reduce", Path("in.bmp"), Path("out.bmp")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProcessResult r = RunProcess(kTool, args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto out = ReadBytes(Path("out.bmp"));
    ASSERT_GE(out.size(), 54u);
    EXPECT_EQ(out[28], c.bits);
    // Offset 46 holds the number of palette entries and offset 10 the start of the pixels, which
    // follow the 54 header bytes and four bytes an entry: 54 + 4 * 256 = 1078.
    EXPECT_EQ(le::Read32(out, 46), c.colours);
    EXPECT_EQ(le::Read32(out, 10), 54 + 4 * c.colours);
    // The last factor rounds a row up to a multiple of four. For 96 pixels it is 96 bytes at 8
    // bits and 48 at 4 bits, so the files are 13366 and 6262 bytes long.
    EXPECT_EQ(out.size(), 54 + 4 * c.colours + 128 * ((96 * c.bits / 8 + 3) / 4 * 4));
  }
  // --colors is the number of entries, --colours the way they are chosen: two separate options in
  // spite of the spelling. 8 is not among the accepted numbers.
  ProcessResult bad = RunProcess(kTool, {"reduce", Path("in.bmp"), Path("x.bmp"), "--colors", "8"});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("--colors takes 256 or 16"), std::string::npos);
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } refused[] = {
      {{"--colours", "halftone"}, "--colours takes reduced, classic or best"},
      {{"--colours", "best", "--no-quantize"}, "takes no --no-quantize"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args{"reduce", Path("in.bmp"), Path("x.bmp")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProcessResult r = RunProcess(kTool, args);
    EXPECT_EQ(r.exitStatus, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("x.bmp")));
  }
}

// The best palette: the picture's colours, the last entry pure blue and unused.
TEST_F(CliTest, ReduceWithTheBestPaletteKeepsItsLastEntryForBlue) {
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));
  ProcessResult r = RunProcess(kTool, {"reduce", Path("in.bmp"), Path("out.bmp"), "--colours", "best"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto out = ReadBytes(Path("out.bmp"));
  // Rows of 96 bytes need no padding, so the bytes after the palette are pixel indices and nothing
  // else, which the count below depends on.
  ASSERT_EQ(out.size(), 54u + 1024u + 96u * 128u);
  // Read as a little-endian number, the first byte of the entry, blue, is the lowest, so pure blue
  // reads as 0xFF.
  EXPECT_EQ(le::Read32(out, 54 + 4 * 255), 0x000000FFu) << "blue, green, red, 0";
  size_t used255 = 0;
  for (size_t i = 54 + 1024; i < out.size(); ++i) used255 += out[i] == 255;
  EXPECT_EQ(used255, 0u);
}

class CliBuildTest : public CliTest {
 protected:
  void SetUp() override {
    // Has to come first: it empties and recreates dir_, and would delete the folders made below.
    CliTest::SetUp();
    drive_ = dir_ / "drive_c";
    // The blank in the name is useful: these builds also have to carry such a path through the
    // batch file.
    game_ = dir_ / "Half Life";
    fs::create_directories(drive_);
    fs::create_directories(game_ / "cstrike");
    fs::create_directories(game_ / "tfc");
    // The boxed edition's program: the original edition, whose files stay as they were.
    std::ofstream(game_ / "hl.exe") << "";
  }
  // Home and data folders of the run are scratch folders too: the Steam search and the
  // backups never touch the real ones.
  std::vector<std::string> Environment() const {
    // The tool's C: drive, home folder and data folder all lie inside dir_, so TearDown removes
    // whatever a build puts there. The home folder is not created here; a test that needs one
    // makes it.
    return {"VEXILO_DRIVE_C=" + drive_.string(), "HOME=" + (dir_ / "home").string(),
            "XDG_DATA_HOME=" + (dir_ / "data").string()};
  }
  // Takes its own copy of the arguments, because the command word is put in front of them.
  ProcessResult Build(std::vector<std::string> args) {
    args.insert(args.begin(), "build");
    return RunProcess(kTool, args, Environment());
  }
  fs::path drive_, game_;
};

TEST_F(CliBuildTest, RefusesWithTheWindowsMessages) {
  struct Case {
    int width, height;
    // An empty string in this list stands for the game folder, which is filled in when the case
    // runs.
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {112, 112, {"--game", ""}, "Total pixels must not exceed 12288! (112 x 112 = 12544)"},
      {96, 128, {}, SLocateGameFirst},
      {272, 16, {"--game", ""},
       "Width must be divisible by 16! (272 x 16; the game takes sides of 16, 32, ..., 256)"},
      {16, 272, {"--game", ""},
       "height must be divisible by 16! (16 x 272; the game takes sides of 16, 32, ..., 256)"},
      {100, 100, {"--game", ""},
       "Width must be divisible by 16! (100 x 100; the game takes sides of 16, 32, ..., 256)"},
      {96, 128, {"--game", "", "--size", "0x16"}, SZeroSize},
  };
  // The first case passes the side rule, 112 being 7 * 16, and fails on the total alone. 272 is 17
  // * 16 but above 256, and takes the same message as 100. With both sides wrong, as in 100 x 100,
  // the width is the one named.
  for (auto& c : cases) {
    WriteBytes(Path("in.bmp"), PatternBmp(c.width, c.height));
    std::vector<std::string> args{Path("in.bmp")};
    for (auto& e : c.extra) args.push_back(e.empty() ? game_.string() : e);
    ProcessResult r = Build(args);
    EXPECT_EQ(r.exitStatus, 2) << c.width << "x" << c.height;
    // Nothing but the message and a newline may be printed.
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_FALSE(fs::exists(drive_ / "mydecal")) << "a refused build changes nothing";
  }
}

TEST_F(CliBuildTest, RefusesAFolderWithoutTheGame) {
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));
  struct Case {
    // Passed on as it stands: unlike the table of the test before, an empty string here is really
    // an empty folder name. The cstrike case is a folder that exists but does not hold the
    // program.
    std::string game;
    std::string message;
  } cases[] = {
      {(game_ / "cstrike").string(), "holds no hl_linux or hl.exe (Half-Life), nor svencoop_linux"},
      {(dir_ / "missing").string(), "does not exist"},
      {"", "does not exist"},
  };
  for (const auto& c : cases) {
    ProcessResult r = Build({Path("in.bmp"), "--game", c.game});
    EXPECT_EQ(r.exitStatus, 2) << c.game;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliBuildTest, WaitsForTheWadsOfEveryBox) {
  WriteBytes(Path("in.bmp"), PatternBmp(200, 150));
  // --wait makes the tool return after the batch file has ended, so the WADs can be looked for
  // right away.
  ProcessResult r = Build({Path("in.bmp"), "--game", game_.string(), "--size", "96x128",
                           "--filter", "mitchell", "--cs", "--tfc", "--save", "--wait"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("Time: "), std::string::npos);
  // One WAD for each ticked box and one in the logo folder on the C: drive.
  for (const fs::path& wad : {game_ / "cstrike" / "pldecal.wad", game_ / "tfc" / "pldecal.wad",
                              drive_ / "My halflife QZD color logo" / "pldecal.wad"}) {
    EXPECT_TRUE(fs::exists(wad)) << wad;
  }
  EXPECT_TRUE(fs::exists(drive_ / "My halflife QZD color logo" / "logo.bmp"));
  // The working folder and the batch file must be gone once the build is over, while the logo
  // folder stays.
  EXPECT_FALSE(fs::exists(drive_ / "mydecal"));
  EXPECT_FALSE(fs::exists(drive_ / "lumpy.bat"));
}

// A key colour makes a see-through logo: index 255 exactly where the picture had that
// colour, and at the marker, in the WAD the game reads; no warning, the player asked.
TEST_F(CliBuildTest, AKeyColourIsSeeThroughInTheWadAndNowhereElse) {
  WriteBytes(Path("in.bmp"), Bmp24(96, 128, [](int x, int y) {
    if (x < 40) return Rgb{0, 255, 0};
    // From column 40 on, red runs from 80 to 190 and green stays at 127 or below, so no pixel
    // comes near the key colour; with blue at 0 none is near the see-through entry either.
    return Rgb{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y), 0};  // no green ever
  }));
  ProcessResult r = Build({Path("in.bmp"), "--game", game_.string(), "--key-colour", "00ff00",
                           "--cs", "--wait"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const WadFile wad = ReadWad3(ReadHostFile((game_ / "cstrike" / "pldecal.wad").string()));
  ASSERT_EQ(wad.entries.size(), 1u);
  const WadMiptex& logo = wad.entries[0].miptex;
  ASSERT_EQ(logo.width, 96u);
  // Index 255 is the see-through one, and its palette entry is pure blue.
  ASSERT_EQ(logo.palette[255], (std::array<uint8_t, 3>{0, 0, 255}));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 96; ++x) {
      // The first 40 columns are 40 * 128 = 5120 pixels; the marker at column 1, row 1 lies among
      // them.
      const bool seeThrough = x < 40 || (x == 1 && y == 1);
      ASSERT_EQ(logo.mips[0][y * 96 + x] == 255, seeThrough) << x << "," << y;
    }
  // 101 is the first whole number past the range.
  ProcessResult bad = Build({Path("in.bmp"), "--game", game_.string(), "--alpha-threshold", "101"});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("--alpha-threshold wants a percentage from 0 to 100"), std::string::npos)
      << bad.err;
}

// A PNG whose left half is see-through over white, built at half its size with every
// filter: the WAD is see-through on that half and nowhere else but the marker, and no
// pixel at the edge takes the white (or any other colour) from behind the picture.
TEST_F(CliBuildTest, APngWithATransparentHalfIsSeeThroughThereWithoutAFringe) {
  const std::string png = std::string(VEXILO_TESTDATA) + "/pictures/png/half-transparent.png";
  for (const char* filter : {"box", "bell", "lanczos3", "mitchell"}) {
    SCOPED_TRACE(filter);
    ProcessResult r = Build({png, "--game", game_.string(), "--size", "96x128", "--filter",
                             filter, "--cs", "--wait"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const WadFile wad = ReadWad3(ReadHostFile((game_ / "cstrike" / "pldecal.wad").string()));
    // at(0) throws when the WAD holds no entry, which fails the test instead of reading past the
    // end.
    const WadMiptex& logo = wad.entries.at(0).miptex;
    ASSERT_EQ(logo.width, 96u);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 96; ++x) {
        const uint8_t index = logo.mips[0][y * 96 + x];
        // The edge falls between columns 47 and 48; one column either side may go
        // either way with the filter's reach.
        if (x < 47) {
          ASSERT_EQ(index, 255) << x << "," << y;
        }
        if (x > 48) {
          ASSERT_NE(index, 255) << x << "," << y;
        }
        if (index == 255) continue;
        const auto& colour = logo.palette[index];
        // The tolerance of 24 is tight enough to show a fringe. An edge pixel mixed half and half
        // with white would have blue near (20 + 255) / 2 = 137, far above the 44 allowed.
        ASSERT_NEAR(colour[0], 230, 24) << x << "," << y;
        ASSERT_NEAR(colour[1], 120, 24) << x << "," << y;
        ASSERT_NEAR(colour[2], 20, 24) << x << "," << y;
      }
    }
  }
}

// The colours: a picture painted mostly in pure blue warns on standard error and builds;
// an unknown word is a usage error.
TEST_F(CliBuildTest, WarnsOfManySeeThroughPixelsInEveryColourWay) {
  std::vector<uint8_t> bmp = PatternBmp(96, 128);
  // Paints the first 100 stored rows, the lower part of the picture: 96 * 3 bytes a row without
  // padding, in the order blue, green, red. That is 9600 of the 12288 pixels.
  for (size_t i = 54; i < 54 + 96 * 3 * 100; i += 3) bmp[i] = 255, bmp[i + 1] = 0, bmp[i + 2] = 0;
  WriteBytes(Path("in.bmp"), bmp);
  for (const char* colours : {"reduced", "classic", "best"}) {
    // --wait: the batch file of one build must not clear the working folder of the next.
    ProcessResult r = Build({Path("in.bmp"), "--game", game_.string(), "--colours", colours, "--wait"});
    EXPECT_EQ(r.exitStatus, 0) << colours << r.err;
    // The warning must be the first thing on standard error, and the status stays 0: it does not
    // stop the build.
    EXPECT_TRUE(r.err.starts_with("vexilo-make build: warning: ")) << colours << ": " << r.err;
    // The total named is one less than the 96 * 128 = 12288 pixels of the picture.
    EXPECT_NE(r.err.find(" of 12287 pixels ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("see-through in the game.\n"), std::string::npos) << r.err;
  }
  // The plain pattern holds no pure blue, so this build has to stay silent.
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));
  ProcessResult quiet = Build({Path("in.bmp"), "--game", game_.string(), "--wait"});
  EXPECT_EQ(quiet.exitStatus, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  ProcessResult bad = Build({Path("in.bmp"), "--game", game_.string(), "--colours", "many"});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("--colours takes reduced, classic or best"), std::string::npos) << bad.err;
}

// One-colour logos, as the game's options page writes them: lump type 0x40 named "LOGO",
// palette entries 0 to 254 black and the tint last, its pixels the picture's brightness;
// the game's rules take it as a one-colour logo.
TEST_F(CliBuildTest, BuildsAOneColourLogoOfThePicturesBrightness) {
  // One function both paints the picture and gives the expected levels below, so the two cannot
  // drift apart.
  const auto colour = [](int x, int y) {
    return Rgb{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 5 + 3),
               static_cast<uint8_t>((x * y) % 256)};
  };
  WriteBytes(Path("in.bmp"), Bmp24(32, 48, colour));
  const struct {
    std::string tint;
    // A tint of pure blue is stored as 254 instead of 255 and the player is warned; other tints
    // are stored as given.
    TestRgb stored;
    bool warned;
  } cases[] = {{"00a7FF", {0, 167, 255}, false}, {"0000ff", {0, 0, 254}, true}};
  for (const auto& c : cases) {
    ProcessResult r = Build({Path("in.bmp"), "--game", game_.string(), "--cs", "--kind", "mono",
                             "--tint", c.tint, "--wait"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Compares two truths, so the case without a warning fails if the text appears.
    EXPECT_EQ(r.err.find("cannot be pure blue") != std::string::npos, c.warned) << r.err;
    const std::string wadPath = (game_ / "cstrike" / "pldecal.wad").string();
    const std::vector<uint8_t> bytes = ReadBytes(wadPath);
    const WadEntry entry = ReadWad3(std::string(bytes.begin(), bytes.end())).entries.at(0);
    EXPECT_EQ(entry.type, 0x40);
    EXPECT_EQ(entry.name, "LOGO");
    const WadMiptex& m = entry.miptex;
    ASSERT_EQ(m.width, 32u);
    ASSERT_EQ(m.height, 48u);
    ASSERT_EQ(m.paletteCount, 256);
    EXPECT_EQ(m.palette[255], c.stored) << c.tint;
    for (int i = 0; i < 255; ++i)
      ASSERT_EQ(m.palette[static_cast<size_t>(i)], (TestRgb{0, 0, 0})) << "entry " << i;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 32; ++x) {
        const Rgb p = colour(x, y);
        // Dividing by 1000.0 keeps the fraction for the rounding. Pixel (0, 0) is (0, 3, 0): 587 *
        // 3 / 1000 = 1.761, level 2, where whole-number division would give 1.
        const long level = std::lround((299 * p.r + 587 * p.g + 114 * p.b) / 1000.0);
        // No pixel is left out: (1, 1), where a colour logo has its marker, must hold its own
        // level, 7.202 rounded to 7.
        ASSERT_EQ(m.mips[0][static_cast<size_t>(y) * 32 + x], level) << x << ", " << y;
      }
    // The tool's own check reads the file back, a second opinion beside the reader of the tests.
    const ProcessResult check = RunProcess(kTool, {"check", wadPath});
    EXPECT_EQ(check.exitStatus, 0);
    EXPECT_NE(check.out.find(": ok (one-colour, 32 x 48, "), std::string::npos) << check.out;
  }
}

// The game's menu makes a one-colour logo of a 64 x 64 grey picture; ours of the same
// picture reads back through check and preview exactly as that one does. The menu's WAD
// is written here byte by byte from the file layout.
TEST_F(CliBuildTest, AOneColourLogoReadsBackAsTheGamesMenusOwn) {
  TestPicture grey;
  grey.width = grey.height = 64;
  // Entry i is the grey of level i, so an index in this picture is its brightness and can be used
  // unchanged as the pixels of the menu's logo.
  for (int i = 0; i < 256; ++i)
    grey.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
  // The eight left columns are level 0; the rest runs over many levels and wraps at 256: x = 8, y
  // = 0 gives 40.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      grey.pixels.push_back(static_cast<uint8_t>(x < 8 ? 0 : (x * 5 + y * 3) % 256));
  const std::string bmp = MakeBmp8(grey);
  WriteBytes(Path("grey.bmp"), std::vector<uint8_t>(bmp.begin(), bmp.end()));
  ProcessResult r = Build({Path("grey.bmp"), "--game", game_.string(), "--cs", "--kind", "mono",
                           "--tint", "ff7818", "--wait"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string ours = (game_ / "cstrike" / "pldecal.wad").string();

  LogoWadSpec menu;
  menu.width = menu.height = 64;
  menu.indices = grey.pixels;
  menu.palette.assign(256, {0, 0, 0});
  // The same colour as ff7818 in the build above, in decimal. The two must agree, or the previews
  // differ.
  menu.palette[255] = {255, 120, 24};
  menu.type = 0x40;
  menu.name = "LOGO";
  const std::string menuWad = BuildLogoWad(menu);
  WriteBytes(Path("menu.wad"), std::vector<uint8_t>(menuWad.begin(), menuWad.end()));

  const ProcessResult oursChecked = RunProcess(kTool, {"check", ours});
  const ProcessResult menuChecked = RunProcess(kTool, {"check", Path("menu.wad")});
  ASSERT_EQ(oursChecked.exitStatus, 0) << oursChecked.out;
  ASSERT_EQ(menuChecked.exitStatus, 0) << menuChecked.out;
  // Each line starts with the path of its file; cutting that off leaves text that must be equal.
  EXPECT_EQ(oursChecked.out.substr(ours.size()), menuChecked.out.substr(Path("menu.wad").size()));
  // Of the 6296 bytes, 4096 + 1024 + 256 + 64 = 5440 are the pixels of the four mip levels and 768
  // the palette.
  EXPECT_EQ(oursChecked.out, ours + ": ok (one-colour, 64 x 64, 6296 bytes)\n");

  // The first view uses the defaults; the other two change distance, light and margin, so the
  // logos are compared under several settings.
  const std::vector<std::vector<std::string>> views = {
      {}, {"--distance", "100", "--light", "0.4", "--margin", "20"}, {"--pot", "--distance", "2000"}};
  for (const auto& options : views) {
    std::vector<std::string> oursArgs = {"preview", ours, Path("ours.png")};
    std::vector<std::string> menuArgs = {"preview", Path("menu.wad"), Path("menu.png")};
    oursArgs.insert(oursArgs.end(), options.begin(), options.end());
    menuArgs.insert(menuArgs.end(), options.begin(), options.end());
    ASSERT_EQ(RunProcess(kTool, oursArgs).exitStatus, 0);
    ASSERT_EQ(RunProcess(kTool, menuArgs).exitStatus, 0);
    // The PNG files must agree byte for byte. The number printed on a failure, 0, 6 or 3, tells
    // which view it was.
    EXPECT_EQ(ReadBytes(Path("ours.png")), ReadBytes(Path("menu.png"))) << options.size();
  }
}

// --menu-logo: a 64 x 64 grey picture in cstrike/logos for the game's own menu, the
// logo's levels fitted in the middle.
TEST_F(CliBuildTest, PutsAOneColourLogoIntoTheGamesMenuWhenAsked) {
  WriteBytes(Path("in.bmp"), Bmp24(32, 64, [](int, int) { return Rgb{200, 200, 200}; }));
  ProcessResult r = Build({Path("in.bmp"), "--game", game_.string(), "--cs", "--kind", "mono",
                           "--menu-logo", "--wait"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The fixture makes cstrike but no logos folder in it, so the build has to create that itself.
  const fs::path menu = game_ / "cstrike" / "logos" / "vexilo.bmp";
  EXPECT_NE(r.out.find("menu logo: " + menu.string()), std::string::npos) << r.out;
  const std::vector<uint8_t> bmp = ReadBytes(menu.string());
  ASSERT_GE(bmp.size(), 54u + 1024 + 64 * 64);
  const std::string bytes(bmp.begin(), bmp.end());
  EXPECT_EQ(le::Read32(bytes, 18), 64u);
  EXPECT_EQ(le::Read32(bytes, 22), 64u);
  EXPECT_EQ(le::Read16(bytes, 28), 8u);
  // Entry i must be grey level i, so the indices tested below can be read directly as levels.
  for (size_t i = 0; i < 256; ++i)
    ASSERT_TRUE(bmp[54 + 4 * i] == i && bmp[55 + 4 * i] == i && bmp[56 + 4 * i] == i) << i;
  // The 32 x 64 logo fills columns 16 to 47 with its level, 200; the rest is see-through.
  const size_t pixels = le::Read32(bytes, 10);
  // The logo already has the full height and is not scaled; (64 - 32) / 2 = 16 columns remain on
  // either side. The rows are alike, so the bottom-up order plays no part.
  for (size_t row = 0; row < 64; ++row)
    for (size_t x = 0; x < 64; ++x)
      ASSERT_EQ(bmp[pixels + row * 64 + x], x >= 16 && x < 48 ? 200 : 0) << x << ", " << row;

  // The same command without --kind mono makes a colour logo, for which the option is refused.
  ProcessResult colour =
      Build({Path("in.bmp"), "--game", game_.string(), "--cs", "--menu-logo"});
  EXPECT_EQ(colour.exitStatus, 2);
  EXPECT_NE(colour.err.find("one-colour logos only"), std::string::npos) << colour.err;
}

TEST_F(CliBuildTest, RefusesKindsAndTintsItDoesNotKnow) {
  WriteBytes(Path("in.bmp"), PatternBmp(32, 32));
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--kind", "grey"}, "--kind takes colour or mono"},
      {{"--tint", "ff0000"}, "--tint is the colour of a one-colour logo: add --kind mono"},
      {{"--kind", "mono", "--colours", "best"}, "takes no --colours"},
      {{"--kind", "mono", "--tint", "red"}, "--tint wants a colour as RRGGBB"},
  };
  // The 32 x 32 picture and the game folder are both acceptable, so each refusal comes from the
  // options of its case.
  for (const auto& c : cases) {
    std::vector<std::string> args{Path("in.bmp"), "--game", game_.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = Build(args);
    EXPECT_EQ(r.exitStatus, 2) << c.options[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // One check after the loop covers the four cases, since none of them removes the folder.
  EXPECT_FALSE(fs::exists(drive_ / "mydecal")) << "a refused build changes nothing";
}

// A program folder with the interpreter but without qlumpy: the batch file's qlumpy line
// fails, and the WAD of an earlier build in cstrike must not count as made.
TEST_F(CliBuildTest, WaitReportsAFailedBatchFileEvenWhenAnOldWadIsThere) {
  // The tool is run from a folder of its own, so it finds the interpreter beside it but not
  // qlumpy. Build() cannot be used here, as it starts the program in its usual place.
  const fs::path programDir = dir_ / "no qlumpy";
  fs::create_directories(programDir);
  // A copy, not a link: the program's folder is where its file really lies.
  fs::copy_file(kTool, programDir / "vexilo-make");
  fs::create_symlink(std::string(VEXILO_BIN_DIR) + "/vexilo-cmd", programDir / "vexilo-cmd");
  // Stands for the WAD of an earlier build: a tool that only looked whether the file exists would
  // report it as made.
  std::ofstream(game_ / "cstrike" / "pldecal.wad") << "old";
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));

  ProcessResult r = RunProcess((programDir / "vexilo-make").string(),
                               {"build", Path("in.bmp"), "--game", game_.string(), "--cs", "--wait"},
                               Environment());
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  EXPECT_NE(r.err.find("Program not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("A line of the batch file failed"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("not made cstrike/pldecal.wad: the batch file failed"), std::string::npos)
      << r.out;
  // "not made" also contains "made ", so the word counts only at the start of the output or of a
  // line.
  EXPECT_FALSE(r.out.starts_with("made ") || r.out.find("\nmade ") != std::string::npos) << r.out;
}

// The Steam edition: a native game folder (hl_linux) with Counter-Strike and Half-Life.
class CliSteamBuildTest : public CliBuildTest {
 protected:
  // Adds the Steam folder to the boxed one of the base class, so a test can build for either
  // edition.
  void SetUp() override {
    CliBuildTest::SetUp();
    // Lies under the HOME that Environment() passes, in the place where --game auto has to find
    // it.
    steamGame_ = dir_ / "home/.local/share/Steam/steamapps/common/Half-Life";
    fs::create_directories(steamGame_ / "cstrike");
    // There is no tfc folder here; the last test of this fixture depends on that.
    fs::create_directories(steamGame_ / "valve");
    std::ofstream(steamGame_ / "hl_linux") << "";
  }
  // Looks at the permission bits, not at whether a write would succeed, so the answer is the same
  // when the tests run as root.
  static bool Writable(const fs::path& path) {
    return (fs::status(path).permissions() &
            (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
           fs::perms::none;
  }
  std::vector<fs::path> Backups() const {
    std::vector<fs::path> found;
    // With an error code the iterator does not throw when the folder was not created; the result
    // is then empty, which means no backup was made.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(dir_ / "data/vexilo/backups", ignored))
      found.push_back(e.path());
    return found;
  }
  fs::path steamGame_;
};

TEST_F(CliSteamBuildTest, WritesTempdecalKeepsItInPlaceAndBacksUpThePlayersOwn) {
  const fs::path csWad = steamGame_ / "cstrike/tempdecal.wad";
  const fs::path valveWad = steamGame_ / "valve/tempdecal.wad";
  // A file that is not one of ours, so the build has to keep a copy before it replaces it. valve
  // gets none, and so yields no backup.
  std::ofstream(csWad) << "the player's own logo";
  WriteBytes(Path("in.bmp"), PatternBmp(96, 128));

  // There is no --wait, unlike in the boxed builds, yet the WADs are looked at as soon as the tool
  // returns.
  ProcessResult first = Build({Path("in.bmp"), "--game", "auto", "--cs", "--hl"});
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_NE(first.out.find("made cstrike/tempdecal.wad (96 x 128, colour)"), std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("made valve/tempdecal.wad (96 x 128, colour)"), std::string::npos);
  EXPECT_NE(first.err.find("Your old cstrike/tempdecal.wad is kept as"), std::string::npos)
      << first.err;
  // This edition gets tempdecal.wad; the name used by the boxed one must not appear.
  EXPECT_FALSE(fs::exists(steamGame_ / "cstrike/pldecal.wad"));
  for (const fs::path& wad : {csWad, valveWad}) {
    EXPECT_FALSE(Writable(wad)) << wad;
    ProcessResult check = RunProcess(kTool, {"check", wad.string()});
    EXPECT_EQ(check.exitStatus, 0) << check.out;
    EXPECT_NE(check.out.find(": ok (colour, 96 x 128, "), std::string::npos) << check.out;
  }
  ASSERT_EQ(Backups().size(), 1u);
  const std::string players = "the player's own logo";
  EXPECT_EQ(ReadBytes(Backups()[0].string()), std::vector<uint8_t>(players.begin(), players.end()));
  // Kept to show that the second build really replaces the content.
  const auto firstBytes = ReadBytes(csWad.string());

  // A second build replaces the read-only files, and backs nothing up again.
  WriteBytes(Path("in2.bmp"), PatternBmp(64, 48));
  ProcessResult second = Build({Path("in2.bmp"), "--game", steamGame_.string(), "--cs", "--hl"});
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_NE(second.out.find("made cstrike/tempdecal.wad (64 x 48, colour)"), std::string::npos);
  EXPECT_NE(ReadBytes(csWad.string()), firstBytes);
  // Both boxes receive the same logo, byte for byte.
  EXPECT_EQ(ReadBytes(csWad.string()), ReadBytes(valveWad.string()));
  EXPECT_FALSE(Writable(csWad));
  // Still the one backup of the player's file: the tool recognised the WAD in place as its own.
  EXPECT_EQ(Backups().size(), 1u);
  EXPECT_EQ(second.err.find("kept as"), std::string::npos) << second.err;
}

// A one-colour logo bears the game's own lump name; the next build still knows it as
// ours and replaces it without a backup.
TEST_F(CliSteamBuildTest, AOneColourLogoKeptInPlaceIsKnownAsOurs) {
  const fs::path csWad = steamGame_ / "cstrike/tempdecal.wad";
  WriteBytes(Path("in.bmp"), PatternBmp(64, 64));
  // The first build finds no file and the second finds the first one's, which is the case of
  // interest. The tint differs between the two.
  for (const char* tint : {"ff7818", "00a7ff"}) {
    ProcessResult r = Build({Path("in.bmp"), "--game", steamGame_.string(), "--cs", "--kind",
                             "mono", "--tint", tint});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("made cstrike/tempdecal.wad (64 x 64, one-colour)"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    EXPECT_FALSE(Writable(csWad));
    EXPECT_EQ(r.err.find("kept as"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(Backups().empty());
}

TEST_F(CliSteamBuildTest, AFileInAFolderSearchedFirstIsNamedInAWarning) {
  fs::create_directories(steamGame_ / "cstrike_hd");
  // The file name matters and not the content: the build succeeds, and the warning gives the full
  // path of the file that the game reads instead.
  std::ofstream(steamGame_ / "cstrike_hd/tempdecal.wad") << "hides ours";
  WriteBytes(Path("in.bmp"), PatternBmp(64, 64));
  ProcessResult r = Build({Path("in.bmp"), "--game", steamGame_.string(), "--cs"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("warning: The game reads " + (steamGame_ / "cstrike_hd/tempdecal.wad").string()),
            std::string::npos)
      << r.err;
}

TEST_F(CliSteamBuildTest, TheBudgetFollowsTheEdition) {
  struct Case {
    const char* name;
    int width, height;
    // Picks the game folder, and with it the edition; an --edition in the extra options overrides
    // that.
    bool steam;
    std::vector<std::string> extra;
    int status;
    const char* message;
  } cases[] = {
      {"112x128 steam", 112, 128, true, {}, 0, ""},
      {"128x112 steam", 128, 112, true, {}, 0, ""},
      {"112x128 original", 112, 128, false, {}, 2,
       "Total pixels must not exceed 12288! (112 x 128 = 14336)\n"},
      {"128x128 steam", 128, 128, true, {}, 2,
       "Total pixels must not exceed 14336! (128 x 128 = 16384)\n"},
      {"112x128 steam as original", 112, 128, true, {"--edition", "original"}, 2,
       "Total pixels must not exceed 12288! (112 x 128 = 14336)\n"},
      {"112x128 original as steam", 112, 128, false, {"--edition", "Steam"}, 0, ""},
  };
  // The budget itself is still allowed: 112 * 128 = 14336 passes as steam and is refused as
  // original, where 12288 is the limit. The last case turns that round with a boxed folder treated
  // as Steam.
  for (const auto& c : cases) {
    WriteBytes(Path("in.bmp"), PatternBmp(c.width, c.height));
    std::vector<std::string> args{Path("in.bmp"), "--game",
                                  (c.steam ? steamGame_ : game_).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProcessResult r = Build(args);
    EXPECT_EQ(r.exitStatus, c.status) << c.name << ": " << r.err;
    if (c.status != 0) {
      EXPECT_EQ(r.err, c.message) << c.name;
    }
  }
  ProcessResult bad = Build({Path("in.bmp"), "--game", game_.string(), "--edition", "gold"});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("--edition wants steam or original"), std::string::npos);
}

TEST_F(CliSteamBuildTest, AutoWithoutSteamNamesThePlacesSearched) {
  // Removes the Steam folder made by SetUp, so the search has nothing to find.
  fs::remove_all(dir_ / "home");
  WriteBytes(Path("in.bmp"), PatternBmp(64, 64));
  ProcessResult r = Build({Path("in.bmp"), "--game", "auto", "--cs"});
  EXPECT_EQ(r.exitStatus, 2);
  // Two of the searched places must be named, both below the scratch home, which also shows that
  // the search follows HOME.
  EXPECT_NE(r.err.find((dir_ / "home/.local/share/Steam").string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((dir_ / "home/snap/steam/common/.local/share/Steam").string()),
            std::string::npos);
}

TEST_F(CliSteamBuildTest, NoBoxSaysNothingWasKept) {
  WriteBytes(Path("in.bmp"), PatternBmp(64, 64));
  ProcessResult r = Build({Path("in.bmp"), "--game", steamGame_.string()});
  // A build without a box is no error; it ends with status 0 and says that nothing was kept.
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("No WAD was kept: no destination box is ticked."), std::string::npos);
  // The box is ticked but the Steam folder has no tfc, so the WAD cannot be placed and the status
  // is 1.
  ProcessResult tfc = Build({Path("in.bmp"), "--game", steamGame_.string(), "--tfc"});
  EXPECT_EQ(tfc.exitStatus, 1);
  EXPECT_NE(tfc.out.find("not made tfc/tempdecal.wad: the folder"), std::string::npos) << tfc.out;
}

TEST_F(CliTest, CheckNamesEachFilesResult) {
  // Twelve bytes, the length of a WAD header, with a signature one character off.
  WriteBytes(Path("bad.wad"), std::vector<uint8_t>{'W', 'A', 'D', '2', 0, 0, 0, 0, 0, 0, 0, 0});
  // The second file must still be reported after the first has failed.
  ProcessResult bad = RunProcess(kTool, {"check", Path("bad.wad"), Path("none.wad")});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.out.find(Path("bad.wad") + ": it does not start with \"WAD3\""), std::string::npos)
      << bad.out;
  EXPECT_NE(bad.out.find(Path("none.wad") + ": the file cannot be read"), std::string::npos);
  // Without a file name the command line is wrong, hence status 2 and not 1.
  EXPECT_EQ(RunProcess(kTool, {"check"}).exitStatus, 2);
}

// Notes follow a good file: sides the game's menu does not make, sides over 64; no
// warning for either.
TEST_F(CliTest, CheckNotesWhatIsUnusualButFine) {
  // 24 is not a multiple of 16, and 96 x 128 has sides over 64, so each file earns one of the two
  // notes.
  const std::string small = BuildDecalWad(24, 24), large = BuildDecalWad(96, 128);
  WriteBytes(Path("small.wad"), std::vector<uint8_t>(small.begin(), small.end()));
  WriteBytes(Path("large.wad"), std::vector<uint8_t>(large.begin(), large.end()));
  const ProcessResult r = RunProcess(kTool, {"check", Path("small.wad"), Path("large.wad")});
  EXPECT_EQ(r.exitStatus, 0);
  // The whole output is compared: files in the order given, each note right after the line of its
  // file, and status 0 in spite of the notes.
  EXPECT_EQ(r.out, Path("small.wad") + ": ok (colour, 24 x 24, " + std::to_string(small.size()) +
                       " bytes)\n" + Path("small.wad") +
                       ": note: the game's own menu makes only sides of 16, 32, ..., 256; the "
                       "engine takes 24 x 24 all the same\n" +
                       Path("large.wad") + ": ok (colour, 96 x 128, " +
                       std::to_string(large.size()) + " bytes)\n" + Path("large.wad") +
                       ": note: a side over 64: only servers that turn on their limit for large "
                       "logos (off by default) refuse it\n");
}

}  // namespace
