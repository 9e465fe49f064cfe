// vexilo-make preview: the PNG holds the in-game look, pixel by pixel the formula at the
// defaults, the very picture of DrawInGameLook with options; bad values are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/image_modules.h"
#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "tests/ingame/ingame_test_support.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/png_reader.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace {

// Runs the built tool as a separate process and checks its exit status, error text and the file it
// writes. Each test writes its input into its own scratch drive, starts the tool through the
// fixture, then decodes the PNG. Two sources give the expected pixels: reference arithmetic from
// the test helpers for the defaults, and the drawing function called in this process for runs with
// options. Exit status 0 means a picture was written, 2 a bad command line, and 1 an input file
// the tool cannot use.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

class CliPreview : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return drive_.Base() + "/" + name; }
  // Takes the arguments by value, so putting the subcommand in front leaves the caller's vector as
  // it was.
  ProcessResult Preview(std::vector<std::string> args) {
    args.insert(args.begin(), "preview");
    return RunProcess(kTool, args);
  }
  ScratchDrive drive_;
};

TEST_F(CliPreview, AtTheDefaultsEachPixelIsTheFormulaOverMidGrey) {
  // A colour logo from an 8-bit BMP (some pixels see-through), and a one-colour WAD.
  TestPicture bmp = MakeTestPicture(48, 32);
  // Index 255 becomes pure blue; the loop below expects its pixels to show the background, not
  // blue.
  bmp.palette[255] = {0, 0, 255};
  WriteHostFile(Path("colour.bmp"), MakeBmp8(bmp));
  WriteHostFile(Path("mono.wad"), BuildDecalWad(32, 32, 255, 120, 24));
  // Decoded here from the same bytes the tool reads, to get the index of each pixel for the
  // expected blend.
  const IndexedLogo mono = LogoOfWad(BuildDecalWad(32, 32, 255, 120, 24), "mono.wad");

  ASSERT_EQ(Preview({Path("colour.bmp"), Path("colour.png")}).exitStatus, 0);
  const TestPng colour = ReadTestPng(ReadHostFile(Path("colour.png")));
  ASSERT_EQ(colour.width, 48);
  ASSERT_EQ(colour.height, 32);
  int seeThrough = 0;
  // Both arrays run in the same row order without padding, so pixel i owns rgb bytes 3i to 3i + 2:
  // pixel 49 (x 1, y 1 at width 48) is bytes 147 to 149.
  for (size_t i = 0; i < bmp.pixels.size(); ++i) {
    const int index = bmp.pixels[i];
    seeThrough += index == 255;
    for (int k = 0; k < 3; ++k) {
      const int want = index == 255 ? 128 : ReferenceGamma(bmp.palette[index][k], 2.5, 2.0);
      ASSERT_EQ(colour.rgb[i * 3 + k], want) << "pixel " << i << " index " << index;
    }
  }
  // Guards the test itself: without a pixel of index 255 the see-through branch would go
  // unchecked.
  EXPECT_GT(seeThrough, 0);

  ASSERT_EQ(Preview({Path("mono.wad"), Path("mono.png")}).exitStatus, 0);
  const TestPng png = ReadTestPng(ReadHostFile(Path("mono.png")));
  ASSERT_EQ(png.width, 32);
  ASSERT_EQ(png.height, 32);
  const int tint[3] = {255, 120, 24};
  // Here the index is no palette lookup: every pixel has the same gamma-corrected tint, and its
  // index sets the blend over grey 128.
  for (size_t i = 0; i < mono.indices.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(png.rgb[i * 3 + k], ReferenceOver(ReferenceGamma(tint[k], 2.5, 2.0),
                                                  mono.indices[i], 128))
          << "pixel " << i;
}

TEST_F(CliPreview, WithOptionsItIsTheWindowsPicture) {
  WriteHostFile(Path("logo.bmp"), MakeBmp8(MakeTestPicture(96, 48)));
  ImageModules modules;
  const IndexedLogo logo = ReadLogoFile(Path("logo.bmp"));
  // Each row states one look twice, as options and as settings; fields left out keep their
  // defaults. --cs has no field of its own: it fixes the two gammas at 2.0 and 2.5, which are the
  // defaults already.
  const struct {
    std::vector<std::string> options;
    LookSettings settings;
  } cases[] = {
      {{"--light", "0.6", "--distance", "1500", "--gamma", "1.8", "--texgamma", "2.2",
        "--lightgamma", "3", "--pot", "--wall", "20a0Ff"},
       {.light = 0.6, .distance = 1500, .gamma = 1.8, .texGamma = 2.2, .lightGamma = 3.0,
        .powerOfTwo = true, .wall = {0x20, 0xA0, 0xFF}}},
      // Magnified, and at Counter-Strike's fixed gammas.
      {{"--distance", "100", "--gamma", "2.2", "--cs", "--margin", "8"},
       {.distance = 100, .gamma = 2.2, .margin = 8}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {Path("logo.bmp"), Path("look.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = Preview(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const LookPicture want = DrawInGameLook(logo, c.settings);
    const TestPng png = ReadTestPng(ReadHostFile(Path("look.png")));
    // The first option's value (0.6 or 100) tells in a failure which row it was.
    EXPECT_EQ(png.width, want.width) << c.options[1];
    EXPECT_EQ(png.height, want.height) << c.options[1];
    EXPECT_EQ(png.rgb, want.rgb) << c.options[1];
  }
}

TEST_F(CliPreview, BadValuesAndFilesAreRefusedClearly) {
  WriteHostFile(Path("logo.bmp"), MakeBmp8(MakeTestPicture(16, 16)));
  // Each message is a fragment to be found in stderr, so some rows leave out the quoted value.
  // 1.79 and 3.01 lie just outside the range, "nan" fails every ordered comparison, and "#12345"
  // has six characters but only five digits. --cs must clash whether it comes before or after the
  // gamma option. Every row needs at least two options, because the failure text reads options[1].
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--light", "1.5"}, "--light takes a number from 0 to 1, not \"1.5\""},
      {{"--light", "-0.1"}, "--light takes a number from 0 to 1"},
      {{"--light", "half"}, "--light takes a number from 0 to 1"},
      {{"--distance", "-1"}, "--distance takes 0 or world units from 16 to 8192"},
      {{"--distance", "1e9"}, "--distance takes 0 or world units from 16 to 8192"},
      {{"--distance", "8"}, "--distance takes 0 or world units from 16 to 8192, not \"8\""},
      {{"--gamma", "0"}, "--gamma takes a number from 1.8 to 3.0, the game's range, not \"0\""},
      {{"--gamma", "1.79"}, "--gamma takes a number from 1.8 to 3.0"},
      {{"--gamma", "5"}, "--gamma takes a number from 1.8 to 3.0"},
      {{"--texgamma", "nan"}, "--texgamma takes a number from 1.8 to 3.0"},
      {{"--texgamma", "3.01"}, "--texgamma takes a number from 1.8 to 3.0"},
      {{"--lightgamma", "1"}, "--lightgamma takes a number from 1.8 to 3.0"},
      {{"--cs", "--texgamma", "2.2"}, "--cs fixes --texgamma at 2.0 and --lightgamma at 2.5"},
      {{"--lightgamma", "2", "--cs"}, "--cs fixes --texgamma at 2.0 and --lightgamma at 2.5"},
      {{"--wall", "12345"}, "--wall wants a colour as RRGGBB"},
      {{"--wall", "#12345"}, "--wall wants a colour as RRGGBB"},
      {{"--wall", "gg0000"}, "--wall wants a colour as RRGGBB"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {Path("logo.bmp"), Path("out.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = Preview(args);
    EXPECT_EQ(r.exitStatus, 2) << c.options[0] << " " << c.options[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Has to come after all the rows, which share this output path with a valid logo, so that one
  // wrongly accepted value would leave the file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("out.png"))) << "a refusal writes nothing";

  // The command line is valid here and the picture is at fault, hence status 1 instead of 2.
  const ProcessResult rgb = [&] {
    const auto bytes = Bmp24(4, 4, [](int, int) { return Rgb{1, 2, 3}; });
    WriteHostFile(Path("rgb.bmp"), std::string(bytes.begin(), bytes.end()));
    return Preview({Path("rgb.bmp"), Path("out.png")});
  }();
  EXPECT_EQ(rgb.exitStatus, 1);
  EXPECT_NE(rgb.err.find("is not an 8-bit picture"), std::string::npos) << rgb.err;
  EXPECT_EQ(Preview({Path("logo.bmp")}).exitStatus, 2) << "OUT.png is needed";
}

}  // namespace
