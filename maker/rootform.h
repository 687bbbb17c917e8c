// The base form of both windows. It has no methods; its layout gives the
// colour that both windows take each time they are shown.
#pragma once

#include "vcl/forms.h"

class Trootdlg : public vcl::TForm {
 public:
  Trootdlg();

  vcl::TImage rootimage{*this, "rootimage"};
};

extern Trootdlg* rootdlg;
