// The enhanced metafile reader.
#include "tests/native/fuzz/fuzzing.h"
#include "vcl/pictureformats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vcl::EnhMetafileImage image = vcl::enhMetafileImage(fuzzing::Bytes(data, size));
    // The fixed part of an enhanced metafile header takes 88 bytes, so a shorter length could not
    // even hold it.
    fuzzing::check(image.length >= 88 && image.length <= size, "the metafile lies within the file");
    // Only EInvalidGraphic counts as a refusal; another exception ends the run.
    fuzzing::check(image.size.width > 0 && image.size.height > 0, "an enhanced metafile has a size");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
