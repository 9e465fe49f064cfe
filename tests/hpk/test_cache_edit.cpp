// Changing a logo cache: removing entries keeps every other record and lump byte for
// byte and backs the old cache up first; the writer's own refusals; exporting a logo;
// finding the caches of a game folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "decal/decal_keeping.h"
#include "hpk/cache_edit.h"
#include "hpk/cache_logo.h"
#include "hpk/cache_places.h"
#include "imaging/image_modules.h"
#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "tests/hpk/cache_test_support.h"
#include "tests/support/png_reader.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Runs removal, writing, export and search on real files in a scratch folder. A removal test
// builds a cache, writes it to path_, names entries by index and MD5 through Ref(), and compares
// the file left behind with ExpectedAfterRemoval(), which works the layout out separately from the
// old bytes. XDG_DATA_HOME points into the scratch folder while a test runs, and Backups() lists
// what the removal saved. That variable belongs to the whole process, so TearDown() has to put it
// back.
class CacheFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldData_ = old;
    ::setenv("XDG_DATA_HOME", (drive_.Base() + "/data").c_str(), 1);
    // The folder and file names matter: the backup's name is expected to start with
    // "cstrike-custom-".
    path_ = drive_.Base() + "/Half-Life/cstrike/custom.hpk";
  }
  void TearDown() override {
    // The XDG rules treat an empty value like an unset one, so both are restored by unsetting.
    if (oldData_.empty())
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
  }
  // The references a reader of `built` would hand over.
  static CacheEntryRef Ref(const BuiltCache& built, size_t index) {
    // The MD5 comes from the lump as it was built, so a reference still matches its record after a
    // test has changed built.bytes.
    return {index, Md5Of(built.lumps[index])};
  }
  std::vector<std::string> Backups() const {
    std::vector<std::string> paths;
    // With an error code, a backup folder that does not exist yet gives an empty list instead of
    // an exception.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(DecalBackupFolder(), ignored))
      paths.push_back(e.path().string());
    return paths;
  }

  ScratchDrive drive_;
  std::string oldData_;
  std::string path_;
};

// The cache a removal must leave, laid out here from the old cache's bytes: the kept
// lumps packed from offset 12, then the count and each kept record with its new place.
std::string ExpectedAfterRemoval(const BuiltCache& old, const std::vector<size_t>& kept) {
  // The magic and eight zero bytes make the 12-byte header. The version at 4 is filled in at once,
  // the directory's offset at 8 only when the lumps are laid out.
  std::string bytes = std::string("HPAK", 4) + std::string(8, '\0');
  le::Put32(bytes, 4, 1);
  std::vector<size_t> offsets;
  for (size_t i : kept) {
    offsets.push_back(bytes.size());
    bytes += old.lumps[i];
  }
  // The directory starts where the last kept lump ends, so the size must be taken before the count
  // is appended.
  le::Put32(bytes, 8, static_cast<uint32_t>(bytes.size()));
  bytes += std::string(4, '\0');
  le::Put32(bytes, bytes.size() - 4, static_cast<uint32_t>(kept.size()));
  for (size_t n = 0; n < kept.size(); ++n) {
    // The first 136 of a record's 144 bytes are carried over as they are; only the offset and
    // length in the last 8 are new. With entries 0 and 2 kept, old entry 2 gets offsets[1], which
    // is 12 plus the size of lump 0.
    bytes += old.bytes.substr(old.Record(kept[n]), 136);
    bytes += std::string(8, '\0');
    le::Put32(bytes, bytes.size() - 8, static_cast<uint32_t>(offsets[n]));
    le::Put32(bytes, bytes.size() - 4, static_cast<uint32_t>(old.lumps[kept[n]].size()));
  }
  return bytes;
}

TEST_F(CacheFiles, RemovingKeepsEveryOtherEntryByteForByteAndBacksTheOldCacheUp) {
  const BuiltCache built = BuildLogoCache(ThreeLogos());
  WriteHostFile(path_, built.bytes);
  ::chmod(path_.c_str(), 0640);

  const CacheRemoval removal = RemoveCacheEntries(path_, {Ref(built, 1)});
  EXPECT_EQ(removal.removed, 1u);
  EXPECT_FALSE(removal.fileDeleted);
  const std::string after = ReadHostFile(path_);
  EXPECT_EQ(after, ExpectedAfterRemoval(built, {0, 2}));

  // A fresh read finds both sound, in MD5 order.
  const CacheMemoryBytes memory(after);
  const LogoCache cache = ReadLogoCache(memory);
  EXPECT_TRUE(cache.warnings.empty());
  for (const CacheEntry& entry : cache.entries)
    EXPECT_TRUE(InspectCacheEntry(memory, entry).Ok());

  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // The mask drops the file type bits. 0640 differs from the usual 0644 of a new file, so a mode
  // that was not carried over would show.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_EQ(Backups(), std::vector<std::string>{removal.backupPath});
  EXPECT_EQ(ReadHostFile(removal.backupPath), built.bytes);
  EXPECT_TRUE(fs::path(removal.backupPath).filename().string().starts_with("cstrike-custom-"));
  EXPECT_EQ(fs::path(removal.backupPath).extension(), ".hpk");
}

