// qlumpy's BMP reader on the BMP test corpus: the 8-bit uncompressed files decode to
// the reference pictures, every other file is refused with a message, none crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sysutils.h"
#include "tests/support/scratch_drive.h"
#include "tools/qlumpy/indexed_picture.h"

namespace {

// Loads the pictures listed in an index file through LoadIndexedBmp, called directly in this
// process. Columns of the index decide whether a file must decode or must be refused, and decoded
// pixels are turned into colours through the palette and compared with a reference picture where
// one fits. Counters at the end keep the test from passing on too few files.
const std::string kSuite = std::string(VEXILO_TESTDATA) + "/bmpsuite";

struct Row {
  std::string path;
  int bpp = 0;
  int compression = 0;
  int width = 0, height = 0;
  bool truncated = false;
  std::string container;
};

// The leading columns of index.csv, which hold no quoted text.
std::vector<Row> ReadIndex() {
  std::ifstream in(kSuite + "/index.csv");
  std::string line;
  std::getline(in, line);  // column names
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream fields(line);
    // The count is checked before the next field is read, so splitting stops at 24 cells and
    // quoted commas further right are never met. Shorter lines are skipped, because cell 23 is
    // used below.
    for (std::string cell; cells.size() < 24 && std::getline(fields, cell, ',');) cells.push_back(cell);
    if (cells.size() < 24) continue;
    Row row;
    row.path = cells[0];
    // std::stoi throws on empty text, so blank cells need a value of their own. A blank
    // compression becomes -1, as 0 would pass for uncompressed.
    row.bpp = cells[3].empty() ? 0 : std::stoi(cells[3]);
    row.compression = cells[5].empty() ? -1 : std::stoi(cells[5]);
    row.width = cells[6].empty() ? 0 : std::stoi(cells[6]);
    row.height = cells[7].empty() ? 0 : std::stoi(cells[7]);
    row.truncated = cells[20] == "yes";
    row.container = cells[23];
    rows.push_back(row);
  }
  return rows;
}

// A binary RGB PAM reference picture, or an empty string when there is none.
std::string ReferenceRgb(const std::string& bmpPath, int width, int height) {
  const std::string name = std::filesystem::path(bmpPath).stem().string();
  const std::string pam = ReadHostFile(kSuite + "/ref-pam/" + name + ".pam");
  const size_t end = pam.find("ENDHDR\n");
  if (end == std::string::npos || pam.find("DEPTH 3\n") == std::string::npos) return {};
  // Skips the 7 characters of the end marker; the rest is raw pixel data.
  std::string rgb = pam.substr(end + 7);
  // Three bytes per pixel are required: 768 for 16 x 16. A reference of another size gives an
  // empty string, and the caller then skips the comparison.
  return rgb.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3 ? rgb : "";
}

TEST(QlumpyBmpReader, TheBmpCorpus) {
  const std::vector<Row> rows = ReadIndex();
  // An index that failed to load would leave the loop empty, so its size is checked first.
  ASSERT_GT(rows.size(), 80u);
  int decoded = 0, compared = 0, refused = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const bool usable = row.bpp == 8 && row.compression == 0 && !row.truncated && row.container.empty();
    try {
      const IndexedPicture picture = LoadIndexedBmp(kSuite + "/" + row.path);
      // Files under b/ may be decoded or refused. If decoded, they must still have width times
      // height pixels, but their colours are not compared.
      EXPECT_TRUE(usable || row.path.starts_with("b/")) << "decoded a file it should refuse";
      ASSERT_EQ(picture.pixels.size(),
                static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
      ++decoded;
      if (!usable || row.path.starts_with("b/")) continue;
      EXPECT_EQ(picture.width, row.width);
      EXPECT_EQ(picture.height, row.height);
      const std::string rgb = ReferenceRgb(row.path, row.width, row.height);
      if (rgb.empty()) continue;
      for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // The reference holds colours and no indices, so each index is looked up in the palette
        // first. Pixel 2 is compared with reference bytes 6 to 8.
        const RgbColor& c = picture.palette[picture.pixels[i]];
        ASSERT_EQ((std::array<uint8_t, 3>{c.red, c.green, c.blue}),
                  (std::array<uint8_t, 3>{static_cast<uint8_t>(rgb[3 * i]),
                                          static_cast<uint8_t>(rgb[3 * i + 1]),
                                          static_cast<uint8_t>(rgb[3 * i + 2])}))
            << "pixel " << i;
      }
      ++compared;
    } catch (const Exception& error) {
      // A refusal is wrong only for a usable file outside b/. Another exception type is not caught
      // here and fails the test.
      EXPECT_FALSE(usable && !row.path.starts_with("b/")) << "refused: " << error.Message();
      EXPECT_FALSE(error.Message().empty());
      ++refused;
    }
  }
  // Lower bounds guard against a reader that refuses nearly everything, or against missing
  // references that would silently skip the colour check.
  EXPECT_GE(decoded, 19);
  EXPECT_GE(compared, 15);
  EXPECT_GT(refused, 50);
}

}  // namespace
