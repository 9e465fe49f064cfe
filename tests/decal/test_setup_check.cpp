// Will others see the logo? The player's settings read from config texts, running games
// from a fake process table, and the findings of fake installs, each in the words of the
// one table of findings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "decal/player_settings.h"
#include "decal/running_games.h"
#include "decal/setup_check.h"
#include "decal/setup_findings.h"
#include "platform/dospath.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// The settings a list of (file, text) pairs leaves, as "name=value@file" in name order.
std::vector<std::string> SettingsOf(const std::vector<std::pair<std::string, std::string>>& files) {
  // One PlayerSettings goes through the texts in list order, so a setting given again overwrites
  // both the value and the file it is credited to. This is what the "wins" cases rest on.
  PlayerSettings settings;
  for (const auto& [file, text] : files) ApplyConfigText(text, file, settings);
  std::vector<std::string> out;
  for (const auto& [name, value] : settings.values) {
    char number[32];
    // %g drops trailing zeros, so a stored 1.0 prints as "1" and 4096 as "4096", and the expected
    // strings can stay short.
    std::snprintf(number, sizeof number, "%g", value.value);
    out.push_back(name + "=" + number + "@" + value.file);
  }
  return out;
}

// Each row feeds its texts to SettingsOf and compares the whole list, so a setting picked up by
// mistake fails a row just as a missed one does. Values follow the console's number reading:
// leading digits count and the rest is dropped, so "300abc" gives 300 and "yes" gives 0. The
// garbage row passes a length to std::string because its text holds NUL bytes, at which a plain
// literal would end.
TEST(PlayerSettings, ConfigTextsGiveTheValuesTheConsoleWouldSet) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* name;
    Files files;
    // These must be written in name order, not file order: cl_allowdownload comes before
    // cl_allowupload even where the text sets it later.
    std::vector<std::string> settings;
  } cases[] = {
      {"quoted, as the game saves it", {{"config.cfg", "cl_allowupload \"1\"\nr_decals \"4096\"\n"}},
       {"cl_allowupload=1@config.cfg", "r_decals=4096@config.cfg"}},
      {"unquoted", {{"config.cfg", "cl_allowupload 0\n"}}, {"cl_allowupload=0@config.cfg"}},
      {"spacing and tabs", {{"config.cfg", "   cl_allowdownload\t\t \"0\"   \n"}},
       {"cl_allowdownload=0@config.cfg"}},
      {"any case", {{"config.cfg", "CL_AllowUpload \"0\"\n"}}, {"cl_allowupload=0@config.cfg"}},
      {"comments", {{"config.cfg", "// cl_allowupload 0\ncl_allowupload 1 // not 0\n"}},
       {"cl_allowupload=1@config.cfg"}},
      {"crlf", {{"config.cfg", "cl_allowupload \"0\"\r\nr_decals \"50\"\r\n"}},
       {"cl_allowupload=0@config.cfg", "r_decals=50@config.cfg"}},
      {"repeated: the last wins", {{"config.cfg", "cl_allowupload 0\ncl_allowupload 1\n"}},
       {"cl_allowupload=1@config.cfg"}},
      {"several on a line", {{"config.cfg", "echo hi; cl_allowupload 0;r_decals 20\n"}},
       {"cl_allowupload=0@config.cfg", "r_decals=20@config.cfg"}},
      {"semicolon inside quotes", {{"config.cfg", "alias x \"cl_allowupload 0; wait\"\n"}}, {}},
      {"a later file wins",
       {{"config.cfg", "cl_allowupload 1\n"}, {"userconfig.cfg", "cl_allowupload 0\n"}},
       {"cl_allowupload=0@userconfig.cfg"}},
      {"the last file wins",
       {{"config.cfg", "cl_allowupload 0\n"},
        {"userconfig.cfg", "cl_allowupload 0\n"},
        {"autoexec.cfg", "cl_allowupload \"1\"\n"}},
       {"cl_allowupload=1@autoexec.cfg"}},
      {"a name alone only shows it", {{"config.cfg", "cl_allowupload 0\ncl_allowupload\n"}},
       {"cl_allowupload=0@config.cfg"}},
      {"numbers as the console reads them",
       {{"config.cfg", "cl_allowupload \"1.000000\"\ncl_allowdownload yes\nr_decals \"300abc\"\n"}},
       {"cl_allowdownload=0@config.cfg", "cl_allowupload=1@config.cfg", "r_decals=300@config.cfg"}},
      {"other settings", {{"config.cfg", "bind \"w\" \"+forward\"\ncl_allowupload_x 0\n"}}, {}},
      {"garbage", {{"config.cfg", std::string("\xff\xfe\0cl_allowupload\0 0\x01\n\"\"\"", 24)}},
       {}},
      {"an unclosed quote ends with its line",
       {{"config.cfg", "echo \"oops\ncl_allowupload 0\n"}}, {"cl_allowupload=0@config.cfg"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsOf(c.files), c.settings) << c.name;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own drive
// and without config files left by another.
class ConfigFolder : public testing::Test {
 protected:
  std::string Folder() const { return drive_.Base() + "/cstrike"; }
  void Write(const std::string& name, const std::string& text) const {
    WriteHostFile(Folder() + "/" + name, text);
  }
  ScratchDrive drive_;
};

// The files are written in a different order from the one they are read in, so the result can't
// depend on creation order. The reading order is config.cfg, userconfig.cfg, autoexec.cfg: upload
// goes from 0 to 1 through autoexec.cfg, and r_decals from 20 to 4096 through userconfig.cfg.
TEST_F(ConfigFolder, TheThreeFilesAreReadInTheGamesOrder) {
  Write("autoexec.cfg", "cl_allowupload 1\n");
  Write("config.cfg", "cl_allowupload 0\nr_decals 20\n");
  // The mixed case on disk is deliberate: the file must still be found, and is reported below
  // under its lower-case name.
  Write("UserConfig.cfg", "r_decals 4096\n");
  const PlayerSettings settings = ReadPlayerSettings(Folder());
  EXPECT_EQ(settings.Find(kAllowUpload)->value, 1);
  EXPECT_EQ(settings.Find(kAllowUpload)->file, "autoexec.cfg");
  EXPECT_EQ(settings.Find(kDecalCount)->value, 4096);
  EXPECT_EQ(settings.Find(kDecalCount)->file, "userconfig.cfg");
  // No file sets this one, so Find gives an empty result instead of a default value.
  EXPECT_FALSE(settings.Find(kAllowDownload));
  EXPECT_TRUE(settings.unread.empty());
}

TEST_F(ConfigFolder, WhatCannotBeReadIsNamedAndTheRestIsRead) {
  // A folder with the name of a config file exists but can't be read as text, which must be told
  // apart from a file that is missing.
  fs::create_directories(Folder() + "/config.cfg");
  // The setting takes 17 bytes and the newlines fill the whole limit, so the file is 17 bytes too
  // large. The setting stands at the front so that reading just the first part of the file would
  // find it and fail the check below.
  Write("userconfig.cfg", "cl_allowupload 0\n" + std::string(kMaxConfigBytes, '\n'));
  Write("autoexec.cfg", "cl_allowdownload 0\n");
  const PlayerSettings settings = ReadPlayerSettings(Folder());
  // This has to be an ASSERT, since the lines below index both entries. They come in reading
  // order.
  ASSERT_EQ(settings.unread.size(), 2u);
  EXPECT_EQ(settings.unread[0].file, "config.cfg");
  EXPECT_EQ(settings.unread[0].reason, "it is not a regular file");
  EXPECT_EQ(settings.unread[1].file, "userconfig.cfg");
  EXPECT_EQ(settings.unread[1].reason, "it is larger than 1 MiB");
  EXPECT_FALSE(settings.Find(kAllowUpload)) << "nothing of a file that was not read whole";
  // Two unreadable files before it must not keep autoexec.cfg from being read.
  EXPECT_EQ(settings.Find(kAllowDownload)->value, 0);
  EXPECT_TRUE(ReadPlayerSettings(drive_.Base() + "/nowhere").unread.empty()) << "missing: no news";
}

TEST_F(ConfigFolder, AFileOfExactlyOneMebibyteIsRead) {
  // The newline and the 16 characters of the setting make up the 17 bytes left free by the spaces,
  // so the size is exactly the limit. The value is the very last byte, with no newline after it: a
  // reader that stops one byte short would lose the 0.
  Write("config.cfg", std::string(kMaxConfigBytes - 17, ' ') + "\ncl_allowupload 0");
  const PlayerSettings settings = ReadPlayerSettings(Folder());
  EXPECT_TRUE(settings.unread.empty());
  EXPECT_EQ(settings.Find(kAllowUpload)->value, 0);
}

// A command line as the process table holds it: each word ended by a NUL byte.
std::string CommandLine(const std::vector<std::string>& words) {
  std::string line;
  // The NUL is built with a count because appending the literal "\0" would add nothing: it is read
  // as an empty C string. An empty list of words gives an empty line.
  for (const std::string& word : words) line += word + std::string(1, '\0');
  return line;
}

// The file name of the first word decides whether this is a game: either kind of slash and any
// case will do, but it must match whole, so hl_linux_helper is no game, nor is a shell that has
// hl_linux as an argument. The word after -game gives the folder. Without it, or with nothing
// after it, the program's own default holds: valve or svencoop.
TEST(RunningGames, CommandLinesOfTheGamePrograms) {
  const struct {
    std::string commandLine;
    bool game;
    InstallKind kind;
    const char* folder;
  } cases[] = {
      {CommandLine({"/games/Half-Life/hl_linux", "-steam", "-game", "cstrike"}), true,
       InstallKind::HalfLife, "cstrike"},
      {CommandLine({"./hl_linux"}), true, InstallKind::HalfLife, "valve"},
      {CommandLine({"Z:\\games\\Half-Life\\HL.EXE", "-GAME", "dod"}), true,
       InstallKind::HalfLife, "dod"},
      {CommandLine({"/s/Sven Co-op/svencoop_linux", "-steam"}), true, InstallKind::SvenCoop,
       "svencoop"},
      {CommandLine({"C:\\Sven Co-op\\svencoop.exe"}), true, InstallKind::SvenCoop, "svencoop"},
      {CommandLine({"/games/hl_linux", "-game"}), true, InstallKind::HalfLife, "valve"},
      {CommandLine({"/usr/bin/hl_linux_helper", "-game", "dod"}), false, InstallKind::HalfLife, ""},
      {CommandLine({"/bin/bash", "/games/hl_linux"}), false, InstallKind::HalfLife, ""},
      {"", false, InstallKind::HalfLife, ""},
  };
  for (const auto& c : cases) {
    const auto running = RunningGameOf(c.commandLine);
    // ASSERT stops the test before an empty result could be dereferenced below.
    ASSERT_EQ(running.has_value(), c.game) << c.commandLine;
    // Rows that are no game end here; their kind and folder are fillers that nothing compares.
    if (!running) continue;
    EXPECT_EQ(running->kind, c.kind);
    EXPECT_EQ(running->game, c.folder);
  }
}

// Entries count when their name is a number and their command line can be read and is a game's.
// The self entry holds a game's command line too, so following it would give a third result.
TEST(RunningGames, AFakeProcessTableWithEntriesThatVanish) {
  ScratchDrive drive;
  const std::string table = drive.Base() + "/proc";
  WriteHostFile(table + "/42/cmdline", CommandLine({"/g/hl_linux", "-game", "dod"}));
  WriteHostFile(table + "/7/cmdline", CommandLine({"/usr/bin/bash"}));
  WriteHostFile(table + "/300/cmdline", CommandLine({"/s/svencoop_linux"}));
  fs::create_directories(table + "/555");  // a process that ended while the table was read
  WriteHostFile(table + "/self/cmdline", CommandLine({"/g/hl_linux"}));
  WriteHostFile(table + "/uptime", "1.0 1.0\n");
  const std::vector<RunningGame> running = FindRunningGames(table);
  // The results come by process number, not by name: 42 stands before 300, though as text "300"
  // would sort first.
  ASSERT_EQ(running.size(), 2u);
  EXPECT_EQ(running[0].pid, 42);
  EXPECT_EQ(running[0].game, "dod");
  EXPECT_EQ(running[1].pid, 300);
  EXPECT_EQ(running[1].kind, InstallKind::SvenCoop);
  // A process table that isn't there means no running games, not an error. Other tests here use
  // this by passing a path that doesn't exist.
  EXPECT_TRUE(FindRunningGames(drive.Base() + "/no-proc").empty());
}

// The table is checked as a whole: insert reports false in .second for an anchor or id seen
// before, which shows up duplicates.
TEST(SetupFindings, EveryFindingHasOneEntryWithItsOwnAnchorAndKnownPlaces) {
  std::set<std::string> anchors;
  std::set<SetupFinding> ids;
  for (const FindingEntry& entry : SetupFindingTable()) {
    EXPECT_TRUE(anchors.insert(entry.anchor).second) << entry.anchor;
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.anchor;
    // Addresses are compared, so the lookup must return the table's own entry and not a copy. The
    // loop variable has to stay a reference for the same reason.
    EXPECT_EQ(&FindingEntryOf(entry.id), &entry);
    // Every place is filled: no brace is left.
    const std::string text = FindingText(entry.id, {"l", "f", "x", "v", "r", "s"});
    // A place with a name that FindingText doesn't know would keep its braces and be caught here.
    EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
    EXPECT_FALSE(std::string(entry.meaning).empty());
  }
  // The ids are unique, so their number must equal the last enumerator's value plus one. This
  // relies on the values running from zero without gaps and on ServerDecides staying last; a new
  // enumerator put before it fails here until it has its entry.
  EXPECT_EQ(ids.size(), static_cast<size_t>(SetupFinding::ServerDecides) + 1);
  EXPECT_EQ(FindingText(SetupFinding::UploadOff,
                        {.fix = SettingFix(kAllowUpload, "1", "config.cfg", "0")}),
            "Your settings don't upload your logo: type `cl_allowupload 1` in the game's "
            "console, then reconnect.");
  // The file decides the kind of fix: a value from config.cfg is changed in the console, one from
  // autoexec.cfg by editing that file. The last argument is the present value, which appears just
  // in the editing form.
  EXPECT_EQ(SettingFix(kAllowUpload, "1", "autoexec.cfg", "0"),
            "change `cl_allowupload 0` in autoexec.cfg to `cl_allowupload 1`, then restart the "
            "game");
  // The logo's name is itself "{file}" here. If filled text were searched again, it would turn
  // into "before x".
  EXPECT_EQ(FindingText(SetupFinding::HiddenBy, {.logo = "{file}", .file = "x"}),
            "The game reads x before {file}, so it will not show the new logo; remove or rename "
            "that file.")
      << "a value is never read as a place";
}

// An install with its games as a table, and the findings the check gives for each game:
// (game folder, finding, text), every text from the one table.
class SetupCheckOfAnInstall : public testing::Test {
 protected:
  // Runs before each test on a new drive. The five game folders get a liblist.gam but no logo and
  // no config, so a test adds just what it wants found. Tests that use ListGames count on these
  // five.
  void SetUp() override {
    install_ = drive_.Base() + "/Half-Life";
    WriteHostFile(install_ + "/hl_linux", "");
    for (const char* game : {"valve", "cstrike", "dod", "tfc", "mymod"})
      WriteHostFile(install_ + "/" + game + "/liblist.gam", "game \"" + std::string(game) + "\"\n");
  }
  // Read-only is the default because a writable logo is a finding of its own; a test asks for a
  // writable one when it wants that finding. The mode is set after the bytes are written, as the
  // file must exist first.
  void Logo(const std::string& game, const std::string& bytes, bool readOnly = true) const {
    const std::string path = install_ + "/" + game + "/tempdecal.wad";
    WriteHostFile(path, bytes);
    ::chmod(path.c_str(), readOnly ? 0444 : 0644);
  }
  using Found = std::tuple<std::string, SetupFinding, std::string>;
  // Flattens the check's result in the order it gives, so comparing the list also fixes the order
  // of games and of findings within a game. The default process table doesn't exist, which keeps a
  // game running on the test machine from adding a finding.
  std::vector<Found> Findings(SetupScope scope, const std::string& table = "/nonexistent") const {
    SetupCheckRequest request;
    request.installFolder = install_;
    request.games = ListGames(install_);
    request.scope = scope;
    request.processTable = table;
    std::vector<Found> found;
    for (const GameSetup& game : CheckSetup(request).games)
      for (const Finding& finding : game.findings)
        found.emplace_back(game.game.folder, finding.id, finding.text);
    return found;
  }
  std::string Text(SetupFinding id, const FindingValues& values = {}) const {
    return FindingText(id, values);
  }
  ScratchDrive drive_;
  std::string install_;
};

// Each game gets its own faults: cstrike a large logo and bad settings, dod a writable logo and a
// replacing picture, tfc a broken file, valve a file that hides its logo, and mymod nothing at
// all, which is the NoLogo case.
TEST_F(SetupCheckOfAnInstall, FindsWhatStopsOthersFromSeeingEachGamesLogo) {
  Logo("cstrike", BuildDecalWad(96, 128));
  // Both values come from config.cfg, so their fixes below are console commands, while the one
  // from userconfig.cfg is a change to that file.
  WriteHostFile(install_ + "/cstrike/config.cfg", "cl_allowupload \"0\"\nr_decals \"20\"\n");
  WriteHostFile(install_ + "/cstrike/userconfig.cfg", "cl_allowdownload 0\n");
  // A folder in the file's place makes autoexec.cfg unreadable. The findings from the other two
  // files must still appear.
  fs::create_directories(install_ + "/cstrike/autoexec.cfg");
  Logo("dod", BuildDecalWad(64, 64), /*readOnly=*/false);
  WriteHostFile(install_ + "/dod/logos/remapped.png", "png");
  Logo("tfc", "not a logo");
  Logo("valve", BuildDecalWad(32, 32));
  // This folder has no liblist.gam and appears below just as the place of the hiding file, not as
  // a game of its own.
  WriteHostFile(install_ + "/valve_german/tempdecal.wad", "old");
  const std::string cs = "cstrike/tempdecal.wad";
  // Games come in folder order, though SetUp creates valve first. Within cstrike the order is that
  // of the findings, not of the files: the logo's size stands between two settings.
  EXPECT_EQ(Findings(SetupScope::OnDemand),
            (std::vector<Found>{
                {"cstrike", SetupFinding::UploadOff,
                 Text(SetupFinding::UploadOff,
                      {.fix = "type `cl_allowupload 1` in the game's console, then reconnect"})},
                {"cstrike", SetupFinding::LargeSide, Text(SetupFinding::LargeSide, {.size = "96 x 128"})},
                {"cstrike", SetupFinding::DownloadOff,
                 Text(SetupFinding::DownloadOff,
                      {.fix = "change `cl_allowdownload 0` in userconfig.cfg to `cl_allowdownload "
                              "1`, then restart the game"})},
                {"cstrike", SetupFinding::FewDecals,
                 Text(SetupFinding::FewDecals,
                      {.fix = "type `r_decals 300` in the game's console, then reconnect",
                       .value = "20"})},
                {"cstrike", SetupFinding::ConfigUnreadable,
                 Text(SetupFinding::ConfigUnreadable,
                      {.file = "autoexec.cfg", .reason = "it is not a regular file"})},
                {"dod", SetupFinding::ReplacedByXash,
                 Text(SetupFinding::ReplacedByXash,
                      {.logo = "dod/tempdecal.wad", .file = install_ + "/dod/logos/remapped.png"})},
                {"dod", SetupFinding::Writable, Text(SetupFinding::Writable, {.logo = "dod/tempdecal.wad"})},
                {"mymod", SetupFinding::NoLogo, Text(SetupFinding::NoLogo, {.logo = "mymod/tempdecal.wad"})},
                {"tfc", SetupFinding::BrokenLogo,
                 Text(SetupFinding::BrokenLogo,
                      {.logo = "tfc/tempdecal.wad", .reason = CheckDecalWad("not a logo").brokenRule})},
                {"valve", SetupFinding::HiddenBy,
                 Text(SetupFinding::HiddenBy, {.logo = "valve/tempdecal.wad",
                                               .file = install_ + "/valve_german/tempdecal.wad"})},
            }));
  // After a build the logo files are the report's: only settings and the running game.
  std::vector<Found> afterBuild = Findings(SetupScope::AfterBuild);
  // Ids are enough here, since the texts were compared above. The four left are all cstrike's;
  // what concerned the logo files of any game is gone.
  std::vector<SetupFinding> ids;
  for (const auto& found : afterBuild) ids.push_back(std::get<1>(found));
  EXPECT_EQ(ids, (std::vector<SetupFinding>{SetupFinding::UploadOff, SetupFinding::DownloadOff,
                                            SetupFinding::FewDecals,
                                            SetupFinding::ConfigUnreadable}));
}

// The same request is checked twice with just the process table changed, so the one new finding
// can come from nothing but the running game.
TEST_F(SetupCheckOfAnInstall, AGoodSetupHasNoFindingAndTheRunningGameIsNamed) {
  Logo("cstrike", BuildDecalWad(64, 64));
  WriteHostFile(install_ + "/cstrike/config.cfg", "cl_allowupload \"1\"\ncl_allowdownload \"1\"\n");
  SetupCheckRequest request;
  request.installFolder = install_;
  request.games = {{"cstrike", "Counter-Strike"}};
  request.processTable = "/nonexistent";
  const SetupCheck quiet = CheckSetup(request);
  // ASSERT, because the lines below index the first game.
  ASSERT_EQ(quiet.games.size(), 1u);
  EXPECT_TRUE(quiet.games[0].findings.empty());
  EXPECT_FALSE(quiet.Stops());
  EXPECT_TRUE(quiet.AnyLogo());
  EXPECT_EQ(DescribeLogoFileState(quiet.games[0].logo), "ok colour 64 x 64, read-only");

  const std::string table = drive_.Base() + "/proc";
  WriteHostFile(table + "/1234/cmdline", CommandLine({"/x/hl_linux", "-game", "cstrike"}));
  // A second running game, of another install kind and folder, must add nothing to the findings
  // for cstrike.
  WriteHostFile(table + "/99/cmdline", CommandLine({"/x/svencoop_linux"}));
  request.processTable = table;
  const SetupCheck running = CheckSetup(request);
  ASSERT_EQ(running.games[0].findings.size(), 1u);
  EXPECT_EQ(running.games[0].findings[0].id, SetupFinding::GameRunning);
  EXPECT_EQ(running.games[0].findings[0].text, Text(SetupFinding::GameRunning));
  EXPECT_FALSE(running.Stops()) << "a running game is a note";
  // dod has no logo in this install, so NoLogo is expected, and it must be the sole finding
  // although a game is running.
  request.games = {{"dod", ""}};
  EXPECT_TRUE(CheckSetup(request).games[0].findings.size() == 1 &&
              CheckSetup(request).games[0].findings[0].id == SetupFinding::NoLogo)
      << "the game running is Counter-Strike, not Day of Defeat";
}

TEST_F(SetupCheckOfAnInstall, GamesWithoutALogoAreListedButNotCheckedWhenAllAreLookedAt) {
  Logo("dod", BuildDecalWad(32, 32));
  // This would be a finding if cstrike were checked, so the test fails should the settings of a
  // game without a logo be read.
  WriteHostFile(install_ + "/cstrike/config.cfg", "cl_allowupload 0\n");
  SetupCheckRequest request;
  request.installFolder = install_;
  request.games = ListGames(install_);
  request.onlyGamesWithLogo = true;
  request.processTable = "/nonexistent";
  const SetupCheck check = CheckSetup(request);
  // The option limits what is checked, not what is listed: all five games from SetUp remain in the
  // result, four of them without a logo.
  EXPECT_EQ(check.games.size(), 5u);
  EXPECT_FALSE(check.Stops()) << "cstrike has no logo: its settings are not looked at";
  for (const GameSetup& game : check.games) EXPECT_TRUE(game.findings.empty()) << game.game.folder;
}

// The install has no logo and no config files, yet the reminder is the one line expected: it
// depends on the game alone, and a missing logo isn't reported on this path.
TEST(SetupCheckOfSvenCoop, RemindsOfTheSprayOption) {
  ScratchDrive drive;
  const std::string install = drive.Base() + "/Sven Co-op";
  WriteHostFile(install + "/svencoop_linux", "");
  WriteHostFile(install + "/svencoop/liblist.gam", "game \"Sven Co-op\"\n");
  // SetupReportLines takes the install as a DOS path, so the host path is converted first.
  const std::vector<std::string> lines = SetupReportLines(
      HostToDosPath(install), {.edition = GameEdition::Steam, .mods = {"svencoop"}}, "/nonexistent");
  EXPECT_EQ(lines, std::vector<std::string>{"note: svencoop: " +
                                            FindingText(SetupFinding::SvenSprays, {})});
}

// No logo is written, so the lines come from the settings alone. Here cstrike is chosen by its own
// option and dod through the list of mods.
TEST(SetupReport, AfterABuildEachWrittenGameGetsItsLines) {
  ScratchDrive drive;
  const std::string install = drive.Base() + "/Half-Life";
  WriteHostFile(install + "/hl.exe", "");
  WriteHostFile(install + "/dod/config.cfg", "cl_allowupload 0\n");
  WriteHostFile(install + "/cstrike/config.cfg", "cl_allowdownload 0\n");
  const std::vector<std::string> lines = SetupReportLines(
      HostToDosPath(install), {.cs = true, .save = true, .mods = {"dod"}}, "/nonexistent");
  ASSERT_EQ(lines.size(), 2u);
  // The start of the line is enough to pin the level, the game and the finding. Download off is a
  // note, while upload off is a warning; cstrike comes first although dod's file was written
  // before it.
  EXPECT_TRUE(lines[0].starts_with("note: cstrike: Your settings don't download")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("warning: dod: Your settings don't upload")) << lines[1];
  // With no game chosen there is nothing to report, even though both config files still hold bad
  // settings.
  EXPECT_TRUE(SetupReportLines(HostToDosPath(install), {.save = true}, "/nonexistent").empty());
}

}  // namespace
