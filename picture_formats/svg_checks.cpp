/*
 * Scans an SVG's text as plain bytes, without parsing its XML, and refuses a drawing whose
 * entities, references, embedded pictures or filters break the limits here. CheckSvgText runs the
 * scans one after another, each from the start of the text and with no state shared between them.
 * The entity scan has to hold for the element count to mean anything, since an entity with markup
 * in it could add elements the text does not show. Comments and character data are searched like
 * the rest, so a forbidden word there is refused too. A text that passes yields two counts, which
 * the caller gets as the drawing's cost.
 */
#include "picture_formats/svg_checks.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/png_decoder.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "SVG";
constexpr const char* STooManyElements =
    "it holds more than %d elements, more than a logo needs";
constexpr const char* SExternalEntity = "it declares an entity read from another file";
constexpr const char* SEntityMarkup =
    "it declares an entity holding markup or other entities (an expansion bomb)";
constexpr const char* SOutsideReference =
    "it refers to \"%s\" outside the drawing, which Vexilo does not load";
constexpr const char* SStyleImport = "its style imports another file, which Vexilo does not load";
constexpr const char* SEmbeddedKind =
    "it holds a picture of a kind Vexilo does not draw in an SVG (%s; PNG and JPEG are drawn)";
constexpr const char* SEmbeddedDamaged = "it holds a picture whose size cannot be read";
constexpr const char* SUnboundedFilter =
    "it uses %s, a filter whose drawing time grows without bound, more than a logo needs";
constexpr const char* STooManyOctaves =
    "its noise (feTurbulence) has more than %d octaves, more than a logo needs";
constexpr const char* SEmbeddedTooLarge =
    "it holds a picture of %d x %d pixels, more than a logo needs (at most %d on a side)";

// A name's first byte; any byte of a UTF-8 sequence may start one.
bool StartsName(uint8_t c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }

// Start tags in the file: '<' before a name. Comments and text may hold a few more,
// never fewer, since entities cannot add markup (RefuseEntityTricks).
int64_t CountElements(std::string_view text) {
  // Closing tags, comments and declarations do not count, as '/', '!' and '?' start no name:
  // "<svg><g/></svg>" gives 2.
  int64_t count = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    if (at + 1 < text.size() && StartsName(static_cast<uint8_t>(text[at + 1]))) ++count;
  return count;
}

// Every <!ENTITY declaration must be an internal one whose value is plain text.
void RefuseEntityTricks(std::string_view text) {
  for (size_t at = text.find("<!ENTITY"); at != std::string_view::npos;
       at = text.find("<!ENTITY", at + 1)) {
    // Whichever comes first decides: a '>' before any quote means the declaration has no quoted
    // value. The code below indexes text with this position, so it relies on RefusePicture not
    // returning.
    const size_t quote = text.find_first_of("\"'>", at);
    if (quote == std::string_view::npos || text[quote] == '>') RefusePicture(kFormat, SExternalEntity);
    // The part before the first quote holds the entity's name and keyword: for <!ENTITY a SYSTEM
    // "f"> it ends in SYSTEM and is refused, for <!ENTITY a "x"> it holds neither word.
    const std::string_view head = text.substr(at, quote - at);
    if (head.find("SYSTEM") != std::string_view::npos || head.find("PUBLIC") != std::string_view::npos)
      RefusePicture(kFormat, SExternalEntity);
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const size_t end = text.find(text[quote], quote + 1);
    if (end == std::string_view::npos) return;  // the parser reports the damage
    const std::string_view value = text.substr(quote + 1, end - quote - 1);
    // Even a character reference such as "&#65;" is refused, because of its '&'.
    if (value.find_first_of("<&%") != std::string_view::npos) RefusePicture(kFormat, SEntityMarkup);
  }
}

