// Text-to-number conversion, message formatting and the text list's file form.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/sysutils.h"
#include "tests/support/scratch_drive.h"

namespace {

// The name becomes the last part of the test's name, so it must be unique in its table and use
// only letters, digits and underscores.
struct IntCase {
  const char* name;
  const char* text;
  int32_t value;
};

// Hex text is taken as a 32-bit pattern, so $FFFFFFFF, 4294967295 unsigned, gives -1. Decimal text
// must fit the signed range itself. A sign may stand before a hex prefix: -$10 is -16.
const IntCase kValidIntegers[] = {
    {"zero", "0", 0},
    {"decimal", "123", 123},
    {"leading_spaces", "   42", 42},
    {"plus_sign", "+7", 7},
    {"minus_sign", "-7", -7},
    {"leading_zeros", "007", 7},
    {"dollar_hex", "$FF", 255},
    {"lower_x_hex", "xff", 255},
    {"upper_x_hex", "Xff", 255},
    {"zero_x_hex", "0x1A", 26},
    {"zero_upper_x_hex", "0X1a", 26},
    {"signed_hex", "-$10", -16},
    {"spaces_then_hex", "  0x10", 16},
    {"int_max", "2147483647", INT32_MAX},
    {"int_min", "-2147483648", INT32_MIN},
    {"hex_all_bits_is_minus_one", "$FFFFFFFF", -1},
    {"hex_top_bit", "0x80000000", INT32_MIN},
    {"hex_int_max", "0x7FFFFFFF", INT32_MAX},
};

class StrToIntValid : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntValid, GivesTheValue) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Table, StrToIntValid, testing::ValuesIn(kValidIntegers),
                         [](const auto& row) { return std::string(row.param.name); });

struct BadIntCase {
  const char* name;
  const char* text;
};

// The limits are probed one step outside: 2147483648 and -2147483649 in decimal, and $100000000,
// which needs 33 bits. Leading spaces are accepted elsewhere, but a trailing one is an error, as
// is a prefix or sign without digits.
const BadIntCase kInvalidIntegers[] = {
    {"empty", ""},
    {"only_spaces", "   "},
    {"just_over_int_max", "2147483648"},
    {"just_under_int_min", "-2147483649"},
    {"hex_over_32_bits", "$100000000"},
    {"trailing_junk", "12a"},
    {"trailing_space", "1 "},
    {"letters", "abc"},
    {"lone_dollar", "$"},
    {"lone_zero_x", "0x"},
    {"lone_sign", "-"},
    {"double_sign", "--1"},
    {"fraction", "1.5"},
    {"bad_hex_digit", "$FG"},
    {"huge_decimal", "99999999999999999999999"},
};

class StrToIntInvalid : public testing::TestWithParam<BadIntCase> {};

TEST_P(StrToIntInvalid, RaisesConvertErrorWithTheText) {
  // Kept as given, because the message must quote the text untrimmed: three spaces appear as three
  // spaces between the quotes.
  const std::string text = GetParam().text;
  try {
    StrToInt(text);
    // Reached only when the conversion returned; FAIL then ends this row's test.
    FAIL() << "no exception for '" << text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntInvalid, testing::ValuesIn(kInvalidIntegers),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IntToStr, WritesDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-12288), "-12288");
  // This value does not fit in 32 signed bits, so a narrower parameter would print -1.
  EXPECT_EQ(IntToStr(4294967295LL), "4294967295");
}

TEST(Format, FillsDirectivesInOrder) {
  EXPECT_EQ(Format("Cannot create file %s", {std::string_view("c:\\lumpy.bat")}),
            "Cannot create file c:\\lumpy.bat");
  EXPECT_EQ(Format("%s is %d wide", {std::string_view("pic"), 96LL}), "pic is 96 wide");
  EXPECT_EQ(Format("100%% done", {}), "100% done");
  // A directive with no argument left is kept as written and raises nothing. The same holds for an
  // unknown letter and for a lone percent sign at the end.
  EXPECT_EQ(Format("missing %s here", {}), "missing %s here");
  EXPECT_EQ(Format("other %x kept", {7LL}), "other %x kept");
  EXPECT_EQ(Format("trailing %", {}), "trailing %");
  EXPECT_EQ(Format("(%d)", {-1LL}), "(-1)");
}

