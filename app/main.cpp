// The program: start the image modules, set the title, create the windows hidden, run
// the message loop, which shows the main window; end the image modules last.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/program_windows.h"
#include "app/main_window.h"
#include "imaging/image_modules.h"
#include "manual/help_text.h"
#include "manual/vexilo_help.h"
#include "platform/ui/application.h"

namespace {

// --help and --version are answered before any window or display is needed; another
// argument starting with a dash is left to Qt's own options.
int AnswerOwnOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(HelpText(VexiloHelp()).c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", VersionText(VexiloHelp()).c_str());
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int answered = AnswerOwnOption(argc, argv); answered >= 0) return answered;
  QApplication qt(argc, argv);
  // Before any window exists: from here on a ".bmp" file loaded through a picture
  // container becomes the image modules' BMP picture (the build relies on it).
  const ImageModules imageModules;
  TApplication application;
  application.Initialize();
  application.SetTitle("Vexilo");
  CreateProgramWindows(application);
  // A picture named on the command line (as a file manager opens one with Vexilo) is
  // shown selected in the file list; Qt has taken its own options out of argv by now.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    const std::string path = std::filesystem::absolute(argv[i]).lexically_normal().string();
    Guard([&] { Mainform->ShowPictureFile(path); });
    break;
  }
  const int status = application.Run();
  application.DestroyForms();
  return status;
}