// The reference with leading white space dropped.
std::string_view Trimmed(std::string_view value) {
  const size_t start = value.find_first_not_of(" \t\r\n");
  // White space alone gives an empty view, which RefuseOutsideReferences passes over.
  return start == std::string_view::npos ? std::string_view() : value.substr(start);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The cast matters: std::tolower is undefined for a negative char, which a UTF-8 byte can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Base64 to bytes; white space skipped, the end at the first '=' or other byte.
std::vector<uint8_t> Base64(std::string_view text) {
  std::vector<uint8_t> bytes;
  // The low count bits of bits still wait to be written, never more than 6 between characters.
  // Older bits stay above them and fall off the top of the unsigned value.
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else if (std::isspace(static_cast<unsigned char>(c))) continue;
    else break;
    bits = bits << 6 | static_cast<uint32_t>(value);
    // "TW" is 19 and 22: 19 << 6 | 22 is 1238 with 12 bits waiting, so 1238 >> 4 gives the byte 77
    // and 4 bits stay. Bits left at the end are dropped.
    if ((count += 6) >= 8) {
      count -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return bytes;
}

// A JPEG's size from its first frame header (SOF0 to SOF15 but DHT, JPG and DAC).
std::optional<PictureSize> JpegSize(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // The length is big-endian and counts its own two bytes but not the marker's, hence the step
    // of 2 + length below.
    const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > bytes.size()) return std::nullopt;
      // The frame header stores the height before the width, after one byte of sample precision:
      // the bytes 02 58 at at + 5 are a height of 600.
      return PictureSize{bytes[at + 7] << 8 | bytes[at + 8], bytes[at + 5] << 8 | bytes[at + 6]};
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // the scan, no frame before it
    at += 2 + length;
  }
  return std::nullopt;
}

// A data: URL must hold a PNG or JPEG of a size a logo may need.
void CheckEmbeddedPicture(std::string_view url) {
  const size_t comma = url.find(',');
  if (comma == std::string_view::npos) RefusePicture(kFormat, SEmbeddedDamaged);
  // The caller has checked with IsData that url begins with "data:", so the comma lies at 5 or
  // later and the subtraction cannot wrap.
  std::string type = LowerCase(url.substr(5, comma - 5));  // after "data:"
  const bool base64 = type.size() >= 7 && type.compare(type.size() - 7, 7, ";base64") == 0;
  // Parameters are cut off only after the base64 test, which needs the last one:
  // "image/png;base64" becomes "image/png".
  type = type.substr(0, type.find(';'));
  if (type != "image/png" && type != "image/jpeg" && type != "image/jpg")
    RefusePicture(kFormat, Format(SEmbeddedKind, {type.empty() ? std::string("no type") : type}));
  if (!base64) RefusePicture(kFormat, SEmbeddedDamaged);
  const std::vector<uint8_t> bytes = Base64(url.substr(comma + 1));
  std::optional<PictureSize> size;
  if (type == "image/png") {
    // ReadPngHeader also gives nothing for a size PictureSizeAllowed rejects, so such a PNG is
    // refused with SEmbeddedDamaged, not SEmbeddedTooLarge.
    if (const auto header = ReadPngHeader(bytes)) size = header->size;
  } else {
    size = JpegSize(bytes);
  }
  // JpegSize passes on a zero side as the file states it, so it is caught here.
  if (!size || size->width < 1 || size->height < 1) RefusePicture(kFormat, SEmbeddedDamaged);
  if (size->width > kMaxSvgEmbeddedSide || size->height > kMaxSvgEmbeddedSide)
    RefusePicture(kFormat, Format(SEmbeddedTooLarge, {static_cast<long long>(size->width),
                                                      static_cast<long long>(size->height),
                                                      static_cast<long long>(kMaxSvgEmbeddedSide)}));
}

bool IsData(std::string_view value) { return value.size() >= 5 && LowerCase(value.substr(0, 5)) == "data:"; }

[[noreturn]] void RefuseOutsideReference(std::string_view value) {
  constexpr size_t kShown = 60;
  std::string shown(value.substr(0, kShown));
  if (value.size() > kShown) shown += "...";
  RefusePicture(kFormat, Format(SOutsideReference, {shown}));
}

