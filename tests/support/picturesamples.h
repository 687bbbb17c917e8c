// Small real pictures of every kind the loader reads, made here: JPEG and
// GIF by the libraries' encoders, the others byte by byte from the formats'
// published layouts.
#pragma once

#include <cstdint>
#include <vector>

namespace samples {

using Bytes = std::vector<std::uint8_t>;

Bytes jpeg(int width, int height, bool progressive = false);
// One frame filling the screen: left half colour index 0 (red), right half
// index 1 (blue).
Bytes gif(int width, int height, bool interlaced = false);
Bytes bitmap24(int width, int height, bool topDown = false);
Bytes bitmapCore8(int width, int height);
// 32-bit colour with an AND mask.
Bytes icon(int size);
// A placeable metafile whose box is right x bottom units at inch per inch.
Bytes placeableMetafile(int right, int bottom, int inch);
// A plain metafile with a SetWindowExt record of x by y.
Bytes plainMetafile(int x, int y);
// An enhanced metafile whose frame is frameWidth x frameHeight hundredths of a
// millimetre, on a device of 1000 x 800 pixels and 250 x 200 mm.
Bytes enhMetafile(int frameWidth, int frameHeight);

// Little-endian writers.
void put16(Bytes& b, unsigned v);
void put32(Bytes& b, std::uint32_t v);
void set32(Bytes& b, std::size_t at, std::uint32_t v);

}  // namespace samples
