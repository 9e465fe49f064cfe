/*
 * Decides whether a file's bytes are a logo the engine accepts, and stops at the first broken
 * rule. CheckDecalWadFile looks at the file's kind and size, reads it within the limit and passes
 * the bytes to CheckDecalWad, which goes from the header to the directory entry, the lump, the mip
 * offsets and the palette. That order matters, because each read relies on bounds proved by an
 * earlier test. One DecalWadCheck is filled along the way, so a failed result still carries what
 * was learned before the failure. Warnings and notes never change ok.
 */
#include "decal/decal_wad_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstddef>
#include <cstring>

#include "platform/dospath.h"
#include "platform/little_endian.h"
#include "platform/small_file.h"
#include "wad3/wad3_layout.h"

namespace {

using wad3::kHeaderBytes;
using wad3::kMiptexHeaderBytes;

// No bounds test here or in the two readers below: the caller must already have shown that the
// bytes lie within d.
const uint8_t* BytesAt(const std::string& d, size_t at) {
  return reinterpret_cast<const uint8_t*>(d.data()) + at;
}
uint32_t U32(const std::string& d, size_t at) { return le::Read32(BytesAt(d, at)); }
uint16_t U16(const std::string& d, size_t at) { return le::Read16(BytesAt(d, at)); }

constexpr size_t kPaletteBytes = wad3::kPaletteEntries * 3;

// Shows the low byte only, which is enough because lumpType is filled from a single byte: 0x43
// gives the digits 4 and 3.
std::string Hex(int type) {
  const char digits[] = "0123456789abcdef";
  return std::string("0x") + digits[(type >> 4) & 15] + digits[type & 15];
}

// A lump type that says the other kind than entry 255 does (our builder's types are the
// game's own).
void AddKindRemarks(DecalWadCheck& check) {
  const int said = check.colour ? kWadTypeMiptex : kWadTypeOneColourLogo;
  if (check.lumpType == said) return;
  // Types that agree with the palette have already returned, so a colour type here means that
  // entry 255 is not pure blue, and a one-colour type that it is.
  if (check.lumpType == kWadTypeMiptex)
    check.warnings.push_back(
        "its lump type 0x43 says colour logo, but palette entry 255 is not pure blue: the "
        "engine draws it in one colour, engines that go by the type as a colour logo");
  else if (check.lumpType == kWadTypeOneColourLogo)
    check.warnings.push_back(
        "its lump type 0x40 says one-colour logo, but palette entry 255 is pure blue: the "
        "engine draws it as a colour logo, engines that go by the type in one colour");
  else
    check.notes.push_back("its lump type " + Hex(check.lumpType) +
                          " is neither a colour logo's (0x43) nor a one-colour logo's (0x40)");
}

// Needs width and height already set. A 96 x 128 logo gets only the note on sides over 64; 100 x
// 64 gets both, since 100 leaves 4 over when divided by 16.
void AddSideNotes(DecalWadCheck& check) {
  const std::string size = std::to_string(check.width) + " x " + std::to_string(check.height);
  if (check.width % kMenuSideStep != 0 || check.height % kMenuSideStep != 0)
    check.notes.push_back("the game's own menu makes only sides of 16, 32, ..., 256; the "
                          "engine takes " + size + " all the same");
  if (check.width > kServerFriendlySide || check.height > kServerFriendlySide)
    check.notes.push_back("a side over 64: only servers that turn on their limit for large "
                          "logos (off by default) refuse it");
}

// Works on a copy, so the fields filled so far travel with the broken rule; callers that know
// nothing yet pass an empty one.
DecalWadCheck Broken(DecalWadCheck check, std::string rule) {
  check.ok = false;
  check.brokenRule = std::move(rule);
  return check;
}

}  // namespace

