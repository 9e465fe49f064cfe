/*
 * Collects the largest width and height that a HEIF file's grids, overlays and AV1 sequence
 * headers give, along with two warnings about its items. BoxesIn cuts a byte range into boxes and
 * is applied again to a box's content to go one level down. LargestDeclaredSize first notes where
 * the item boxes lie, then joins them: ItemTypes tells what an id is, ItemData fetches the bytes
 * of the ids that matter, and WidenByStream or CanvasSize takes sizes out of those bytes. Boxes
 * and readers are views into the caller's bytes, while ItemData makes copies. Data that ends early
 * ends the reading at hand quietly, and sizes found before it stay.
 */
#include "picture_formats/heif_declared_sizes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::span<const uint8_t>;

// Makes no range check: callers must know that at + count lies inside bytes. The bytes 01 02 give
// 258; beyond 8 bytes the first ones would be shifted out.
uint64_t BigEndian(Bytes bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

// A box: its type and its content (after the header), inside its parent's bytes.
struct Box {
  // Four characters with no terminating zero, so it is compared by memcmp and not as a C string.
  char type[4];
  // A view, not a copy: it is valid only as long as the bytes that were walked.
  Bytes content;
};

// The boxes in bytes, one after another; the walk stops at the first that does not fit.
std::vector<Box> BoxesIn(Bytes bytes) {
  std::vector<Box> boxes;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    uint64_t size = BigEndian(bytes, at, 4);
    size_t header = 8;
    // A 32-bit size of 1 says that the real size follows the type as 64 bits, which makes the
    // header 16 bytes long; a size of 0 lets the box run to the end of its parent.
    if (size == 1) {
      if (at + 16 > bytes.size()) break;
      size = BigEndian(bytes, at + 8, 8);
      header = 16;
    } else if (size == 0) {
      size = bytes.size() - at;
    }
    // A size below the header's would give a negative content length and, at 0, a walk that never
    // advances. The upper bound is compared with what is left rather than by adding to at, since a
    // 64-bit size could wrap the sum.
    if (size < header || size > bytes.size() - at) break;
    Box box;
    std::memcpy(box.type, bytes.data() + at + 4, 4);
    box.content = bytes.subspan(at + header, static_cast<size_t>(size) - header);
    boxes.push_back(box);
    at += static_cast<size_t>(size);
  }
  return boxes;
}

bool Is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

// Reads big-endian fields of a box's content; past its end, every read fails.
class FieldReader {
 public:
  explicit FieldReader(Bytes bytes) : bytes_(bytes) {}
  std::optional<uint64_t> Read(size_t count) {
    // A count above 8 would not fit the result. This also catches 'iloc' field sizes of 9 to 15,
    // which four bits can express. A failed read leaves the position where it was.
    if (count > 8 || at_ + count > bytes_.size()) return std::nullopt;
    const uint64_t value = BigEndian(bytes_, at_, count);
    at_ += count;
    return value;
  }
  size_t Position() const { return at_; }
  // Moves without a check; if this goes past the end, the next Read of a field fails.
  void Skip(size_t count) { at_ += count; }

 private:
  Bytes bytes_;
  size_t at_ = 0;
};

// The item types by id ('iinf' box); an id given twice makes the file ambiguous.
std::map<uint32_t, std::string> ItemTypes(Bytes iinf, bool& ambiguous) {
  std::map<uint32_t, std::string> types;
  if (iinf.size() < 4) return types;
  // Four bytes of version and flags come first, then the entry count of 2 or 4 bytes. The count
  // itself is not used: the entries are walked as boxes until the content ends.
  const size_t entriesAt = iinf[0] == 0 ? 6 : 8;  // version 0: 16-bit count
  if (iinf.size() < entriesAt) return types;
  for (const Box& infe : BoxesIn(iinf.subspan(entriesAt))) {
    if (!Is(infe, "infe") || infe.content.size() < 4) continue;
    const int version = infe.content[0];
    // Entries before version 2 carry no four-character type, so their ids stay out of the map.
    if (version < 2) continue;
    const size_t idSize = version == 2 ? 2 : 4;
    // Version and flags, id, a 16-bit protection index, then the type. In version 2 the type is at
    // 4 + 2 + 2 = 8, so at least 12 bytes are needed.
    if (infe.content.size() < 4 + idSize + 2 + 4) continue;
    const uint32_t id = static_cast<uint32_t>(BigEndian(infe.content, 4, idSize));
    // The later entry replaces the earlier one below; the flag is what tells the caller that there
    // was a choice.
    if (types.count(id)) ambiguous = true;
    types[id].assign(reinterpret_cast<const char*>(infe.content.data()) + 4 + idSize + 2, 4);
  }
  return types;
}

