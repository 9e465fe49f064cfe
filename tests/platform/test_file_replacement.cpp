// Replacing a file whole or not at all: what is left at the target and beside it when
// a write succeeds, fails midway, or meets something that is not a regular file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/file_replacement.h"
#include "platform/sysutils.h"
#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, WritesTheWholeFileAndLeavesNothingBeside) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("Work/Out.WAD"), "an old and longer file");
  ReplaceFile("c:\\work\\out.wad", "new");
  EXPECT_EQ(ReadHostFile(drive.OnC("Work/Out.WAD")), "new") << "found in any letter case";
  // The explicit length keeps both bytes; built from the bare literal, the string would end at the
  // leading NUL.
  ReplaceFile(drive.OnC("Work/fresh.bin"), std::string("\0\1", 2));
  EXPECT_EQ(ReadHostFile(drive.OnC("Work/fresh.bin")), std::string("\0\1", 2));
  EXPECT_EQ(ListTree(drive.DriveC()), (std::set<std::string>{"Work/", "Work/Out.WAD", "Work/fresh.bin"}));

  // Pinning the mask makes the expected mode independent of the caller's shell: 0666 without 022
  // is 0644. The old mask returns before the assertions, so a failing one cannot leave it changed
  // for later tests.
  const mode_t mask = ::umask(022);
  ReplaceFile(drive.OnC("Work/mode.bin"), "x");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(drive.OnC("Work/mode.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A rename needs write permission on the folder, not on the file it replaces, so mode 0444 on the
// old file is no obstacle. Opening the target itself for writing would fail here for an ordinary
// user.
TEST(ReplaceFile, ReplacesAReadOnlyFileAsARenameDoes) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("kept.wad"), "kept");
  ::chmod(drive.OnC("kept.wad").c_str(), 0444);
  ReplaceFile("c:\\kept.wad", "next build");
  EXPECT_EQ(ReadHostFile(drive.OnC("kept.wad")), "next build");
}

// Whatever is not a regular file at the target is refused and left as it was.
struct RefusedTarget {
  // Becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores, and must be unique in the table.
  const char* name;
  std::function<void(const ScratchDrive&)> make;  // makes c:\target
  // Compared word for word, both alone and after "Cannot create file c:\target: ".
  const char* reason;
};

const RefusedTarget kRefusedTargets[] = {
    {"symbolic_link_to_a_file",
     [](const ScratchDrive& d) {
       WriteHostFile(d.OnC("victim.txt"), "the player's file");
       fs::create_symlink(d.OnC("victim.txt"), d.OnC("target"));
     },
     "it is a symbolic link, not a regular file"},
    {"dangling_symbolic_link",
     [](const ScratchDrive& d) { fs::create_symlink(d.OnC("nowhere.txt"), d.OnC("target")); },
     "it is a symbolic link, not a regular file"},
    {"folder", [](const ScratchDrive& d) { fs::create_directories(d.OnC("target/inside")); },
     "it is a folder, not a regular file"},
    {"fifo", [](const ScratchDrive& d) { ::mkfifo(d.OnC("target").c_str(), 0644); },
     "it is not a regular file"},
};

class ReplaceFileRefuses : public testing::TestWithParam<RefusedTarget> {};

// The tree is listed after make() has run, so the final comparison covers the odd target itself as
// well as any temporary file.
TEST_P(ReplaceFileRefuses, AnythingButARegularFileAtTheTarget) {
  ScratchDrive drive;
  GetParam().make(drive);
  const std::set<std::string> before = ListTree(drive.DriveC());
  try {
    ReplaceFile("c:\\target", "new");
    FAIL() << "replaced";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file c:\\target") << "the platform's message";
    // The caught type gives the platform's message; the reason sits in FileFailure, reached by a
    // cast across the exception's bases. The pointer form yields null on a mismatch, which the
    // assertion reports instead of a std::bad_cast.
    const auto* failure = dynamic_cast<const FileFailure*>(&error);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Reason(), GetParam().reason);
    EXPECT_EQ(MessageWithReason(error), "Cannot create file c:\\target: " + std::string(GetParam().reason));
  }
  EXPECT_EQ(ListTree(drive.DriveC()), before);
  // Only the first table row creates this file. Its unchanged content shows that nothing was
  // written through the link.
  if (fs::exists(drive.OnC("victim.txt"))) {
    EXPECT_EQ(ReadHostFile(drive.OnC("victim.txt")), "the player's file");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceFileRefuses, testing::ValuesIn(kRefusedTargets),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TFileReplacement, NothingChangesUntilCommitAndAnAbandonedOneLeavesNoTrace) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("out.bmp"), "old");
  {
    TFileReplacement file("c:\\out.bmp");
    // 17 is the length of the literal without its terminator. Commit is never called, so leaving
    // the block destroys the writer and must drop the temporary file.
    file.WriteBuffer("half of a new pic", 17);
    EXPECT_EQ(ReadHostFile(drive.OnC("out.bmp")), "old");
    EXPECT_EQ(ListTree(drive.DriveC()).size(), 2u) << "the temporary file lies beside it";
  }
  EXPECT_EQ(ListTree(drive.DriveC()), (std::set<std::string>{"out.bmp"}));
  EXPECT_EQ(ReadHostFile(drive.OnC("out.bmp")), "old");
}

