// Unit2: the splash window. Created hidden at start and kept until the program ends; its
// contents come with the information windows.
#pragma once

#include "platform/ui/form.h"

class TForm2 : public TForm {
 public:
  TForm2();
};

extern TForm2* Form2;
