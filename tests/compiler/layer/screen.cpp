/*
 * Defines the global Screen object, which remembers the current cursor.
 */
#include "vcl/screen.h"

namespace vcl {
TScreen Screen;
}