TEST(TStringListSaveToFile, WritesCrLfAfterEveryLineWithoutByteOrderMark) {
  ScratchDrive drive;
  TStringList list;
  list.Add("first");
  list.Add("");
  // In memory the path has two backslashes after d: and one before the file name. They must come
  // out unchanged, with no escaping added or removed.
  list.Add("$DEST    \"d:\\\\cstrike\\pldecal.wad\"");
  // These two bytes are one character in UTF-8; a conversion on saving would change them.
  list.Add("\xC3\xA4");  // text is kept as the bytes the program holds
  list.SaveToFile("c:\\out.txt");
  // The empty item gives a bare line end, and the last item gets its line end too.
  EXPECT_EQ(ReadHostFile(drive.OnC("out.txt")),
            "first\r\n\r\n$DEST    \"d:\\\\cstrike\\pldecal.wad\"\r\n\xC3\xA4\r\n");
}

TEST(TStringListSaveToFile, ReplacesALongerFileAndWritesNothingForAnEmptyList) {
  ScratchDrive drive;
  // A thousand bytes against the three of "a\r\n": a save that did not truncate would leave a tail
  // of x.
  WriteHostFile(drive.OnC("out.txt"), std::string(1000, 'x'));
  TStringList list;
  list.Add("a");
  list.SaveToFile("C:\\OUT.TXT");  // the existing file, found without regard to case
  EXPECT_EQ(ReadHostFile(drive.OnC("out.txt")), "a\r\n");
  TStringList empty;
  empty.SaveToFile("c:\\out.txt");
  EXPECT_EQ(ReadHostFile(drive.OnC("out.txt")), "");
  // One entry shows that the upper-case name made no second file and that no temporary file stayed
  // behind.
  EXPECT_EQ(ListTree(drive.DriveC()), (std::set<std::string>{"out.txt"}));
}

TEST(TStringListSaveToFile, RaisesCannotCreateFileWithTheNameAsGiven) {
  ScratchDrive drive;
  TStringList list;
  list.Add("x");
  try {
    list.SaveToFile("c:\\no such folder\\file.txt");
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file c:\\no such folder\\file.txt");
  }
}

TEST(TStringListLoadFromFile, SplitsAtLineFeedsAndDropsTheCarriageReturns) {
  ScratchDrive drive;
  // The line ends are mixed on purpose: the CR LF right after "lf\n" is an empty line, and the
  // last line counts although nothing ends it.
  WriteHostFile(drive.OnC("in.txt"), "crlf\r\nlf\n\r\nlast without end");
  TStringList list;
  // Loading must drop this item, not append to it.
  list.Add("replaced");
  list.LoadFromFile("C:\\IN.TXT");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"crlf", "lf", "", "last without end"}));
  WriteHostFile(drive.OnC("empty.txt"), "");
  list.LoadFromFile("c:\\empty.txt");
  // An empty file gives no lines, not one empty line.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list.LoadFromFile("c:\\missing.txt"), EFOpenError);
}

TEST(TStringList, IndexOutsideTheListRaises) {
  TStringList list;
  list.Add("only");
  // With one item only index 0 can be read. Insert is tried at 2, one beyond the position after
  // the last item.
  EXPECT_THROW(list[1], EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.Insert(2, "x"), EListError);
  list.Insert(0, "new first");
  // The failed calls above must have left the list as it was: only the first item and the later
  // insert appear.
  EXPECT_EQ(list.Text(), "new first\r\nonly\r\n");
}

}  // namespace
