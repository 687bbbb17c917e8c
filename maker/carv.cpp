// Carvelle: turns a picture into a jigsaw-style puzzle for a web page or a
// stand-alone Windows program.
#include <windows.h>

#include "maker/program.h"
#include "vcl/app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  createprogram();
  vcl::Application.Run();
  vcl::Application.DestroyForms();
  return 0;
}
