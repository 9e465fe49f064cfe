// Support for the window tests: a QApplication on the offscreen platform, a recorder in
// place of the modal boxes, and a fixture that
// starts the program's windows on a scratch drive c:.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "imaging/image_modules.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/support/bmp_builder.h"

struct RecordedBox {
  enum class Kind { Warning, Error, Question, Information } kind;
  std::string title;  // "Warning" for a warning box
  std::string text;
};

class DialogRecorder : public DialogService {
 public:
  void Warning(const std::string& message) override {
    if (onBox) onBox();
    boxes.push_back({RecordedBox::Kind::Warning, "Warning", message});
  }
  void Error(const std::string& title, const std::string& text) override {
    if (onBox) onBox();
    boxes.push_back({RecordedBox::Kind::Error, title, text});
  }
  void Information(const std::string& title, const std::string& text) override {
    if (onBox) onBox();
    boxes.push_back({RecordedBox::Kind::Information, title, text});
  }
  // The desktop's dialogs answer from these, once each; unset answers are a cancel.
  std::string OpenFile(const std::string&, const std::string& startFolder,
                       const std::string&) override {
    openFileStartFolder = startFolder;
    return std::exchange(fileAnswer, std::string());
  }
  std::optional<ChosenColour> ChooseColour(const std::string&, ChosenColour) override {
    return std::exchange(colourAnswer, std::nullopt);
  }
  std::optional<int> AskNumber(const std::string&, const std::string&, int, int, int) override {
    return std::exchange(numberAnswer, std::nullopt);
  }
  // A question is recorded as a box too; it is answered "No" unless confirmAnswer is set.
  bool Confirm(const std::string& title, const std::string& question) override {
    if (onBox) onBox();
    boxes.push_back({RecordedBox::Kind::Question, title, question});
    return std::exchange(confirmAnswer, false);
  }
  std::string ChooseFolder(const std::string&, const std::string& startFolder) override {
    chooseFolderStartFolder = startFolder;
    return std::exchange(folderAnswer, std::string());
  }
  std::vector<RecordedBox> boxes;
  // Runs as a box appears, while the window stands as the box would find it.
  std::function<void()> onBox;
  std::string fileAnswer;
  std::string openFileStartFolder;
  std::optional<ChosenColour> colourAnswer;
  std::optional<int> numberAnswer;
  bool confirmAnswer = false;
  std::string folderAnswer;
  std::string chooseFolderStartFolder;
};

void WriteFileBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes);
std::string ReadFileBytes(const std::string& hostPath);

// The program's windows, created as the program's start creates them (image modules
// started first), on a fresh drive c: in a temporary folder, with the boxes recorded.
class ProgramWindows : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ends the running windows and starts them anew (same drive c:).
  void Restart();
  void Stop();

  // Shows the main window as the message loop does (its splash shows and disables it)
  // and lets the splash run its twenty ticks, so that the main window takes input.
  void ShowMainWindow();

  // Host path of a DOS path on drive c: ("c:\a\b.bmp" -> <drive>/a/b.bmp).
  std::string HostC(const std::string& relative) const;
  void WriteBmp(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  void MakeFolder(const std::string& relative) const;

  // Shows a folder in the main window's folder list and selects a file in its file list
  // as a user would (FileListBoxClick runs); fails the test when the file is not listed.
  void SelectFile(const std::string& dosFolder, const std::string& name);
  // SelectFile, then "&Load Bitmap".
  void LoadFile(const std::string& dosFolder, const std::string& name);
  // "&Locate Halflife", the game folder shown in the locator and "&Ok", as a player does.
  void LocateGame(const std::string& dosFolder);

  // Presses "&Make WAD" and returns the box with the build's result (an information box
  // titled "Make WAD", or a warning box), failing the test when another box, or none,
  // shows. The recorded boxes are cleared first.
  RecordedBox MakeWad();

  // drive c:; $HOME is its folder "home", $XDG_DATA_HOME "data", $XDG_CONFIG_HOME
  // "config", $XDG_STATE_HOME "state"
  std::string driveC_;
  std::string startFolder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
  DialogRecorder dialogs_;
  std::unique_ptr<ImageModules> imageModules_;
  std::unique_ptr<TApplication> app_;
};
