#include "picture_formats/picture_start.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_limits.h"
#include "picture_formats/svg_decoder.h"
#include "platform/pixel_memory.h"
#include "platform/little_endian.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* SNoDecoder = "Internal error: no decoder for this picture file";
constexpr const char* SDamagedStart = "its first bytes are damaged";

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct FormatStart {
  const char* format;
  const char* noSignature;
};

FormatStart StartOf(PictureFileKind kind) {
  switch (kind) {
    case PictureFileKind::Png: return {"PNG", "it does not start with the PNG signature"};
    case PictureFileKind::Jpeg: return {"JPEG", "it does not start with a JPEG marker"};
    case PictureFileKind::Gif: return {"GIF", "it does not start with the GIF signature"};
    case PictureFileKind::Webp: return {"WebP", "it does not start with the WebP signature"};
    case PictureFileKind::Heic: return {"HEIC", "it does not start with the HEIF signature"};
    case PictureFileKind::Avif: return {"AVIF", "it does not start with the HEIF signature"};
    case PictureFileKind::Svg: return {"SVG", ""};
    case PictureFileKind::Bmp:
    case PictureFileKind::Unknown: break;
  }
  throw EInvalidGraphic(SNoDecoder);
}

bool SignatureFound(PictureFileKind kind, std::span<const uint8_t> bytes) {
  const uint8_t* b = bytes.data();
  switch (kind) {
    case PictureFileKind::Png:
      return bytes.size() >= 8 && std::memcmp(b, kPngSignature, 8) == 0;
    case PictureFileKind::Jpeg:
      return bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    case PictureFileKind::Gif: return bytes.size() >= 6 && std::memcmp(b, "GIF", 3) == 0;
    case PictureFileKind::Webp:
      return bytes.size() >= 12 && std::memcmp(b, "RIFF", 4) == 0 &&
             std::memcmp(b + 8, "WEBP", 4) == 0;
    case PictureFileKind::Heic:
    case PictureFileKind::Avif:
      return bytes.size() >= 12 && std::memcmp(b + 4, "ftyp", 4) == 0;
    case PictureFileKind::Svg: return true;  // text: its checks read the whole document
    case PictureFileKind::Bmp: return bytes.size() >= 2 && b[0] == 'B' && b[1] == 'M';
    case PictureFileKind::Unknown: break;
  }
  return false;
}

uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Every chunk that begins within the start must have a length the format allows and
// a type of four letters, as the decoder requires: a header followed by holes or junk
// is refused before the rest of the file is read.
void CheckPngChunks(std::span<const uint8_t> start) {
  for (size_t at = 8; at + 8 <= start.size();) {
    const uint32_t length = Big32(&start[at]);
    bool letters = length <= 0x7FFFFFFF;
    for (size_t i = at + 4; i < at + 8; ++i)
      letters = letters && ((start[i] | 0x20) >= 'a' && (start[i] | 0x20) <= 'z');
    if (!letters) RefusePicture("PNG", SDamagedStart);
    if (std::memcmp(&start[at + 4], "IEND", 4) == 0) return;
    at += size_t{12} + length;
  }
}

// The picture data of a PNG's or WebP's chunks, summed from their headers alone: header
// reads the 8 bytes of the chunk header at an offset from the file's start (false past
// its end). Up to the end, a PNG's IEND or a chunk type with a zero byte (holes, junk:
// the decoder refuses it there); -1 when the file has more chunks than any picture of
// the largest size needs.
template <class ReadHeader>
int64_t SumPictureChunks(PictureFileKind kind, ReadHeader header) {
  constexpr int kMaxWalkedChunks = 1 << 16;
  const bool png = kind == PictureFileKind::Png;
  int64_t data = 0;
  int64_t at = png ? 8 : 12;
  for (int chunk = 0; chunk < kMaxWalkedChunks; ++chunk) {
    uint8_t h[8];
    if (!header(at, h)) return data;  // the end
    if (std::memchr(h + (png ? 4 : 0), 0, 4) != nullptr) return data;
    if (png) {
      const int64_t length = Big32(h);
      if (std::memcmp(h + 4, "IDAT", 4) == 0) data += length;
      if (std::memcmp(h + 4, "IEND", 4) == 0) return data;
      at += 12 + length;
    } else {
      const int64_t length = le::Read32(h + 4);
      for (const char* picture : {"VP8 ", "VP8L", "ALPH", "ANMF"})
        if (std::memcmp(h, picture, 4) == 0) data += length;
      at += 8 + length + (length & 1);
    }
  }
  return -1;
}

