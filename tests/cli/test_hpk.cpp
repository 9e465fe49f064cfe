// vexilo-make hpk as an admin runs it: the listing and the extracted files are the logos
// put into the cache; remove leaves the others for a passing check; every refusal has
// its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/logo_cache_builder.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Builds a logo cache of three known WADs in a scratch drive, runs the hpk commands on it and
// compares what comes out with what was put in. SetUp writes the cache file and keeps the
// builder's record of it in built_, which the tests use to work out the expected MD5s, entry
// numbers and bytes. Hpk runs the tool with its data folder inside the drive, where remove leaves
// its backup. Extracted files go to one out folder, which OutFiles lists.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

// One logo put into the cache, with the texts that its line in the listing must show for it.
struct Logo {
  std::string wad;
  std::string sides;
  std::string kind;
};

// Made anew at each call, so the tests rely on SeededLogoWad giving the same bytes for the same
// arguments. The order here is not taken as the order in the cache: a listed logo is matched by
// its MD5.
std::vector<Logo> Logos() {
  return {{SeededLogoWad(32, 32, 1), "32x32", "colour"},
          {SeededLogoWad(64, 48, 2, false), "64x48", "one-colour"},
          {SeededLogoWad(96, 128, 3), "96x128", "colour"}};
}

class CliHpk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> wads;
    for (const Logo& logo : Logos()) wads.push_back(logo.wad);
    built_ = BuildLogoCache(wads);
    // The folder and the file name both matter, since the backup made by remove is expected to
    // start with "cstrike-custom-".
    cache_ = drive_.Base() + "/cstrike/custom.hpk";
    WriteHostFile(cache_, built_.bytes);
  }
  // An empty list runs the bare group, "vexilo-make hpk", which has a refusal of its own.
  ProcessResult Hpk(std::vector<std::string> args) {
    args.insert(args.begin(), "hpk");
    return RunProcess(kTool, args, {"XDG_DATA_HOME=" + drive_.Base() + "/data"});
  }
  std::string Out(const std::string& name) const { return drive_.Base() + "/out/" + name; }
  // A folder that was never made gives an empty set, and a set spares the tests the unspecified
  // order of a directory walk.
  std::set<std::string> OutFiles() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(drive_.Base() + "/out", ignored))
      names.insert(e.path().filename().string());
    return names;
  }

  ScratchDrive drive_;
  // lumps[n] is the WAD of entry n + 1, and lumpOffsets[n] is where it starts in bytes. The record
  // keeps describing the cache as built, even after a test has changed the file.
  BuiltCache built_;
  std::string cache_;
};

