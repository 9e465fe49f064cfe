// The BMP corpus against the checked-in table of what TBitmap does with each file:
// loads with the reference's pixels, or refuses with "Bitmap image is not valid" and
// leaves the bitmap as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"

namespace {

namespace fs = std::filesystem;

const std::string kCorpus = TestData("bmpsuite");

// One row of the table. An empty width or height cell leaves 0. The test reads `compare` three
// ways: "none" skips the pixels, "near2" allows a small difference, and anything else asks for
// exact colours.
struct Expectation {
  std::string file, result;
  int width = 0, height = 0;
  std::string format, compare, why;
};

// Gives an empty list when the file cannot be opened; the coverage test then fails, because
// nothing is listed.
std::vector<Expectation> ReadExpectations() {
  std::ifstream in(std::string(VEXILO_TESTDATA) + "/../platform/bmpsuite_expectations.csv");
  std::vector<Expectation> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first line that is neither blank nor a # comment holds the column names and is dropped.
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> f;
    std::stringstream s(line);
    // The size test comes first, so a seventh cell is never read here and lost. What follows the
    // sixth comma stays in the stream for `rest`, commas included: "b/x.bmp,refuse,,,,,bad size,
    // too big" gives the reason "bad size, too big".
    for (std::string cell; f.size() < 6 && std::getline(s, cell, ',');) f.push_back(cell);
    std::string rest;
    std::getline(s, rest);
    // Short rows are padded with empty cells, so f[0] to f[5] exist.
    f.resize(6);
    Expectation e{f[0], f[1], 0, 0, f[4], f[5], rest};
    // std::stoi throws on an empty string, hence the test.
    if (!f[2].empty()) e.width = std::stoi(f[2]);
    if (!f[3].empty()) e.height = std::stoi(f[3]);
    rows.push_back(e);
  }
  return rows;
}

const char* FormatName(TPixelFormat f) {
  // Indexed by the enum's numeric value, so the order here must follow the declaration of
  // TPixelFormat.
  static const char* names[] = {"pfDevice", "pf1bit", "pf4bit",  "pf8bit",  "pf15bit",
                                "pf16bit",  "pf24bit", "pf32bit", "pfCustom"};
  return names[static_cast<int>(f)];
}

// A reference picture: binary PAM, RGB or RGB_ALPHA.
struct Reference {
  int width = 0, height = 0, depth = 0;
  // Top row first, `depth` bytes to a pixel, no padding between rows.
  std::vector<uint8_t> pixels;
};

bool ReadPam(const std::string& path, Reference& ref) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  // getline also takes the newline after ENDHDR, which leaves the stream on the first pixel byte.
  // Header words other than the three sizes are passed over.
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "WIDTH") words >> ref.width;
    if (key == "HEIGHT") words >> ref.height;
    if (key == "DEPTH") words >> ref.depth;
  }
  ref.pixels.resize(static_cast<size_t>(ref.width) * ref.height * ref.depth);
  in.read(reinterpret_cast<char*>(ref.pixels.data()), static_cast<std::streamsize>(ref.pixels.size()));
  // A short read sets the stream's fail bit, so a truncated picture gives false.
  return static_cast<bool>(in);
}

class BmpCorpusTest : public testing::TestWithParam<Expectation> {};

TEST_P(BmpCorpusTest, LoadsAsTheTableSays) {
  const Expectation& e = GetParam();
  const std::string path = kCorpus + "/" + e.file;
  TBitmap bitmap;
  if (e.result == "refuse") {
    // Refused, and the bitmap keeps what it held.
    bitmap.LoadFromFile(kCorpus + "/g/pal4.bmp");
    const TColor corner = bitmap.Canvas().Pixel(0, 0);
    try {
      bitmap.LoadFromFile(path);
      // FAIL returns from the test without throwing, so the handler below sees only what
      // LoadFromFile throws.
      FAIL() << e.file << " loaded";
    } catch (const EInvalidGraphic& error) {
      EXPECT_STREQ(error.what(), "Bitmap image is not valid");
    }
    // Width and format are those of g/pal4.bmp, loaded above.
    EXPECT_EQ(bitmap.Width(), 127);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), corner);
    return;
  }
  ASSERT_NO_THROW(bitmap.LoadFromFile(path)) << e.why;
  EXPECT_EQ(bitmap.Width(), e.width);
  EXPECT_EQ(bitmap.Height(), e.height);
  EXPECT_STREQ(FormatName(bitmap.PixelFormat()), e.format.c_str());
  if (e.compare == "none") return;

  Reference ref;
  // Only the stem counts: g/pal4.bmp is compared with ref-pam/pal4.pam.
  const std::string stem = fs::path(e.file).stem().string();
  ASSERT_TRUE(ReadPam(kCorpus + "/ref-pam/" + stem + ".pam", ref)) << stem;
  ASSERT_EQ(ref.width, bitmap.Width());
  ASSERT_EQ(ref.height, bitmap.Height());
  const int tolerance = e.compare == "near2" ? 2 : 0;
  int wrong = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      // At width 127 and depth 3, pixel (2, 1) starts at byte (127 + 2) * 3 = 387.
      const uint8_t* want = &ref.pixels[(static_cast<size_t>(y) * ref.width + x) * ref.depth];
      if (ref.depth == 4 && want[3] == 0) continue;  // transparent: any colour will do
      const TColor got = bitmap.Canvas().Pixel(x, y);
      const int diff = std::max({std::abs(RedOf(got) - want[0]), std::abs(GreenOf(got) - want[1]),
                                 std::abs(BlueOf(got) - want[2])});
      // Every wrong pixel is counted, but only the first three are described; the check after the
      // loops gives the total.
      if (diff > tolerance && ++wrong <= 3)
        ADD_FAILURE() << e.file << " pixel " << x << "," << y << ": have " << std::hex
                      << ColorValue(got) << " expected " << int(want[0]) << "," << int(want[1])
                      << "," << int(want[2]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Test names may hold only letters, digits and underscores, and must be unique: g/pal4.bmp becomes
// g_pal4_bmp.
std::string RowName(const testing::TestParamInfo<Expectation>& p) {
  std::string name = p.param.file;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BmpCorpusTest, testing::ValuesIn(ReadExpectations()), RowName);

TEST(BmpCorpusTableTest, CoversEveryFileOfTheCorpus) {
  std::set<std::string> listed;
  for (const Expectation& e : ReadExpectations()) listed.insert(e.file);
  std::set<std::string> present;
  for (const char* folder : {"g", "q", "b", "x", "v"})
    for (const auto& entry : fs::directory_iterator(kCorpus + "/" + folder))
      present.insert(std::string(folder) + "/" + entry.path().filename().string());
  EXPECT_EQ(listed, present);
  // Comparing the sets alone would still pass if a file and its row vanished together.
  EXPECT_EQ(present.size(), 92u);  // g 27, q 41, b 20, x 1, v 3
}

}  // namespace
