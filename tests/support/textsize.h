// How large the screen draws a text in one of the layouts' fonts: what a
// label sized to its caption must measure.
#pragma once

#include <windows.h>

#include <string>

#include "vcl/graphics.h"

namespace testing_support {

// DrawText's rectangle for the text with format (DT_CALCRECT is added);
// wrapWidth is the width a DT_WORDBREAK text wraps at.
SIZE textSize(const vcl::FontSpec& spec, const std::string& text, UINT format, int wrapWidth = 0);

}  // namespace testing_support
