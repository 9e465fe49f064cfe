/*
 * Formats the sections of the activity log and writes the finished list to disk. The Append
 * functions only add lines to the TStringList they are given and keep no state of their own, so
 * the order of calls is the order of sections in the file. SaveActivityLog tries the program's
 * folder first and the user's state folder second.
 */
#include "app/activity_log.h"

#include <cstdlib>
#include <filesystem>

#include "platform/user_folders.h"

void AppendStartupSection(TStringList& log, const std::string& programDir) {
  log.Add("--== Automatically generated log file  ==--");
  log.Add("--== If the program is not functioning ==--");
  log.Add("--== correctly, please include this    ==--");
  log.Add("--== log file in your error report!    ==--");
  log.Add("");
  log.Add("[QZD Program Information]");
  log.Add("QZD Directory: " + programDir);
  log.Add("QZD Version  : QZD Beta Release 2.3");
  log.Add("");
}

void AppendGameFoundSection(TStringList& log, const std::string& hostFolder,
                            const std::string& gameDir, const std::string& edition) {
  log.Add("[Game found]");
  log.Add("Found in Steam: " + hostFolder);
  log.Add("HL Directory  : " + gameDir);
  log.Add("Game edition  : " + edition);
  log.Add("");
}

void AppendLoadedPictureSection(TStringList& log, const std::string& bitmapFileName,
                                int bitsPerPixel, int width, int height) {
  log.Add("[Loaded BMP Information]");
  log.Add("Loaded BMP Loacation: " + bitmapFileName);
  log.Add("Bitmap Pixelformat  : " + IntToStr(bitsPerPixel));
  log.Add("Loaded BMP Width    : " + IntToStr(width));
  log.Add("Loaded BMP Height   : " + IntToStr(height));
  log.Add("");
}

// The filter name is copied into a std::string because a string literal and a string_view cannot
// be joined with +.
void AppendResizeSection(TStringList& log, std::string_view filterName, int width, int height) {
  log.Add("[LOGO Information]");
  log.Add("Selected filter: " + std::string(filterName));
  log.Add("New width      : " + IntToStr(width));
  log.Add("New height     : " + IntToStr(height));
  log.Add("");
}

void AppendBuildSection(TStringList& log, const std::string& scriptHeader,
                        const std::string& gameDir) {
  log.Add("[Script information]");
  log.Add("Script Header: " + scriptHeader);
  log.Add("HL Directory : " + gameDir);
  log.Add("");
}

// An empty result adds nothing at all, so the log never shows a "[Build result]" heading without
// lines under it.
void AppendBuildResultSection(TStringList& log, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  log.Add("[Build result]");
  for (const auto& line : lines) log.Add(line);
  log.Add("");
}

void AppendWarningSection(TStringList& log, const std::string& message) {
  log.Add("[Warning]");
  log.Add(message);
  log.Add("");
}

std::string ActivityLogStateFolder() {
  return UserFolderOf(UserFolder::State) + "/vexilo";
}

// The name is appended without a separator: "c:\QZD\" gives "c:\QZD\log.txt", while "c:\QZD" would
// give "c:\QZDlog.txt".
std::string SaveActivityLog(const TStringList& log, const std::string& programDir) {
  const std::string inProgramFolder = programDir + "log.txt";
  try {
    log.SaveToFile(inProgramFolder);
    return inProgramFolder;
  } catch (const Exception&) {
    const std::string folder = ActivityLogStateFolder();
    std::error_code ignored;  // a folder that cannot be made fails the save below
    std::filesystem::create_directories(folder, ignored);
    const std::string inStateFolder = folder + "/log.txt";
    try {
      log.SaveToFile(inStateFolder);
      return inStateFolder;
    } catch (const Exception&) {
    }
    // The inner handler has ended by now, so this rethrows the first exception, the one about the
    // program's folder, and not the state folder's.
    throw;
  }
}
