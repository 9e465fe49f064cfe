/*
 * Builds the credits window from a heading, a memo filled once with fixed lines, and a button
 * whose click closes the window.
 */
#include "app/about_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

Taboutform* aboutform = nullptr;

Taboutform::Taboutform() {
  // Publishes this instance through the global pointer, which is null until the constructor has
  // started; constructing a second window would replace the first one there.
  aboutform = this;
  SetCaption("Credits");
  SetOuterSize(345, 184, false);
  SetSystemMenu(false);
  SetScreenCenter(true);
  QWidget* client = Client();

  Label1 = new QLabel(QStringLiteral("CREDITS:"), client);
  Label1->setFont(FontOrDefault("Airlock", 20));
  Label1->setGeometry(8, 6, 321, 26);

  Memo1 = new TMemo(client, /*wordWrap=*/false, /*readOnly=*/true);
  Memo1->setFont(FontOrDefault("Courier New", 14, /*fixedPitch=*/true));
  Memo1->setGeometry(8, 34, 321, 89);
  Memo1->SetLines({
      "Program : the Vexilo project team",
      "Design  : the Vexilo artwork group",
      "Splash  : drawn for Vexilo",
      "Filters : Vexilo resampler",
      "WAD tool: Vexilo qlumpy",
      "Web     : the Vexilo project page",
      "Issues  : the Vexilo issue tracker",
  });
  // Comes after the font, the geometry and the lines are set, because all three decide whether the
  // text fits the height.
  Memo1->FitLinesToHeight();

  Button1 = new QPushButton(QStringLiteral("&OK"), client);
  Button1->setGeometry(131, 128, 75, 25);
  Connect(Button1, &QPushButton::clicked, Window(), [this] { Button1Click(); });
}

void Taboutform::Button1Click() { Close(); }
