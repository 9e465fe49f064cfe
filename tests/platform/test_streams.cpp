// File and memory streams: position, size, read, write and seek.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "platform/file_replacement.h"
#include "platform/small_file.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "tests/support/scratch_drive.h"

namespace {

// The same position and size rules hold for both kinds of stream.
class StreamSemantics : public testing::TestWithParam<const char*> {
 protected:
  // Any parameter other than "memory" selects the file kind. Its name lies on drive c:, so the
  // scratch drive must already exist; as a fixture member it is set up before the test body and
  // outlives the stream made there.
  std::unique_ptr<TStream> Make() {
    if (std::string(GetParam()) == "memory") return std::make_unique<TMemoryStream>();
    return std::make_unique<TFileReplacement>("c:\\stream.bin");
  }
  ScratchDrive drive_;
};

TEST_P(StreamSemantics, WriteReadSeekAndSize) {
  auto stream = Make();
  EXPECT_EQ(stream->Size(), 0);
  EXPECT_EQ(stream->Write("abcdef", 6), 6);
  EXPECT_EQ(stream->Position(), 6);
  EXPECT_EQ(stream->Size(), 6);

  char buffer[8] = {};
  EXPECT_EQ(stream->Read(buffer, 4), 0) << "reading at the end gives nothing";
  EXPECT_EQ(stream->Seek(2, TSeekOrigin::soBeginning), 2);
  EXPECT_EQ(stream->Read(buffer, 8), 4) << "a read stops at the end";
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  // The offset is added to the size: 6 - 3 = 3. The next seek steps back to 2, and that is where
  // XY is written, turning abcdef into abXYef.
  EXPECT_EQ(stream->Seek(-3, TSeekOrigin::soEnd), 3);
  EXPECT_EQ(stream->Seek(-1, TSeekOrigin::soCurrent), 2);

  // Writing in the middle overwrites; past the end, the gap is filled with zeros.
  stream->WriteBuffer("XY", 2);
  EXPECT_EQ(stream->Size(), 6);
  // The position may lie beyond the size of 6 without changing it. Only the write extends the
  // stream, to 9 bytes, with zeros at offsets 6 and 7.
  stream->SetPosition(8);
  stream->WriteBuffer("Z", 1);
  EXPECT_EQ(stream->Size(), 9);
  stream->SetPosition(0);
  char all[9];
  stream->ReadBuffer(all, 9);
  // The length is given because the expected text contains zero bytes, at which a plain literal
  // would end.
  EXPECT_EQ(std::string(all, 9), std::string("abXYef\0\0Z", 9));

  // The position is 9, the end. Read would return 0 here, but ReadBuffer raises when it cannot
  // deliver the full count.
  EXPECT_THROW(stream->ReadBuffer(buffer, 1), EReadError);
  stream->SetSize(3);
  EXPECT_EQ(stream->Size(), 3);
  EXPECT_EQ(stream->Position(), 3) << "shrinking moves a position past the end back";
}

TEST_P(StreamSemantics, CopyFromWithCountZeroCopiesAll) {
  auto stream = Make();
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  // Placed near the end on purpose: a count of 0 must rewind the source and copy all 10 bytes, not
  // just the 3 that are left.
  source.SetPosition(7);
  EXPECT_EQ(stream->CopyFrom(source, 0), 10);
  source.SetPosition(2);
  // A count above 0 starts at the source's current position instead, so this appends 234 and the
  // total becomes 13.
  EXPECT_EQ(stream->CopyFrom(source, 3), 3);
  EXPECT_EQ(stream->Size(), 13);
  stream->SetPosition(0);
  char all[13];
  stream->ReadBuffer(all, 13);
  EXPECT_EQ(std::string(all, 13), "0123456789234");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamSemantics, testing::Values("memory", "replacement"));

TEST(TFileStream, OpenReadOfAMissingFileAFolderOrAFifoRaisesCannotOpenFile) {
  ScratchDrive drive;
  std::filesystem::create_directories(drive.OnC("folder"));
  // A FIFO with no writer would block the reader for ever: it is refused at once.
  ASSERT_EQ(::mkfifo(drive.OnC("fifo").c_str(), 0644), 0);
  for (const std::string name : {"c:\\missing.bin", "c:\\folder", "c:\\fifo"}) {
    try {
      TFileStream stream(name, TFileStream::Mode::OpenRead);
      FAIL() << "opened " << name;
    } catch (const EFOpenError& error) {
      // All three causes give the same message, with the name as the caller wrote it and not the
      // host path.
      EXPECT_EQ(error.Message(), "Cannot open file " + name);
    }
  }
}

TEST(TFileStream, OpenReadFindsTheFileInAnyLetterCase) {
  ScratchDrive drive;
  // The host file has mixed case, and the name below is all capitals. The stream must find it and
  // still report the name it was asked for.
  WriteHostFile(drive.OnC("MyDecal/Data.BIN"), "new");
  TFileStream reader("C:\\MYDECAL\\DATA.BIN", TFileStream::Mode::OpenRead);
  EXPECT_EQ(reader.Size(), 3);
  EXPECT_EQ(reader.FileName(), "C:\\MYDECAL\\DATA.BIN");
}

// A small file read whole, or the reason it was not: up to the limit and no further,
// nothing but regular files, whatever size the file claims.
TEST(SmallFile, ReadWholeUpToItsLimitOrSaysWhyNot) {
  ScratchDrive drive;
  const std::string base = drive.Base();
  // Exactly at the limit and one byte above it, to pin down that the limit itself is allowed.
  WriteHostFile(base + "/limit", std::string(1024, 'a'));
  WriteHostFile(base + "/over", std::string(1025, 'a'));
  std::filesystem::create_directories(base + "/folder");
  ASSERT_EQ(::mkfifo((base + "/fifo").c_str(), 0600), 0);
  // Each row gives a path, a limit and the expected outcome. The reason is empty on success; a
  // limit of 1024 is worded as 1 KiB, while 1000 is given in bytes.
  const struct {
    std::string path;
    size_t limit;
    bool read;
    std::string reason;
  } cases[] = {
      {base + "/limit", 1024, true, ""},
      {base + "/over", 1024, false, "it is larger than 1 KiB"},
      {base + "/over", 1 << 20, true, ""},
      {base + "/over", 1000, false, "it is larger than 1000 bytes"},
      {base + "/folder", 1024, false, "it is not a regular file"},
      {base + "/fifo", 1024, false, "it is not a regular file"},
      {base + "/missing", 1024, false, std::strerror(ENOENT)},
      {"/proc/self/cmdline", 1 << 16, true, ""},  // a file that claims no size
  };
  for (const auto& c : cases) {
    const SmallFile file = ReadSmallFile(c.path, c.limit);
    EXPECT_EQ(file.read, c.read) << c.path;
    EXPECT_EQ(file.reason, c.reason) << c.path;
    if (!c.read) {
      EXPECT_TRUE(file.bytes.empty()) << c.path;
    }
  }
  EXPECT_EQ(ReadSmallFile(base + "/limit", 1024).bytes, std::string(1024, 'a'));
  // The size reported for this file is 0, so the bytes can only come from reading on until the
  // end.
  EXPECT_FALSE(ReadSmallFile("/proc/self/cmdline", 1 << 16).bytes.empty());
}

TEST(TMemoryStream, ReadingAtANegativePositionGivesNothing) {
  TMemoryStream stream;
  stream.WriteBuffer("abcdef", 6);
  // Seeking before the start is not clamped or refused: the position really becomes -4. Reads and
  // writes there must then transfer nothing and leave the size alone.
  EXPECT_EQ(stream.Seek(-4, TSeekOrigin::soBeginning), -4);
  char buffer[8];
  EXPECT_EQ(stream.Read(buffer, 8), 0) << "nothing before the first byte is read";
  EXPECT_EQ(stream.Write("x", 1), 0);
  EXPECT_EQ(stream.Size(), 6);
}

TEST(TMemoryStream, LoadAndSaveFileRoundTrip) {
  ScratchDrive drive;
  // The length is explicit as the data begins with a zero byte: 3 control bytes, 6 letters and a
  // line end of 2 make 11. The line end would also show up any text translation.
  const std::string bytes("\0\1\2binary\r\n", 11);
  WriteHostFile(drive.OnC("in.bin"), bytes);
  TMemoryStream stream;
  stream.LoadFromFile("c:\\in.bin");
  EXPECT_EQ(stream.Position(), 0);
  ASSERT_EQ(stream.Size(), 11);
  EXPECT_EQ(std::memcmp(stream.Memory(), bytes.data(), 11), 0);
  stream.SaveToFile("c:\\out.bin");
  EXPECT_EQ(ReadHostFile(drive.OnC("out.bin")), bytes);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
