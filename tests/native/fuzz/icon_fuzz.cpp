// The icon directory reader: its image must lie within the file.
#include "tests/native/fuzz/fuzzing.h"
#include "vcl/pictureformats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vcl::IconImage image = vcl::iconFirstImage(fuzzing::Bytes(data, size));
    // The offset is checked first and then subtracted, because offset + length could wrap round
    // and pass.
    fuzzing::check(image.offset <= size && image.length <= size - image.offset, "the image lies within the file");
    // A directory stores each side in one byte, where 0 means 256, hence the upper bound.
    fuzzing::check(image.size.width >= 1 && image.size.width <= 256, "an icon is 1 to 256 wide");
    fuzzing::check(image.size.height >= 1 && image.size.height <= 256, "an icon is 1 to 256 high");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
