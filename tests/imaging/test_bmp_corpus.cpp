// The BMP corpus through the picture container, as the program loads files:
//   - every file's outcome (size, format, path, error, pixel hash) is compared with the
//     checked-in table bmp_corpus_results.csv, so a changed outcome shows up in review;
//     VEXILO_UPDATE_CORPUS_RESULTS=1 rewrites the table instead;
//   - the path and the format follow the reader's rules, derived here independently
//     from the corpus index (header size, bit count, compression, orientation);
//   - every good file gives the pixels of its reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/bitmap_graphic.h"
#include "imaging/image_modules.h"
#include "platform/sysutils.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(VEXILO_TESTDATA) / "bmpsuite";
// Beside this file, found through the test data folder the build names.
const fs::path kResults = fs::path(VEXILO_TESTDATA).parent_path() / "imaging" / "bmp_corpus_results.csv";

// ---- Small CSV reader (quoted fields, doubled quotes) -----------------------------------
std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

using Row = std::map<std::string, std::string>;

std::map<std::string, Row> ReadIndex(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const auto names = SplitCsvLine(line);
  std::map<std::string, Row> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const auto fields = SplitCsvLine(line);
    Row row;
    for (size_t i = 0; i < names.size() && i < fields.size(); ++i) row[names[i]] = fields[i];
    rows[row["path"]] = row;
  }
  return rows;
}

// ---- What a load gives ----------------------------------------------------------------
struct Outcome {
  std::string file;
  int width = 0, height = 0;
  std::string format;  // enumeration name, or "-"
  std::string path;    // decoder, fallback or refused
  std::string error;   // fallback: the decoder's reason; refused: the message raised
  std::string hash;    // FNV-1a 64 over the size and GetPixel of every pixel, top row first
  std::vector<ColorWord> pixels;
};

const char* FormatName(ImageFormat f) {
  static const char* names[] = {"imfBilevel", "imfGray4",    "imfGray8",
                                "imfPalette4", "imfPalette8", "imfRgb24"};
  return names[static_cast<int>(f)];
}

std::string HashOf(const TDibGraphic& image, std::vector<ColorWord>& pixels) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    for (int k = 0; k < 4; ++k) {
      h ^= (v >> (8 * k)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(image.Width()));
  mix(static_cast<uint32_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const ColorWord c = image.GetPixel(x, y);
      pixels.push_back(c);
      mix(ColorWordValue(c));
    }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

Outcome Load(const std::string& file) {
  Outcome o;
  o.file = file;
  TPicture picture;
  try {
    picture.LoadFromFile((kCorpus / file).string());
  } catch (const Exception& e) {
    o.format = "-";
    o.path = "refused";
    o.error = e.Message();
    o.hash = "-";
    return o;
  }
  auto* image = dynamic_cast<TBitmapGraphic*>(picture.Graphic());
  if (!image) {
    o.path = "wrong class";
    return o;
  }
  o.width = image->Width();
  o.height = image->Height();
  o.format = FormatName(image->Format());
  o.path = image->LastReadPath() == TBitmapGraphic::ReadPath::Decoder ? "decoder" : "fallback";
  o.error = image->LastDecoderError();
  o.hash = HashOf(*image, o.pixels);
  return o;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string CsvLine(const Outcome& o) {
  std::ostringstream line;
  line << CsvField(o.file) << ',' << o.width << ',' << o.height << ',' << o.format << ','
       << o.path << ',' << CsvField(o.error) << ',' << o.hash;
  return line.str();
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"g", "q", "b", "x", "v"})
    for (const auto& entry : fs::directory_iterator(kCorpus / folder))
      if (entry.path().extension() == ".bmp")
        files.push_back(std::string(folder) + "/" + entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class BmpCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    modules_ = new ImageModules;
    index_ = new std::map<std::string, Row>(ReadIndex(kCorpus / "index.csv"));
    outcomes_ = new std::vector<Outcome>;
    for (const auto& file : CorpusFiles()) outcomes_->push_back(Load(file));
  }
  static void TearDownTestSuite() {
    delete outcomes_;
    delete index_;
    delete modules_;
  }
  static ImageModules* modules_;
  static std::map<std::string, Row>* index_;
  static std::vector<Outcome>* outcomes_;
};
ImageModules* BmpCorpus::modules_ = nullptr;
std::map<std::string, Row>* BmpCorpus::index_ = nullptr;
std::vector<Outcome>* BmpCorpus::outcomes_ = nullptr;

TEST_F(BmpCorpus, OutcomesMatchTheCheckedInTable) {
  std::string table = "file,width,height,format,path,error,pixel_hash\n";
  for (const auto& o : *outcomes_) table += CsvLine(o) + "\n";
  if (std::getenv("VEXILO_UPDATE_CORPUS_RESULTS")) {
    std::ofstream(kResults, std::ios::binary) << table;
    GTEST_SKIP() << "rewrote " << kResults;
  }
  std::ifstream in(kResults, std::ios::binary);
  ASSERT_TRUE(in) << kResults << " is missing; run with VEXILO_UPDATE_CORPUS_RESULTS=1";
  std::map<std::string, std::string> expected;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    if (!line.empty()) expected[SplitCsvLine(line)[0]] = line;
  for (const auto& o : *outcomes_) {
    const auto it = expected.find(o.file);
    if (it == expected.end()) {
      ADD_FAILURE() << "not in the table: " << CsvLine(o);
      continue;
    }
    EXPECT_EQ(CsvLine(o), it->second) << "have (first) and expected (second) differ";
    expected.erase(it);
  }
  for (const auto& [file, row] : expected) ADD_FAILURE() << "no longer in the corpus: " << row;
}

