// The Windows metafile reader, with and without the placeable header, at
// the screen resolutions Windows offers; in a metafile it accepts, no
// record claims more than it holds.
#include "tests/native/fuzz/fuzzing.h"
#include "tests/native/fuzz/metafileclaims.h"
#include "vcl/pictureformats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int dpi : {96, 144}) {
    try {
      vcl::MetafileImage image = vcl::metafileImage(fuzzing::Bytes(data, size), dpi);
      fuzzing::check(image.offset <= size && image.length <= size - image.offset, "the metafile lies within the file");
      fuzzing::check(image.offset == (image.placeable ? 22u : 0u), "the header follows the placeable header");
      if (image.sized) fuzzing::check(image.size.width > 0 && image.size.height > 0, "a sized metafile has a size");
      fuzzing::check(claims::metaRecordsHold(fuzzing::Bytes(data + image.offset, image.length)),
                     "no record of an accepted metafile claims more than it holds");
    } catch (const vcl::EInvalidGraphic&) {
    }
  }
  return 0;
}
