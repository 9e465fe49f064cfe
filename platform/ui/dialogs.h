// The modal boxes of the program: the warning box, the error display and the colour
// chooser.
//
// Every box goes through one DialogService so that tests can put a recorder in its
// place and never block on a modal box. The default service shows Qt message boxes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Warning box: title "Warning", the message, one "OK" button.
  virtual void Warning(const std::string& message) = 0;
  // Error display: title (the application title), error icon, one OK button, text as
  // ErrorDisplayText made it.
  virtual void Error(const std::string& title, const std::string& text) = 0;
  // Colour chooser: title, starting at initial (red, green, blue); the colour chosen, or
  // nothing when the player cancels.
  using Rgb = std::array<uint8_t, 3>;
  virtual std::optional<Rgb> ChooseColour(const std::string& title, Rgb initial) = 0;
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
