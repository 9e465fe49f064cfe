// Little-endian fields of the file formats the tests build and read (BMP, WAD): appended
// to a byte buffer, written in place, read back. The buffers are std::vector<uint8_t> or
// std::string; every byte is taken as unsigned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace le {

inline void Append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}

// Writes the low `bytes` bytes of value at `at`, which must lie inside the buffer.
template <class Buffer>
void Put(Buffer& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.at(at + static_cast<size_t>(i)) = static_cast<typename Buffer::value_type>(value >> (8 * i));
}
template <class Buffer>
void Put16(Buffer& out, size_t at, uint32_t value) { Put(out, at, value, 2); }
template <class Buffer>
void Put32(Buffer& out, size_t at, uint32_t value) { Put(out, at, value, 4); }

// Read16(const uint8_t*) and Read32(const uint8_t*) are the program's own
// (platform/little_endian.h).

// The field at `at`; a field past the end of the buffer throws std::out_of_range.
template <class Buffer>
uint16_t Read16(const Buffer& in, size_t at) {
  static_cast<void>(in.at(at + 1));
  return Read16(reinterpret_cast<const uint8_t*>(in.data()) + at);
}
template <class Buffer>
uint32_t Read32(const Buffer& in, size_t at) {
  static_cast<void>(in.at(at + 3));
  return Read32(reinterpret_cast<const uint8_t*>(in.data()) + at);
}

}  // namespace le
