/*
 * Reads through a TFileStream into a buffer one byte larger than the limit, and reports an open
 * failure or an oversized file as a reason with empty bytes.
 */
#include "platform/small_file.h"

#include "platform/file_replacement.h"
#include "platform/streams.h"

namespace {

// "1 MiB", "64 KiB" or "100 bytes".
std::string SizeWords(size_t bytes) {
  // Only exact multiples take the larger unit: 1572864 bytes is no whole MiB, so it gives "1536
  // KiB".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes) {
  SmallFile file;
  try {
    TFileStream stream(path, TFileStream::Mode::OpenRead);
    // The extra byte reveals an oversized file: with a limit of 65536, receiving 65537 bytes means
    // refusal.
    file.bytes.resize(maxBytes + 1);
    const int64_t got = stream.Read(file.bytes.data(), static_cast<int64_t>(file.bytes.size()));
    file.bytes.resize(static_cast<size_t>(got));
  } catch (const EFileOpenFailure& failure) {
    file.bytes.clear();
    file.reason = failure.Reason();
    return file;
  }
  if (file.bytes.size() > maxBytes) {
    file.bytes.clear();
    file.reason = "it is larger than " + SizeWords(maxBytes);
    return file;
  }
  file.read = true;
  return file;
}