// The reader's rules, from the corpus index: which files the decoder takes, and the
// format each path gives.
TEST_F(BmpCorpus, PathAndFormatFollowTheRules) {
  for (const auto& o : *outcomes_) {
    SCOPED_TRACE(o.file);
    const auto it = index_->find(o.file);
    ASSERT_NE(it, index_->end());
    Row r = it->second;
    const int headerSize = std::atoi(r["header_size"].c_str());
    const int bpp = std::atoi(r["bpp"].c_str());
    const int compression = std::atoi(r["compression_code"].c_str());
    const bool headerKnown = headerSize == 12 || headerSize == 42 || headerSize == 46 ||
                             (headerSize >= 16 && headerSize <= 64 && headerSize % 4 == 0);
    const bool bitsKnown = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24;
    const bool compressionKnown = compression == 0 || (compression == 1 && bpp == 8) ||
                                  (compression == 2 && bpp == 4);
    // The colour table (2^bits entries at most) must lie inside the file.
    const long long declared = std::atoll(r["palette_declared"].c_str());
    const long long entries = bpp > 8 ? 0 : std::min(declared, 1LL << bpp);
    const long long tableEnd = (r["container"].empty() ? 14 : 28) + headerSize +
                               entries * (headerSize == 12 ? 3 : 4);
    const bool paletteWhole = tableEnd <= std::atoll(r["file_size"].c_str());
    // Our choices: positive sides only, and pixel memory that fits the header's fields.
    const long long width = std::atoll(r["width"].c_str());
    const long long height = std::atoll(r["height"].c_str());
    const bool sizeFits = width > 0 && height > 0 &&
                          ((width * bpp + 31) / 32) * 4 * height <= 0x7FFFFFFF;
    // The file must hold the pixels it declares: uncompressed rows whole, and a
    // run-length stream long enough for a picture above 2^24 pixels (255 in 2 bytes).
    const long long dataBytes = std::atoll(r["file_size"].c_str()) - std::atoll(r["bf_off_bits"].c_str());
    const bool dataFits =
        compression == 0 ? r["truncated"] == "no"
                         : width * height <= (1LL << 24) || dataBytes >= (width * height + 254) / 255 * 2;
    const bool decoderTakesIt = headerKnown && bitsKnown && compressionKnown && paletteWhole &&
                                sizeFits && dataFits && r["planes"] == "1" && r["top_down"] == "no";
    if (decoderTakesIt) {
      EXPECT_EQ(o.path, "decoder") << o.error;
      const char* byBits = bpp == 1 ? "imfBilevel" : bpp == 4 ? "imfPalette4"
                           : bpp == 8 ? "imfPalette8" : "imfRgb24";
      EXPECT_EQ(o.format, byBits);
    } else {
      EXPECT_NE(o.path, "decoder");
      if (o.path == "fallback") {
        // The display is true colour: everything but a monochrome picture comes as 24 bits.
        EXPECT_EQ(o.format, bpp == 1 ? "imfBilevel" : "imfRgb24");
        EXPECT_FALSE(o.error.empty());
      }
    }
  }
}

// ---- Reference pictures ---------------------------------------------------------------
struct Reference {
  int width = 0, height = 0, depth = 0;
  std::vector<uint8_t> samples;
};

bool ReadPam(const fs::path& file, Reference& ref) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string word;
  in >> word;
  if (word != "P7") return false;
  while (in >> word && word != "ENDHDR") {
    if (word == "WIDTH") in >> ref.width;
    else if (word == "HEIGHT") in >> ref.height;
    else if (word == "DEPTH") in >> ref.depth;
    else in >> word;  // MAXVAL, TUPLTYPE values
  }
  in.get();  // the newline after ENDHDR
  ref.samples.resize(static_cast<size_t>(ref.width) * ref.height * ref.depth);
  in.read(reinterpret_cast<char*>(ref.samples.data()), static_cast<std::streamsize>(ref.samples.size()));
  return static_cast<size_t>(in.gcount()) == ref.samples.size();
}

TEST_F(BmpCorpus, GoodFilesGiveTheirReferencePixels) {
  int compared = 0;
  for (const auto& o : *outcomes_) {
    if (o.file.rfind("g/", 0) != 0) continue;
    SCOPED_TRACE(o.file);
    const std::string name = fs::path(o.file).stem().string();
    Reference ref;
    ASSERT_TRUE(ReadPam(kCorpus / "ref-pam" / (name + ".pam"), ref)) << "no reference";
    ASSERT_NE(o.path, "refused") << o.error;
    ASSERT_EQ(o.width, ref.width);
    ASSERT_EQ(o.height, ref.height);
    // 16-bit files hold 5- or 6-bit channels: references may widen them differently.
    const int tolerance = index_->at(o.file).at("bpp") == "16" ? 2 : 0;
    int wrong = 0;
    for (int y = 0; y < ref.height; ++y)
      for (int x = 0; x < ref.width; ++x) {
        const uint8_t* s = ref.samples.data() + (static_cast<size_t>(y) * ref.width + x) * ref.depth;
        const ColorWord c = o.pixels[static_cast<size_t>(y) * o.width + x];
        const int diff = std::max({std::abs(RedOf(c) - s[0]), std::abs(GreenOf(c) - s[1]),
                                   std::abs(BlueOf(c) - s[2])});
        if (diff > tolerance && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": have " << std::hex
                        << ColorWordValue(c) << ", expected " << int(s[0]) << " " << int(s[1])
                        << " " << int(s[2]);
      }
    EXPECT_EQ(wrong, 0);
    ++compared;
  }
  EXPECT_EQ(compared, 27);
}

}  // namespace
