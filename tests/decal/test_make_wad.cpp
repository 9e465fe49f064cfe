// The "&Make WAD" command on the main window's pictures and lists: its checks, the
// final picture it stores, and what a second build starts from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decal/make_wad.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "tests/support/scratch_drive.h"

namespace {

// A 24-bit picture with a colour gradient, as a loaded photo would be.
void FillGradient(TBitmap& bitmap, int width, int height) {
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<uint8_t>(x * 255 / width);       // blue
      row[3 * x + 1] = static_cast<uint8_t>(y * 255 / height);  // green
      row[3 * x + 2] = static_cast<uint8_t>(255 - x - y);       // red
    }
  }
}

struct Recorded {
  std::vector<std::string> refusals, states, times, headers;
};

class MakeWadTest : public testing::Test {
 protected:
  void SetUp() override { FillScriptTemplate(script_); }

  MakeWadOutcome Build(bool located = true, DecalBoxes boxes = {}) {
    MakeWadState state{mainPicture_, workingPicture_, located, "z:\\games\\hl",
                       "c:\\no program here\\", boxes, DecalLists{script_, batch_, memo1_}};
    MakeWadView view{.refuse = [this](const std::string& m) { seen_.refusals.push_back(m); },
                     .setState = [this](const std::string& t) { seen_.states.push_back(t); },
                     .setTime = [this](const std::string& t) { seen_.times.push_back(t); },
                     .scriptWritten = [this](const std::string& h) { seen_.headers.push_back(h); }};
    return MakeWad(state, view);
  }

  std::string NewBmp() const { return ReadHostFile(drive_.OnC("mydecal/{new.bmp")); }

  ScratchDrive drive_;
  ImageModules modules_;
  TPicture mainPicture_, workingPicture_;
  TStringList script_, batch_, memo1_;
  Recorded seen_;
};

TEST_F(MakeWadTest, ChecksInOrderAndChangesNothingWhenOneFails) {
  struct Case {
    int width, height;  // 0: no picture loaded
    bool located;
    const char* message;
  } cases[] = {
      {0, 0, false, SLoadBitmapFirst},
      {0, 0, true, SLoadBitmapFirst},
      {112, 112, false, STooManyPixels},
      {96, 128, false, SLocateGameFirst},
      {272, 16, true, SWidthNotSide},
      {16, 272, true, SHeightNotSide},
      {100, 100, true, SWidthNotSide},
      {96, 100, true, SHeightNotSide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    mainPicture_.Bitmap().SetWidth(0);
    if (c.width > 0) FillGradient(mainPicture_.Bitmap(), c.width, c.height);
    seen_ = {};
    EXPECT_EQ(Build(c.located), MakeWadOutcome::Refused);
    EXPECT_EQ(seen_.refusals, std::vector<std::string>{c.message});
    EXPECT_TRUE(seen_.states.empty());
    EXPECT_FALSE(std::filesystem::exists(drive_.OnC("mydecal")));
  }
}

TEST_F(MakeWadTest, StoresAnEightBitHalftonePictureWithTheBlueMarker) {
  FillGradient(mainPicture_.Bitmap(), 96, 128);
  ASSERT_EQ(Build(), MakeWadOutcome::Started);
  EXPECT_EQ(seen_.states, (std::vector<std::string>{"Making WAD...", "Idle"}));
  ASSERT_EQ(seen_.times.size(), 1u);
  EXPECT_EQ(seen_.times[0].rfind("Time: ", 0), 0u);
  EXPECT_EQ(seen_.headers, std::vector<std::string>{""}) << "no box: no destination line";

  const std::string file = NewBmp();
  ASSERT_GT(file.size(), 54u + 1024u);
  BITMAPINFOHEADER header;
  std::memcpy(&header, file.data() + 14, sizeof header);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biClrUsed, 256u);
  const auto& halftone = HalftoneColorTable();
  EXPECT_EQ(std::memcmp(file.data() + 54, halftone.data(), 1024), 0);

  TBitmap saved;
  saved.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
  EXPECT_EQ(saved.Canvas().Pixel(1, 1), RGBColor(0, 0, 255));
  // The main picture shows the result; the working picture holds the 256-colour image.
  EXPECT_EQ(mainPicture_.Bitmap().PixelFormat(), TPixelFormat::pf8bit);
  auto* working = dynamic_cast<TDibGraphic*>(workingPicture_.Graphic());
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(working->Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(batch_.Count(), 0);
  EXPECT_EQ(memo1_.Count(), 0);
  EXPECT_EQ(script_.Count(), 3) << "the template never changes";
}

TEST_F(MakeWadTest, ASecondBuildStartsFromTheFirstResult) {
  FillGradient(mainPicture_.Bitmap(), 32, 16);
  ASSERT_EQ(Build(), MakeWadOutcome::Started);
  const std::string first = NewBmp();
  ASSERT_EQ(Build(true, {true, false, false}), MakeWadOutcome::Started);
  // The first result is already 8 bits of the halftone palette with the marker, so the
  // conversion keeps its palette and the final picture is the same.
  EXPECT_EQ(NewBmp(), first);
  EXPECT_EQ(seen_.headers.back(), "$DEST    \"z:\\games\\hl\\cstrike\\pldecal.wad\"");
}

TEST_F(MakeWadTest, AFileThatCannotBeWrittenEndsTheBuildWithTheStateLeft) {
  FillGradient(mainPicture_.Bitmap(), 16, 16);
  // A folder where the picture should go makes the save fail.
  std::filesystem::create_directories(drive_.OnC("mydecal/{new.bmp"));
  EXPECT_THROW(Build(), EFCreateError);
  EXPECT_EQ(seen_.states, std::vector<std::string>{"Making WAD..."});
  EXPECT_TRUE(seen_.times.empty());
  EXPECT_FALSE(std::filesystem::exists(drive_.OnC("lumpy.bat")));
}

}  // namespace
