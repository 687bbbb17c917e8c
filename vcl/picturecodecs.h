// JPEG through libjpeg and GIF through giflib: the size a picture loader
// needs, and the pixels a preview shows. Pure byte work, no window system.
// Errors raise EInvalidGraphic with the library's own text.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/pictureformats.h"

namespace vcl {

// A picture's bytes, read in order from its start, from memory or from a
// file: the readers hold only the block they are working on, so a file's
// length alone never decides what they need.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to count bytes into `into`; fewer only at the end, none after it.
  virtual std::size_t read(std::uint8_t* into, std::size_t count) = 0;
  // Passes over count bytes, or over what is left when that is less.
  virtual void skip(std::uint64_t count);
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(ByteSpan bytes) : bytes_(bytes) {}
  std::size_t read(std::uint8_t* into, std::size_t count) override;
  void skip(std::uint64_t count) override;

 private:
  ByteSpan bytes_;
  std::size_t pos_ = 0;
};

// The image size of a JPEG's frame header; nothing is decoded, and the
// source is read only up to the start of the first scan (markers before it
// are passed over, not read into memory).
PictureSize jpegSize(ByteSource& source);
PictureSize jpegSize(ByteSpan file);

// The logical screen size of a GIF. Every record is walked to the trailer
// without decoding (the compressed blocks are skipped, so nothing the size
// of a frame is allocated): a file cut short inside a record fails. A file
// that ends on a record boundary after a whole image, without the trailer
// byte, still counts as whole, as browsers show such files.
PictureSize gifSize(ByteSource& source);
PictureSize gifSize(ByteSpan file);

// Pixels for showing: top-down rows of 0x00RRGGBB.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

// The largest output a decoder produces; a picture that would need more,
// even at the smallest scale, fails instead.
constexpr std::int64_t kMaxDecodedPixels = 16 * 1024 * 1024;

// A JPEG decoded with libjpeg's scaled decoding: the smallest of 1/1, 1/2,
// 1/4, 1/8 that still covers fitWidth x fitHeight (or the smallest that
// stays within kMaxDecodedPixels), so large pictures decode fast.
// The memory this takes is bounded by the output, whatever the length of
// the file.
Pixels decodeJpeg(ByteSource& source, int fitWidth, int fitHeight);
Pixels decodeJpeg(ByteSpan file, int fitWidth, int fitHeight);

// The first frame of a GIF on its logical screen; what the frame leaves
// uncovered, and its transparent pixels, take the colour background.
Pixels decodeGifFirstFrame(ByteSource& source, std::uint32_t background);
Pixels decodeGifFirstFrame(ByteSpan file, std::uint32_t background);

}  // namespace vcl
