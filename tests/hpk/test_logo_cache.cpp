// Reading a logo cache: a sound cache gives back what was put in; every broken cache of
// the table is refused, or lists the broken entry, with its rule; hostile caches are
// handled from their header and directory without reading what they claim.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hpk/logo_cache.h"
#include "tests/hpk/cache_test_support.h"
#include "tests/support/scratch_drive.h"

namespace {

// Feeds built and spoilt caches to the reader and compares the exact text of each rule. Faults
// come at two levels: a bad header or directory count makes ReadLogoCache throw for the whole
// cache, while a bad entry is only marked, in its directoryRule or by InspectCacheEntry once its
// lump is looked at, and the others stay usable. Oddities that spoil no entry become warnings.
// Read() drops its byte source on return, so it serves the tests that look at rules and warnings,
// not at lumps. The large caches go through CountingBytes, which puts a ceiling on the bytes asked
// for.
LogoCache Read(const std::string& bytes) {
  const CacheMemoryBytes memory(bytes);
  return ReadLogoCache(memory);
}

TEST(LogoCacheTest, ASoundCacheGivesBackEveryLogoPutIn) {
  const BuiltCache built = BuildLogoCache(ThreeLogos());
  const CacheMemoryBytes memory(built.bytes);
  const LogoCache cache = ReadLogoCache(memory, "custom.hpk");
  EXPECT_EQ(cache.fileBytes, built.bytes.size());
  EXPECT_EQ(cache.directoryOffset, built.directory);
  EXPECT_TRUE(cache.warnings.empty());
  ASSERT_EQ(cache.entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const CacheEntry& entry = cache.entries[i];
    EXPECT_EQ(entry.offset, built.lumpOffsets[i]);
    EXPECT_EQ(entry.length, built.lumps[i].size());
    EXPECT_TRUE(entry.directoryRule.empty()) << entry.directoryRule;
    // These 136 bytes are the record without its last 8, the offset and length, which are compared
    // above.
    EXPECT_EQ(std::string(entry.record.bytes.begin(), entry.record.bytes.end()),
              built.bytes.substr(built.Record(i), 136));
    EXPECT_EQ(entry.record.Name(), "tempdecal.wad");
    EXPECT_EQ(entry.record.Type(), 3);
    EXPECT_EQ(entry.record.Index(), static_cast<int32_t>(i));
    EXPECT_EQ(entry.record.DownloadSize(), static_cast<int32_t>(built.lumps[i].size()));
    EXPECT_EQ(entry.record.Flags(), 4);
    // Player numbers start at 1 and indexes at 0, so a reader that mixed up the two fields would
    // fail here.
    EXPECT_EQ(entry.record.Player(), i + 1);
    EXPECT_EQ(entry.record.Md5(), Md5Of(built.lumps[i]));
    EXPECT_EQ(ReadCacheLump(memory, entry), built.lumps[i]);

    std::string lump;
    // The optional third argument receives the lump, which spares a caller that needs the bytes a
    // second read.
    const EntryVerdict verdict = InspectCacheEntry(memory, entry, &lump);
    EXPECT_TRUE(verdict.Ok()) << verdict.brokenRule;
    EXPECT_TRUE(verdict.lumpRead);
    EXPECT_EQ(lump, built.lumps[i]);
  }
  // The sides and kinds, matched through the lumps' own sizes.
  for (const CacheEntry& entry : cache.entries) {
    const EntryVerdict verdict = InspectCacheEntry(memory, entry);
    const std::string described = DescribeEntryVerdict(verdict);
    // MD5 order, not the order of ThreeLogos(), decides where a logo lands, so the entries are
    // told apart by size.
    if (entry.length == ThreeLogos()[0].size()) {
      EXPECT_EQ(described, "ok (colour, 32 x 32)");
    } else if (entry.length == ThreeLogos()[1].size()) {
      EXPECT_EQ(described, "ok (one-colour, 64 x 48)");
    } else {
      EXPECT_EQ(described, "ok (colour, 96 x 128)");
      // A side over 64 is the normal case: a note of the logo check, never a warning.
      EXPECT_TRUE(verdict.warnings.empty());
    }
  }
}

// ---- The cache as a whole: refused with its rule -------------------------------------

struct RefusedCase {
  const char* name;
  // Gets a copy of the sound cache and changes it in place.
  std::function<void(BuiltCache&)> spoil;
  std::string rule;
};

TEST(LogoCacheTest, RefusesABrokenHeaderOrDirectoryNamingTheRule) {
  const BuiltCache sound = BuildLogoCache(ThreeLogos());
  // The size of the sound cache also fits the messages of the spoilt ones that quote it, as those
  // changes keep the length.
  const std::string size = std::to_string(sound.bytes.size());
  // The numbers sit on the limits. An offset equal to the file size is already outside, and 32769
  // is one entry too many. 0xFFFFFFFF is read as 4294967295 for an offset but as -1 for a count.
  // The sound directory ends the file, so claiming 4 entries instead of 3 overruns it by one
  // record of 144 bytes, and cutting 10 bytes off leaves the 3 entries 10 bytes short.
  const std::vector<RefusedCase> cases = {
      {"shorter than the header", [](BuiltCache& c) { c.bytes.resize(3); },
       "the file is 3 bytes, too short for the 12-byte header"},
      {"another magic", [](BuiltCache& c) { c.bytes[0] = 'X'; }, "it does not start with \"HPAK\""},
      {"version 2", [](BuiltCache& c) { le::Put32(c.bytes, 4, 2); },
       "its version is 2; the game reads version 1"},
      {"directory past the end",
       [](BuiltCache& c) { le::Put32(c.bytes, 8, static_cast<uint32_t>(c.bytes.size())); },
       "the directory's offset " + size +
           " does not lie between the header and the end of the file (" + size + " bytes)"},
      {"directory inside the header", [](BuiltCache& c) { le::Put32(c.bytes, 8, 4); },
       "the directory's offset 4 does not lie between the header and the end of the file (" +
           size + " bytes)"},
      {"directory offset 0xFFFFFFFF", [](BuiltCache& c) { le::Put32(c.bytes, 8, 0xFFFFFFFF); },
       "the directory's offset 4294967295 does not lie between the header and the end of the "
       "file (" + size + " bytes)"},
      {"no entries", [](BuiltCache& c) { le::Put32(c.bytes, c.directory, 0); },
       "the directory holds 0 entries; a cache holds 1 to 32768"},
      {"a negative count", [](BuiltCache& c) { le::Put32(c.bytes, c.directory, 0xFFFFFFFF); },
       "the directory holds -1 entries; a cache holds 1 to 32768"},
      {"32769 entries", [](BuiltCache& c) { le::Put32(c.bytes, c.directory, 32769); },
       "the directory holds 32769 entries; a cache holds 1 to 32768"},
      {"a count that lies", [](BuiltCache& c) { le::Put32(c.bytes, c.directory, 4); },
       "the directory's 4 entries run 144 bytes past the end of the file"},
      {"a directory cut short", [](BuiltCache& c) { c.bytes.resize(c.bytes.size() - 10); },
       "the directory's 3 entries run 10 bytes past the end of the file"},
  };
  for (const RefusedCase& c : cases) {
    BuiltCache cache = sound;
    c.spoil(cache);
    try {
      const CacheMemoryBytes memory(cache.bytes);
      ReadLogoCache(memory, "custom.hpk");
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ELogoCacheRefused& e) {
      // Rule() is the bare reason; Message() puts the file name given to the reader and a fixed
      // opening in front of it.
      EXPECT_EQ(e.Rule(), c.rule) << c.name;
      EXPECT_EQ(e.Message(), "custom.hpk is not a logo cache the game reads: " + c.rule) << c.name;
    }
  }
}

// ---- One entry broken: listed with its rule, the others sound -----------------------

// A row with logos of its own breaks its first logo, wherever MD5 order puts it.
constexpr size_t kFirstLogo = 99;

// The expected rule is a function of the spoilt cache, because many texts quote lump sizes,
// offsets or digests that are known only once the cache is built. The lumps member still holds the
// logos as they were put in, whatever spoil did to the bytes.
struct BrokenEntryCase {
  const char* name;
  std::function<std::vector<std::string>()> logos;  // empty: ThreeLogos()
  std::function<void(BuiltCache&)> spoil;
  size_t entry;  // from 0, or kFirstLogo
  std::function<std::string(const BuiltCache&)> rule;
};

std::string Text(const std::string& text) { return text; }

TEST(LogoCacheTest, ListsABrokenEntryWithItsRuleAndKeepsTheOthersReadable) {
  auto wadWithTwoLumps = [] {
    std::string wad = SeededLogoWad(32, 32, 9);
    // Bytes 4 to 7 of a WAD hold its lump count. They are changed before the cache is built, so
    // the record's MD5 and size match the altered WAD and the check gets as far as the logo
    // itself.
    le::Put32(wad, 4, 2);
    return std::vector<std::string>{wad, SeededLogoWad(32, 32, 10), SeededLogoWad(32, 32, 11)};
  };
  auto bigWad = [] {
    std::string wad = SeededLogoWad(32, 32, 12);
    // 30000 bytes pass the cache's limit of 131072 but not the logo file's 20480, so the logo's
    // rule is the one that must answer.
    wad.resize(30000);
    return std::vector<std::string>{wad, SeededLogoWad(32, 32, 13), SeededLogoWad(32, 32, 14)};
  };
  auto notWad = [] {
    // 2000 bytes are within the cache's 1024 to 131072, so the length rule does not catch this
    // lump before the missing magic does.
    std::string text(2000, 'x');
    return std::vector<std::string>{text, SeededLogoWad(32, 32, 15), SeededLogoWad(32, 32, 16)};
  };
  const std::vector<BrokenEntryCase> cases = {
      {"a lump past the directory", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.OffsetField(1), static_cast<uint32_t>(c.directory)); },
       1,
       [](const BuiltCache& c) {
         // The data ends where the directory begins, so an offset equal to the directory's is the
         // first one outside.
         return "the lump (" + std::to_string(c.lumps[1].size()) + " bytes at offset " +
                std::to_string(c.directory) +
                ") lies outside the data between the header and the directory";
       }},
      {"a lump inside the header", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.OffsetField(0), 0); }, 0,
       [](const BuiltCache& c) {
         return "the lump (" + std::to_string(c.lumps[0].size()) +
                " bytes at offset 0) lies outside the data between the header and the directory";
       }},
      {"a length that runs past the end", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.LengthField(2), 0xFFFFFFF0); }, 2,
       [](const BuiltCache& c) {
         // 0xFFFFFFF0 is 16 short of 2 to the 32nd, so a sum kept in 32 bits would wrap: offset
         // 5000 plus this length would give 4984, which looks valid. The check must not be fooled
         // by that.
         return "the lump (4294967280 bytes at offset " + std::to_string(c.lumpOffsets[2]) +
                ") lies outside the data between the header and the directory";
       }},
      {"a lump under 1 KiB", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.LengthField(0), 1000); }, 0,
       [](const BuiltCache&) { return Text("the lump is 1000 bytes; the game takes 1024 to 131072"); }},
      {"a resource of another type", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.Record(2) + 64, 2); }, 2,
       [](const BuiltCache&) { return Text("the record's type is 2; a logo's is 3"); }},
      {"a download size that differs", nullptr,
       [](BuiltCache& c) { le::Put32(c.bytes, c.Record(1) + 72, 5); }, 1,
       [](const BuiltCache& c) {
         // The size is held twice, in the record at byte 72 and as the length at the record's end.
         // Only the first is changed here, so the lump itself can still be found.
         return "the record gives 5 bytes, the lump has " + std::to_string(c.lumps[1].size());
       }},
      {"a lump whose MD5 differs", nullptr,
       [](BuiltCache& c) { c.bytes[c.lumpOffsets[1] + 100] ^= 1; }, 1,
       [](const BuiltCache& c) {
         // The same bit is flipped in a copy of the original lump, which gives the digest the
         // reader must arrive at.
         std::string spoilt = c.lumps[1];
         spoilt[100] ^= 1;
         return "the lump's MD5 is " + Md5Hex(Md5Of(spoilt)) + ", not the record's " +
                Md5Hex(Md5Of(c.lumps[1]));
       }},
      {"a lump that is no WAD", notWad, [](BuiltCache&) {}, kFirstLogo,
       [](const BuiltCache&) { return Text("the lump is not a logo WAD: it does not start with \"WAD3\""); }},
      {"a WAD of two lumps", wadWithTwoLumps, [](BuiltCache&) {}, kFirstLogo,
       [](const BuiltCache&) {
         return Text("the lump is not a logo the game takes: it holds 2 lumps instead of exactly one");
       }},
      {"a WAD too large for a logo", bigWad, [](BuiltCache&) {}, kFirstLogo,
       [](const BuiltCache&) { return Text("the lump is 30000 bytes; a logo file has at most 20480"); }},
  };
  for (const BrokenEntryCase& c : cases) {
    const std::vector<std::string> logos = c.logos ? c.logos() : ThreeLogos();
    BuiltCache cache = BuildLogoCache(logos);
    c.spoil(cache);
    size_t broken = c.entry;
    // Looks up where MD5 order has put the first logo. 99 is no index of a three-entry cache, so
    // it can stand for "not known yet"; a row with a fixed index skips the loop.
    for (size_t i = 0; broken == kFirstLogo && i < cache.lumps.size(); ++i)
      if (cache.lumps[i] == logos[0]) broken = i;
    const CacheMemoryBytes memory(cache.bytes);
    const LogoCache read = ReadLogoCache(memory);
    ASSERT_EQ(read.entries.size(), 3u) << c.name;
    for (size_t i = 0; i < 3; ++i) {
      // The sound entries are inspected as well, so a fault that spread to its neighbours would
      // fail the row.
      const EntryVerdict verdict = InspectCacheEntry(memory, read.entries[i]);
      if (i == broken)
        EXPECT_EQ(verdict.brokenRule, c.rule(cache)) << c.name;
      else
        EXPECT_TRUE(verdict.Ok()) << c.name << ", entry " << i + 1 << ": " << verdict.brokenRule;
    }
  }
}