bool IsPictureType(const std::string& type) {
  return type == "hvc1" || type == "av01" || type == "grid" || type == "iovl" || type == "iden";
}

// Whether a 'dimg' reference ('iref' box) leads to an item that is no picture.
bool DerivesFromNoPicture(Bytes iref, const std::map<uint32_t, std::string>& types) {
  if (iref.size() < 4) return false;
  // Version 0 has 16-bit item ids, later versions 32-bit ones; the width holds for both ends of a
  // reference.
  const size_t idSize = iref[0] == 0 ? 2 : 4;
  for (const Box& reference : BoxesIn(iref.subspan(4))) {
    if (!Is(reference, "dimg")) continue;
    FieldReader in(reference.content);
    const auto from = in.Read(idSize), count = in.Read(2);
    if (!from || !count) return false;  // libheif refuses it whole
    for (uint64_t i = 0; i < *count; ++i) {
      const auto to = in.Read(idSize);
      if (!to) return false;
      const auto type = types.find(static_cast<uint32_t>(*to));
      // An id that 'iinf' does not list counts as no picture too. One such source is enough, so
      // the search ends here.
      if (type == types.end() || !IsPictureType(type->second)) return true;
    }
  }
  return false;
}

// Each item's data by id, its extents joined ('iloc' box; offsets in the file or in
// the 'idat' box), for the items of the wanted types.
using ItemBytes = std::map<uint32_t, std::vector<uint8_t>>;
// Gathers the data in one pass over 'iloc', whose fields have no fixed width: the version and the
// size nibbles read at the start decide how far each later read moves. An early return therefore
// gives up the rest of the box, since the next item's start is unknown, but keeps the items
// already complete.
ItemBytes ItemData(Bytes iloc, Bytes file, Bytes idat,
                   const std::map<uint32_t, std::string>& types, bool& ambiguous) {
  // Holds the ids of unwanted items as well, so that a repeated id is noticed whatever its type.
  std::set<uint64_t> seen;
  ItemBytes items;
  const auto wanted = [&types](uint64_t id) {
    const auto type = types.find(static_cast<uint32_t>(id));
    return type != types.end() &&
           (type->second == "av01" || type->second == "grid" || type->second == "iovl");
  };
  FieldReader in(iloc);
  const auto versionFlags = in.Read(4), sizes = in.Read(1), moreSizes = in.Read(1);
  if (!versionFlags || !sizes || !moreSizes) return items;
  const int version = static_cast<int>(*versionFlags >> 24);
  // Each size is a nibble counting bytes: 0x44 means 4-byte offsets and 4-byte lengths. A size of
  // 0 means that the field is absent and its value is taken as 0.
  const size_t offsetSize = *sizes >> 4, lengthSize = *sizes & 15, baseSize = *moreSizes >> 4;
  // Only versions 1 and 2 give this nibble a meaning, and only they have the construction method
  // read below.
  const size_t indexSize = version == 1 || version == 2 ? (*moreSizes & 15) : 0;
  const auto count = in.Read(version < 2 ? 2 : 4);
  if (!count) return items;
  for (uint64_t item = 0; item < *count; ++item) {
    const auto id = in.Read(version < 2 ? 2 : 4);
    uint64_t method = 0;
    if (version == 1 || version == 2) {
      const auto field = in.Read(2);
      if (!field) return items;
      method = *field & 15;
    }
    const auto reference = in.Read(2), base = baseSize ? in.Read(baseSize) : std::optional<uint64_t>(0);
    const auto extents = in.Read(2);
    if (!id || !reference || !base || !extents) return items;
    if (!seen.insert(*id).second) ambiguous = true;
    std::vector<uint8_t> data;
    for (uint64_t e = 0; e < *extents; ++e) {
      // The extent index is not needed, but it must be read to reach the offset behind it.
      if (indexSize && !in.Read(indexSize)) return items;
      const auto offset = offsetSize ? in.Read(offsetSize) : std::optional<uint64_t>(0);
      const auto length = lengthSize ? in.Read(lengthSize) : std::optional<uint64_t>(0);
      if (!offset || !length) return items;
      // Method 0 counts offsets from the start of the file, 1 from the start of the 'idat'
      // content. Other methods get an empty source, so an extent with a length is passed over.
      const Bytes source = method == 0 ? file : method == 1 ? idat : Bytes{};
      const uint64_t start = *base + *offset;
      // A length of 0 stands for everything from start to the source's end: at start 100 in a
      // source of 250 bytes, size becomes 150.
      const uint64_t size = *length == 0 && start <= source.size() ? source.size() - start : *length;
      // The order matters: only once start is known to be inside can the subtraction not wrap. An
      // extent that does not fit is left out and the remaining ones are still joined.
      if (start > source.size() || size > source.size() - start) continue;
      if (wanted(*id))
        data.insert(data.end(), source.begin() + static_cast<ptrdiff_t>(start),
                    source.begin() + static_cast<ptrdiff_t>(start + size));
    }
    if (wanted(*id)) items[static_cast<uint32_t>(*id)] = std::move(data);
  }
  return items;
}

