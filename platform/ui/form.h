// A window of the program: a top-level Qt window whose client area holds controls at
// fixed pixel places, as the window definitions give them.
//
// Enter on a focused push button presses it, as Space does.
//
// Sizes are given as the platform's outer sizes (frame, caption bar and menu bar
// included); the client area is what is left inside a sizeable frame of 4 pixels, a
// caption bar of 19 pixels and, with a menu, a menu bar of 19 pixels. A window without
// a border (the splash) has neither frame nor caption bar: its client area is the whole
// window. Controls are children of Client() and placed with setGeometry in client
// coordinates.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QMenuBar;

class TForm {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  QWidget* Window() const { return window_.get(); }
  QWidget* Client() const { return client_; }

  // The menu bar above the client area, made on first use.
  QMenuBar* MenuBar();

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  // Outer size; the client area gets the rest after the frame (and the menu bar when
  // the window has a menu).
  void SetOuterSize(int width, int height, bool withMenu);
  // Client size of a window without a border, which is also its outer size.
  void SetClientSize(int width, int height);
  // Lets the user size the window, no smaller than its present size; arrange places the
  // controls for a client area of the given size (and runs once now).
  void SetSizeable(std::function<void(int width, int height)> arrange);

  // The window's frame and caption bar. Set before the window is first shown.
  enum class Border { Sizeable, None };
  void SetBorder(Border border);
  // Without the system menu the caption bar shows no close box (nor any other button):
  // the window closes only through its own controls.
  void SetSystemMenu(bool shown);
  bool HasCloseBox() const;
  // Keeps the window above the other windows.
  void SetStayOnTop(bool onTop);
  bool StaysOnTop() const;
  // Makes the window a tool window of owner's: kept above it, listed with it rather than
  // on its own. Set before the window is first shown.
  void SetToolWindowOf(const TForm* owner);
  const TForm* ToolWindowOwner() const { return owner_; }
  int ClientWidth() const;
  int ClientHeight() const;

  // Centre on the desktop when first shown.
  void SetScreenCenter(bool center) { screenCenter_ = center; }

  // Plain, non-modal show: makes the window visible (running FormShow the first time it
  // becomes visible after a hide) and brings it to the front.
  void Show();
  void Hide();
  // Hides the window as its close box does; runs OnClosed.
  void Close();
  bool Visible() const;
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Runs when the window has been closed (by Close or its close box).
  std::function<void()> OnClosed;

 protected:
  // FormShow: the window is about to become visible. Runs inside the guard.
  virtual void FormShow() {}

 private:
  class FormWindow;
  friend class FormWindow;
  void CenterOnDesktop();
  void ApplyWindowFlags();

  std::unique_ptr<QWidget> window_;
  QWidget* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::function<void(int, int)> arrange_;
  bool screenCenter_ = false;
  bool placed_ = false;
  Border border_ = Border::Sizeable;
  bool systemMenu_ = true;
  bool stayOnTop_ = false;
  const TForm* owner_ = nullptr;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
};
