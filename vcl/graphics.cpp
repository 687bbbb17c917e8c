/*
 * Resolves colours to plain values, asking Windows for negative ones, and defines TPicture's
 * defaulted constructor and destructor.
 */
#include "vcl/graphics.h"

#include <windows.h>

namespace vcl {

std::uint32_t ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<std::uint32_t>(color);
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

}  // namespace vcl
