/*
 * Builds a WAD3 image in memory in one forward pass. BuildWad3 first bounds the lump count and
 * total size, then appends the lumps while noting where each starts, and writes the directory from
 * those notes. The header's directory offset stays zero until the end, when it is patched in
 * place.
 */
#include "tools/qlumpy/wad3_file.h"

#include <cstdint>
#include <cstring>

#include "platform/dospath.h"
#include "platform/little_endian.h"
#include "platform/sysutils.h"

namespace {

void PadTo4(std::vector<uint8_t>& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

}  // namespace

std::vector<uint8_t> BuildWad3(const std::vector<WadLump>& lumps) {
  if (lumps.size() > kMaxWadLumps)
    throw Exception("A WAD holds at most " + IntToStr(static_cast<long long>(kMaxWadLumps)) + " lumps, not " +
                    IntToStr(static_cast<long long>(lumps.size())));
  uint64_t total = wad3::kHeaderBytes + wad3::kEntryBytes * uint64_t{lumps.size()};
  // Three bytes is the most padding a lump can need, so the total never falls short and the 32-bit
  // casts below lose nothing.
  for (const WadLump& lump : lumps) total += lump.data.size() + 3;
  if (total > uint64_t{INT32_MAX}) throw Exception("The WAD would pass 2 GiB, more than its offsets reach");
  std::vector<uint8_t> out(wad3::kMagic.begin(), wad3::kMagic.end());
  le::Append32(out, static_cast<uint32_t>(lumps.size()));
  le::Append32(out, 0);  // directory offset, known at the end
  std::vector<uint32_t> offsets;
  for (const WadLump& lump : lumps) {
    PadTo4(out);
    // Taken after the padding, so the entry points at the lump's first byte: after a 5-byte lump
    // at 12, the next starts at 20.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.insert(out.end(), lump.data.begin(), lump.data.end());
  }
  PadTo4(out);
  const auto directory = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < lumps.size(); ++i) {
    const auto size = static_cast<uint32_t>(lumps[i].data.size());
    le::Append32(out, offsets[i]);
    le::Append32(out, size);  // on disk
    le::Append32(out, size);  // in memory: never compressed
    out.push_back(lumps[i].type);
    out.push_back(0);  // compression
    out.push_back(0);  // pad
    out.push_back(0);
    char name[wad3::kNameBytes] = {};
    // Cutting to 15 leaves at least one zero in the 16 bytes to end the name.
    const std::string upper = UpperCase(lumps[i].name.substr(0, 15));
    std::memcpy(name, upper.data(), upper.size());
    const size_t mark = std::strlen(kBuilderMark);
    // The mark's 6 bytes fit after names of up to 9 characters (9 + 1 + 6 = 16); a longer name
    // goes without it.
    if (lumps[i].marked && upper.size() + 1 + mark <= sizeof name)
      std::memcpy(name + upper.size() + 1, kBuilderMark, mark);
    out.insert(out.end(), name, name + wad3::kNameBytes);
  }
  le::Write32(out.data() + wad3::kDirectoryOffsetAt, directory);
  return out;
}
