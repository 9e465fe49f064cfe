// The splash window TForm2. Shown by the main window's FormShow, it keeps the
// main window disabled for twenty ticks of its 125 ms timer (about 2.5 s) while its
// progress bar fills, then enables the main window and hides itself for good.
//
// No frame and no caption bar, always on top, centred on the desktop; client area
// 513 x 304: the splash picture (512 x 289, a JPEG built into the program) at the top
// and the progress bar below it.
#pragma once

#include <cstdint>

#include "platform/ui/form.h"

class QProgressBar;
class QTimer;
class TImage;

class TForm2 : public TForm {
 public:
  TForm2();

  // ---- Controls ----
  TImage* splashimage;
  QProgressBar* ProgressBar1;  // 0 to 100, in steps of 5
  QTimer* Timer1;              // 125 ms, running from the window's creation

  // ---- Handlers ----
  // One tick: 5 more on the bar (5, 10, ... 95); on the twentieth tick since FormShow
  // the bar shows 100, the main window is enabled and the splash hidden.
  void Timer1Timer();

  int32_t GetTicks() const { return Ticks; }
  int32_t GetProgress() const { return Progress; }

 protected:
  // Disables the main window and starts counting from 0.
  void FormShow() override;

 private:
  int32_t Ticks = 0;     // ticks since the splash was shown
  int32_t Progress = 0;  // the bar's value
};

extern TForm2* Form2;
