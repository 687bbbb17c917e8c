// The payload compiler: builds the working player at pfmain->tempexe, a
// copy of runtime.dll followed by the payload files, their directory and
// the end marker "jjjj".
#pragma once

#include "vcl/sysutils.h"

// True when the player was copied and every payload file went in whole.
bool compilepuzzle(const vcl::String& htmlfile);
