// Fuzz target: qlumpy's BMP reader and the masked-decal remap on arbitrary bytes. Any
// input must either decode or raise Exception; nothing may read out of bounds.
#include <cstddef>
#include <cstdint>

#include "platform/sysutils.h"
#include "tools/qlumpy/indexed_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    IndexedPicture picture = DecodeIndexedBmp(data, size);
    ApplyDecalMask(picture);
  } catch (const Exception&) {
  }
  return 0;
}
