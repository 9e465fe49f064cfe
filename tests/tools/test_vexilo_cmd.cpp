// vexilo-cmd: each batch command on a scratch drive c:, failures, and no shell.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace {

// Runs the built vexilo-cmd as a child process on batch files written for the occasion, then
// checks its exit status, its standard error and the files left behind. Two tables drive most of
// it: a row's tree is laid out on a scratch drive, its lines are expanded and joined into a batch
// file, and the drive is read back and compared as a whole. The other tests need a setup that a
// row cannot express, such as a symbolic link, a file-size limit or a second file system. Each
// test makes its own ScratchDrive, so no files pass from one test to the next.
const std::string kCmd = std::string(VEXILO_BIN_DIR) + "/vexilo-cmd";

// A tree on drive c:: relative path -> contents; a path ending with '/' is a folder.
using Tree = std::map<std::string, std::string>;

// A folder needs an entry of its own only when it is to be empty: rows give "Old/Sub/b.txt" with
// no entry for "Old/", and rely on WriteHostFile to make the parents.
void MakeTree(const ScratchDrive& drive, const Tree& tree) {
  for (const auto& [path, contents] : tree) {
    if (path.ends_with('/'))
      std::filesystem::create_directories(drive.OnC(path));
    else
      WriteHostFile(drive.OnC(path), contents);
  }
}

// Folders come back as entries too, so an expected tree must name them even where the starting
// tree did not: {"Dir/a.txt"} reads back as {"Dir/", "Dir/a.txt"}. Comparing whole maps also
// exposes a file that should not be there.
Tree ReadTree(const ScratchDrive& drive) {
  Tree tree;
  for (const auto& path : ListTree(drive.DriveC()))
    tree[path] = path.ends_with('/') ? "" : ReadHostFile(drive.OnC(path));
  return tree;
}

// "{C}" in a line stands for drive c:'s host folder, "{BIN}" for the program folder,
// where vexilo-cmd and Vexilo's other programs lie.
std::string Expand(std::string line, const ScratchDrive& drive) {
  // Each pass replaces the first token left, and 3 is the length of "{C}" as 5 is that of "{BIN}".
  // The loop ends only because the replacement does not hold the token itself. The closing brace
  // matters: a file name such as "{new.bmp" is left alone.
  for (size_t at; (at = line.find("{C}")) != std::string::npos;) line.replace(at, 3, drive.DriveC());
  for (size_t at; (at = line.find("{BIN}")) != std::string::npos;) line.replace(at, 5, VEXILO_BIN_DIR);
  return line;
}

struct CmdCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* name;
  Tree before;
  // Line ends are left out here, as the test adds them. Messages count lines from 1, so "(1)" in
  // an expected error is the first entry.
  std::vector<std::string> lines;
  // One failing line is enough for 1, even when a later line succeeds: "bogus" followed by a good
  // del still ends with 1, and the del is carried out.
  int exitStatus;
  Tree after;
  const char* error;  // a text standard error must hold, or nullptr
};

