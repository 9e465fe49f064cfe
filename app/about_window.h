// The credits window Taboutform, "Credits": a heading, the credit lines in a
// read-only fixed-pitch text, and a button that hides the window. Created hidden at
// start and kept until the program ends; no system menu, so no close box.
#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class TMemo;

class Taboutform : public TForm {
 public:
  Taboutform();

  QLabel* Label1;
  TMemo* Memo1;
  QPushButton* Button1;

  void Button1Click();
};

extern Taboutform* aboutform;
