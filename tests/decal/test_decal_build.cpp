// The lump script and the batch file, byte for byte, for every choice of the boxes.
#include <gtest/gtest.h>

#include "decal/decal_build.h"
#include "tests/support/scratch_drive.h"

namespace {

// A program folder with spaces and without vexilo-cmd in it: the batch file is written
// but never run by these tests.
const std::string kProgramDir = "c:\\Program Files\\Vexilo\\";
// The space in this path shows that each path in the expected lines has to be quoted. It has no
// trailing backslash, unlike kProgramDir, because the separator is added when a mod folder is
// joined to it.
const std::string kGameDir = "z:\\games\\Half Life";

// Ends every line with CR LF, the last one included, so {"a", ""} gives "a\r\n\r\n" and an empty
// list gives an empty string. Expected files compared through it must therefore end in a line
// break as well.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Holds the three lists that the build steps share, over a scratch drive standing in for the C:
// drive. The same lists serve several builds within one test, so anything a build leaves behind
// shows up in the next one.
class DecalBuild : public testing::Test {
 protected:
  // The template is filled once for each test, not once for each build, so a build that changed it
  // would spoil the next. The mydecal folder has to exist before WriteLumpScript can save its file
  // there.
  void SetUp() override {
    FillScriptTemplate(script_);
    std::filesystem::create_directories(drive_.OnC("mydecal"));
  }

  // The three steps as the Make-WAD command runs them; returns the script's first line.
  std::string Build(const DecalBoxes& boxes, const std::string& gameDir = kGameDir) {
    // This has to come first: it empties the batch list and, when saving, may add the line that
    // deletes an older saved folder. That line must stand ahead of those added by
    // WriteAndStartBatch.
    BeginDecalBatch(lists_, boxes);
    std::string header = WriteLumpScript(lists_, gameDir, boxes);
    // A result of -1 means the batch file could not be started. It has been written by then, which
    // is why BatchFile() can be compared after a build.
    EXPECT_EQ(WriteAndStartBatch(lists_, kProgramDir, gameDir, boxes, BatchStart::HiddenAndWait),
              -1)
        << "the fake program folder has no interpreter";
    return header;
  }

  // Both readers go through the host path of the scratch C: drive and return the raw bytes, so a
  // wrong line ending makes a comparison fail.
  std::string ScriptFile() const { return ReadHostFile(drive_.OnC("mydecal/pldecal.ls")); }
  std::string BatchFile() const { return ReadHostFile(drive_.OnC("lumpy.bat")); }

  // The state every finished or failed build has to leave: the template with its three lines and
  // no $DEST line, and both working lists empty. A $DEST line left in the template would turn up
  // in the next build's script.
  void ExpectTemplateUnchangedAndListsEmpty() {
    EXPECT_EQ(script_.Text(), CrLfLines({"", "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"",
                                         "{NEW  miptex -1 -1 -1 -1"}));
    EXPECT_EQ(batch_.Count(), 0);
    EXPECT_EQ(memo1_.Count(), 0);
  }