// Most rows spell a path in another letter case than the file on disk, or check that a refused
// command leaves the tree as it was. Strings with NUL bytes carry an explicit length, since a
// plain literal would be cut at the first NUL: del "c:\victim, the NUL and .bak" make 4 + 1 + 9 +
// 1 + 4 + 1 = 20 characters. A changed literal needs a new count.
const CmdCase kCases[] = {
    {"deltree_folder_with_all_it_holds",
     {{"Old/a.txt", "a"}, {"Old/Sub/b.txt", "b"}, {"keep.txt", "k"}},
     {"deltree /y c:\\OLD"}, 0, {{"keep.txt", "k"}}, nullptr},
    {"deltree_a_file", {{"f.txt", "f"}}, {"DELTREE /Y c:\\F.TXT"}, 0, {}, nullptr},
    {"deltree_missing", {}, {"deltree /y c:\\none"}, 1, {}, "(1): File not found: c:\\none"},
    {"deltree_folder_with_spaces", {{"My halflife QZD color logo/logo.bmp", "p"}},
     {"deltree /y \"c:\\My halflife QZD color logo\""}, 0, {}, nullptr},
    {"del_in_other_letter_case", {{"Dir/File.TXT", "x"}}, {"del c:\\dir\\file.txt"}, 0,
     {{"Dir/", ""}}, nullptr},
    {"del_a_folder_fails", {{"Dir/", ""}}, {"del c:\\dir"}, 1, {{"Dir/", ""}}, "Not a file: c:\\dir"},
    {"del_missing_fails", {}, {"del c:\\x.txt"}, 1, {}, "File not found: c:\\x.txt"},
    {"move_to_a_new_name", {{"mydecal/{new.bmp", "pic"}},
     {"move c:\\mydecal\\{new.bmp c:\\mydecal\\logo.bmp"}, 0, {{"mydecal/", ""}, {"mydecal/logo.bmp", "pic"}},
     nullptr},
    {"move_overwrites", {{"a.txt", "new"}, {"b.txt", "old and longer"}}, {"move c:\\a.txt c:\\B.TXT"}, 0,
     {{"b.txt", "new"}}, nullptr},
    {"move_into_a_folder", {{"a.txt", "x"}, {"Dir/", ""}}, {"Move c:\\A.txt c:\\dir"}, 0,
     {{"Dir/", ""}, {"Dir/a.txt", "x"}}, nullptr},
    {"ren_a_folder_to_a_name_with_spaces", {{"mydecal/logo.bmp", "p"}},
     {"ren c:\\MyDecal \"My halflife QZD color logo\""}, 0,
     {{"My halflife QZD color logo/", ""}, {"My halflife QZD color logo/logo.bmp", "p"}}, nullptr},
    {"ren_a_file", {{"Dir/a.txt", "a"}}, {"REN c:\\dir\\A.TXT b.txt"}, 0, {{"Dir/", ""}, {"Dir/b.txt", "a"}},
     nullptr},
    {"ren_onto_an_existing_name_fails", {{"a.txt", "a"}, {"b.txt", "b"}}, {"ren c:\\a.txt b.txt"}, 1,
     {{"a.txt", "a"}, {"b.txt", "b"}}, "exists: b.txt"},
    {"ren_to_a_path_fails", {{"a.txt", "a"}}, {"ren c:\\a.txt c:\\b.txt"}, 1, {{"a.txt", "a"}},
     "must be a plain name"},
    {"copy_over_a_longer_file", {{"a.wad", "short"}, {"b.wad", "much longer old contents"}},
     {"copy \"c:\\A.wad\" \"c:\\b.wad\""}, 0, {{"a.wad", "short"}, {"b.wad", "short"}}, nullptr},
    {"copy_into_a_folder", {{"cstrike/pldecal.wad", "W"}, {"My halflife QZD color logo/", ""}},
     {"copy \"c:\\CSTRIKE\\pldecal.wad\" \"c:\\My halflife QZD color logo\""}, 0,
     {{"cstrike/", ""}, {"cstrike/pldecal.wad", "W"}, {"My halflife QZD color logo/", ""},
      {"My halflife QZD color logo/pldecal.wad", "W"}},
     nullptr},
    {"copy_to_a_new_file", {{"a.txt", "a"}}, {"copy c:\\a.txt c:\\b.txt"}, 0, {{"a.txt", "a"}, {"b.txt", "a"}},
     nullptr},
    {"copy_missing_fails", {}, {"copy c:\\a.txt c:\\b.txt"}, 1, {}, "File not found: c:\\a.txt"},
    {"empty_lines_do_nothing", {{"a", "a"}}, {"", "   ", ""}, 0, {{"a", "a"}}, nullptr},
    {"a_failing_line_then_a_running_line", {{"a.txt", "a"}}, {"bogus c:\\a.txt", "del c:\\a.txt"}, 1, {},
     "(1): Unknown command: bogus"},
    // An empty lump script makes a WAD of no lumps beside it.
    {"program_by_path_with_a_quoted_argument", {{"new dir/s.ls", ""}},
     {"\"{BIN}/\"qlumpy \"{C}/new dir/s.ls\""}, 0,
     {{"new dir/", ""}, {"new dir/s.ls", ""}, {"new dir/s.wad", std::string("WAD3\0\0\0\0\x0c\0\0\0", 12)}},
     nullptr},
    {"program_that_fails", {}, {"{BIN}/qlumpy"}, 1, {}, "ended with status 1"},
    {"program_missing", {}, {"c:\\missing\\qlumpy c:\\x.ls"}, 1, {}, "Program not found"},
    // qlumpy is given three words and refuses them; no file out.txt appears.
    {"no_shell_redirection", {}, {"{BIN}/qlumpy hi > {C}/out.txt"}, 1, {}, "ended with status 1"},
    // vexilo-cmd runs Vexilo's batch files, which run only Vexilo's programs.
    {"program_outside_its_own_folder_is_refused", {},
     {"\"z:\\usr\\bin\\\"mkdir \"{C}/new dir\""}, 1, {}, "Only Vexilo's own programs run"},
    {"shell_is_refused", {{"a.txt", "a"}}, {"z:\\bin\\sh -c \"rm {C}/a.txt\""}, 1, {{"a.txt", "a"}},
     "Only Vexilo's own programs run"},
    {"program_reached_through_dot_dot_is_refused", {},
     {"{BIN}/../../../../../../../../bin/true"}, 1, {}, "Only Vexilo's own programs run"},
    {"deltree_of_drive_c_is_refused", {{"keep.txt", "k"}, {"Dir/x", "x"}}, {"deltree /y c:\\"}, 1,
     {{"keep.txt", "k"}, {"Dir/", ""}, {"Dir/x", "x"}}, "A whole drive is never deleted: c:\\"},
    {"deltree_of_drive_c_spelt_otherwise_is_refused", {{"keep.txt", "k"}},
     {"deltree /y c:", "deltree /y c:\\dir\\..", "deltree /y {C}/."}, 1, {{"keep.txt", "k"}},
     "A whole drive is never deleted"},
    {"del_of_a_path_with_a_nul_byte_is_refused", {{"victim", "v"}, {"victim.bak", "b"}},
     {std::string("del \"c:\\victim\0.bak\"", 20)}, 1, {{"victim", "v"}, {"victim.bak", "b"}},
     "A line holds a NUL byte"},
    {"no_shell_command_chaining", {{"a.txt", "a"}, {"b.txt", "b"}}, {"del c:\\a.txt & del c:\\b.txt"}, 1,
     {{"a.txt", "a"}, {"b.txt", "b"}}, "Usage: del PATH"},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside CmdCase. Without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const CmdCase& c, std::ostream* os) { *os << c.name; }