DecalWadCheck CheckDecalWad(const std::string& d) {
  DecalWadCheck check;
  check.bytes = d.size();
  // Comes before the size rule, so a 500-byte text file is faulted for its start and not its
  // length. It also proves that the header fields read below exist.
  if (d.size() < kHeaderBytes || !wad3::StartsAsWad3(d))
    return Broken(check, "it does not start with \"WAD3\"");
  if (d.size() < kMinDecalFileBytes || d.size() > kMaxDecalFileBytes)
    return Broken(check, "the file is " + std::to_string(d.size()) +
                             " bytes; the game takes 1024 to 20480 bytes");
  const uint32_t lumps = U32(d, wad3::kLumpCountAt);
  if (lumps != 1)
    return Broken(check, "it holds " + std::to_string(lumps) + " lumps instead of exactly one");
  const uint64_t directory = U32(d, wad3::kDirectoryOffsetAt);
  // Equality also proves that the whole entry can be read. In a 6294-byte file the directory must
  // start at 6262. The 64-bit sum cannot wrap, however large the stored offset.
  if (directory + wad3::kEntryBytes != d.size())
    return Broken(check, "the directory is not the file's last 32 bytes");

  const uint64_t lumpOffset = U32(d, directory + wad3::kEntryOffsetAt);
  const uint64_t diskSize = U32(d, directory + wad3::kEntryDiskSizeAt);
  const uint64_t size = U32(d, directory + wad3::kEntrySizeAt);
  if (diskSize != size) return Broken(check, "the lump's size differs from its disk size");
  // The lump may end before the directory, so padding between them is accepted.
  if (lumpOffset < kHeaderBytes || lumpOffset + size > directory)
    return Broken(check, "the lump does not lie between the header and the directory");
  if (size < kMiptexHeaderBytes) return Broken(check, "the lump is too small for a picture");

  const std::string lump = d.substr(lumpOffset, size);
  // Goes through uint8_t because char may be signed, which would turn types from 0x80 up into
  // negative numbers.
  check.lumpType = static_cast<uint8_t>(d[directory + wad3::kEntryTypeAt]);
  const uint32_t width = U32(lump, wad3::kMiptexWidthAt);
  const uint32_t height = U32(lump, wad3::kMiptexHeightAt);
  // Tested while still unsigned, so a huge stored value is refused before the casts to int; after
  // this pix is at most 65536.
  if (width < 1 || width > 256 || height < 1 || height > 256)
    return Broken(check, "the picture is " + std::to_string(width) + " x " +
                             std::to_string(height) + "; each side must be 1 to 256");
  check.width = static_cast<int>(width);
  check.height = static_cast<int>(height);

  // The engine's sums, each quarter of the area a whole number.
  const uint64_t pix = uint64_t{width} * height;
  // Each term divides the whole area and drops the remainder, without halving the sides. For 64 x
  // 64 the offsets are 40, 4136, 5160 and 5416; for 10 x 10 they are 40, 140, 165 and 171, the
  // third level taking 6 bytes although 2 x 2 would need 4.
  const uint64_t expected[4] = {kMiptexHeaderBytes, kMiptexHeaderBytes + pix,
                                kMiptexHeaderBytes + pix + pix / 4,
                                kMiptexHeaderBytes + pix + pix / 4 + pix / 16};
  for (int level = 0; level < wad3::kMipLevels; ++level) {
    if (U32(lump, wad3::kMiptexMipOffsetsAt + 4 * static_cast<size_t>(level)) != expected[level])
      return Broken(check, "mip level " + std::to_string(level) + " is not where it belongs");
  }

  const uint64_t countAt = expected[3] + pix / 64;  // after the fourth level
  // Proves that the count can be read and, since the levels come before it, that all four lie
  // inside the lump. For 64 x 64 the count is at 5480.
  if (countAt + 2 > size) return Broken(check, "the palette lies outside the lump");
  const uint16_t colours = U16(lump, countAt);
  if (colours > 256)
    return Broken(check, "the palette has " + std::to_string(colours) + " entries; at most 256");
  if (countAt + 2 + uint64_t{colours} * 3 > size)
    return Broken(check, "the palette lies outside the lump");
  check.paletteCount = colours;

  // All 256 entries, whatever the count; what lies past the lump's end is unknown.
  const size_t paletteAt = countAt + 2;
  // Zeros first, so entries past the lump's end read as black. With 16 colours and the lump ending
  // right after them, 48 bytes are copied, 720 stay 0, and entry 255 is not blue: the logo counts
  // as one-colour, with the warning below.
  check.palette.assign(kPaletteBytes, 0);
  const size_t present = std::min<size_t>(kPaletteBytes, size - paletteAt);
  std::memcpy(check.palette.data(), lump.data() + paletteAt, present);
  const uint8_t* entry255 = check.palette.data() + kPaletteBytes - 3;
  check.colour = entry255[0] == 0 && entry255[1] == 0 && entry255[2] == 255;
  if (present < kPaletteBytes)
    check.warnings.push_back(
        "palette entry 255 lies past the lump's end, so the game reads whatever follows it "
        "in memory and may take the logo for either kind");
  // Both helpers read fields set above: the kind remarks need colour and lumpType, the side notes
  // width and height.
  AddKindRemarks(check);
  AddSideNotes(check);

  // Filled after the last rule, so a broken file comes back without indices. The end of the range
  // is within the lump because the palette was found behind it.
  check.indices.assign(lump.begin() + kMiptexHeaderBytes,
                       lump.begin() + static_cast<std::ptrdiff_t>(kMiptexHeaderBytes + pix));
  check.ok = true;
  return check;
}

DecalWadCheck CheckDecalWadFile(const std::string& path) {
  const std::string host = DosToHostPath(path);
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0)
    return Broken({}, std::string("the file cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Broken({}, "it is not a regular file");
  // A file over the game's limit breaks that rule whatever it holds; its size is enough.
  if (static_cast<uint64_t>(info.st_size) > kMaxDecalFileBytes) {
    DecalWadCheck check;
    // Taken from stat, as the contents are not read. An oversized file is thus faulted for its
    // size even when it is no WAD at all.
    check.bytes = static_cast<size_t>(info.st_size);
    return Broken(check, "the file is " + std::to_string(check.bytes) +
                             " bytes; the game takes 1024 to 20480 bytes");
  }
  // Read through the regular-file reader: the file may have been swapped for a FIFO
  // since the look above.
  const SmallFile file = ReadSmallFile(host, kMaxDecalFileBytes);
  if (!file.read) return Broken({}, "the file cannot be read: " + file.reason);
  return CheckDecalWad(file.bytes);
}

std::string DescribeDecalCheck(const DecalWadCheck& check) {
  if (!check.ok) return check.brokenRule;
  return std::string("ok (") + (check.colour ? "colour" : "one-colour") + ", " +
         std::to_string(check.width) + " x " + std::to_string(check.height) + ", " +
         std::to_string(check.bytes) + " bytes)";
}