TEST_F(CliHpk, ListShowsEachLogoPutIn) {
  const ProcessResult r = Hpk({"list", cache_});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("#")) << line;
  std::set<std::string> seen;
  // Counting starts at 1, as the entry numbers do; the header line has been read already.
  for (size_t n = 1; std::getline(lines, line); ++n) {
    std::istringstream fields(line);
    std::string number, md5, bytes, sides, kind, verdict;
    // Reading by words makes the test independent of the column padding. verdict gets only the
    // first word of the last column.
    fields >> number >> md5 >> bytes >> sides >> kind >> verdict;
    EXPECT_EQ(number, std::to_string(n));
    bool found = false;
    for (const Logo& logo : Logos()) {
      if (Md5Hex(Md5Of(logo.wad)) != md5) continue;
      found = true;
      EXPECT_EQ(bytes, std::to_string(logo.wad.size()));
      EXPECT_EQ(sides, logo.sides);
      EXPECT_EQ(kind, logo.kind);
      EXPECT_TRUE(verdict.starts_with("ok")) << line;
    }
    EXPECT_TRUE(found) << line;
    seen.insert(md5);
  }
  // Each line was matched to a logo above, so three different MD5s mean that none is missing.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CliHpk, ExtractWritesTheWadsPutInNamedByMd5) {
  const ProcessResult all = Hpk({"extract", cache_, "--to", drive_.Base() + "/out"});
  ASSERT_EQ(all.exitStatus, 0) << all.err;
  std::set<std::string> expected;
  for (const Logo& logo : Logos()) {
    const std::string name = Md5Hex(Md5Of(logo.wad)) + ".wad";
    expected.insert(name);
    EXPECT_EQ(ReadHostFile(Out(name)), logo.wad);
  }
  EXPECT_EQ(OutFiles(), expected);

  // By number and by MD5 in capitals; with --png, the picture preview makes of the WAD.
  fs::remove_all(drive_.Base() + "/out");
  std::string md5 = Md5Hex(Md5Of(built_.lumps[2]));
  // Only the letters a to f change; toupper leaves digits as they are.
  for (char& c : md5) c = static_cast<char>(std::toupper(c));
  const ProcessResult some = Hpk({"extract", cache_, "1", md5, "--to", drive_.Base() + "/out", "--png"});
  ASSERT_EQ(some.exitStatus, 0) << some.err;
  const std::string first = Md5Hex(Md5Of(built_.lumps[0]));
  const std::string third = Md5Hex(Md5Of(built_.lumps[2]));
  // Entry 2 was not asked for and must be absent. The names are in small letters even for the
  // entry asked for in capitals.
  EXPECT_EQ(OutFiles(), (std::set<std::string>{first + ".wad", first + ".png", third + ".wad",
                                                third + ".png"}));
  // The previews are written into the same folder, so this loop has to come after the comparison
  // of OutFiles.
  for (const std::string& stem : {first, third}) {
    const ProcessResult preview =
        RunProcess(kTool, {"preview", Out(stem + ".wad"), Out(stem + "-preview.png")});
    ASSERT_EQ(preview.exitStatus, 0) << preview.err;
    EXPECT_EQ(ReadHostFile(Out(stem + ".png")), ReadHostFile(Out(stem + "-preview.png")));
  }
}

TEST_F(CliHpk, RemoveKeepsTheOthersAndAFreshCheckPasses) {
  // The middle entry, so one survivor comes before it and one after, and both are compared byte
  // for byte at the end.
  const std::string gone = Md5Hex(Md5Of(built_.lumps[1]));
  const ProcessResult r = Hpk({"remove", cache_, gone});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("removed entry 2 (" + gone + ")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the old cache is kept as " + drive_.Base() + "/data/vexilo/backups/cstrike-custom-"),
            std::string::npos)
      << r.out;

  const ProcessResult check = Hpk({"check", cache_});
  EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  EXPECT_EQ(check.out, cache_ + ": ok (2 entries)\n");
  ASSERT_EQ(Hpk({"extract", cache_, "--to", drive_.Base() + "/out"}).exitStatus, 0);
  EXPECT_EQ(OutFiles(), (std::set<std::string>{Md5Hex(Md5Of(built_.lumps[0])) + ".wad",
                                                Md5Hex(Md5Of(built_.lumps[2])) + ".wad"}));
  EXPECT_EQ(ReadHostFile(Out(Md5Hex(Md5Of(built_.lumps[0])) + ".wad")), built_.lumps[0]);
  EXPECT_EQ(ReadHostFile(Out(Md5Hex(Md5Of(built_.lumps[2])) + ".wad")), built_.lumps[2]);
}

