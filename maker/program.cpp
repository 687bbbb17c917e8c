#include "maker/program.h"

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/rootform.h"
#include "vcl/app.h"

void createprogram() {
  vcl::Application.Initialize();
  vcl::Application.setTitle("Carvelle");
  // VCL makes the first form created the main one, so pfmain goes first.
  vcl::Application.CreateForm(pfmain);
  vcl::Application.CreateForm(optmenu);
  vcl::Application.CreateForm(rootdlg);
}

int runprogram(void (*startup)()) {
  int code = 0;
  try {
    startup();
    vcl::Application.Run();
  } catch (...) {
    vcl::Application.HandleCurrentException();
    code = 1;
  }
  vcl::Application.DestroyForms();
  return code;
}
