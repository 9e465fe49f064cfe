// DOS drives and paths: mapping both ways, case-insensitive lookup, path helpers.
#include <gtest/gtest.h>

#include "platform/dospath.h"
#include "tests/support/scratch_drive.h"

namespace {

// Drive c: holds MyDecal/Sub/File.TXT, the folder "My Logo" and two names that differ
// only in letter case.
class DosPathMapping : public testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(drive_.OnC("MyDecal/Sub/File.TXT"), "x");
    std::filesystem::create_directories(drive_.OnC("My Logo"));
    // The twins need a file system that tells letter case apart; elsewhere both calls would name
    // one folder.
    std::filesystem::create_directories(drive_.OnC("Twin/ABC"));
    std::filesystem::create_directories(drive_.OnC("Twin/abc"));
  }
  // Each test gets a new fixture object, and with it its own drive.
  ScratchDrive drive_;
};

// Each row sets either `hostBelowC` or `host` and leaves the other null. An empty `hostBelowC`
// means the drive's folder itself.
struct DosToHostCase {
  const char* name;
  const char* dos;
  const char* hostBelowC;  // relative to drive c:'s folder; nullptr: see `host`
  const char* host;
};

// A component that exists takes the spelling on disk; from the first missing one on, the rest
// stays as typed, so MYDECAL\Gone\SUB becomes MyDecal/Gone/SUB. Among twins an exact match wins.
// "Abc" matches neither exactly, and ABC comes first because 'B' (0x42) sorts before 'b' (0x62).
const DosToHostCase kDosToHost[] = {
    {"exact_case", "c:\\MyDecal\\Sub\\File.TXT", "MyDecal/Sub/File.TXT", nullptr},
    {"other_case", "C:\\MYDECAL\\sub\\file.txt", "MyDecal/Sub/File.TXT", nullptr},
    {"doubled_separators", "c:\\\\mydecal\\\\sub\\file.txt", "MyDecal/Sub/File.TXT", nullptr},
    {"forward_slashes", "c:/mydecal/sub", "MyDecal/Sub", nullptr},
    {"trailing_separator", "c:\\mydecal\\", "MyDecal", nullptr},
    {"dot_and_dot_dot", "c:\\mydecal\\.\\sub\\..\\sub\\file.txt", "MyDecal/Sub/File.TXT", nullptr},
    {"dot_dot_stops_at_root", "c:\\..\\..\\mydecal", "MyDecal", nullptr},
    {"missing_last_component_kept", "c:\\mydecal\\{NEW.BMP", "MyDecal/{NEW.BMP", nullptr},
    {"missing_middle_keeps_the_rest", "c:\\MYDECAL\\Gone\\SUB", "MyDecal/Gone/SUB", nullptr},
    {"space_in_name", "c:\\my logo", "My Logo", nullptr},
    {"exact_name_wins_among_twins", "c:\\twin\\abc", "Twin/abc", nullptr},
    {"first_in_byte_order_among_twins", "c:\\twin\\Abc", "Twin/ABC", nullptr},
    {"drive_root", "c:\\", "", nullptr},
    {"bare_drive", "C:", "", nullptr},
    {"drive_z_root", "z:\\", nullptr, "/"},
    {"drive_z_folder", "Z:\\TMP", nullptr, "/tmp"},
    {"unknown_drive", "q:\\x\\y", nullptr, "/nonexistent-drive-q/x/y"},
    {"host_path_unchanged", "/etc/../etc//passwd", nullptr, "/etc/../etc//passwd"},
    {"relative_host_path_unchanged", "some/file", nullptr, "some/file"},
};

class DosToHost : public DosPathMapping, public testing::WithParamInterface<DosToHostCase> {};

