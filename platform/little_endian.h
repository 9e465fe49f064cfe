// Little-endian fields of the files Vexilo reads (BMP, WAD): 16- and 32-bit values at a
// byte pointer. The caller has made sure the bytes are there.
#pragma once

#include <cstdint>

namespace le {

inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Read32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline int32_t ReadSigned32(const uint8_t* p) { return static_cast<int32_t>(Read32(p)); }

}  // namespace le
