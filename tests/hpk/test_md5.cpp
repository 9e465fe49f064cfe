// The MD5 against RFC 1321's own test values, fed whole and in pieces, and against the
// system's md5sum on a larger buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "hpk/md5.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace {

// Checks the digest in three ways: known texts through Md5Of, the same bytes fed to Md5 in pieces
// of many lengths, and a large buffer against an outside program. The last test covers reading a
// digest back from its hex form.
struct Md5Case {
  const char* input;
  const char* digest;
};

// RFC 1321, section A.5.
const Md5Case kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, GivesTheRfcSuitesDigests) {
  for (const Md5Case& c : kRfcSuite) EXPECT_EQ(Md5Hex(Md5Of(c.input)), c.digest) << c.input;
}

// Pieces of every length from 1 to 70 cross the 64-byte blocks and the padding's edge.
TEST(Md5Test, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes;
  // Neighbouring 64-byte blocks differ in this pattern, so a block that was skipped or fed twice
  // would change the digest.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 31 % 256);
  // Padding needs 9 bytes, so 55 still fits one 64-byte block and 56 takes a second; 119 and 120
  // are the same edge one block on.
  for (size_t length : {0u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
    const std::string whole = bytes.substr(0, length);
    const Md5Digest expected = Md5Of(whole);
    for (size_t piece = 1; piece <= 70; ++piece) {
      Md5 md5;
      // Length 0 never enters the loop, so Final() is also tried without an Update().
      for (size_t at = 0; at < whole.size(); at += piece)
        md5.Update(std::string_view(whole).substr(at, piece));
      ASSERT_EQ(md5.Final(), expected) << "length " << length << ", pieces of " << piece;
    }
  }
}

TEST(Md5Test, AgreesWithTheSystemsMd5sum) {
  ScratchDrive drive;
  std::string bytes;
  uint32_t state = 7;
  for (int i = 0; i < (1 << 20) + 17; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after few steps.
    bytes += static_cast<char>(state >> 24);
  }
  const std::string path = drive.Base() + "/bytes";
  WriteHostFile(path, bytes);
  const ProcessResult sum = RunProcess("/usr/bin/md5sum", {path});
  ASSERT_EQ(sum.exitStatus, 0) << sum.err;
  EXPECT_EQ(sum.out.substr(0, 32), Md5Hex(Md5Of(bytes)));
}

TEST(Md5Test, ReadsHexInEitherCaseAndNothingElse) {
  const Md5Digest digest = Md5Of("abc");
  EXPECT_EQ(ParseMd5Hex("900150983cd24fb0d6963f7d28e17f72"), digest);
  EXPECT_EQ(ParseMd5Hex("900150983CD24FB0D6963F7D28E17F72"), digest);
  // The refused texts are empty, one digit short, one too long, with a letter that is no hex
  // digit, and 32 characters with a leading space.
  for (const char* text : {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f72a",
                           "900150983cd24fb0d6963f7d28e17f7g", " 900150983cd24fb0d6963f7d28e17f7"})
    EXPECT_FALSE(ParseMd5Hex(text).has_value()) << text;
}

}  // namespace
