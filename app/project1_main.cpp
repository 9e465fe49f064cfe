// The program: start the image modules, set the title, create the windows hidden, run
// the message loop, which shows the main window; end the image modules last.
#include <QApplication>

#include "app/project1.h"
#include "imaging/image_modules.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Before any window exists: from here on a ".bmp" file loaded through a picture
  // container becomes the image modules' BMP picture (the build relies on it).
  const ImageModules imageModules;
  TApplication application;
  application.Initialize();
  application.SetTitle("Vexilo");
  CreateProgramWindows(application);
  const int status = application.Run();
  application.DestroyForms();
  return status;
}
