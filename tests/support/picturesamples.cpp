/*
 * Builds small pictures in memory, so that callers need no picture files. The JPEG and GIF samples
 * go through libjpeg and giflib, while the bitmaps, icons and metafiles are laid out by hand with
 * put16 and put32, which append little-endian values, so the order of the calls is the file
 * layout. Sizes are mostly worked out before the header is written; metaBody instead leaves a zero
 * and fills it in with set32 once the records are there.
 */
#include "tests/support/picturesamples.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>

namespace samples {

// Bits above the low 16 are dropped: 0x12345 appends 45 23.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes jpeg(int width, int height, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With out null, libjpeg allocates the buffer itself and may replace it as it grows. The pointer
  // and size are final only after jpeg_finish_compress, and the buffer is the caller's to free.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  // jpeg_write_scanlines advances next_scanline, which ends this loop and also sets the green
  // value of each row.
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<JSAMPLE>(x * 255 / width);
      row[x * 3 + 1] = static_cast<JSAMPLE>(cinfo.next_scanline * 255 / cinfo.image_height);
      row[x * 3 + 2] = 128;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

namespace {
// giflib takes a returned count other than the one it asked for as a failed write.
int gifWrite(GifFileType* gif, const GifByteType* data, int count) {
  auto* bytes = static_cast<Bytes*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + count);
  return count;
}
}  // namespace

Bytes gif(int width, int height, bool interlaced) {
  Bytes bytes;
  int error = 0;
  GifFileType* g = EGifOpen(&bytes, gifWrite, &error);
  if (!g) throw std::runtime_error("EGifOpen");
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, width, height, 1, 0, map);
  EGifPutImageDesc(g, 0, 0, width, height, interlaced, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) line[x] = x < width / 2 ? 0 : 1;
  // Interlaced rows go out in pass order; every row here is the same.
  for (int y = 0; y < height; ++y) EGifPutLine(g, line.data(), width);
  EGifCloseFile(g, &error);
  GifFreeMapObject(map);
  return bytes;
}

Bytes bitmap24(int width, int height, bool topDown) {
  // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets 16.
  int stride = (width * 3 + 3) / 4 * 4;
  Bytes b = {'B', 'M'};
  put32(b, static_cast<std::uint32_t>(54 + stride * height));
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(width));
  // A negative height marks the rows as stored from the top down.
  put32(b, static_cast<std::uint32_t>(topDown ? -height : height));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);  // BI_RGB
  put32(b, static_cast<std::uint32_t>(stride * height));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (int i = 0; i < stride * height; ++i) b.push_back(static_cast<std::uint8_t>(i * 7));
  return b;
}

