// MD5 (RFC 1321), the digest by which the game names and verifies the logos of its
// logo cache. It is used here to read and check that cache, not for security.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Md5Digest = std::array<uint8_t, 16>;

// An MD5 over bytes given in pieces.
class Md5 {
 public:
  Md5();
  void Update(const void* bytes, size_t count);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything given; the object is spent afterwards.
  Md5Digest Final();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 4> state_;
  uint64_t length_ = 0;  // bytes given so far
  std::array<uint8_t, 64> pending_{};
  size_t pendingBytes_ = 0;
};

Md5Digest Md5Of(std::string_view bytes);

// 32 lower-case hexadecimal digits.
std::string Md5Hex(const Md5Digest& digest);

// A digest from 32 hexadecimal digits in either letter case; nothing for any other text.
std::optional<Md5Digest> ParseMd5Hex(std::string_view text);
