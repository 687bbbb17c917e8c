// The JPEG header through libjpeg, then the preview's scaled decoding.
#include "tests/native/fuzz/fuzzing.h"
#include "vcl/picturecodecs.h"

namespace {
constexpr std::int64_t kDecodedFrameLimit = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Bytes file(data, size);
  vcl::PictureSize header;
  try {
    header = vcl::jpegSize(file);
    fuzzing::check(header.width > 0 && header.height > 0, "a JPEG frame has a size");
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  // Decoding time grows with the frame; the decoder's own limit on vast
  // frames is a unit test's, so the fuzzer spends its time on small ones.
  if (static_cast<std::int64_t>(header.width) * header.height > kDecodedFrameLimit) return 0;
  try {
    // The picture dialog's preview box.
    vcl::Pixels p = vcl::decodeJpeg(file, 100, 100);
    fuzzing::check(p.width > 0 && p.height > 0 && p.width <= header.width && p.height <= header.height,
                   "the decoded picture is the frame or a scaled-down copy");
    fuzzing::check(p.rgb.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height),
                   "one colour per pixel");
    fuzzing::check(static_cast<std::int64_t>(p.rgb.size()) <= vcl::kMaxDecodedPixels, "within the decoding limit");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