TEST_P(DosToHost, MapsTheComponents) {
  const auto& c = GetParam();
  std::string expected = c.host != nullptr ? c.host : drive_.DriveC();
  // No slash is added for the drive root: the expected path is the bare folder, without a trailing
  // separator.
  if (c.hostBelowC != nullptr && *c.hostBelowC != '\0') expected += std::string("/") + c.hostBelowC;
  EXPECT_EQ(DosToHostPath(c.dos), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DosToHost, testing::ValuesIn(kDosToHost),
                         [](const auto& row) { return std::string(row.param.name); });

struct HostToDosCase {
  const char* name;
  const char* belowC;  // host path relative to drive c:'s folder, or nullptr: `host`
  const char* host;
  const char* dos;
};

// Paths inside drive c: are tidied on the way: the doubled slash, the "." and the trailing slash
// all go. A path that already has a drive letter comes back as it was.
const HostToDosCase kHostToDos[] = {
    {"inside_drive_c", "MyDecal/Sub", nullptr, "c:\\MyDecal\\Sub"},
    {"drive_c_root", "", nullptr, "c:\\"},
    {"untidy_inside_drive_c", "MyDecal//./Sub/", nullptr, "c:\\MyDecal\\Sub"},
    {"elsewhere_is_drive_z", nullptr, "/usr/bin", "z:\\usr\\bin"},
    {"file_system_root", nullptr, "/", "z:\\"},
    {"dos_path_unchanged", nullptr, "c:\\Already\\Dos", "c:\\Already\\Dos"},
};

class HostToDos : public DosPathMapping, public testing::WithParamInterface<HostToDosCase> {};

TEST_P(HostToDos, UsesTheDriveThatHoldsThePath) {
  const auto& c = GetParam();
  // For the root row this gives the folder plus a slash, which must still map to c:\.
  const std::string host = c.belowC != nullptr ? drive_.DriveC() + "/" + c.belowC : c.host;
  EXPECT_EQ(HostToDosPath(host), c.dos);
}

INSTANTIATE_TEST_SUITE_P(Table, HostToDos, testing::ValuesIn(kHostToDos),
                         [](const auto& row) { return std::string(row.param.name); });

// Drive c:'s folder must match as whole components. With a plain string prefix, a folder named
// like it plus "2" would wrongly count as inside the drive.
TEST_F(DosPathMapping, SiblingOfDriveCWithTheSamePrefixIsOnDriveZ) {
  const std::string sibling = drive_.DriveC() + "2";
  // The sibling path starts with a slash, so "z:" in front is enough; the loop then turns the
  // slashes round.
  std::string expected = "z:" + sibling;
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_EQ(HostToDosPath(sibling), expected);
}

// The root keeps its slash, and a bare name gives "." so that the result can always be used as a
// folder.
TEST(HostFolderOf, GivesTheFolderOfAnyHostPath) {
  EXPECT_EQ(HostFolderOf("/a/b/c.wad"), "/a/b");
  EXPECT_EQ(HostFolderOf("/c.wad"), "/");
  EXPECT_EQ(HostFolderOf("c.wad"), ".");
  EXPECT_EQ(HostFolderOf("sub/c.wad"), "sub");
}

TEST(DriveHostRoot, DriveCIsCreatedAndUnknownDrivesAreEmpty) {
  ScratchDrive drive;
  // Neither level exists yet, so asking for the drive has to create the parent as well. The mixed
  // letter case below shows that drive letters are accepted either way.
  const std::string fresh = drive.Base() + "/new/drive";
  ::setenv("VEXILO_DRIVE_C", fresh.c_str(), 1);
  EXPECT_EQ(DriveHostRoot('C'), fresh);
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  EXPECT_EQ(DriveHostRoot('z'), "/");
  EXPECT_EQ(DriveHostRoot('d'), "");
}

// Drive h: is the home folder: listed with the others, a path below it is named on it
// (unless drive c: holds it), and without a usable HOME there is no drive h:.
TEST(DriveHostRoot, DriveHIsTheHomeFolder) {
  ScratchDrive drive;
  const std::string home = drive.Base() + "/home/player";
  std::filesystem::create_directories(home + "/Games/Half-Life");
  const char* oldHome = std::getenv("HOME");
  // Copied because later setenv calls may invalidate the pointer getenv gave. `oldHome` itself
  // then serves only to tell an unset HOME from an empty one.
  const std::string savedHome = oldHome ? oldHome : "";
  struct Case {
    const char* home;  // nullptr: unset
    bool hasDriveH;
  } cases[] = {{nullptr, false}, {"", false}, {"/", false}, {"/no/such/home", false}};
  for (const Case& c : cases) {
    if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
    EXPECT_EQ(AvailableDrives(), (std::vector<char>{'c', 'z'})) << (c.home ? c.home : "unset");
    EXPECT_EQ(DriveHostRoot('h'), "");
    // Only the drive is checked, since the rest depends on where the scratch folder lies.
    EXPECT_EQ(HostToDosPath(home).substr(0, 3), "z:\\");
  }
  ::setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(AvailableDrives(), (std::vector<char>{'c', 'h', 'z'}));
  EXPECT_EQ(DriveHostRoot('H'), home);
  // The home folder also lies below z:'s root, but h: is preferred for it.
  EXPECT_EQ(HostToDosPath(home + "/Games/Half-Life"), "h:\\Games\\Half-Life");
  EXPECT_EQ(HostToDosPath(home), "h:\\");
  EXPECT_EQ(DosToHostPath("h:\\games\\half-life"), home + "/Games/Half-Life");
  EXPECT_EQ(DriveDescription('h'), "home");
  // Drive c: inside the home folder keeps its own letter.
  ::setenv("VEXILO_DRIVE_C", (home + "/vexilo").c_str(), 1);
  // Both c: and h: hold this path now, and c: wins. The log file itself is never created.
  EXPECT_EQ(HostToDosPath(home + "/vexilo/log.txt"), "c:\\log.txt");
  // The environment belongs to the whole process, so later tests would see the change. The checks
  // above are EXPECTs, which carry on after a failure and still reach this line.
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

// The letter and colon must be the first two characters; nothing need follow them.
TEST(IsDosPath, NeedsALetterAndAColon) {
  EXPECT_TRUE(IsDosPath("c:\\x"));
  EXPECT_TRUE(IsDosPath("Z:"));
  EXPECT_FALSE(IsDosPath("/c:/x"));
  EXPECT_FALSE(IsDosPath("1:\\x"));
  EXPECT_FALSE(IsDosPath("c"));
  EXPECT_FALSE(IsDosPath(""));
}

// One path and what each of the five helpers gives for it, in the order the test calls them.
struct HelperCase {
  const char* path;
  const char* fileName;
  const char* fileDir;
  const char* fileExt;
  const char* withBackslash;
  const char* withoutBackslash;
};

const HelperCase kHelpers[] = {
    {"c:\\mydecal\\{new.bmp", "{new.bmp", "c:\\mydecal", ".bmp", "c:\\mydecal\\{new.bmp\\",
     "c:\\mydecal\\{new.bmp"},
    {"c:\\mydecal", "mydecal", "c:\\", "", "c:\\mydecal\\", "c:\\mydecal"},
    {"c:\\mydecal\\", "", "c:\\mydecal", "", "c:\\mydecal\\", "c:\\mydecal"},
    {"c:\\", "", "c:\\", "", "c:\\", "c:\\"},
    {"c:name.ls", "name.ls", "c:", ".ls", "c:name.ls\\", "c:name.ls"},
    {"c:\\dir.v2\\file", "file", "c:\\dir.v2", "", "c:\\dir.v2\\file\\", "c:\\dir.v2\\file"},
    {"/host/dir/a.tar.gz", "a.tar.gz", "/host/dir", ".gz", "/host/dir/a.tar.gz\\",
     "/host/dir/a.tar.gz"},
    {"/top", "top", "/", "", "/top\\", "/top"},
    {"plain", "plain", "", "", "plain\\", "plain"},
};

TEST(PathHelpers, Table) {
  for (const auto& c : kHelpers) {
    // Adds the path to any failure message, since all rows share one test.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.fileName);
    EXPECT_EQ(ExtractFileDir(c.path), c.fileDir);
    EXPECT_EQ(ExtractFileExt(c.path), c.fileExt);
    EXPECT_EQ(IncludeTrailingBackslash(c.path), c.withBackslash);
    EXPECT_EQ(ExcludeTrailingBackslash(c.path), c.withoutBackslash);
  }
}

TEST(LetterCase, FoldsAsciiLettersOnly) {
  EXPECT_EQ(LowerCase("C:\\MyDecal\\{NEW.BMP}"), "c:\\mydecal\\{new.bmp}");
  // The two bytes after "new" are a UTF-8 letter with a lower and an upper case form; bytes
  // outside ASCII must pass through unchanged, and SameText below treats the two forms as
  // different.
  EXPECT_EQ(UpperCase("{new\xC3\xA4"), "{NEW\xC3\xA4");
  EXPECT_TRUE(SameText("My halflife QZD color logo", "MY HALFLIFE qzd COLOR LOGO"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_FALSE(SameText("\xC3\xA4", "\xC3\x84"));
}

}  // namespace