class VexiloCmd : public testing::TestWithParam<CmdCase> {};

TEST_P(VexiloCmd, RunsTheBatchLines) {
  const CmdCase& c = GetParam();
  ScratchDrive drive;
  MakeTree(drive, c.before);
  std::string batch;
  // Lines end in CR LF, as in a DOS batch file, so a carriage return left on the last word would
  // make the paths wrong. An empty entry becomes a bare CR LF.
  for (const auto& line : c.lines) batch += Expand(line, drive) + "\r\n";
  // Inside drive c: the batch file would turn up in ReadTree and every expected tree would have to
  // list it.
  const std::string batchFile = drive.Base() + "/test.bat";  // outside drive c:
  WriteHostFile(batchFile, batch);

  const ProcessResult run = RunProcess(kCmd, {batchFile});
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  // Checked for failing rows as well: a command that reports an error but has already changed
  // something is caught here.
  EXPECT_EQ(ReadTree(drive), c.after);
  if (c.error != nullptr) {
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // Success must be silent, so a message printed without a failing exit status is caught too.
  if (c.exitStatus == 0) {
    EXPECT_EQ(run.err, "");
  }
}

// The generator replaces GoogleTest's default row numbers with the row names, so that one row can
// be picked by a filter and keeps its name when others are added above it.
INSTANTIATE_TEST_SUITE_P(Table, VexiloCmd, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The first line removes the batch file while it is running, and the ren after it must still
// happen. The final tree proves both: lumpy.bat is gone and a.txt has become b.txt. The argument
// is in capitals, so the batch file's own path must also be found regardless of letter case.
TEST(VexiloCmdFile, ABatchFileThatDeletesItselfFirstStillRunsToTheEnd) {
  ScratchDrive drive;
  MakeTree(drive, {{"a.txt", "a"}});
  WriteHostFile(drive.OnC("lumpy.bat"), "del c:\\lumpy.bat\r\nren c:\\a.txt b.txt\r\n");
  const ProcessResult run = RunProcess(kCmd, {"C:\\LUMPY.BAT"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadTree(drive), (Tree{{"b.txt", "a"}}));
}

// The second del has no line end at all; a reader that accepts only finished lines would leave
// b.txt behind. The batch file lies on drive c: here, so it is part of the expected tree.
TEST(VexiloCmdFile, LinesEndingInLineFeedAloneAndNoFinalNewlineAreRead) {
  ScratchDrive drive;
  MakeTree(drive, {{"a.txt", "a"}, {"b.txt", "b"}});
  WriteHostFile(drive.OnC("x.bat"), "del c:\\a.txt\ndel c:\\b.txt");
  EXPECT_EQ(RunProcess(kCmd, {"c:\\x.bat"}).exitStatus, 0);
  EXPECT_EQ(ReadTree(drive), (Tree{{"x.bat", "del c:\\a.txt\ndel c:\\b.txt"}}));
}

TEST(VexiloCmdFile, AMissingBatchFileOrNoArgumentFails) {
  ScratchDrive drive;
  ProcessResult run = RunProcess(kCmd, {"c:\\missing.bat"});
  EXPECT_EQ(run.exitStatus, 1);
  // The message repeats the path as it was given, in DOS form, not the host path it stands for.
  EXPECT_NE(run.err.find("Cannot open file c:\\missing.bat"), std::string::npos) << run.err;
  run = RunProcess(kCmd, {});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("Usage: vexilo-cmd BATCHFILE"), std::string::npos);
}

// A copy, or a move to another file system, never follows a link at the destination:
// the file the link points to is not overwritten, and the link stays.
TEST(VexiloCmdFile, ACopyOrMoveOntoASymbolicLinkIsRefused) {
  ScratchDrive drive;
  MakeTree(drive, {{"cstrike/pldecal.wad", "new logo"}, {"victim.cfg", "the player's settings"}});
  std::filesystem::create_directories(drive.OnC("tfc"));
  // The first argument is what the link points to, the second is the link itself: tfc/pldecal.wad
  // leads to victim.cfg.
  std::filesystem::create_symlink(drive.OnC("victim.cfg"), drive.OnC("tfc/pldecal.wad"));
  const std::string batchFile = drive.Base() + "/test.bat";
  // Both commands can share one setup because each must be refused and leave it untouched. For
  // move, a plain rename on one file system would replace the link, so the refusal has to come
  // from the check Move makes before it renames.
  for (const char* command : {"copy", "move"}) {
    WriteHostFile(batchFile, std::string(command) +
                                 " \"c:\\cstrike\\pldecal.wad\" \"c:\\tfc\\pldecal.wad\"\r\n");
    const ProcessResult run = RunProcess(kCmd, {batchFile});
    EXPECT_EQ(run.exitStatus, 1) << command;
    EXPECT_NE(run.err.find("it is a symbolic link, not a regular file"), std::string::npos) << run.err;
    EXPECT_EQ(ReadHostFile(drive.OnC("victim.cfg")), "the player's settings");
    // Unchanged contents of victim.cfg would not be enough: the link could have been replaced by a
    // regular file, which this line rules out.
    EXPECT_TRUE(std::filesystem::is_symlink(drive.OnC("tfc/pldecal.wad")));
    EXPECT_EQ(ReadHostFile(drive.OnC("cstrike/pldecal.wad")), "new logo");
  }
}

// A file-size limit stands in for a full disk: the copy fails with the reason, and the
// old WAD is still whole, with no temporary file beside it.
TEST(VexiloCmdFile, ACopyThatCannotBeWrittenWholeLeavesTheOldFile) {
  ScratchDrive drive;
  // The source has 20000 bytes against a limit of 4096, so the write must break off partway. Keep
  // it above the limit if either number changes.
  MakeTree(drive, {{"cstrike/pldecal.wad", std::string(20000, 'N')}, {"tfc/pldecal.wad", "old WAD"}});
  const std::string batchFile = drive.Base() + "/test.bat";
  WriteHostFile(batchFile, "copy \"c:\\cstrike\\pldecal.wad\" \"c:\\tfc\\pldecal.wad\"\r\n");
  // The limit applies to vexilo-cmd alone, not to this test process. "--" ends prlimit's own
  // options. Going past the limit also raises SIGXFSZ, which by default ends a process, so exit
  // status 1 with a message shows that the program lived to report the failed write.
  const ProcessResult run = RunProcess("/usr/bin/prlimit", {"--fsize=4096", "--", kCmd, batchFile});
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  // The message is built in two layers: Copy names both paths as the batch line spelt them, and
  // the reason after the colon names the host path that could not be written.
  EXPECT_NE(run.err.find("Cannot copy c:\\cstrike\\pldecal.wad to c:\\tfc\\pldecal.wad: Cannot write " +
                         drive.OnC("tfc/pldecal.wad") + ": File too large"),
            std::string::npos)
      << run.err;
  // A temporary file left beside the old WAD would show up here as an extra entry.
  EXPECT_EQ(ReadTree(drive), (Tree{{"cstrike/", ""},
                                   {"cstrike/pldecal.wad", std::string(20000, 'N')},
                                   {"tfc/", ""},
                                   {"tfc/pldecal.wad", "old WAD"}}));
}

// A move to another file system copies through a temporary file: past a file-size limit
// the old file there stays whole and the source stays too.
TEST(VexiloCmdFile, AMoveToAnotherFileSystemIsWrittenWholeOrNotAtAll) {
  ScratchDrive drive;
  // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
  char pattern[] = "/dev/shm/vexilo-test-XXXXXX";
  // The order counts: mkdtemp is tried only when /dev/shm is a folder, and either failure skips
  // the test before anything else has been made.
  if (!std::filesystem::is_directory("/dev/shm") || ::mkdtemp(pattern) == nullptr)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string other = pattern;
  struct stat here {}, there {};
  ::stat(drive.DriveC().c_str(), &here);
  ::stat(other.c_str(), &there);
  // On one device the rename would simply succeed and the copying path would never be reached, so
  // the test would prove nothing.
  if (here.st_dev == there.st_dev) {
    // GTEST_SKIP returns from the test, so the folder must be removed first.
    std::filesystem::remove_all(other);
    GTEST_SKIP() << "/dev/shm is on the same file system as the scratch drive";
  }
  MakeTree(drive, {{"logo.wad", std::string(20000, 'N')}});
  WriteHostFile(other + "/pldecal.wad", "old WAD");
  const std::string batchFile = drive.Base() + "/test.bat";
  // The destination may lie outside drive c:, because Move restricts only its source.
  WriteHostFile(batchFile, "move c:\\logo.wad \"" + other + "/pldecal.wad\"\r\n");

  ProcessResult run = RunProcess("/usr/bin/prlimit", {"--fsize=4096", "--", kCmd, batchFile});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(ReadHostFile(other + "/pldecal.wad"), "old WAD");
  EXPECT_EQ(ReadHostFile(drive.OnC("logo.wad")), std::string(20000, 'N'));
  // The only entry is the old WAD, so the broken-off copy left no temporary file in the
  // destination folder.
  EXPECT_EQ(ListTree(other), (std::set<std::string>{"pldecal.wad"}));

  // The same batch file now runs without the limit. Its success shows that the limit alone caused
  // the first failure, and that the source is removed once the copy is whole.
  run = RunProcess(kCmd, {batchFile});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadHostFile(other + "/pldecal.wad"), std::string(20000, 'N'));
  EXPECT_EQ(ReadTree(drive), Tree{});
  // This folder is not part of the scratch drive, so it is removed by hand. The checks above are
  // EXPECT, not ASSERT, so a failed one does not return before this line.
  std::filesystem::remove_all(other);
}

TEST(VexiloCmdFile, ABatchFileOverOneMebibyteIsRefused) {
  ScratchDrive drive;
  MakeTree(drive, {{"a.txt", "a"}});
  // The del line takes 14 bytes and the newlines 1048576, so the file is 14 bytes over the limit.
  // The del stands first on purpose: if lines ran as they were read, a.txt would be gone before
  // the size was noticed.
  WriteHostFile(drive.OnC("big.bat"), "del c:\\a.txt\r\n" + std::string(1 << 20, '\n'));
  const ProcessResult run = RunProcess(kCmd, {"c:\\big.bat"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("Cannot open file c:\\big.bat: it is larger than 1 MiB"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadHostFile(drive.OnC("a.txt")), "a") << "not one line runs";
}

TEST(VexiloCmdFile, NothingOutsideDriveCIsDeleted) {
  ScratchDrive drive;
  const std::string outside = drive.Base() + "/outside";
  WriteHostFile(outside + "/file.txt", "not Vexilo's");
  const std::string batchFile = drive.Base() + "/test.bat";
  // Three ways to name something outside: del by host path, deltree by host path, and a DOS path
  // that climbs out of drive c: with "..". One batch file is enough, as the lines after a failing
  // one still run.
  WriteHostFile(batchFile, "del \"" + outside + "/file.txt\"\r\ndeltree /y \"" + outside +
                               "\"\r\ndel \"c:\\..\\..\\outside\\file.txt\"\r\n");
  const ProcessResult run = RunProcess(kCmd, {batchFile});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("(1): Only files on drive c: are deleted"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(2): Only files on drive c: are deleted"), std::string::npos) << run.err;
  // Only the line number is checked for the third line, not the reason for its failure.
  EXPECT_NE(run.err.find("(3): "), std::string::npos) << run.err;
  EXPECT_EQ(ReadHostFile(outside + "/file.txt"), "not Vexilo's");
}

// A move or ren takes its source away from where it was, so it follows del's rule: only
// inside drive c:, however the path is spelt. Relative paths are taken from the working
// folder, which is the scratch folder outside drive c: ("{OUT}" stands for its
// "outside" subfolder, "{OUTZ}" for the same on drive z:) or drive c: itself.
struct OutsideCase {
  // Used as part of the test's name, under the same rules as in CmdCase.
  const char* name;
  // When true, the test also puts a file "c" holding "mine" on drive c:, so that the relative name
  // has something to refer to there.
  bool workInDriveC;  // the working folder: drive c: (else the scratch folder around it)
  std::vector<std::string> lines;
  int exitStatus;
  const char* error;  // a text standard error must hold, or nullptr
  // Each row lists "mydecal/", because the test always creates that folder.
  Tree after;         // drive c: afterwards
};

// Almost every row must be refused, each with another spelling of an outside path. The del, move,
// del row shows why move needs del's rule: otherwise a file that del refuses could be moved into
// drive c: and deleted there. Its "(2)" pins the refusal to the move.
const OutsideCase kOutsideCases[] = {
    {"move_of_a_relative_name_outside", false, {"move c c:\\mydecal\\x"}, 1,
     "(1): Only files on drive c: are moved: c", {{"mydecal/", ""}}},
    {"move_from_drive_z", false, {"move z:{OUTZ}\\file c:\\x"}, 1, "Only files on drive c: are moved",
     {{"mydecal/", ""}}},
    {"move_of_a_host_path_outside", false, {"move \"{OUT}/file\" c:\\mydecal"}, 1,
     "Only files on drive c: are moved", {{"mydecal/", ""}}},
    {"move_through_drive_c_and_dot_dot", false, {"move \"{C}/../outside/file\" c:\\x"}, 1,
     "Only files on drive c: are moved", {{"mydecal/", ""}}},
    {"move_of_the_outside_folder", false, {"move outside c:\\mydecal"}, 1,
     "Only files on drive c: are moved", {{"mydecal/", ""}}},
    {"refused_del_then_move_then_del", false,
     {"del outside/file", "move outside/file c:\\x", "del c:\\x"}, 1,
     "(2): Only files on drive c: are moved", {{"mydecal/", ""}}},
    {"ren_through_drive_c_and_dot_dot", false, {"ren \"{C}/../outside\" other"}, 1,
     "Only files on drive c: are renamed", {{"mydecal/", ""}}},
    {"ren_of_a_relative_name_outside", false, {"ren c d"}, 1, "(1): Only files on drive c: are renamed: c",
     {{"mydecal/", ""}}},
    {"ren_of_a_host_path_outside", false, {"ren \"{OUT}/file\" other"}, 1,
     "Only files on drive c: are renamed", {{"mydecal/", ""}}},
    {"ren_from_drive_z", false, {"ren z:{OUTZ} other"}, 1, "Only files on drive c: are renamed",
     {{"mydecal/", ""}}},
    {"ren_of_drive_c_itself", false, {"ren c:\\ other"}, 1, "Only files on drive c: are renamed",
     {{"mydecal/", ""}}},
    // Inside drive c: a relative path is as good as a DOS one.
    {"relative_move_and_ren_inside_drive_c", true, {"move c mydecal", "ren mydecal/c d"}, 0, nullptr,
     {{"mydecal/", ""}, {"mydecal/d", "mine"}}},
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class VexiloCmdOutside : public testing::TestWithParam<OutsideCase> {};

TEST_P(VexiloCmdOutside, LeavesEveryFileOutsideDriveCWhereItIs) {
  const OutsideCase& c = GetParam();
  ScratchDrive drive;
  const std::string outside = drive.Base() + "/outside";
  // These files must really exist: Move and Ren look for the source first, and a missing one would
  // fail with "File not found" before the drive c: rule was reached. The relative name "c" is the
  // file in the scratch folder.
  const Tree outsideBefore = {{"c", "not Vexilo's"}, {"outside/file", "not Vexilo's either"}};
  for (const auto& [path, contents] : outsideBefore) WriteHostFile(drive.Base() + "/" + path, contents);
  MakeTree(drive, {{"mydecal/", ""}});
  if (c.workInDriveC) WriteHostFile(drive.OnC("c"), "mine");
  std::string outsideOnZ = outside;  // drive z: is the host's root
  // A host folder /tmp/t/outside becomes \tmp\t\outside, so "z:{OUTZ}\file" expands to
  // z:\tmp\t\outside\file.
  for (char& ch : outsideOnZ)
    if (ch == '/') ch = '\\';
  std::string batch;
  for (std::string line : c.lines) {
    // "{OUTZ}" and "{OUT}" cannot be confused, since the closing brace is part of the search. Both
    // are replaced here because Expand knows only "{C}" and "{BIN}".
    for (size_t at; (at = line.find("{OUTZ}")) != std::string::npos;) line.replace(at, 6, outsideOnZ);
    for (size_t at; (at = line.find("{OUT}")) != std::string::npos;) line.replace(at, 5, outside);
    batch += Expand(line, drive) + "\r\n";
  }
  const std::string batchFile = drive.Base() + "/test.bat";
  WriteHostFile(batchFile, batch);

  const std::filesystem::path workingFolder = std::filesystem::current_path();
  // The child process inherits this folder, which is what relative paths in the batch lines are
  // taken from.
  std::filesystem::current_path(c.workInDriveC ? drive.DriveC() : drive.Base());
  const ProcessResult run = RunProcess(kCmd, {batchFile});
  // The working folder belongs to the whole test process, so it is put back at once, before any
  // check, or later tests would start in this scratch folder.
  std::filesystem::current_path(workingFolder);

  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  if (c.error != nullptr) {
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // Checked for the successful row as well: moving "c" inside drive c: must not touch the file of
  // the same name outside.
  for (const auto& [path, contents] : outsideBefore)
    EXPECT_EQ(ReadHostFile(drive.Base() + "/" + path), contents) << path;
  EXPECT_EQ(ReadTree(drive), c.after);
}

// The prefix "Table" can be used again because the fixture differs; a row then appears as
// Table/VexiloCmdOutside, the test's name and the row's name.
INSTANTIATE_TEST_SUITE_P(Table, VexiloCmdOutside, testing::ValuesIn(kOutsideCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
