/*
 * Builds the help window: a read-only memo with the steps of a build, filled once, and a button
 * below it that closes the window.
 */
#include "app/help_window.h"

#include <QPushButton>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

Thelpform* helpform = nullptr;

Thelpform::Thelpform() {
  // The global pointer is null until this line has run.
  helpform = this;
  SetCaption("Help me, I am a DUMMY!");
  SetOuterSize(474, 244, false);
  SetSystemMenu(false);
  SetScreenCenter(true);
  QWidget* client = Client();

  // Word wrap is on here, so a row too long for the memo continues on the next one; the leading
  // spaces in the text indent the rows that were split by hand. The memo ends at 177, which leaves
  // 7 pixels above the button.
  Memo1 = new TMemo(client, /*wordWrap=*/true, /*readOnly=*/true);
  Memo1->setGeometry(0, 0, 465, 177);
  Memo1->SetLines({
      "How to created a Pldecal.WAD for dummies:",
      " ",
      "1: First select a bitmap;",
      "2: Press the 'load bitmap' button;",
      "3: Resize the image (if nescessary) to a valid image size;",
      "4: Select a filter;",
      "5: Press the 'resize' button",
      "6: Press the 'Locate Halflife' button;",
      "7: Press the 'make 'WAD' button, the created pldecal.WAD will be saved in",
      "    the MOD dir you selected, if you selected the 'Save it to c:\\' it will be stored",
      "    in c:\\My halflife QZD color logo",
      "For more information, read the F.G.A.",
  });

  Button1 = new QPushButton(QStringLiteral("Ok, now I got it..."), client);
  Button1->setGeometry(170, 184, 126, 25);
  Connect(Button1, &QPushButton::clicked, Window(), [this] { Button1Click(); });
}

void Thelpform::Button1Click() { Close(); }