// SumPictureChunks over a file from the stream's begin, one header read at a time, the
// chunks' contents skipped; -1 for kinds other than PNG and WebP.
int64_t WalkPictureData(TStream& stream, PictureFileKind kind, int64_t begin) {
  if (kind != PictureFileKind::Png && kind != PictureFileKind::Webp) return -1;
  return SumPictureChunks(kind, [&](int64_t at, uint8_t* header) {
    stream.Seek(begin + at, TSeekOrigin::soBeginning);
    return stream.Read(header, 8) == 8;
  });
}

// A HEIF file is a chain of boxes from its first byte: each a 32-bit size (1: a 64-bit
// size follows, 0: up to the end) and a type of four printable letters. The chain's
// headers are read with seeks, the boxes' contents skipped, so that a true start followed
// by holes or junk is refused before the file is read whole. A little junk after the
// chain (as damaged files have) is left to libheif, which judges it.
void CheckHeifBoxes(TStream& stream, const char* format, int64_t begin, int64_t size) {
  constexpr int kMaxTopLevelBoxes = 1 << 16;
  constexpr int64_t kJunkLeftToTheDecoder = 64 * 1024;
  constexpr const char* SDamagedBoxes = "its boxes do not chain up to the end of the file";
  int64_t at = 0;
  for (int box = 0; box < kMaxTopLevelBoxes && at < size; ++box) {
    uint8_t header[16];
    stream.Seek(begin + at, TSeekOrigin::soBeginning);
    const int64_t got = stream.Read(header, sizeof header);
    bool letters = got >= 8;
    for (int i = 4; letters && i < 8; ++i) letters = header[i] >= 0x20 && header[i] <= 0x7E;
    if (!letters) break;
    int64_t length = Big32(header);
    if (length == 0) return;  // the last box, up to the end
    if (length == 1) {
      if (got < 16) break;
      const uint64_t large = uint64_t{Big32(header + 8)} << 32 | Big32(header + 12);
      length = large > static_cast<uint64_t>(size) ? -1 : static_cast<int64_t>(large);
    }
    if (length < 8 || length > size - at) break;
    at += length;
  }
  if (size - at > kJunkLeftToTheDecoder) RefusePicture(format, SDamagedBoxes);
}

// The first frame header's sides; false when the start does not reach one.
bool JpegFrameSize(std::span<const uint8_t> start, int64_t* width, int64_t* height) {
  size_t at = 2;
  while (at + 9 <= start.size()) {
    if (start[at] != 0xFF) return false;
    const uint8_t marker = start[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      *height = Big16(&start[at + 5]);
      *width = Big16(&start[at + 7]);
      return true;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
    at += 2 + Big16(&start[at + 2]);
  }
  return false;
}

}  // namespace

PictureFileKind PictureKindOfStart(std::span<const uint8_t> bytes) {
  for (PictureFileKind kind : {PictureFileKind::Bmp, PictureFileKind::Png, PictureFileKind::Jpeg,
                               PictureFileKind::Gif, PictureFileKind::Webp})
    if (SignatureFound(kind, bytes)) return kind;
  return PictureFileKind::Unknown;
}

const char* PictureFormatName(PictureFileKind kind) {
  return kind == PictureFileKind::Bmp ? "BMP" : StartOf(kind).format;
}

void CheckPictureSignature(PictureFileKind kind, std::span<const uint8_t> bytes) {
  const FormatStart start = StartOf(kind);
  if (!SignatureFound(kind, bytes)) RefusePicture(start.format, start.noSignature);
}

size_t PictureDataBytes(PictureFileKind kind, std::span<const uint8_t> bytes) {
  size_t data = 0;
  if (kind == PictureFileKind::Png || kind == PictureFileKind::Webp) {
    const int64_t sum = SumPictureChunks(kind, [&](int64_t at, uint8_t* header) {
      if (at < 0 || static_cast<uint64_t>(at) + 8 > bytes.size()) return false;
      std::memcpy(header, &bytes[static_cast<size_t>(at)], 8);
      return true;
    });
    return sum >= 0 ? static_cast<size_t>(sum) : bytes.size();  // too many chunks: the whole
  }
  if (kind == PictureFileKind::Gif) {
    // The screen and its colour table, then blocks up to the first frame, whose
    // compressed pixels are the data.
    const auto colourTable = [&](size_t flagsAt) {
      return (bytes[flagsAt] & 0x80) != 0 ? size_t{3} << ((bytes[flagsAt] & 7) + 1) : 0;
    };
    if (bytes.size() < 13) return 0;
    size_t at = 13 + colourTable(10);
    const auto subBlocks = [&](bool count) {
      for (; at < bytes.size() && bytes[at] != 0; at += size_t{1} + bytes[at])
        if (count) data += bytes[at];
      ++at;
    };
    while (at < bytes.size()) {
      if (bytes[at] == 0x21) {  // an extension: its label, then its blocks
        at += 2;
        subBlocks(false);
      } else if (bytes[at] == 0x2C && at + 10 < bytes.size()) {  // the first frame
        at += 10 + colourTable(at + 9) + 1;  // descriptor, colour table, code size
        subBlocks(true);
        break;
      } else {
        break;
      }
    }
    return data;
  }
  return bytes.size();
}

