/*
 * Builds the window of questions and answers: a heading, a read-only memo filled once with fixed
 * text, and a button that closes the window.
 */
#include "app/answers_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

Tfagform* fagform = nullptr;

Tfagform::Tfagform() {
  // Sets the global pointer first, so it is valid for the rest of the constructor; before that it
  // is null.
  fagform = this;
  SetCaption("Frequently Given Answers");
  SetOuterSize(424, 330, false);
  SetSystemMenu(false);
  SetScreenCenter(true);
  QWidget* client = Client();

  Label1 = new QLabel(QStringLiteral("FREQUENTLY GIVEN ANSWERS:"), client);
  Label1->setGeometry(8, 12, 401, 13);

  // Word wrap is off, so every string below is one row on the screen. A long answer has to be
  // split by hand, with leading spaces on the rows that continue it.
  Memo1 = new TMemo(client, /*wordWrap=*/false, /*readOnly=*/true);
  Memo1->setGeometry(8, 32, 401, 233);
  Memo1->SetLines({
      "Q: Why should I use this program?",
      "A: It makes a custom logo for Counter-Strike and Team Fortress",
      "     Classic in about 200 milliseconds; made by hand, the same logo",
      "     takes about 15 minutes. Do the sum yourself. Still not",
      "     convinced?",
      "",
      "Q:  Wat is a Pldecal.wad?",
      "A:  Uninstall this program... NOW!",
      "",
      "Q:  I have a new feature that I would like to see in the next version of this ",
      "      program, how do I contact you?",
      "A:  Tell the Vexilo project: open a feature request in the",
      "      issue tracker on the Vexilo project page, or start a",
      "      topic in the project's discussion forum.",
      "",
      "Q:  I Love this program!",
      "A:  Donations are always welcome, contact me for details. :-)",
  });

  Button1 = new QPushButton(QStringLiteral("&OK"), client);
  Button1->setGeometry(170, 276, 75, 25);
  Connect(Button1, &QPushButton::clicked, Window(), [this] { Button1Click(); });
}

void Tfagform::Button1Click() { Close(); }
