// The enhanced metafile reader; in a metafile it accepts, no record claims
// more than it holds.
#include "tests/native/fuzz/fuzzing.h"
#include "tests/native/fuzz/metafileclaims.h"
#include "vcl/pictureformats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vcl::EnhMetafileImage image = vcl::enhMetafileImage(fuzzing::Bytes(data, size));
    fuzzing::check(image.length >= 88 && image.length <= size, "the metafile lies within the file");
    fuzzing::check(image.size.width > 0 && image.size.height > 0, "an enhanced metafile has a size");
    fuzzing::check(claims::enhMetaRecordsHold(fuzzing::Bytes(data, size)),
                   "no record of an accepted enhanced metafile claims more than it holds");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