TEST_F(CliHpk, ABrokenEntryIsNamedAndTheOthersStillExtract) {
  std::string bytes = built_.bytes;
  // Flips the lowest bit of one byte inside the second WAD. The length of the file and its
  // directory stay as they were, so the entry still carries the old MD5, by which the messages
  // name it, while its content now gives another.
  bytes[built_.lumpOffsets[1] + 77] ^= 1;
  WriteHostFile(cache_, bytes);
  const std::string md5 = Md5Hex(Md5Of(built_.lumps[1]));

  const ProcessResult check = Hpk({"check", cache_});
  EXPECT_EQ(check.exitStatus, 1);
  EXPECT_NE(check.out.find(cache_ + ": entry 2 (" + md5 + "): broken: the lump's MD5 is "),
            std::string::npos)
      << check.out;
  EXPECT_EQ(check.err, cache_ + " is broken: 1 of 3 entries break the game's rules.\n");

  const ProcessResult list = Hpk({"list", cache_});
  // Listing a broken entry is a success, since the listing itself reports it. check returns 1 for
  // the same cache, and so does extract, although it writes the two good logos.
  EXPECT_EQ(list.exitStatus, 0);
  EXPECT_NE(list.out.find("broken: the lump's MD5 is "), std::string::npos) << list.out;

  const ProcessResult extract = Hpk({"extract", cache_, "--to", drive_.Base() + "/out"});
  EXPECT_EQ(extract.exitStatus, 1);
  EXPECT_NE(extract.err.find("entry 2 is broken: the lump's MD5 is "), std::string::npos)
      << extract.err;
  EXPECT_EQ(OutFiles().size(), 2u);
}

// Status 1 stands for a file that can't be opened or used as a cache, 2 for a request that is
// wrong in itself or doesn't fit the cache.
TEST_F(CliHpk, EveryRefusalHasItsExitStatus) {
  // The four letters are the signature a cache starts with, so what is refused here is the length.
  WriteHostFile(drive_.Base() + "/zero.hpk", "HPAK");
  const std::string md5 = Md5Hex(Md5Of(built_.lumps[0]));
  // Well formed but held by no entry, unlike "logo" below, which is neither a number nor an MD5.
  // The numbers 0 and 4 lie just outside the valid 1 to 3.
  const std::string other = Md5Hex(Md5Of("not in the cache"));
  struct Case {
    std::vector<std::string> args;
    int exitStatus;
    std::string message;  // the start of standard error
  } cases[] = {
      {{"check", drive_.Base() + "/zero.hpk"}, 1,
       drive_.Base() + "/zero.hpk is not a logo cache the game reads: the file is 4 bytes, too "
       "short for the 12-byte header"},
      {{"list", drive_.Base() + "/missing.hpk"}, 1, "Cannot open file " + drive_.Base() + "/missing.hpk: "},
      {{"remove", cache_, "4"}, 2, cache_ + " has no entry 4: it holds 3"},
      {{"remove", cache_, "0"}, 2, cache_ + " has no entry 0: it holds 3"},
      {{"remove", cache_, other}, 2, "no entry of " + cache_ + " has the MD5 " + other},
      {{"remove", cache_, "logo"}, 2,
       "vexilo-make hpk remove: \"logo\" is neither an entry number nor an MD5 of 32 hexadecimal digits"},
      {{"remove", cache_}, 2, "vexilo-make hpk remove: name the logo cache and at least one entry"},
      {{"extract", cache_, md5}, 2, "vexilo-make hpk extract: --to DIR is required"},
      {{"list", cache_, "--png"}, 2, "vexilo-make hpk list: unknown option --png"},
      {{}, 2, "vexilo-make hpk: name a command\nusage:\n  vexilo-make hpk list CACHE\n"},
      {{"show", cache_}, 2, "vexilo-make hpk: unknown command \"show\""},
  };
  // Comparing the start of standard error also shows that nothing is printed there before the
  // message.
  for (const Case& c : cases) {
    const ProcessResult r = Hpk(c.args);
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.message;
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
  }
  EXPECT_EQ(ReadHostFile(cache_), built_.bytes);  // no refusal touched the cache
}

TEST_F(CliHpk, HelpOfTheGroupListsItsCommands) {
  // Help asked of the group goes to standard output with status 0; the same usage after a missing
  // command goes to standard error with status 2.
  for (const char* asked : {"--help", "-h"}) {
    const ProcessResult r = Hpk({asked});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("usage:\n  vexilo-make hpk list CACHE\n")) << r.out;
    for (const char* command : {"hpk list", "hpk extract", "hpk remove", "hpk check"})
      EXPECT_NE(r.out.find("vexilo-make " + std::string(command) + " "), std::string::npos) << command;
  }
}

}  // namespace