// AV1 bits, most significant first.
class BitReader {
 public:
  explicit BitReader(Bytes bytes) : bytes_(bytes) {}
  std::optional<uint32_t> Read(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      // Running out in mid-value fails the whole read, though the bits before it are used up;
      // callers give up at that point. A count of 0 yields 0 and uses nothing.
      if (bit_ >= bytes_.size() * 8) return std::nullopt;
      // At bit_ 10 this takes byte 1 shifted right by 5, its third bit from the top.
      value = value << 1 | ((bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1);
      ++bit_;
    }
    return value;
  }
  // uvlc(): leading zeros, then as many bits.
  bool SkipUvlc() {
    int zeros = 0;
    for (;;) {
      const auto bit = Read(1);
      if (!bit) return false;
      if (*bit) break;
      if (++zeros >= 32) return false;
    }
    // The value is not kept, only stepped over: after 0001 three more bits follow, seven in all.
    // With no leading zero this reads 0 bits and succeeds.
    return Read(zeros).has_value();
  }

 private:
  Bytes bytes_;
  size_t bit_ = 0;
};

// The maximum frame of a sequence header OBU's payload.
std::optional<PictureSize> MaximumFrame(Bytes payload) {
  BitReader bits(payload);
  const auto profile = bits.Read(3), still = bits.Read(1), reduced = bits.Read(1);
  if (!profile || !still || !reduced) return std::nullopt;
  // The fields have no markers, so each one before the frame size must be stepped over with its
  // exact width. The reduced form has just a 5-bit level here; the full form has the optional
  // parts below.
  if (*reduced) {
    if (!bits.Read(5)) return std::nullopt;
  } else {
    const auto timing = bits.Read(1);
    if (!timing) return std::nullopt;
    bool decoderModel = false;
    int bufferDelayLength = 0;
    if (*timing) {
      if (!bits.Read(32) || !bits.Read(32)) return std::nullopt;
      const auto equal = bits.Read(1);
      if (!equal || (*equal && !bits.SkipUvlc())) return std::nullopt;
      const auto model = bits.Read(1);
      if (!model) return std::nullopt;
      decoderModel = *model != 0;
      if (decoderModel) {
        const auto delayLength = bits.Read(5);
        if (!delayLength || !bits.Read(32) || !bits.Read(5) || !bits.Read(5)) return std::nullopt;
        // Stored as one less than the length. It is kept because the operating points further down
        // hold two fields of this many bits when a decoder model is present.
        bufferDelayLength = static_cast<int>(*delayLength) + 1;
      }
    }
    const auto displayDelay = bits.Read(1), points = bits.Read(5);
    if (!displayDelay || !points) return std::nullopt;
    // The count is stored less one, hence <=: a stored 0 still means one operating point.
    for (uint32_t i = 0; i <= *points; ++i) {
      const auto idc = bits.Read(12), level = bits.Read(5);
      // A tier bit follows only for levels above 7; reading it for lower ones would shift
      // everything after it.
      if (!idc || !level || (*level > 7 && !bits.Read(1))) return std::nullopt;
      if (decoderModel) {
        const auto present = bits.Read(1);
        if (!present) return std::nullopt;
        if (*present && (!bits.Read(bufferDelayLength) || !bits.Read(bufferDelayLength) ||
                         !bits.Read(1)))
          return std::nullopt;
      }
      if (*displayDelay) {
        const auto present = bits.Read(1);
        if (!present || (*present && !bits.Read(4))) return std::nullopt;
      }
    }
  }
  const auto widthBits = bits.Read(4), heightBits = bits.Read(4);
  if (!widthBits || !heightBits) return std::nullopt;
  // First the number of bits less one, then the side less one in that many bits. A stored 9 means
  // 10 bits, and 1919 in them is a width of 1920. At most 16 bits are read, so no side exceeds
  // 65536 and the int cannot overflow.
  const auto width = bits.Read(static_cast<int>(*widthBits) + 1);
  const auto height = bits.Read(static_cast<int>(*heightBits) + 1);
  if (!width || !height) return std::nullopt;
  return PictureSize{static_cast<int>(*width) + 1, static_cast<int>(*height) + 1};
}

