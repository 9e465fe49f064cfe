// The application object: title, creation of the windows, message loop and the error
// display, and the guard through which every handler of a window runs.
//
// No exception may cross Qt: a handler connected with Connect() runs inside Guard(),
// which hands an escaping exception to the error display (a modal box titled with the
// application title, error icon, one OK button, the message as ErrorDisplayText makes
// it). The program then goes on.
#pragma once

#include <QObject>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TForm;

class TApplication {
 public:
  // Needs a QApplication; becomes the instance that Application() returns.
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Sets the default font of the windows ("MS Sans Serif" 8 point, or the nearest
  // sans-serif font the system has).
  void Initialize();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  // Creates a window of class F, hidden, and stores it in reference. The window is owned
  // by the application; the first one created is the main window, and closing the main
  // window ends the message loop.
  template <class F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    Adopt(std::move(form));
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main window and runs the message loop until the main window closes.
  // Returns the loop's exit code.
  int Run();

  // The error display for the exception in flight or stored in error.
  void HandleException(std::exception_ptr error);

  // Destroys the windows, last created first (also done by the destructor).
  void DestroyForms();

 private:
  void Adopt(std::unique_ptr<TForm> form);

  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
};

// The application object in use: the one constructed last and still alive, else an
// empty one with no title and no windows.
TApplication& Application();

// The message of an exception as the error display shows it before the full stop rule:
// Exception::Message(), "Out of memory" for a failed allocation, what() of any other
// standard exception.
std::string ExceptionMessage(std::exception_ptr error);

// Runs action; an exception that escapes it goes to the error display.
template <class Action>
void Guard(Action&& action) noexcept {
  try {
    std::forward<Action>(action)();
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

// Connects signal of sender to handler (called with no arguments) inside Guard, for as
// long as context lives.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context,
                                Handler handler) {
  return QObject::connect(sender, signal, context, [handler]() { Guard(handler); });
}
