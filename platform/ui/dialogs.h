// The modal boxes of the program: the warning box, the error display and a yes-or-no
// question, and the desktop's dialogs that ask for a file, a folder, a colour or a
// number.
//
// Every box goes through one DialogService so that tests can put a recorder in its
// place and never block on a modal box. The default service shows Qt message boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ChosenColour {
  uint8_t red = 0, green = 0, blue = 0;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Warning box: title "Warning", the message, one "OK" button.
  virtual void Warning(const std::string& message) = 0;
  // Error display: title (the application title), error icon, one OK button, text as
  // ErrorDisplayText made it.
  virtual void Error(const std::string& title, const std::string& text) = 0;
  // Information box: the title, an information icon, the text, one "OK" button.
  virtual void Information(const std::string& title, const std::string& text) = 0;
  // The desktop's file dialog: a picture file's host path, or empty when cancelled.
  // filter is the dialog's name filter ("Pictures (*.png *.bmp)").
  virtual std::string OpenFile(const std::string& title, const std::string& startFolder,
                               const std::string& filter) = 0;
  // A colour dialog starting at `start`; nothing when cancelled.
  virtual std::optional<ChosenColour> ChooseColour(const std::string& title,
                                                   ChosenColour start) = 0;
  // A whole number from minimum to maximum; nothing when cancelled.
  virtual std::optional<int> AskNumber(const std::string& title, const std::string& label,
                                       int value, int minimum, int maximum) = 0;
  // A question with "Yes" and "No" buttons, "No" the default; true for "Yes".
  virtual bool Confirm(const std::string& title, const std::string& question) = 0;
  // The desktop's folder dialog: a folder's host path, or empty when cancelled.
  virtual std::string ChooseFolder(const std::string& title, const std::string& startFolder) = 0;
};

// The service in use; the Qt boxes unless replaced.
DialogService& Dialogs();
// Puts a service in place (not owned); nullptr brings back the Qt boxes.
void SetDialogService(DialogService* service);

// Shows a user error in the warning box.
void ShowWarning(const std::string& message);

// The text the error display shows for an exception message: the message, plus a full
// stop when it is not empty and its last character sorts after "." (bytes compared
// unsigned, so a closing bracket or a letter gets one, a full stop or a space does not).
std::string ErrorDisplayText(const std::string& message);
