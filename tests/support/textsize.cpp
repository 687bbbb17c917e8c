/*
 * Measures a text by having DrawText calculate its rectangle on a screen device context, without
 * drawing, in a font built from the given spec.
 */
#include "tests/support/textsize.h"

#include "vcl/handles.h"

namespace testing_support {

SIZE textSize(const vcl::FontSpec& spec, const std::string& text, UINT format, int wrapWidth) {
  vcl::WindowDc dc(nullptr);
  // A negative height asks CreateFont for the character height, without the internal leading that
  // a cell height includes.
  vcl::FontHandle font(CreateFontA(-spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, spec.underline,
                                   FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, spec.name));
  // Declared last and so destroyed first, before the font and the device context it uses.
  vcl::SelectedObject selected(dc.get(), font.get());
  RECT rect{0, 0, wrapWidth, 0};
  DrawTextA(dc.get(), text.c_str(), -1, &rect, DT_CALCRECT | format);
  return SIZE{rect.right, rect.bottom};
}

}  // namespace testing_support
