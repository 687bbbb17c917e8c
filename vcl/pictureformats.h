// Header readers of the picture kinds the loader knows. Pure byte work: no
// window system, so they build and can be fuzzed natively. Each one raises
// EInvalidGraphic with the reason when the bytes are not a picture of its
// kind, or when the header promises more than the bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vcl/bytecursor.h"
#include "vcl/graphics.h"

namespace vcl {

using ByteSpan = std::span<const std::uint8_t>;

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The kind named by the path's extension, compared without regard to case;
// raises EInvalidGraphic for an extension that names no picture kind.
PictureKind pictureKindOf(const String& path);

// A BMP file: BITMAPFILEHEADER, then a BITMAPCOREHEADER or a
// BITMAPINFOHEADER (or one of its longer versions). head holds at least the
// headers; fileSize is the whole file's length, against which the pixel
// data the header promises is checked.
PictureSize bitmapSize(ByteSpan head, std::uint64_t fileSize);

// An ICO file: the directory and its first image, which must lie within
// the file.
struct IconImage {
  PictureSize size;
  std::size_t offset = 0;
  std::size_t length = 0;
};
IconImage iconFirstImage(ByteSpan file);

// A Windows metafile, with or without the placeable header in front. Its
// records are walked up to META_EOF, each checked as picturerecords.h
// says, and so is an enhanced metafile it carries in its comments. The
// placeable header's bounding box in its units per inch gives the size at
// dpi pixels per inch; a plain metafile is sized by its first SetWindowExt
// record, and when it has none, sized is false.
struct MetafileImage {
  PictureSize size;
  bool sized = false;
  bool placeable = false;
  std::size_t offset = 0;  // the METAHEADER
  std::size_t length = 0;  // mtSize in bytes
};
MetafileImage metafileImage(ByteSpan file, int dpi);

// An enhanced metafile: ENHMETAHEADER, its records walked up to EMR_EOF
// and each checked as picturerecords.h says. The size is the picture frame
// (0.01 mm) at the reference device's pixels per millimetre.
struct EnhMetafileImage {
  PictureSize size;
  std::size_t length = 0;  // nBytes
};
EnhMetafileImage enhMetafileImage(ByteSpan file);

}  // namespace vcl