// Every href (xlink:href, xi:include's too) must be a fragment or an embedded picture,
// every url() a fragment. librsvg loads nothing outside a document read from memory
// anyway; refusing says so to the player, whose logo would otherwise miss a part
// without a word.
void RefuseOutsideReferences(std::string_view text) {
  for (size_t at = text.find("href"); at != std::string_view::npos; at = text.find("href", at + 4)) {
    // Takes " href" and "xlink:href" but not a longer name such as "data-href".
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1])) && text[at - 1] != ':')
      continue;
    size_t next = text.find_first_not_of(" \t\r\n", at + 4);
    if (next == std::string_view::npos || text[next] != '=') continue;
    next = text.find_first_not_of(" \t\r\n", next + 1);
    if (next == std::string_view::npos || (text[next] != '"' && text[next] != '\'')) continue;
    // Without a closing quote the value runs to the end of the text.
    const size_t end = text.find(text[next], next + 1);
    const std::string_view value = text.substr(next + 1, end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : end - next - 1);
    const std::string_view reference = Trimmed(value);
    if (reference.empty() || reference.front() == '#') continue;
    if (IsData(reference))
      CheckEmbeddedPicture(reference);
    else
      RefuseOutsideReference(value);
  }
  for (size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 4)) {
    std::string_view value = text.substr(at + 4, 256);
    value = value.substr(0, value.find(')'));
    // Leading quotes and white space are skipped, so url('#a') passes and so does an empty url().
    // A data: URL is refused here, unlike in an href.
    const size_t quote = value.find_first_not_of(" \t\r\n\"'");
    if (quote != std::string_view::npos && value[quote] != '#') RefuseOutsideReference(value);
  }
  if (text.find("@import") != std::string_view::npos) RefusePicture(kFormat, SStyleImport);
}

void RefuseUnboundedFilters(std::string_view text) {
  for (const char* primitive : {"feMorphology", "feConvolveMatrix"})
    if (text.find(primitive) != std::string_view::npos)
      RefusePicture(kFormat, Format(SUnboundedFilter, {primitive}));
  for (size_t at = text.find("numOctaves"); at != std::string_view::npos;
       at = text.find("numOctaves", at + 10)) {
    const size_t digits = text.find_first_of("0123456789", at + 10);
    if (digits == std::string_view::npos || digits > at + 14) continue;
    long long octaves = 0;
    // Stopping once the limit is passed keeps a long run of digits from overflowing octaves.
    for (size_t i = digits; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
                            octaves <= kMaxSvgNoiseOctaves;
         ++i)
      octaves = octaves * 10 + (text[i] - '0');
    if (octaves > kMaxSvgNoiseOctaves)
      RefusePicture(kFormat, Format(STooManyOctaves, {static_cast<long long>(kMaxSvgNoiseOctaves)}));
  }
}

// Places a filter is applied: a filter attribute or style property ("filter=", "filter:"),
// but not the <filter> elements themselves.
int64_t CountFilterUses(std::string_view text) {
  int64_t uses = 0;
  for (size_t at = text.find("filter"); at != std::string_view::npos; at = text.find("filter", at + 6)) {
    const size_t next = text.find_first_not_of(" \t\r\n", at + 6);
    // "filter=" and "filter :" count; "<filter id=" does not, as a letter follows the name.
    if (next != std::string_view::npos && (text[next] == '=' || text[next] == ':') &&
        (at == 0 || text[at - 1] != '<'))
      ++uses;
  }
  return uses;
}

}  // namespace

SvgDrawingCost CheckSvgText(std::string_view text) {
  RefuseEntityTricks(text);
  RefuseOutsideReferences(text);
  RefuseUnboundedFilters(text);
  SvgDrawingCost cost;
  cost.elements = CountElements(text);
  if (cost.elements > kMaxSvgElements)
    RefusePicture(kFormat, Format(STooManyElements, {static_cast<long long>(kMaxSvgElements)}));
  cost.filterUses = CountFilterUses(text);
  return cost;
}