void CheckPictureFileStart(PictureFileKind kind, std::span<const uint8_t> start,
                           int64_t fileBytes, int64_t dataBytes) {
  CheckPictureSignature(kind, start);
  const char* format = StartOf(kind).format;
  size_t bytes = static_cast<size_t>(dataBytes >= 0 ? dataBytes : fileBytes);
  if (static_cast<int64_t>(start.size()) == fileBytes) bytes = PictureDataBytes(kind, start);
  switch (kind) {
    case PictureFileKind::Png:
      // Signature, then the header chunk: length, "IHDR", width, height.
      if (start.size() >= 24 && std::memcmp(&start[12], "IHDR", 4) == 0)
        CheckPictureData(format, Big32(&start[16]), Big32(&start[20]), bytes);
      CheckPngChunks(start);
      return;
    case PictureFileKind::Gif: {
      // The screen the frames are put on; 0 x 0 leaves it to the first frame.
      if (start.size() < 10) return;
      const int64_t width = le::Read16(&start[6]), height = le::Read16(&start[8]);
      if (width > 0 && height > 0) CheckPictureData(format, width, height, bytes);
      return;
    }
    case PictureFileKind::Webp: {
      WebPBitstreamFeatures features;
      const VP8StatusCode status = WebPGetFeatures(start.data(), start.size(), &features);
      if (status == VP8_STATUS_OK)
        CheckPictureData(format, features.width, features.height, bytes);
      else if (status != VP8_STATUS_NOT_ENOUGH_DATA)
        RefusePicture(format, SDamagedStart);
      return;
    }
    case PictureFileKind::Jpeg: {
      int64_t width = 0, height = 0;
      // A height of 0 is given later in the file (a DNL marker), which the decoder judges.
      if (JpegFrameSize(start, &width, &height) && height > 0)
        CheckPictureSize(format, width, height);
      return;
    }
    case PictureFileKind::Svg:
      CheckSvgFileBytes(fileBytes);
      return;
    case PictureFileKind::Heic:
    case PictureFileKind::Avif:  // the container's sizes are judged before libheif reads it
    case PictureFileKind::Bmp:
    case PictureFileKind::Unknown: break;
  }
}

void CheckPictureFile(TStream& stream, PictureFileKind kind) {
  const int64_t begin = stream.Position();
  const int64_t size = std::max<int64_t>(stream.Size() - begin, 0);
  if (size > picture::kMaxPictureFileBytes) throw EInvalidGraphic(SPictureFileTooLarge);
  std::vector<uint8_t> start(static_cast<size_t>(std::min<int64_t>(size, kPictureStartBytes)));
  stream.ReadBuffer(start.data(), static_cast<int64_t>(start.size()));
  CheckPictureFileStart(kind, start, size);
  if (kind == PictureFileKind::Heic || kind == PictureFileKind::Avif)
    CheckHeifBoxes(stream, StartOf(kind).format, begin, size);
  if (static_cast<int64_t>(start.size()) < size) {
    const int64_t dataBytes = WalkPictureData(stream, kind, begin);
    if (dataBytes >= 0) CheckPictureFileStart(kind, start, size, dataBytes);
  }
  stream.Seek(begin, TSeekOrigin::soBeginning);
}

PictureFileBytes::PictureFileBytes(TStream& stream, PictureFileKind kind) { Read(stream, kind); }

PictureFileBytes::PictureFileBytes(const std::string& fileName, PictureFileKind kind) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  Read(stream, kind);
}

void PictureFileBytes::Read(TStream& stream, PictureFileKind kind) {
  // The start is judged before memory for the whole file is asked for.
  CheckPictureFile(stream, kind);
  const int64_t size = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  size_ = static_cast<size_t>(size);
  data_ = AllocateUninitializedPixelMemory(std::max<size_t>(size_, 1));
  if (data_ == nullptr) throw EOutOfMemory(SOutOfMemory);
  try {
    stream.ReadBuffer(data_, size);
  } catch (...) {
    FreePixelMemory(data_, std::max<size_t>(size_, 1));
    data_ = nullptr;
    throw;
  }
}

PictureFileBytes::~PictureFileBytes() {
  if (data_ != nullptr) FreePixelMemory(data_, std::max<size_t>(size_, 1));
}