  // The order matters: lists_ is initialised from the three lists, so they must be declared before
  // it. Members are destroyed in reverse order, so drive_ outlives them all.
  ScratchDrive drive_;
  TStringList script_, batch_, memo1_;
  DecalLists lists_{script_, batch_, memo1_};
};

// One row of the tables: the ticked boxes, the path expected in the $DEST line and all lines
// expected in the batch file, in order.
struct BoxCase {
  const char* name;
  DecalBoxes boxes;
  const char* destination;  // nullptr: no destination line
  std::vector<std::string> batch;
};

// The quotes close right after the folder's backslash and before the program's name, giving
// "c:\Program Files\Vexilo\"qlumpy. This keeps the space in the folder's name inside the quotes.
// The constants below are built from one another, so they must stay in this order.
const std::string kQlumpyLine = "\"c:\\Program Files\\Vexilo\\\"qlumpy c:\\mydecal\\pldecal.ls";
const std::string kCsWad = "z:\\games\\Half Life\\cstrike\\pldecal.wad";
const std::string kTfcWad = "z:\\games\\Half Life\\tfc\\pldecal.wad";
const std::string kCopyCsToTfc = "copy \"" + kCsWad + "\" \"" + kTfcWad + "\"";
// The folder is renamed last, since the two lines before it still name files in c:\mydecal. A WAD
// whose destination was c:\mydecal moves along with the folder, so only a WAD made in a mod folder
// needs a copy line afterwards.
const std::string kSaveLines[] = {"del c:\\mydecal\\pldecal.ls",
                                  "move c:\\mydecal\\{new.bmp c:\\mydecal\\logo.bmp",
                                  "ren c:\\mydecal \"My halflife QZD color logo\""};

// All eight combinations of the cs, tfc and save boxes, given in that order. The second batch line
// is the copy to a second mod, or an empty line when there is none. With cs and tfc, qlumpy writes
// the cstrike WAD and the copy line takes it to tfc; with tfc alone, the WAD goes straight to tfc
// and the line stays empty.
const BoxCase kBoxCases[] = {
    {"none", {false, false, false}, nullptr,
     {kQlumpyLine, "", "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}},
    {"cs", {true, false, false}, "z:\\games\\Half Life\\cstrike\\pldecal.wad",
     {kQlumpyLine, "", "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}},
    {"tfc", {false, true, false}, "z:\\games\\Half Life\\tfc\\pldecal.wad",
     {kQlumpyLine, "", "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}},
    {"cs_tfc", {true, true, false}, "z:\\games\\Half Life\\cstrike\\pldecal.wad",
     {kQlumpyLine, kCopyCsToTfc, "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}},
    {"save", {false, false, true}, "c:\\mydecal\\pldecal.wad",
     {kQlumpyLine, "", kSaveLines[0], kSaveLines[1], kSaveLines[2], "del c:\\lumpy.bat"}},
    {"cs_save", {true, false, true}, "z:\\games\\Half Life\\cstrike\\pldecal.wad",
     {kQlumpyLine, "", kSaveLines[0], kSaveLines[1], kSaveLines[2],
      "copy \"" + kCsWad + "\" \"c:\\My halflife QZD color logo\"", "del c:\\lumpy.bat"}},
    {"tfc_save", {false, true, true}, "z:\\games\\Half Life\\tfc\\pldecal.wad",
     {kQlumpyLine, "", kSaveLines[0], kSaveLines[1], kSaveLines[2],
      "copy \"" + kTfcWad + "\" \"c:\\My halflife QZD color logo\"", "del c:\\lumpy.bat"}},
    {"cs_tfc_save", {true, true, true}, "z:\\games\\Half Life\\cstrike\\pldecal.wad",
     {kQlumpyLine, kCopyCsToTfc, kSaveLines[0], kSaveLines[1], kSaveLines[2],
      "copy \"" + kCsWad + "\" \"c:\\My halflife QZD color logo\"", "del c:\\lumpy.bat"}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase.
// Without it, a failing row would be printed as raw bytes instead of its name.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Adds the table row to the fixture, so the one test body below can use Build and the file readers
// for every table instantiated with it.
class EveryBoxChoice : public DecalBuild, public testing::WithParamInterface<BoxCase> {};

// Builds the expected script from the row instead of storing it, since rows differ only in the
// $DEST line. The batch file varies more, so each row spells it out in full.
TEST_P(EveryBoxChoice, WritesTheScriptAndTheBatchFileByteForByte) {
  const BoxCase& c = GetParam();
  const std::string header = Build(c.boxes);

  std::vector<std::string> script;
  // Without a destination the line is left out altogether rather than written with an empty path,
  // and the script then begins with the template's empty line.
  if (c.destination != nullptr) script.push_back(std::string("$DEST    \"") + c.destination + "\"");
  script.insert(script.end(), {"", "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"",
                               "{NEW  miptex -1 -1 -1 -1"});
  EXPECT_EQ(ScriptFile(), CrLfLines(script));
  // The script always has the three template lines, so front() has something to return. For the
  // row "none" it is the empty line, and the header must be empty too.
  EXPECT_EQ(header, script.front()) << "the line the log shows";
  EXPECT_EQ(BatchFile(), CrLfLines(c.batch));
  ExpectTemplateUnchangedAndListsEmpty();
}

// The row's name becomes part of the test's name, so it must be unique within its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EveryBoxChoice, testing::ValuesIn(kBoxCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The Half-Life box and the Steam edition: "tempdecal.wad" in every path, the first
// ticked mod (cs, tfc, valve) is the destination and the others get copies.
const std::string kSteamCs = "z:\\games\\Half Life\\cstrike\\tempdecal.wad";
const std::string kSteamTfc = "z:\\games\\Half Life\\tfc\\tempdecal.wad";
const std::string kSteamValve = "z:\\games\\Half Life\\valve\\tempdecal.wad";
const std::string kOriginalValve = "z:\\games\\Half Life\\valve\\pldecal.wad";
// Quotes both paths, since the game folder, the saved folder and some mod folders have spaces in
// their names. The target may be a file or, for a saved logo, a folder.
std::string Copy(const std::string& from, const std::string& to) {
  return "copy \"" + from + "\" \"" + to + "\"";
}
// The ending of a batch file that does not save. Deleting lumpy.bat has to be the last line,
// because that is the batch file itself.
const std::string kDeleteWork[] = {"deltree /y c:\\mydecal", "del c:\\lumpy.bat"};

// Boxes not named in a row keep their defaults, and the default edition uses pldecal.wad. With n
// mods ticked there are n - 1 copy lines, each from the first mod's WAD: steam_all makes the
// cstrike file and copies it to tfc and valve. With one mod or none, a single empty line stands in
// their place.
const BoxCase kSteamAndHalfLifeCases[] = {
    {"hl_only", {.hl = true}, "z:\\games\\Half Life\\valve\\pldecal.wad",
     {kQlumpyLine, "", kDeleteWork[0], kDeleteWork[1]}},
    {"cs_hl", {.cs = true, .hl = true}, "z:\\games\\Half Life\\cstrike\\pldecal.wad",
     {kQlumpyLine, Copy(kCsWad, kOriginalValve), kDeleteWork[0], kDeleteWork[1]}},
    {"steam_cs", {.cs = true, .edition = GameEdition::Steam},
     "z:\\games\\Half Life\\cstrike\\tempdecal.wad",
     {kQlumpyLine, "", kDeleteWork[0], kDeleteWork[1]}},
    {"steam_all", {.cs = true, .tfc = true, .hl = true, .edition = GameEdition::Steam},
     "z:\\games\\Half Life\\cstrike\\tempdecal.wad",
     {kQlumpyLine, Copy(kSteamCs, kSteamTfc), Copy(kSteamCs, kSteamValve), kDeleteWork[0],
      kDeleteWork[1]}},
    {"steam_tfc_hl_save", {.tfc = true, .save = true, .hl = true, .edition = GameEdition::Steam},
     "z:\\games\\Half Life\\tfc\\tempdecal.wad",
     {kQlumpyLine, Copy(kSteamTfc, kSteamValve), kSaveLines[0], kSaveLines[1], kSaveLines[2],
      Copy(kSteamTfc, "c:\\My halflife QZD color logo"), "del c:\\lumpy.bat"}},
    {"steam_save", {.save = true, .edition = GameEdition::Steam}, "c:\\mydecal\\tempdecal.wad",
     {kQlumpyLine, "", kSaveLines[0], kSaveLines[1], kSaveLines[2], "del c:\\lumpy.bat"}},
};

// A second table for the same test body. The prefix SteamAndHalfLife keeps its test names apart
// from those of the first table.
INSTANTIATE_TEST_SUITE_P(SteamAndHalfLife, EveryBoxChoice, testing::ValuesIn(kSteamAndHalfLifeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The other games: after cstrike, tfc and valve, in the order ticked; one of the three
// or a folder named twice counts once.
const std::string kSteamDod = "z:\\games\\Half Life\\dod\\tempdecal.wad";
// A mod folder with a space in its name, so that the quoting is checked for the mod part of the
// path as well.
const std::string kSteamMod = "z:\\games\\Half Life\\my mod\\tempdecal.wad";

// The pointers from c_str() stay valid because the strings are constants at namespace scope,
// defined above the table. In named_twice no box is ticked, so cstrike gets no precedence: dod
// comes first and is the destination, cstrike gets the one copy, and the second dod is dropped.
const BoxCase kOtherGameCases[] = {
    {"dod_only", {.edition = GameEdition::Steam, .mods = {"dod"}}, kSteamDod.c_str(),
     {kQlumpyLine, "", kDeleteWork[0], kDeleteWork[1]}},
    {"cs_then_others", {.cs = true, .edition = GameEdition::Steam, .mods = {"my mod", "dod"}},
     kSteamCs.c_str(),
     {kQlumpyLine, Copy(kSteamCs, kSteamMod), Copy(kSteamCs, kSteamDod), kDeleteWork[0],
      kDeleteWork[1]}},
    {"named_twice", {.edition = GameEdition::Steam, .mods = {"dod", "cstrike", "dod"}},
     kSteamDod.c_str(), {kQlumpyLine, Copy(kSteamDod, kSteamCs), kDeleteWork[0], kDeleteWork[1]}},
    {"box_and_same_folder", {.cs = true, .edition = GameEdition::Steam, .mods = {"cstrike"}},
     kSteamCs.c_str(), {kQlumpyLine, "", kDeleteWork[0], kDeleteWork[1]}},
    {"other_and_save", {.save = true, .edition = GameEdition::Steam, .mods = {"dod"}},
     kSteamDod.c_str(),
     {kQlumpyLine, "", kSaveLines[0], kSaveLines[1], kSaveLines[2],
      Copy(kSteamDod, "c:\\My halflife QZD color logo"), "del c:\\lumpy.bat"}},
};

INSTANTIATE_TEST_SUITE_P(OtherGames, EveryBoxChoice, testing::ValuesIn(kOtherGameCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The cs and hl boxes give cstrike and valve. Of the named mods svencoop is added, valve is
// skipped because its box already gave it, and dod comes last.
TEST(DecalDestinations, OtherGamesFollowTheThreeBoxes) {
  const DecalBoxes boxes{.cs = true, .hl = true, .edition = GameEdition::Steam,
                         .mods = {"svencoop", "valve", "dod"}};
  EXPECT_EQ(DestinationMods(boxes), (std::vector<std::string>{"cstrike", "valve", "svencoop", "dod"}));
  const auto all = DecalDestinations("z:\\hl", boxes);
  // The checks below index into the list, so a wrong size has to end the test here.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2].mod, "svencoop");
  // The label is for reading and uses a forward slash; wadPath is a DOS path with backslashes.
  EXPECT_EQ(all[2].label, "svencoop/tempdecal.wad");
  EXPECT_EQ(all[3].wadPath, "z:\\hl\\dod\\tempdecal.wad");
}

// The saved folder counts as a destination too. It comes after the mods whatever order the boxes
// are in, so three mods and save give four entries.
TEST(DecalDestinations, OneLinePerWadInTheDestinationOrder) {
  const auto all = DecalDestinations(
      "z:\\hl", {.cs = true, .tfc = true, .save = true, .hl = true, .edition = GameEdition::Steam});
  ASSERT_EQ(all.size(), 4u);
  const char* labels[] = {"cstrike/tempdecal.wad", "tfc/tempdecal.wad", "valve/tempdecal.wad",
                          "My halflife QZD color logo/tempdecal.wad"};
  // The size was checked to be four above, which keeps k inside labels.
  for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].label, labels[k]);
  EXPECT_EQ(all[2].wadPath, "z:\\hl\\valve\\tempdecal.wad");
  // The saved folder belongs to no game, so its mod is empty. Code that uses mod as a folder name
  // has to expect that.
  EXPECT_EQ(all[3].mod, "");
  EXPECT_TRUE(DecalDestinations("z:\\hl", {}).empty());
}

// Spells the bytes out without CrLfLines, so this check does not depend on that helper.
TEST_F(DecalBuild, NoBoxGivesAScriptThatBeginsWithTheEmptyLine) {
  EXPECT_EQ(Build({}), "");
  EXPECT_EQ(ScriptFile(), "\r\n$loadbmp    \"C:\\mydecal\\{NEW.BMP\"\r\n{NEW  miptex -1 -1 -1 -1\r\n");
}

// A one-colour logo's script asks qlumpy for the game's own one-colour lump; the
// template stays as it was for the next build.
TEST_F(DecalBuild, AOneColourLogosScriptAsksForTheGamesOneColourLump) {
  const DecalBoxes boxes{.cs = true};
  // The default kind of logo is the colour one, so the kind has to be passed here. It adds the
  // $onecolour line and puts LOGO in place of {NEW, while the $loadbmp line keeps its file name.
  EXPECT_EQ(WriteLumpScript(lists_, kGameDir, boxes, LogoKind::OneColour),
            "$DEST    \"" + kCsWad + "\"");
  EXPECT_EQ(ScriptFile(), CrLfLines({"$DEST    \"" + kCsWad + "\"", "",
                                     "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"", "$onecolour",
                                     "LOGO  miptex -1 -1 -1 -1"}));
  ExpectTemplateUnchangedAndListsEmpty();
  // The second script comes from the same list. Had the one-colour changes stayed in the template,
  // $onecolour and LOGO would appear here again.
  WriteLumpScript(lists_, kGameDir, boxes);
  EXPECT_EQ(ScriptFile(), CrLfLines({"$DEST    \"" + kCsWad + "\"", "",
                                     "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"",
                                     "{NEW  miptex -1 -1 -1 -1"}));
}

// The batch file renames c:\mydecal to the saved folder's name, which cannot work while an older
// folder bears that name. The deletion therefore has to come before everything else, and only when
// the save box is ticked.
TEST_F(DecalBuild, AnExistingSavedLogoFolderIsDeletedFirstOnlyWhenSaving) {
  std::filesystem::create_directories(drive_.OnC("My halflife QZD color logo"));
  BeginDecalBatch(lists_, {.save = true});
  ASSERT_EQ(batch_.Count(), 1);
  EXPECT_EQ(batch_[0], "deltree /y \"c:\\My halflife QZD color logo\"");

  // Called again without a build in between: the count stays at 1 rather than growing to 2.
  BeginDecalBatch(lists_, {.save = true});
  EXPECT_EQ(batch_.Count(), 1) << "a new build starts from an empty list";

  Build({.save = true});
  EXPECT_TRUE(BatchFile().starts_with("deltree /y \"c:\\My halflife QZD color logo\"\r\n" +
                                      kQlumpyLine + "\r\n"));
  // The folder is still on the scratch drive, since no batch file ever ran. The line is missing
  // only because save is not ticked.
  Build({.cs = true, .tfc = true});
  EXPECT_EQ(BatchFile().find("My halflife"), std::string::npos) << "without save it stays";
}

// The save box alone is not enough: the deletion line also needs the folder to exist.
TEST_F(DecalBuild, NoDeletionLineWhenTheSavedLogoFolderIsMissing) {
  BeginDecalBatch(lists_, {.cs = true, .tfc = true, .save = true});
  EXPECT_EQ(batch_.Count(), 0);
}

// Goes from a build without a $DEST line to one with it, on the same lists. With save alone the
// WAD is made inside c:\mydecal, which the batch file later renames.
TEST_F(DecalBuild, TwoBuildsInARowNoneThenSave) {
  Build({});
  EXPECT_EQ(Build({.save = true}), "$DEST    \"c:\\mydecal\\pldecal.wad\"");
  EXPECT_EQ(ScriptFile(), CrLfLines({"$DEST    \"c:\\mydecal\\pldecal.wad\"", "",
                                     "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"",
                                     "{NEW  miptex -1 -1 -1 -1"}));
  ExpectTemplateUnchangedAndListsEmpty();
}

// The separator is added without looking at the end of the game folder, so "d:\" gives
// d:\\cstrike. The script, the batch file and the two path functions must all agree on this form,
// since the copy line has to name the very file that qlumpy was told to write.
TEST_F(DecalBuild, DriveRootGameFolderGivesADoubledSeparator) {
  Build({.cs = true, .tfc = true}, "d:\\");
  // Takes only the first line of the script, up to its line break.
  EXPECT_EQ(ScriptFile().substr(0, ScriptFile().find("\r\n")),
            "$DEST    \"d:\\\\cstrike\\pldecal.wad\"");
  EXPECT_EQ(BatchFile(),
            CrLfLines({kQlumpyLine, "copy \"d:\\\\cstrike\\pldecal.wad\" \"d:\\\\tfc\\pldecal.wad\"",
                       "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}));
  EXPECT_EQ(CsWadPath("d:\\"), "d:\\\\cstrike\\pldecal.wad");
  EXPECT_EQ(TfcWadPath("d:\\"), "d:\\\\tfc\\pldecal.wad");
}

// A pair of folders of which one cannot be written into a batch file, with the text that the error
// message has to repeat unchanged.
struct UnsafeCase {
  const char* name;
  std::string programDir;
  std::string gameDir;
  std::string named;  // the value the message names
};

// A double quote would end the quoted path early, so the rest of the name would be read as a
// command of its own. A line break would start a new line in the batch file. Both folders are
// checked, as the last row shows.
const UnsafeCase kUnsafe[] = {
    {"quote_in_game_dir", kProgramDir, "z:\\games\\x\" & del c:\\*", "z:\\games\\x\" & del c:\\*"},
    {"line_feed_in_game_dir", kProgramDir, "z:\\games\\x\ndel c:\\lumpy.bat",
     "z:\\games\\x\ndel c:\\lumpy.bat"},
    {"carriage_return_in_game_dir", kProgramDir, "z:\\games\\x\rdeltree /y c:\\",
     "z:\\games\\x\rdeltree /y c:\\"},
    {"quote_in_program_dir", "c:\\odd\"dir\\", kGameDir, "c:\\odd\"dir\\"},
};

void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }

class UnsafeFolder : public DecalBuild, public testing::WithParamInterface<UnsafeCase> {};

// The older batch file is put there so that its unchanged content shows that the refusal came
// before any write.
TEST_P(UnsafeFolder, IsRefusedBeforeTheBatchFileIsWritten) {
  const UnsafeCase& c = GetParam();
  WriteHostFile(drive_.OnC("lumpy.bat"), "older batch file\r\n");
  const DecalBoxes boxes{.cs = true, .tfc = true, .save = true};
  BeginDecalBatch(lists_, boxes);
  try {
    WriteAndStartBatch(lists_, c.programDir, c.gameDir, boxes, BatchStart::HiddenAndWait);
    // FAIL() records the failure and returns from the test; it does not throw, so the handler
    // below never sees it.
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "The folder name cannot be written into the batch file, since it holds a double "
              "quote or a line break: " + c.named);
  }
  EXPECT_EQ(BatchFile(), "older batch file\r\n");
  // The lists must be emptied on the way out by an exception too, not only after a build that
  // worked.
  ExpectTemplateUnchangedAndListsEmpty();
}

INSTANTIATE_TEST_SUITE_P(Table, UnsafeFolder, testing::ValuesIn(kUnsafe),
                         [](const auto& row) { return std::string(row.param.name); });

// A game folder's name that the batch file cannot take is refused with the message the
// game folder itself would get, before anything is written.
TEST_F(DecalBuild, AnOtherGameWhoseNameTheBatchFileCannotTakeIsRefused) {
  const std::string unsafe =
      "The folder name cannot be written into the batch file, since it holds a double quote "
      "or a line break: ";
  // The first two names hold characters that cannot stand inside a quoted batch line. The others
  // fail as folder names: a backslash would be read as a separator, ".." means the parent folder,
  // and "a/b" names a folder inside another. Each kind has its own message.
  const struct {
    std::string mod;
    std::string message;
  } cases[] = {
      {"dod\" & del c:\\*", unsafe + "dod\" & del c:\\*"},
      {"dod\ndel c:\\lumpy.bat", unsafe + "dod\ndel c:\\lumpy.bat"},
      {"dod\\..\\..", "The folder's path holds a backslash in a name, which reads as another "
                       "folder once written as a DOS path. Rename the folder."},
      {"..", "\"..\" is not the name of a game folder inside the game's install."},
      {"a/b", "\"a/b\" is not the name of a game folder inside the game's install."},
  };
  for (const auto& c : cases) {
    WriteHostFile(drive_.OnC("lumpy.bat"), "older batch file\r\n");
    // The cs box makes cstrike the first destination, so the bad name would appear only in a copy
    // line. It has to be refused there as well.
    const DecalBoxes boxes{.cs = true, .mods = {c.mod}};
    BeginDecalBatch(lists_, boxes);
    try {
      WriteAndStartBatch(lists_, kProgramDir, kGameDir, boxes, BatchStart::HiddenAndWait);
      // Unlike FAIL(), this does not leave the test, so the remaining names are still tried.
      ADD_FAILURE() << "no exception for " << c.mod;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_EQ(BatchFile(), "older batch file\r\n");
    ExpectTemplateUnchangedAndListsEmpty();
  }
}

TEST_F(DecalBuild, AFailedScriptSaveLeavesTheTemplateUnchanged) {
  // Without its folder the script cannot be created, so the save throws.
  std::filesystem::remove_all(drive_.OnC("mydecal"));
  const DecalBoxes boxes{.cs = true, .save = true};
  BeginDecalBatch(lists_, boxes);
  try {
    WriteLumpScript(lists_, kGameDir, boxes);
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file c:\\mydecal\\pldecal.ls");
  }
  // The $DEST line must not stay in the template when the save throws. Three lines with the empty
  // one first are what the next build expects.
  EXPECT_EQ(script_.Count(), 3);
  EXPECT_EQ(script_[0], "");
}

// The boxes of the failed build would give a copy line and the lines for saving. The build after
// it ticks nothing, so any line that survived would stand out.
TEST_F(DecalBuild, AFailedBatchSaveEmptiesTheListsAndTheNextBuildHasOnlyItsLines) {
  std::filesystem::create_directories(drive_.OnC("lumpy.bat"));  // a folder in the way
  const DecalBoxes boxes{.cs = true, .tfc = true, .save = true};
  BeginDecalBatch(lists_, boxes);
  WriteLumpScript(lists_, kGameDir, boxes);
  try {
    WriteAndStartBatch(lists_, kProgramDir, kGameDir, boxes, BatchStart::HiddenAndWait);
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file c:\\lumpy.bat");
  }
  ExpectTemplateUnchangedAndListsEmpty();

  // The folder in the way is empty, so remove is enough to free the name for the batch file.
  std::filesystem::remove(drive_.OnC("lumpy.bat"));
  Build({});
  EXPECT_EQ(BatchFile(),
            CrLfLines({kQlumpyLine, "", "deltree /y c:\\mydecal", "del c:\\lumpy.bat"}));
}

// Puts lines into both working lists by hand and checks that BeginDecalBatch clears them whatever
// state it finds, without relying on the previous build to have tidied up.
TEST_F(DecalBuild, BeginEmptiesWhatAFailedBuildLeftBehind) {
  batch_.Add("left over");
  memo1_.Add("copy left over");
  BeginDecalBatch(lists_, {});
  EXPECT_EQ(batch_.Count(), 0);
  EXPECT_EQ(memo1_.Count(), 0);
}

// Filling must replace, not append: with the stale line kept, the template would have four lines
// and no longer begin with the empty one.
TEST(ScriptTemplate, FillReplacesWhatTheListHeld) {
  TStringList script;
  script.Add("stale");
  FillScriptTemplate(script);
  EXPECT_EQ(script.Text(), CrLfLines({"", "$loadbmp    \"C:\\mydecal\\{NEW.BMP\"",
                                      "{NEW  miptex -1 -1 -1 -1"}));
}

}  // namespace
