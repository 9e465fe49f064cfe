// System services: folders, the current folder, the program's place, the tick count,
// command-line words and starting programs.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/dospath.h"
#include "platform/system.h"
#include "tests/support/scratch_drive.h"

namespace {

TEST(Folders, ExistsTestsIgnoreLetterCaseAndTellFilesFromFolders) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("MyDecal/{new.bmp"), "bmp");
  EXPECT_TRUE(DirectoryExists("C:\\MYDECAL"));
  EXPECT_TRUE(DirectoryExists("c:\\mydecal\\"));
  // The same path is asked of both functions: a file is no directory, and below a folder is no
  // file.
  EXPECT_FALSE(DirectoryExists("c:\\mydecal\\{NEW.BMP"));
  EXPECT_TRUE(FileExists("c:\\mydecal\\{NEW.BMP"));
  EXPECT_FALSE(FileExists("c:\\mydecal"));
  EXPECT_FALSE(FileExists("c:\\missing"));
  EXPECT_FALSE(DirectoryExists(""));
  EXPECT_TRUE(DirectoryExists(drive.DriveC()));  // host paths too
}

TEST(Folders, CreateDirMakesOneLevelAndForceDirectoriesAll) {
  ScratchDrive drive;
  EXPECT_TRUE(CreateDir("c:\\mydecal"));
  EXPECT_FALSE(CreateDir("c:\\MYDECAL")) << "exists already";
  EXPECT_FALSE(CreateDir("c:\\a\\b")) << "its parent is missing";
  // The doubled backslash and the one at the end add no level of their own: the tree listed below
  // holds just a, a/b and a/b/c d.
  EXPECT_TRUE(ForceDirectories("c:\\a\\b\\\\c d\\"));
  EXPECT_TRUE(std::filesystem::is_directory(drive.OnC("a/b/c d")));
  EXPECT_TRUE(ForceDirectories("C:\\A\\B")) << "all there already";
  // Listing the whole drive also shows that the upper-case calls made no second folder beside the
  // lower-case ones.
  EXPECT_EQ(ListTree(drive.DriveC()),
            (std::set<std::string>{"mydecal/", "a/", "a/b/", "a/b/c d/"}));
  WriteHostFile(drive.OnC("file"), "x");
  EXPECT_FALSE(ForceDirectories("c:\\file\\sub")) << "a file stands in the way";
}

TEST(CurrentDir, SetAndGetAsDosPaths) {
  ScratchDrive drive;
  // The current folder belongs to the whole process. It is put back at the end, or later tests
  // would run inside this test's scratch drive.
  const std::string before = std::filesystem::current_path().string();
  std::filesystem::create_directories(drive.OnC("Work Dir"));
  EXPECT_TRUE(SetCurrentDir("c:\\work dir"));
  // The answer uses the spelling stored on disk, not the one passed in, and has no backslash at
  // its end. Only the root, checked below, keeps one.
  EXPECT_EQ(GetCurrentDir(), "c:\\Work Dir");
  EXPECT_FALSE(SetCurrentDir("c:\\missing"));
  EXPECT_EQ(GetCurrentDir(), "c:\\Work Dir") << "a failed change keeps the folder";
  EXPECT_TRUE(SetCurrentDir("c:\\"));
  EXPECT_EQ(GetCurrentDir(), "c:\\");
  std::filesystem::current_path(before);
}

TEST(ProgramPlace, ProgramDirIsTheExecutablesFolderEndingWithBackslash) {
  const std::string exe = ProgramFileHostPath();
  ASSERT_FALSE(exe.empty());
  // This compares the identity of the two files, not their path texts, so a link on the way does
  // not matter.
  EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
  const std::string dir = ProgramDir();
  // Calling back() on an empty string is undefined, so the test stops here if there is no folder.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_TRUE(IsDosPath(dir));
  EXPECT_EQ(DosToHostPath(dir), std::filesystem::path(exe).parent_path().string());
}

TEST(GetTickCount, AdvancesInMilliseconds) {
  const uint32_t start = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // With a start of 4294967290 and an end of 24, the difference modulo 2^32 is still 30.
  const uint32_t elapsed = GetTickCount() - start;  // unsigned: correct across the wrap
  // The sleep lasts at least 30 ms. A count in seconds would fail this bound, and one in
  // nanoseconds the next.
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 60000u);
}

struct SplitCase {
  const char* name;
  const char* line;
  std::vector<std::string> words;
};

