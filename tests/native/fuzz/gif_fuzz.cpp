// The GIF walk to the trailer through giflib, and the first frame painted
// on its logical screen.
#include <optional>

#include "tests/native/fuzz/fuzzing.h"
#include "vcl/picturecodecs.h"

namespace {
constexpr std::int64_t kScreenLimit = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Bytes file(data, size);
  std::optional<vcl::PictureSize> screen;
  try {
    screen = vcl::gifSize(file);
    fuzzing::check(screen->width > 0 && screen->height > 0, "a GIF screen has a size");
  } catch (const vcl::EInvalidGraphic&) {
  }
  // The logical screen is allocated whole; decoding time grows with it, and
  // the decoder's limit on vast screens is a unit test's.
  if (size >= 10 && std::int64_t{data[6] | data[7] << 8} * (data[8] | data[9] << 8) > kScreenLimit) return 0;
  try {
    vcl::Pixels p = vcl::decodeGifFirstFrame(file, 0x123456);
    fuzzing::check(p.rgb.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height),
                   "one colour per pixel");
    fuzzing::check(static_cast<std::int64_t>(p.rgb.size()) <= vcl::kMaxDecodedPixels, "within the decoding limit");
    if (screen) fuzzing::check(p.width == screen->width && p.height == screen->height, "painted on its screen");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
