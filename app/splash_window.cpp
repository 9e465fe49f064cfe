#include "app/splash_window.h"

#include <QProgressBar>
#include <QTimer>

#include "app/resources/jpeg_picture.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"

TForm2* Form2 = nullptr;

namespace {
constexpr int kTicksShown = 20;
constexpr int32_t kProgressStep = 5;
}  // namespace

TForm2::TForm2() {
  Form2 = this;
  SetCaption("Splash");
  SetBorder(Border::None);
  SetStayOnTop(true);
  SetClientSize(513, 304);
  SetScreenCenter(true);
  QWidget* client = Client();

  splashimage = new TImage(client);
  splashimage->SetCenter(true);
  const std::vector<uint8_t>& jpeg = SplashJpegBytes();
  CopyToBitmap(DecodeJpeg(jpeg.data(), jpeg.size()), splashimage->Picture().Bitmap());
  // The box takes its picture's size.
  splashimage->setGeometry(0, 0, splashimage->Picture().Width(), splashimage->Picture().Height());
  splashimage->Repaint();

  ProgressBar1 = new QProgressBar(client);
  ProgressBar1->setGeometry(0, 288, 513, 16);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  Timer1 = new QTimer(Window());
  Timer1->setInterval(125);
  Connect(Timer1, &QTimer::timeout, Window(), [this] { Timer1Timer(); });
  Timer1->start();
}

// The main window is the application's first window (program_windows.h).
void TForm2::FormShow() {
  Application().MainForm()->SetEnabled(false);
  Ticks = 0;
  Progress = 0;
}

void TForm2::Timer1Timer() {
  // The timer keeps running after the splash is hidden; wrap rather than overflow.
  Ticks = static_cast<int32_t>(static_cast<uint32_t>(Ticks) + 1u);
  Progress = static_cast<int32_t>(static_cast<uint32_t>(Progress) + kProgressStep);
  if (Ticks == kTicksShown) {
    ProgressBar1->setValue(100);
    Application().MainForm()->SetEnabled(true);
    Hide();
  } else {
    ProgressBar1->setValue(Progress);  // past 100 the bar keeps showing 100
  }
}
