// The bitmap header reader, given the headers only or the whole file, as
// the loader does.
#include <algorithm>

#include "tests/native/fuzz/fuzzing.h"
#include "vcl/pictureformats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Bytes file(data, size);
  try {
    vcl::PictureSize whole = vcl::bitmapSize(file, size);
    fuzzing::check(whole.width > 0 && whole.height > 0, "a bitmap has a size");
    // The loader reads only the headers when the file is large; the answer
    // must not depend on the pixels.
    vcl::PictureSize head = vcl::bitmapSize(file.first(std::min<std::size_t>(size, 14 + 124 + 12)), size);
    fuzzing::check(head == whole, "the headers alone give the same size");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
