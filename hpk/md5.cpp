// MD5 as RFC 1321 gives it: 64-byte blocks in four rounds of sixteen steps, the length in
// bits appended after a 0x80 byte and zeros, the state read out little-endian.
#include "hpk/md5.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace {

// floor(abs(sin(i + 1)) * 2^32), the RFC's table T.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

// The rotation of each step, four per round.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must lie between 1 and 31, since a shift by 32 is undefined; the table's rotations run from 4
// to 23. Example: 0x80000001 rotated by 4 gives 0x00000018.
constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// Takes exactly 64 bytes at block and folds them into the state; the callers see to it that so
// many are there.
void Md5::Block(const uint8_t* block) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = le::Read32(block + 4 * i);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    uint32_t mixed = 0;
    int word = 0;
    // Each round uses all sixteen words once, in its own order. Round 1 starts at step 16 with
    // word (5 * 16 + 1) % 16 = 1, then goes on to 6, 11 and 0.
    switch (round) {
      case 0: mixed = (b & c) | (~b & d); word = step; break;
      case 1: mixed = (d & b) | (~d & c); word = (5 * step + 1) % 16; break;
      case 2: mixed = b ^ c ^ d; word = (3 * step + 5) % 16; break;
      default: mixed = c ^ (b | ~d); word = (7 * step) % 16; break;
    }
    const uint32_t sum = a + mixed + kSines[step] + words[word];
    // The order matters: each variable takes its neighbour's old value, and b changes last because
    // both c and the new b need the old one.
    a = d;
    d = c;
    c = b;
    b = b + RotateLeft(sum, kShifts[round][step % 4]);
  }
  // The block's result is added to the state it started from, modulo 2^32, so each block depends
  // on those before it.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void Md5::Update(const void* bytes, size_t count) {
  const auto* in = static_cast<const uint8_t*>(bytes);
  length_ += count;
  // Bytes left from the last call come first in the block. With 10 pending and 70 given, 54
  // complete a block and the other 16 wait in pending_.
  if (pendingBytes_ > 0) {
    const size_t take = std::min(count, pending_.size() - pendingBytes_);
    std::memcpy(pending_.data() + pendingBytes_, in, take);
    pendingBytes_ += take;
    in += take;
    count -= take;
    if (pendingBytes_ < pending_.size()) return;
    Block(pending_.data());
    pendingBytes_ = 0;
  }
  // Whole blocks are taken straight from the input. Fewer than 64 bytes remain afterwards, so
  // pending_ is never left full between calls, and the padding in Final relies on that.
  for (; count >= 64; in += 64, count -= 64) Block(in);
  std::memcpy(pending_.data(), in, count);
  pendingBytes_ = count;
}

Md5Digest Md5::Final() {
  // Taken before the padding, because Update counts the padding bytes in length_ too.
  const uint64_t bits = length_ * 8;
  const uint8_t one = 0x80;
  // Three bytes of input get 0x80 and 52 zeros to reach 56. With 60 bytes the 0x80 makes 61, so
  // the zeros first fill that block and then run to 56 in a second one.
  Update(&one, 1);
  const uint8_t zero = 0;
  while (pendingBytes_ != 56) Update(&zero, 1);
  uint8_t lengthBytes[8];
  for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  // These eight bytes complete the block, so Update processes it at once and the state is final
  // when it is read out below.
  Update(lengthBytes, 8);
  Md5Digest digest{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
  return digest;
}

Md5Digest Md5Of(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.Final();
}

std::string Md5Hex(const Md5Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::optional<Md5Digest> ParseMd5Hex(std::string_view text) {
  // The length is settled first, so the loop can index 32 characters without further checks.
  if (text.size() != 32) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Md5Digest digest{};
  for (size_t i = 0; i < 16; ++i) {
    // Two digits make a byte, the high one first: "7a" gives 7 * 16 + 10 = 122. Any other
    // character yields -1, which is refused before the two are combined.
    const int high = value(text[2 * i]), low = value(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return digest;
}