// The sides grow independently: 100 x 20 and 30 x 80 give 100 x 80, which neither picture has. The
// result bounds them all.
void Widen(PictureSize& largest, const PictureSize& size) {
  largest.width = std::max(largest.width, size.width);
  largest.height = std::max(largest.height, size.height);
}

// The output size of a grid's or an overlay's data: after version and flags (and an
// overlay's four 16-bit fill values; a grid's rows and columns), 16-bit sides, 32-bit
// with flag 1.
std::optional<PictureSize> CanvasSize(Bytes data, bool overlay) {
  FieldReader in(data);
  const auto version = in.Read(1), flags = in.Read(1);
  if (!version || !flags) return std::nullopt;
  in.Skip(overlay ? 8 : 2);
  const size_t side = (*flags & 1) ? 4 : 2;
  const auto width = in.Read(side), height = in.Read(side);
  if (!width || !height) return std::nullopt;
  // A 32-bit side can exceed what an int holds and would turn negative in a plain cast, passing
  // for a small one; clamped, it stays enormous.
  const auto clamp = [](uint64_t v) { return static_cast<int>(std::min<uint64_t>(v, INT_MAX)); };
  return PictureSize{clamp(*width), clamp(*height)};
}

// Every sequence header among the OBUs of bytes widens largest.
void WidenByStream(Bytes bytes, PictureSize& largest) {
  size_t at = 0;
  while (at < bytes.size()) {
    // In this header byte bits 3 to 6 are the type, bit 2 announces an extension byte and bit 1 a
    // size field. 0x0A is a sequence header, type 1, with a size and no extension.
    const uint8_t header = bytes[at++];
    const int type = (header >> 3) & 15;
    if (header & 4) ++at;  // the extension byte
    // Without a size field the unit runs to the end of the data.
    uint64_t size = bytes.size() > at ? bytes.size() - at : 0;
    if (header & 2) {  // leb128 size
      size = 0;
      for (int i = 0;; ++i) {
        // Seven bits come from each byte, lowest first, and a set top bit means that more follow:
        // AC 02 is 44 + 2 * 128 = 300. A ninth byte is not accepted.
        if (at >= bytes.size() || i == 8) return;
        const uint8_t byte = bytes[at++];
        size |= uint64_t{byte & 0x7fu} << (7 * i);
        if (!(byte & 0x80)) break;
      }
    }
    if (at > bytes.size() || size > bytes.size() - at) return;
    if (type == 1)
      if (const auto frame = MaximumFrame(bytes.subspan(at, static_cast<size_t>(size))))
        Widen(largest, *frame);
    at += static_cast<size_t>(size);
  }
}

}  // namespace

// The results of several 'meta' boxes add up in one DeclaredSizes: sizes only grow and the flags,
// once set, stay set.
DeclaredSizes LargestDeclaredSize(std::span<const uint8_t> file) {
  DeclaredSizes sizes;
  PictureSize& largest = sizes.largest;
  for (const Box& top : BoxesIn(file)) {
    if (!Is(top, "meta") || top.content.size() < 4) continue;
    // Only noted during the walk and read after it, because the boxes may come in any order while
    // 'iloc' needs the types and 'idat'. Of a box given twice the last one counts; a missing one
    // stays empty and yields nothing.
    Bytes iinf, iloc, idat, iref;
    // 'meta' starts with four bytes of version and flags before its child boxes.
    for (const Box& box : BoxesIn(top.content.subspan(4))) {
      if (Is(box, "iinf")) iinf = box.content;
      if (Is(box, "iref")) iref = box.content;
      if (Is(box, "iloc")) iloc = box.content;
      if (Is(box, "idat")) idat = box.content;
      if (!Is(box, "iprp")) continue;
      for (const Box& ipco : BoxesIn(box.content))
        if (Is(ipco, "ipco"))
          for (const Box& property : BoxesIn(ipco.content))
            if (Is(property, "av1C") && property.content.size() > 4)
              WidenByStream(property.content.subspan(4), largest);
    }
    const std::map<uint32_t, std::string> types = ItemTypes(iinf, sizes.ambiguous);
    if (DerivesFromNoPicture(iref, types)) sizes.derivedFromNoPicture = true;
    for (const auto& [id, data] : ItemData(iloc, file, idat, types, sizes.ambiguous)) {
      // The lookup cannot fail, since ItemData keeps only ids it found in this same map.
      const std::string& type = types.at(id);
      if (type == "av01")
        WidenByStream(data, largest);
      else if (const auto canvas = CanvasSize(data, type == "iovl"))
        Widen(largest, *canvas);
    }
  }
  return sizes;
}
