// The program: set the title, create the windows hidden, run the message loop, which
// shows the main window.
#include <QApplication>

#include "app/project1.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  application.Initialize();
  application.SetTitle("Vexilo");
  CreateProgramWindows(application);
  const int status = application.Run();
  application.DestroyForms();
  return status;
}
