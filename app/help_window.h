// The help window Thelpform, "Help me, I am a DUMMY!": the steps of a build in a
// read-only text with word wrap, and a button that hides the window. Created hidden at
// start and kept until the program ends; no system menu, so no close box.
#pragma once

#include "platform/ui/form.h"

class QPushButton;
class TMemo;

class Thelpform : public TForm {
 public:
  Thelpform();

  TMemo* Memo1;
  QPushButton* Button1;

  void Button1Click();
};

extern Thelpform* helpform;