TEST_F(CacheFiles, RemovingEveryEntryDeletesTheCacheAfterItsBackup) {
  const BuiltCache built = BuildLogoCache(ThreeLogos());
  WriteHostFile(path_, built.bytes);
  // A cache must hold at least one entry, so with all three gone there is no valid file left to
  // write.
  const CacheRemoval removal =
      RemoveCacheEntries(path_, {Ref(built, 0), Ref(built, 1), Ref(built, 2)});
  EXPECT_TRUE(removal.fileDeleted);
  EXPECT_EQ(removal.removed, 3u);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(ReadHostFile(removal.backupPath), built.bytes);
}

TEST_F(CacheFiles, RemovingABrokenEntryLeavesASoundCache) {
  BuiltCache built = BuildLogoCache(ThreeLogos());
  // The record's MD5 stays as it was, so the reference still finds the entry although its lump
  // cannot be read.
  le::Put32(built.bytes, built.OffsetField(2), 0x7FFFFFF0);  // its lump is nowhere
  WriteHostFile(path_, built.bytes);
  RemoveCacheEntries(path_, {Ref(built, 2)});
  EXPECT_EQ(ReadHostFile(path_), ExpectedAfterRemoval(built, {0, 1}));
}

TEST_F(CacheFiles, RemovalRefusesBeforeWritingAnything) {
  const BuiltCache sound = BuildLogoCache(ThreeLogos());
  BuiltCache spoilt = sound;
  // The record of entry 3 keeps the old MD5, so that entry is broken while the first one, which is
  // to be removed, is sound.
  spoilt.bytes[spoilt.lumpOffsets[2] + 50] ^= 1;
  // The bytes are held by reference to the two caches above, which outlive the loop. Index 3 is
  // one past the last entry and comes with a valid MD5, so only the index can cause that refusal;
  // messages count entries from 1.
  struct Case {
    const char* name;
    const std::string& bytes;
    CacheEntryRef ref;
    std::string message;
  } cases[] = {
      {"the cache changed", sound.bytes, {1, Md5Of("another")},
       "The logo cache " + path_ + " changed since it was read: open it again."},
      {"an entry past the end", sound.bytes, {3, Md5Of(sound.lumps[0])},
       "The logo cache " + path_ + " changed since it was read: open it again."},
      {"an entry to keep is broken", spoilt.bytes, Ref(sound, 0),
       "entry 3 of " + path_ + " cannot be kept: its lump does not match its MD5, and the game "
       "deletes a cache for that. Remove it as well."},
  };
  for (const Case& c : cases) {
    WriteHostFile(path_, c.bytes);
    try {
      RemoveCacheEntries(path_, {c.ref});
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
    // A refusal must leave the cache byte for byte as it was and make no backup.
    EXPECT_EQ(ReadHostFile(path_), c.bytes) << c.name;
    EXPECT_TRUE(Backups().empty()) << c.name;
  }
}

TEST_F(CacheFiles, AFolderThatRefusesTheNewCacheStopsTheRemovalBeforeTheBackup) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const BuiltCache built = BuildLogoCache(ThreeLogos());
  WriteHostFile(path_, built.bytes);
  const std::string folder = fs::path(path_).parent_path().string();
  ::chmod(folder.c_str(), 0555);
  // The two lists take both ways a removal can end: one entry gone means a new file, all three
  // gone means the cache is deleted. Each needs write permission on the folder.
  for (const std::vector<CacheEntryRef>& refs :
       {std::vector<CacheEntryRef>{Ref(built, 0)}, {Ref(built, 0), Ref(built, 1), Ref(built, 2)}}) {
    EXPECT_THROW(RemoveCacheEntries(path_, refs), Exception);
    EXPECT_TRUE(Backups().empty());
  }
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(ReadHostFile(path_), built.bytes);
}

