// Unit7: the credits window. Created hidden at start and kept until the program ends; its
// contents come with the information windows.
#pragma once

#include "platform/ui/form.h"

class Taboutform : public TForm {
 public:
  Taboutform();
};

extern Taboutform* aboutform;
