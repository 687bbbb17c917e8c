/*
 * Setting the cursor only stores the value in the screen object.
 */
#include "vcl/screen.h"

namespace vcl {
void TScreen::setCursor(TCursor cursor) { cursor_ = cursor; }
}  // namespace vcl