TEST(TFileReplacement, ATemporaryFileOfAProcessThatIsGoneIsRemovedByTheNextWriter) {
  ScratchDrive drive;
  // A process that has ended: its pid is free until the system hands it out again.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stdio flushing inherited from the test runner. The waitpid
  // that follows reaps the child; until then its pid would still exist as a zombie.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string stale = ".pldecal.wad.vexilo-" + std::to_string(child) + "-1";
  // The parent of the test process is still running, so a file carrying its pid must be taken as
  // in use and kept.
  const std::string living = ".pldecal.wad.vexilo-" + std::to_string(::getppid()) + "-1";
  // Has the dead pid but another target's name: cleaning up for pldecal.wad must match both parts
  // of the name.
  const std::string otherTarget = ".logo.bmp.vexilo-" + std::to_string(child) + "-1";
  for (const std::string& name : {stale, living, otherTarget})
    WriteHostFile(drive.OnC("tfc/" + name), "left by a run");
  ReplaceFile("c:\\tfc\\pldecal.wad", "WAD3");
  EXPECT_EQ(ListTree(drive.DriveC()),
            (std::set<std::string>{"tfc/", "tfc/pldecal.wad", "tfc/" + living, "tfc/" + otherTarget}))
      << "only the dead writer's file of this target goes";
}

// A file-size limit stands in for a full disk: the write fails midway.
TEST(TFileReplacement, AFailedWriteNamesTheFileAndTheReasonAndKeepsTheOldFile) {
  ScratchDrive drive;
  WriteHostFile(drive.OnC("out.bmp"), "the old picture");
  const std::string big(64 * 1024, 'x');
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
  // limit fails with EFBIG instead, whose text is "File too large".
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  // Only the soft limit drops, since a process may raise that again up to the hard limit without
  // privileges. 4096 of the 65536 bytes fit, so the write starts well and then fails.
  limit.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Filled in the handler but checked only after the limit and signal handler are restored, so the
  // checks and their output run under normal conditions. If nothing is thrown, both stay empty and
  // the comparisons fail.
  std::string message, platformMessage;
  try {
    ReplaceFile("c:\\out.bmp", big);
  } catch (const EWriteError& error) {
    platformMessage = error.Message();
    message = MessageWithReason(error);
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(platformMessage, "Stream write error");
  EXPECT_EQ(message, "Cannot write " + drive.OnC("out.bmp") + ": File too large");
  EXPECT_EQ(ReadHostFile(drive.OnC("out.bmp")), "the old picture");
  EXPECT_EQ(ListTree(drive.DriveC()), (std::set<std::string>{"out.bmp"}));
}

TEST(ReplaceFileWithCopy, CopiesWholeAndRefusesASourceThatIsNoFile) {
  ScratchDrive drive;
  const std::string bytes(300000, 'w');
  WriteHostFile(drive.OnC("a.wad"), bytes);
  WriteHostFile(drive.OnC("b.wad"), "old");
  ReplaceFileWithCopy("c:\\b.wad", drive.OnC("a.wad"));
  EXPECT_EQ(ReadHostFile(drive.OnC("b.wad")), bytes);
  // A blocking open for reading on a fifo without a writer waits forever, so the source has to be
  // refused without one, or this test would hang.
  ASSERT_EQ(::mkfifo(drive.OnC("fifo").c_str(), 0644), 0);
  EXPECT_THROW(ReplaceFileWithCopy("c:\\b.wad", drive.OnC("fifo")), EFOpenError);
  EXPECT_THROW(ReplaceFileWithCopy("c:\\b.wad", drive.OnC("missing")), EFOpenError);
  // Both refused copies must leave the result of the earlier good copy in place.
  EXPECT_EQ(ReadHostFile(drive.OnC("b.wad")), bytes);
}

TEST(TStringListLoad, AFileOverTheLimitIsRefusedBeforeItIsRead) {
  ScratchDrive drive;
  // A file of newlines has as many lines as bytes, so the same constant serves as size limit and
  // as expected Count(). This one is a single byte over; fits.bat is exactly at the limit and must
  // load.
  WriteHostFile(drive.OnC("big.bat"), std::string(kScriptFileLimit + 1, '\n'));
  WriteHostFile(drive.OnC("fits.bat"), std::string(kScriptFileLimit, '\n'));
  TStringList lines;
  try {
    lines.LoadFromFile("c:\\big.bat", kScriptFileLimit);
    FAIL() << "loaded";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file c:\\big.bat");
    EXPECT_EQ(MessageWithReason(error),
              "Cannot open file c:\\big.bat: it is larger than 1 MiB, more than such a file holds");
  }
  lines.LoadFromFile("c:\\fits.bat", kScriptFileLimit);
  EXPECT_EQ(lines.Count(), kScriptFileLimit);
  lines.LoadFromFile("c:\\big.bat");
  EXPECT_EQ(lines.Count(), kScriptFileLimit + 1) << "no limit unless one is asked for";
}

}  // namespace
