// SvgDocument: the natural size it is drawn at (width and height in any unit, else the
// viewBox; capped at kMaxSvgNaturalSide), its refusals of documents that would cost far
// more than a logo, and the preview drawn at the scale that covers the box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture_formats/picture_files.h"
#include "picture_formats/svg_decoder.h"
#include "platform/sysutils.h"

namespace fs = std::filesystem;

namespace {

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Svg(const std::string& attributes, const std::string& inside = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + inside + "</svg>";
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* const kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) group |= uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    for (int k = 0; k < 4; ++k)
      text += i * 8 + k * 6 < bytes.size() * 8 ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

// An <image> of the data written in the document.
std::string Embedded(const std::string& type, const std::vector<uint8_t>& bytes) {
  return Svg("width=\"9\" height=\"9\"", "<image width=\"9\" height=\"9\" href=\"data:" + type +
                                           ";base64,\n" + Base64(bytes) + "\"/>");
}

// The start of a PNG (signature and IHDR) and of a JPEG (SOI and SOF0) of that size.
std::vector<uint8_t> PngStart(int width, int height) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const int side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(side >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}
std::vector<uint8_t> JpegStart(int width, int height) {
  return {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8,
          static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
          static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0};
}

TEST(SvgDocument, TheNaturalSizeComesFromTheSizeElseTheViewBox) {
  const struct {
    const char* attributes;
    int width, height;
  } cases[] = {
      {"width=\"30\" height=\"40\"", 30, 40},
      {"width=\"25.4mm\" height=\"0.5in\"", 96, 48},  // at 96 pixels an inch
      {"viewBox=\"0 0 300 200\"", 300, 200},
      {"width=\"100%\" height=\"100%\" viewBox=\"10 10 64 32\"", 64, 32},
      {"width=\"12.4\" height=\"0.2\"", 12, 1},  // rounded, at least 1
      {"width=\"10000\" height=\"5000\"", 4096, 2048},  // the shape kept
      {"viewBox=\"0 0 300 90000\"", 14, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const SvgDocument document(BytesOf(Svg(c.attributes)));
    EXPECT_EQ(document.PixelSize().width, c.width);
    EXPECT_EQ(document.PixelSize().height, c.height);
  }
}

TEST(SvgDocument, DocumentsThatCostFarMoreThanALogoAreRefused) {
  std::string manyElements;
  for (int i = 0; i < 1000000; ++i) manyElements += "<rect width=\"1\" height=\"1\"/>";
  const struct {
    const char* name;
    std::string document;
    const char* reason;
  } cases[] = {
      {"a million elements", Svg("width=\"96\" height=\"128\"", manyElements),
       "it holds more than 20000 elements, more than a logo needs"},
      {"an entity holding markup",
       "<!DOCTYPE svg [<!ENTITY r \"<rect width='9' height='9'/>\">]>" +
           Svg("width=\"9\" height=\"9\"", "&r;&r;"),
       "it declares an entity holding markup or other entities (an expansion bomb)"},
      {"a parameter entity", "<!DOCTYPE svg [<!ENTITY % p \"x\"><!ENTITY e \"%p;\">]>" +
                                 Svg("width=\"9\" height=\"9\""),
       "it declares an entity holding markup or other entities (an expansion bomb)"},
      {"a public entity", "<!DOCTYPE svg [<!ENTITY e PUBLIC \"-//x\" \"http://127.0.0.1:9/e\">]>" +
                              Svg("width=\"9\" height=\"9\"", "<text>&e;</text>"),
       "it declares an entity read from another file"},
      {"a style import", Svg("width=\"9\" height=\"9\"", "<style>@import 'x.css';</style>"),
       "its style imports another file, which Vexilo does not load"},
      {"a pattern from a file", Svg("width=\"9\" height=\"9\"", "<rect fill=\"url( 'p.svg#p')\"/>"),
       "it refers to \" 'p.svg#p'\" outside the drawing, which Vexilo does not load"},
      {"an empty size", Svg("width=\"0\" height=\"9\""), "it declares a picture without pixels"},
      // librsvg's picture loaders take memory for the size a picture declares (14 GB
      // seen for a PNG of 60000 x 60000 in a file of 232 bytes), and an embedded SVG is
      // not checked here (a gzipped one of a million elements took 1.7 GB).
      {"a large embedded PNG", Embedded("image/png", PngStart(5000, 20)),
       "it holds a picture of 5000 x 20 pixels, more than a logo needs (at most 4096 on a side)"},
      {"a large embedded JPEG", Embedded("image/jpeg", JpegStart(20, 4097)),
       "it holds a picture of 20 x 4097 pixels, more than a logo needs (at most 4096 on a side)"},
      {"an embedded SVG", Embedded("image/svg+xml", {'<', 's', 'v', 'g', '/', '>'}),
       "it holds a picture of a kind Vexilo does not draw in an SVG (image/svg+xml; PNG and "
       "JPEG are drawn)"},
      {"a damaged embedded PNG", Embedded("image/png", {1, 2, 3}),
       "it holds a picture whose size cannot be read"},
      // Filters whose time grows with their radius, kernel or octaves: one feMorphology
      // on a 4096 x 4096 drawing ran for minutes.
      {"a morphology filter",
       Svg("width=\"9\" height=\"9\"", "<filter id=\"f\"><feMorphology radius=\"9\"/></filter>"),
       "it uses feMorphology, a filter whose drawing time grows without bound, more than a logo "
       "needs"},
      {"a convolution filter",
       Svg("width=\"9\" height=\"9\"", "<filter id=\"f\"><feConvolveMatrix order=\"3\"/></filter>"),
       "it uses feConvolveMatrix, a filter whose drawing time grows without bound, more than a "
       "logo needs"},
      {"noise of many octaves",
       Svg("width=\"9\" height=\"9\"", "<filter id=\"f\"><feTurbulence numOctaves=\"1000\"/></filter>"),
       "its noise (feTurbulence) has more than 10 octaves, more than a logo needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SvgDocument document(BytesOf(c.document));
      ADD_FAILURE() << "not refused";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string("SVG image is not valid: ") + c.reason);
    }
  }
}

// A complex drawing is loaded smaller: its pixels times its cost a pixel (an element
// each, a thousand a filter use) at most 2^31.
TEST(SvgDocument, AComplexDrawingIsLoadedSmaller) {
  std::string rects, filtered;
  for (int i = 0; i < 1998; ++i) rects += "<rect width=\"9\" height=\"9\"/>";
  filtered = "<filter id=\"b\"><feGaussianBlur stdDeviation=\"9\"/></filter>"
             "<rect width=\"9\" height=\"9\" filter=\"url(#b)\"/><g style=\"filter: url(#b)\"/>";
  const struct {
    const char* name;
    std::string inside;
    int side;
  } cases[] = {
      {"a few elements", "<rect width=\"9\" height=\"9\"/>", 4096},
      {"2000 elements", "<g>" + rects + "</g>", 1036},     // sqrt(2^31 / 2000)
      {"two filter uses", filtered, 1035},                 // sqrt(2^31 / (5 + 2000))
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SvgDocument document(BytesOf(Svg("width=\"8192\" height=\"8192\"", c.inside)));
    EXPECT_EQ(document.PixelSize().width, c.side);
    EXPECT_EQ(document.PixelSize().height, c.side);
  }
}

// What stays inside the document is drawn: a fragment, data written in it, a style.
TEST(SvgDocument, ReferencesInsideTheDocumentAreDrawn) {
  const std::string document = Svg(
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" height=\"2\"",
      "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff0000\"/></linearGradient>"
      "<rect id=\"r\" width=\"2\" height=\"2\"/></defs>"
      "<use xlink:href=\"#r\" fill=\"url(#g)\"/>"
      "<image x=\"2\" width=\"2\" height=\"2\" href=\"data:image/png;base64,"
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\"/>");
  const SvgDocument svg(BytesOf(document));
  TBitmap bitmap;
  svg.DrawStretched(bitmap, 4, 2);
  const uint8_t* row = bitmap.ScanLine(1);
  EXPECT_EQ(row[2], 255) << "red from the gradient";
  EXPECT_EQ(row[3], 255);
  EXPECT_GT(row[3 * 4 + 3], 100) << "the half-opaque picture written in the document";
}

// A large SVG is previewed drawn just large enough to cover the box, never larger than
// its natural size; a small one whole.
TEST(SvgDocument, ThePreviewIsDrawnAtTheScaleThatCoversTheBox) {
  const fs::path folder = fs::temp_directory_path() / ("vexilo-svg-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const struct {
    int width, height;
    int drawnWidth, drawnHeight;
    bool whole;
  } cases[] = {{960, 640, 147, 98, false}, {1000, 3000, 127, 381, false}, {60, 40, 60, 40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string path = (folder / "logo.svg").string();
    std::ofstream(path) << Svg("width=\"" + std::to_string(c.width) + "\" height=\"" +
                               std::to_string(c.height) + "\"");
    TBitmap preview;
    const PicturePreview read = LoadPicturePreview(path, 127, 98, preview);
    EXPECT_EQ(read.size.width, c.width);
    EXPECT_EQ(read.size.height, c.height);
    EXPECT_EQ(read.whole, c.whole);
    EXPECT_EQ(preview.Width(), c.drawnWidth);
    EXPECT_EQ(preview.Height(), c.drawnHeight);
  }
  fs::remove_all(folder);
}

}  // namespace