const SplitCase kSplits[] = {
    {"blanks_separate", "del  c:\\x\t c:\\y", {"del", "c:\\x", "c:\\y"}},
    {"quotes_group", "ren c:\\mydecal \"My halflife QZD color logo\"",
     {"ren", "c:\\mydecal", "My halflife QZD color logo"}},
    {"quoted_part_joins_following_text", "\"z:\\my dir\\\"qlumpy c:\\a.ls",
     {"z:\\my dir\\qlumpy", "c:\\a.ls"}},
    {"text_joins_following_quoted_part", "pre\"fix x\"post", {"prefix xpost"}},
    {"empty_quotes_are_a_word", "a \"\" b", {"a", "", "b"}},
    {"empty_line", "", {}},
    {"blank_line", "   ", {}},
};

TEST(SplitCommandLine, Table) {
  for (const auto& c : kSplits) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitCommandLine(c.line), c.words);
  }
}

// Waits until a file appears that a detached program writes, for at most 20 seconds.
std::string WaitForFile(const std::string& path) {
  // 400 rounds of 50 ms make the 20 seconds.
  for (int i = 0; i < 400; ++i) {
    if (std::filesystem::exists(path)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it finish writing
      return ReadHostFile(path);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A text of its own, so that an empty file, such as touch makes, differs from one that never
  // appeared.
  return "(never written)";
}

TEST(WinExec, StartsADetachedProgramWithoutTerminalOrZombie) {
  ScratchDrive drive;
  const std::string report = drive.Base() + "/report.txt";
  // The shell writes here and then renames, so the report appears under its final name only when
  // complete.
  const std::string partial = report + ".part";
  // The test itself asks for a shell here to look at the started process from inside.
  // The shell's own streams are read before any redirection of its own.
  const std::string script =
      "s=$(cut -d' ' -f6 /proc/$$/stat); f=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2);"
      " echo $s $PPID $f > " + partial + "; mv " + partial + " " + report;
  // Field 6 of /proc/PID/stat is the session id. The script holds no double quotes, so the pair
  // around it keeps it one argument for -c.
  const uint32_t result = WinExec("/bin/sh -c \"" + script + "\"", SW_HIDE);
  // WinExec reports success with a value above 31; smaller values are error codes.
  EXPECT_GT(result, 31u);
  // With no child at all waitpid gives -1; a child still running would give 0. This needs a test
  // process that has no other children.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child of ours is left to reap";

  const std::string seen = WaitForFile(report);
  // The unquoted $f in the script turns readlink's three lines into blank-separated words, so five
  // reads take the fields in the order echo wrote them.
  std::istringstream lines(seen);
  std::string session, parent, in, out, err;
  lines >> session >> parent >> in >> out >> err;
  EXPECT_NE(session, std::to_string(::getsid(0))) << seen;
  EXPECT_NE(parent, std::to_string(::getpid())) << "nothing waits for it";
  EXPECT_EQ(in, "/dev/null");
  EXPECT_EQ(out, "/dev/null");
  EXPECT_EQ(err, "/dev/null");
}

TEST(WinExec, ResultsForMissingAndUnstartablePrograms) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("text.txt"), "not a program");
  // 2 is the Windows code for a file not found, 11 the one for a bad program format: text.txt
  // exists but cannot be run.
  EXPECT_EQ(WinExec("c:\\missing.exe", SW_HIDE), 2u);
  EXPECT_EQ(WinExec("", SW_HIDE), 2u);
  EXPECT_EQ(WinExec("no-such-program-anywhere-xyz", SW_HIDE), 2u);
  EXPECT_EQ(WinExec("c:\\text.txt", SW_HIDE), 11u);
  EXPECT_EQ(WinExec("c:\\missing.bat", SW_HIDE), 2u);
}

TEST(WinExec, ArgumentsReachTheProgramWithoutAShell) {
  ScratchDrive drive;
  // The blanks and the semicolon must reach touch inside a single argument, or no file of exactly
  // this name appears.
  const std::string target = drive.Base() + "/made by touch; not a command";
  EXPECT_GT(WinExec("z:\\usr\\bin\\touch \"" + target + "\"", SW_HIDE), 31u);
  EXPECT_NE(WaitForFile(target), "(never written)");
}

TEST(RunAndWait, ReturnsTheExitStatus) {
  EXPECT_EQ(RunAndWait("/bin/true", {}), 0);
  EXPECT_EQ(RunAndWait("z:\\bin\\false", {}), 1);
  // The arguments are passed as a list and are not split again, so "exit 7" stays one word for -c.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 7"}), 7);
  // The shell kills itself. Death by a signal is reported as 128 plus its number, 143 for SIGTERM,
  // and a program that cannot start as -1, which no exit status can equal.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
}

}  // namespace
