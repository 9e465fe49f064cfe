// Unit6: the help window. Created hidden at start and kept until the program ends; its
// contents come with the information windows.
#pragma once

#include "platform/ui/form.h"

class Thelpform : public TForm {
 public:
  Thelpform();
};

extern Thelpform* helpform;
