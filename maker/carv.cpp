// Carvelle: turns a picture into a jigsaw-style puzzle for a web page or a
// stand-alone Windows program.
#include <windows.h>

#include "maker/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runprogram(); }
