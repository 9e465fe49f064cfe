#include "app/program_windows.h"

#include <QCheckBox>

#include <initializer_list>

#include "app/about_window.h"
#include "app/answers_window.h"
#include "app/game_locator_window.h"
#include "app/guide_window.h"
#include "app/help_window.h"
#include "app/ingame_look_window.h"
#include "app/logo_cache_form.h"
#include "app/main_window.h"
#include "app/setup_window.h"
#include "app/splash_window.h"
#include "platform/ui/application.h"

void CreateProgramWindows(TApplication& application) {
  application.CreateForm(Mainform);
  application.CreateForm(Locateform);
  application.CreateForm(Form2);
  application.CreateForm(helpform);
  application.CreateForm(fagform);
  application.CreateForm(aboutform);
  application.CreateForm(Lookform);
  application.CreateForm(LogoCacheform);
  application.CreateForm(Guideform);
  application.CreateForm(Setupform);
  // The windows know nothing of each other: the main window hears the located folder,
  // the in-game look is told the game the logo is for.
  Locateform->Located = [](const std::string& dosFolder) { Mainform->GameLocated(dosFolder); };
  Lookform->FollowGame(Mainform->cs->isChecked());
  // The help, the answers, the credits and the player's guide stay above the main window
  // when it is clicked.
  for (TForm* tool : std::initializer_list<TForm*>{helpform, fagform, aboutform, Guideform})
    tool->SetToolWindowOf(Mainform);
}
