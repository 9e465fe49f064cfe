// Little-endian fields of the files Vexilo reads and writes (BMP, WAD, the logo cache):
// 16- and 32-bit values at a byte pointer, or appended to a byte buffer (a
// std::vector<uint8_t> or a std::string). A reader's caller has made sure the bytes are
// there; a writer's, that there is room.
#pragma once

#include <cstdint>

namespace le {

inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Read32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline int32_t ReadSigned32(const uint8_t* p) { return static_cast<int32_t>(Read32(p)); }

inline void Write16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Write32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class Bytes>
void Append16(Bytes& out, uint16_t v) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(v & 0xFF));
  out.push_back(static_cast<Byte>(v >> 8));
}
template <class Bytes>
void Append32(Bytes& out, uint32_t v) {
  using Byte = typename Bytes::value_type;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<Byte>((v >> (8 * i)) & 0xFF));
}

}  // namespace le
