// The answers window Tfagform, "Frequently Given Answers": a heading, questions
// and answers in a read-only text, and a button that hides the window. Created hidden
// at start and kept until the program ends; no system menu, so no close box.
#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class TMemo;

class Tfagform : public TForm {
 public:
  Tfagform();

  QLabel* Label1;
  TMemo* Memo1;
  QPushButton* Button1;

  void Button1Click();
};

extern Tfagform* fagform;
