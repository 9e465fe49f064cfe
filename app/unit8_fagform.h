// Unit8: the answers window. Created hidden at start and kept until the program ends; its
// contents come with the information windows.
#pragma once

#include "platform/ui/form.h"

class Tfagform : public TForm {
 public:
  Tfagform();
};

extern Tfagform* fagform;