Bytes bitmapCore8(int width, int height) {
  int stride = (width + 3) / 4 * 4;
  // The pixels start after the 14-byte file header, the 12-byte core header and 256 three-byte
  // palette entries, at 794.
  int bits = 14 + 12 + 256 * 3;
  Bytes b = {'B', 'M'};
  put32(b, static_cast<std::uint32_t>(bits + stride * height));
  put32(b, 0);
  put32(b, static_cast<std::uint32_t>(bits));
  put32(b, 12);
  put16(b, static_cast<unsigned>(width));
  put16(b, static_cast<unsigned>(height));
  put16(b, 1);
  put16(b, 8);
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  for (int i = 0; i < stride * height; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

Bytes icon(int size) {
  // The mask has one bit per pixel, with rows padded to 32 bits. Size 16 gives 4 * 16 = 64 bytes,
  // and the image is then 40 + 1024 + 64 = 1128.
  int mask = (size + 31) / 32 * 4 * size;
  int image = 40 + size * size * 4 + mask;
  Bytes b;
  put16(b, 0);
  put16(b, 1);
  put16(b, 1);
  b.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
  b.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
  b.push_back(0);
  b.push_back(0);
  put16(b, 1);
  put16(b, 32);
  put32(b, static_cast<std::uint32_t>(image));
  // The image follows the 6-byte directory header and its single 16-byte entry.
  put32(b, 22);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(size));
  put32(b, static_cast<std::uint32_t>(size * 2));  // colour and mask rows
  put16(b, 1);
  put16(b, 32);
  for (int i = 0; i < 6; ++i) put32(b, 0);
  for (int i = 0; i < size * size; ++i) put32(b, 0xFF00C000);
  b.insert(b.end(), static_cast<size_t>(mask), 0);
  return b;
}

namespace {
// META_SETWINDOWORG, META_SETWINDOWEXT, META_RECTANGLE, META_EOF.
void metaBody(Bytes& b, int x, int y) {
  // The buffer may already hold a placeable header, which the metafile's own size must not count.
  std::size_t start = b.size();
  put16(b, 1);
  put16(b, 9);
  put16(b, 0x300);
  put32(b, 0);  // mtSize, set below
  put16(b, 0);
  // The largest record, in 16-bit words: the rectangle's 7.
  put32(b, 7);
  put16(b, 0);
  put32(b, 5), put16(b, 0x020B), put16(b, 0), put16(b, 0);
  put32(b, 5), put16(b, 0x020C), put16(b, static_cast<unsigned>(y)), put16(b, static_cast<unsigned>(x));
  put32(b, 7), put16(b, 0x041B), put16(b, static_cast<unsigned>(y)), put16(b, static_cast<unsigned>(x)), put16(b, 0),
      put16(b, 0);
  put32(b, 3), put16(b, 0);
  // The size is in words too: 9 for the header and 5 + 5 + 7 + 3 for the records make 29.
  set32(b, start + 6, static_cast<std::uint32_t>((b.size() - start) / 2));
}
}  // namespace

Bytes placeableMetafile(int right, int bottom, int inch) {
  Bytes b;
  put32(b, 0x9AC6CDD7);
  put16(b, 0);
  put16(b, 0), put16(b, 0), put16(b, static_cast<unsigned>(right)), put16(b, static_cast<unsigned>(bottom));
  put16(b, static_cast<unsigned>(inch));
  put32(b, 0);
  unsigned checksum = 0;
  // The checksum is the XOR of the ten words before it, so it comes after every other header
  // field. For 1440, 720 and 1440 the two equal words cancel out and the result is 0x55C1.
  for (int i = 0; i < 10; ++i) checksum ^= b[i * 2] | b[i * 2 + 1] << 8;
  put16(b, checksum);
  metaBody(b, right, bottom);
  return b;
}

Bytes plainMetafile(int x, int y) {
  Bytes b;
  metaBody(b, x, y);
  return b;
}

// The frame is in hundredths of a millimetre. The device is given as 1000 by 800 pixels on 250 by
// 200 mm, or 4 pixels per mm, so a 5000 by 2500 frame is 50 by 25 mm and 200 by 100 pixels, which
// agrees with the fixed bounds.
Bytes enhMetafile(int frameWidth, int frameHeight) {
  Bytes b;
  put32(b, 1);   // EMR_HEADER
  put32(b, 88);  // nSize
  put32(b, 0), put32(b, 0), put32(b, 199), put32(b, 99);  // rclBounds
  put32(b, 0), put32(b, 0), put32(b, static_cast<std::uint32_t>(frameWidth)),
      put32(b, static_cast<std::uint32_t>(frameHeight));
  put32(b, 0x464D4520);
  put32(b, 0x10000);
  put32(b, 88 + 20);  // nBytes
  put32(b, 2);        // nRecords
  put16(b, 1);
  put16(b, 0);
  put32(b, 0), put32(b, 0), put32(b, 0);
  put32(b, 1000), put32(b, 800);
  put32(b, 250), put32(b, 200);
  // The end record repeats its own length, 20, as its last field.
  put32(b, 14), put32(b, 20), put32(b, 0), put32(b, 16), put32(b, 20);  // EMR_EOF
  return b;
}

}  // namespace samples