TEST(LogoCacheTest, OverlappingLumpsNameEachOther) {
  BuiltCache cache = BuildLogoCache(ThreeLogos());
  // Entry 3's lump starts inside entry 1's.
  le::Put32(cache.bytes, cache.OffsetField(2), static_cast<uint32_t>(cache.lumpOffsets[0] + 100));
  // The length must lie within 1024 to 131072 and agree with the size in the record, or another
  // rule would be reported instead of the overlap. The moved lump covers bytes 100 to 1599 of
  // entry 1's lump and does not reach entry 2.
  le::Put32(cache.bytes, cache.LengthField(2), 1500);
  le::Put32(cache.bytes, cache.Record(2) + 72, 1500);
  const LogoCache read = Read(cache.bytes);
  EXPECT_EQ(read.entries[0].directoryRule, "the lump overlaps the lump of entry 3");
  EXPECT_EQ(read.entries[2].directoryRule, "the lump overlaps the lump of entry 1");
  EXPECT_EQ(read.entries[1].directoryRule, "");
}

TEST(LogoCacheTest, WarnsOfWhatKeepsNoEntryFromBeingRead) {
  const BuiltCache sound = BuildLogoCache(ThreeLogos());
  {
    BuiltCache swapped = sound;  // entries 1 and 2 change places in the directory
    // Whole records move, offset and length included, so each still points to its own lump and
    // only the order is wrong. Both copies read from the sound cache, since the first one
    // overwrites a record that the second needs.
    std::copy_n(sound.bytes.begin() + static_cast<long>(sound.Record(0)), 144,
                swapped.bytes.begin() + static_cast<long>(swapped.Record(1)));
    std::copy_n(sound.bytes.begin() + static_cast<long>(sound.Record(1)), 144,
                swapped.bytes.begin() + static_cast<long>(swapped.Record(0)));
    EXPECT_EQ(Read(swapped.bytes).warnings,
              std::vector<std::string>{"the entries are not in MD5 order (entry 2 sorts before entry 1)"});
  }
  {
    const std::string logo = SeededLogoWad(32, 32, 1);
    // Equal digests give this one warning and do not count as out of order too.
    EXPECT_EQ(Read(BuildLogoCache({logo, logo}).bytes).warnings,
              std::vector<std::string>{"entry 1 and entry 2 have the same MD5"});
  }
  EXPECT_EQ(Read(sound.bytes + "tail").warnings,
            std::vector<std::string>{"the file goes on for 4 bytes after the directory"});
}