TEST_F(CacheFiles, TheWriterRefusesWhatTheGameWouldNotRead) {
  const std::string target = drive_.Base() + "/new.hpk";
  {
    // The inner scope destroys the writer before the folder is searched for leftovers.
    LogoCacheWriter writer(target);
    // 1023 and 131073 lie one byte outside the accepted range of 1024 to 131072. Since both lumps
    // are refused, Commit() has no entry to write and must refuse too.
    EXPECT_THROW(writer.Add(CacheRecord{}, std::string(1023, 'x')), Exception);
    EXPECT_THROW(writer.Add(CacheRecord{}, std::string(131073, 'x')), Exception);
    EXPECT_THROW(writer.Commit(), Exception);
  }
  EXPECT_FALSE(fs::exists(target));
  for (const auto& left : fs::directory_iterator(drive_.Base()))  // no temporary file stays
    EXPECT_FALSE(left.path().filename().string().starts_with(".new.hpk")) << left.path();
}

TEST_F(CacheFiles, ExportWritesTheLumpAndItsInGameLookNamedByMd5) {
  const ImageModules modules;
  const BuiltCache built = BuildLogoCache(ThreeLogos());
  const CacheMemoryBytes memory(built.bytes);
  const LogoCache cache = ReadLogoCache(memory);
  const std::string folder = drive_.Base() + "/out";
  fs::create_directories(folder);
  for (size_t i = 0; i < 3; ++i) {
    // The builder and the reader both keep MD5 order, so index i means the same logo in
    // built.lumps and cache.entries.
    const std::string stem = folder + "/" + Md5Hex(Md5Of(built.lumps[i]));
    EXPECT_EQ(ExportCacheEntry(memory, cache.entries[i], "entry", folder, true),
              (std::vector<std::string>{stem + ".wad", stem + ".png"}));
    EXPECT_EQ(ReadHostFile(stem + ".wad"), built.lumps[i]);
    // The PNG is the look of the WAD file read back, as the in-game look reads files.
    const LookPicture look = DrawInGameLook(ReadLogoFile(stem + ".wad"), LookSettings{});
    const TestPng png = ReadTestPng(ReadHostFile(stem + ".png"));
    EXPECT_EQ(png.width, look.width);
    EXPECT_EQ(png.height, look.height);
    EXPECT_EQ(png.rgb, look.rgb);
    EXPECT_EQ(DrawCacheEntry(memory, cache.entries[i], "entry").rgb, look.rgb);
  }
}

TEST_F(CacheFiles, ABrokenEntryIsNeitherExportedNorDrawn) {
  BuiltCache built = BuildLogoCache(ThreeLogos());
  built.bytes[built.lumpOffsets[0] + 60] ^= 1;
  const CacheMemoryBytes memory(built.bytes);
  const LogoCache cache = ReadLogoCache(memory);
  const std::string folder = drive_.Base() + "/out";
  fs::create_directories(folder);
  EXPECT_THROW(ExportCacheEntry(memory, cache.entries[0], "entry 1", folder, true), EInvalidGraphic);
  // The entry is checked before the first file is written, so not even the WAD appears.
  EXPECT_TRUE(fs::is_empty(folder));
  try {
    DrawCacheEntry(memory, cache.entries[0], "entry 1");
    ADD_FAILURE() << "drawn";
  } catch (const EInvalidGraphic& e) {
    // Only the start is compared, because the digests follow; "entry 1" is the name passed in by
    // the caller.
    EXPECT_TRUE(e.Message().starts_with("entry 1 is broken: the lump's MD5 is ")) << e.Message();
  }
}

TEST_F(CacheFiles, TheCachesOfAGameAreInItsModFoldersInAnyLetterCase) {
  const std::string game = drive_.Base() + "/Half-Life";
  // One byte of content is no valid cache, so a match here rests on the name and place alone.
  WriteHostFile(game + "/valve/CUSTOM.HPK", "x");
  WriteHostFile(game + "/cstrike/custom.hpk", "x");
  WriteHostFile(game + "/custom.hpk", "x");        // not in a mod folder
  fs::create_directories(game + "/tfc");           // no cache
  fs::create_directories(game + "/dod/custom.hpk");  // a folder of that name
  // The result is sorted by path, not by order of creation, and keeps the letter case found on
  // disk.
  EXPECT_EQ(FindLogoCaches(game),
            (std::vector<std::string>{game + "/cstrike/custom.hpk", game + "/valve/CUSTOM.HPK"}));
  EXPECT_TRUE(FindLogoCaches(game + "/missing").empty());
}

}  // namespace
