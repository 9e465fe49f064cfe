// What a picture file's first bytes say, judged before the rest is read: the format's
// signature, and the size the header declares against the limits and the file's size
// (picture_limits.h). A file named .png that is no PNG, or one declaring more than it
// can hold, is refused after a few kilobytes however large it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "picture_formats/picture_files.h"
#include "platform/streams.h"

// The bytes a file's start is judged from (or the whole file, when smaller). Fuzz
// builds take a short start, so that the fuzzer's small files reach the paths of files
// larger than theirs.
#ifdef VEXILO_FUZZ_LIMITS
inline constexpr size_t kPictureStartBytes = 256;
#else
inline constexpr size_t kPictureStartBytes = 64 * 1024;
#endif

// Refuses bytes that do not begin with the signature of kind (PNG, JPEG, GIF or WebP)
// with EInvalidGraphic "<format> image is not valid: it does not start with ...".
void CheckPictureSignature(PictureFileKind kind, std::span<const uint8_t> bytes);

// The bytes of a PNG's, WebP's or GIF's picture data, found by walking its chunk or
// block headers: the IDAT chunks of a PNG, the VP8, VP8L, ALPH and ANMF chunks of a
// WebP, the compressed pixels of a GIF's first frame. A file padded with other chunks,
// comments or extensions holds no more picture for them. The whole size for JPEG.
size_t PictureDataBytes(PictureFileKind kind, std::span<const uint8_t> bytes);

// The signature, then the size the header declares where the start holds it: PNG's
// header chunk, GIF's screen, WebP's canvas and JPEG's frame header against the
// limits; for all but JPEG, which may be read at a reduced scale, also against the
// data that must hold it (PictureDataPlausible): the picture data of the start when it
// is the whole file, else dataBytes when the caller has found it (-1: not known), else
// fileBytes. Refuses as the decoder would.
void CheckPictureFileStart(PictureFileKind kind, std::span<const uint8_t> start,
                           int64_t fileBytes, int64_t dataBytes = -1);

// CheckPictureFileStart on the stream's file from its position, with the picture data a
// PNG's or WebP's chunk headers give beyond the start (so that a header followed by a
// gigabyte of padding is refused after a few reads), and its size against
// kMaxPictureFileBytes; the stream is left where it was. For the readers that take a
// file in parts (the rows of picture_rows.h) as PictureFileBytes takes it whole.
void CheckPictureFile(TStream& stream, PictureFileKind kind);

// The kind whose signature the bytes begin with ("BM" for BMP); Unknown for none.
PictureFileKind PictureKindOfStart(std::span<const uint8_t> bytes);

// The format's name as the player knows it: "BMP", "PNG", "JPEG", "GIF", "WebP", "HEIC",
// "AVIF", "SVG".
const char* PictureFormatName(PictureFileKind kind);

// A picture file's bytes in memory, from the stream's position to its end (or the whole
// named file), read only once its first bytes have passed CheckPictureFileStart, with
// the picture data a PNG or WebP's chunk headers give (so that a header followed by a
// gigabyte of padding is refused after a few reads); a file
// over picture_limits.h's kMaxPictureFileBytes is refused unread. The buffer comes from
// the pixel memory (huge pages, not cleared first): a fresh buffer of small pages costs a
// page fault per 4 KiB, which for a large PNG took as long as a fifth of its decoding.
class PictureFileBytes {
 public:
  PictureFileBytes(TStream& stream, PictureFileKind kind);
  PictureFileBytes(const std::string& fileName, PictureFileKind kind);
  ~PictureFileBytes();
  PictureFileBytes(const PictureFileBytes&) = delete;
  PictureFileBytes& operator=(const PictureFileBytes&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
  void Read(TStream& stream, PictureFileKind kind);

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