// ---- Hostile caches: handled from the header and directory ---------------------------

TEST(LogoCacheTest, ThirtyTwoThousandEntriesOfGarbageAreAllBrokenAfterFewReads) {
  // 32768 is the highest count the reader accepts.
  const std::string bytes = GarbageCache(32768, 4096);
  const CacheMemoryBytes memory(bytes);
  const CountingBytes counting(memory);
  const LogoCache cache = ReadLogoCache(counting);
  ASSERT_EQ(cache.entries.size(), 32768u);
  for (const CacheEntry& entry : cache.entries)
    ASSERT_FALSE(InspectCacheEntry(counting, entry).Ok());
  // The allowance is the file's size once plus 4 bytes for each entry, 131072 in all.
  // CountingBytes adds up the lengths asked for, so a request for a huge claimed lump would break
  // the limit even if few bytes came back.
  EXPECT_LT(counting.read, bytes.size() + 32768u * 4);
}

// A 2 GiB file of holes whose directory claims 16384 lumps of 128 KiB, each where it
// may lie: every lump is found to be no WAD from its first four bytes.
TEST(LogoCacheTest, ASparseTwoGigabyteCacheIsReadFromItsDirectoryAndFirstBytes) {
  ScratchDrive drive;
  const std::string path = drive.Base() + "/custom.hpk";
  constexpr uint32_t kLumps = 16384, kLump = 131072;
  // 16384 lumps of 131072 bytes are exactly 2 GiB. With the 12-byte header added and 4096 taken
  // off, the directory starts at 2147479564.
  const uint64_t directory = 12 + uint64_t{kLumps} * kLump - 4096;  // the last lump pokes in: broken
  ASSERT_TRUE(WriteSparseCache(path, kLumps, kLump, directory));
  const CacheFileBytes file(path);
  // The count and 16384 records of 144 bytes add 2359300 bytes after the directory's offset, which
  // takes the file past 2 GiB although the directory starts below it.
  ASSERT_GT(file.Size(), uint64_t{2} << 30);
  const CountingBytes counting(file);
  const LogoCache cache = ReadLogoCache(counting, path);
  ASSERT_EQ(cache.entries.size(), kLumps);
  EXPECT_NE(cache.entries.back().directoryRule, "");
  // The last entry is left out, as its directory rule has been checked already.
  for (size_t i = 0; i + 1 < cache.entries.size(); ++i) {
    const EntryVerdict verdict = InspectCacheEntry(counting, cache.entries[i]);
    // Holes in a file read as zeros, so the magic cannot match, and the other bytes of the lump
    // need not be fetched.
    ASSERT_EQ(verdict.brokenRule, "the lump is not a logo WAD: it does not start with \"WAD3\"");
    ASSERT_FALSE(verdict.lumpRead);
  }
  // Header, count, records, four bytes for each lump and 4 to spare make 2424852 bytes, a little
  // over a thousandth of the file.
  EXPECT_LT(counting.read, 12 + 4 + 144 * kLumps + 4 * kLumps + 4);
}

TEST(LogoCacheTest, AFileThatIsNoRegularFileIsNotOpened) {
  ScratchDrive drive;
  try {
    // Opening a folder for reading can succeed on Linux, so the missing file below would not cover
    // this case.
    CacheFileBytes folder(drive.Base());
    ADD_FAILURE() << "a folder was opened";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + drive.Base());
  }
  EXPECT_THROW(CacheFileBytes(drive.Base() + "/missing.hpk"), EFOpenError);
}

}  // namespace
