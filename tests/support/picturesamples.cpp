#include "tests/support/picturesamples.h"

#include <algorithm>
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

Bytes paddedJpeg(int width, int height, std::size_t length, JpegPadding padding) {
  Bytes image = jpeg(width, height);
  Bytes b;
  b.reserve(length + 65540);
  if (padding == JpegPadding::Trailer) {
    b = image;
    b.resize(std::max(length, image.size()), 0x5A);
    return b;
  }
  b.insert(b.end(), image.begin(), image.begin() + 2);  // SOI
  constexpr std::size_t kMarker = 4 + 65533;            // FF E1, a length of 65535
  while (b.size() + image.size() - 2 < length) {
    b.insert(b.end(), {0xFF, 0xE1, 0xFF, 0xFF});
    b.resize(b.size() + kMarker - 4, 0x5A);
  }
  b.insert(b.end(), image.begin() + 2, image.end());
  return b;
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

Bytes paddedGif(int width, int height, std::size_t length) {
  Bytes image = gif(width, height);
  Bytes b(image.begin(), image.end() - 1);  // without the trailer
  b.reserve(length + 300);
  b.insert(b.end(), {0x21, 0xFE});
  while (b.size() + 2 < length) {
    b.push_back(255);
    b.resize(b.size() + 255, 'c');
  }
  b.insert(b.end(), {0x00, 0x3B});
  return b;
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

namespace {

Bytes le16(std::initializer_list<unsigned> words) {
  Bytes b;
  for (unsigned w : words) put16(b, w);
  return b;
}

Bytes le32(std::initializer_list<std::uint32_t> values) {
  Bytes b;
  for (std::uint32_t v : values) put32(b, v);
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& part : parts) b.insert(b.end(), part.begin(), part.end());
  return b;
}

Bytes text(const char* s, std::size_t length) { return Bytes(s, s + length); }

Bytes zeros(std::size_t n) { return Bytes(n, 0); }

// A BITMAPINFOHEADER bitmap: colorsGiven RGBQUADs after the header, then
// pixelBytes bytes of pixels, whatever the header says.
Bytes dib(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t colorsUsed, std::size_t colorsGiven,
          std::size_t pixelBytes) {
  Bytes b = le32({40, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
  put16(b, 1);
  put16(b, bits);
  put32(b, 0);  // BI_RGB
  put32(b, 0);
  put32(b, 2835), put32(b, 2835);
  put32(b, colorsUsed), put32(b, 0);
  for (std::size_t i = 0; i < colorsGiven; ++i) put32(b, i ? 0x00FFFFFF : 0);
  for (std::size_t i = 0; i < pixelBytes; ++i) b.push_back(static_cast<std::uint8_t>(0x55 + i));
  return b;
}

// A 2 x 2 picture of 24 bits: rows of 6 bytes padded to 8.
Bytes dib24() { return dib(2, 2, 24, 0, 0, 16); }

constexpr std::uint32_t kSrcCopy = 0x00CC0020;

Bytes ropWords() { return le16({kSrcCopy & 0xFFFF, kSrcCopy >> 16}); }

// Bitmap16: type, width, height, bytes a row, planes, bits a pixel.
Bytes bitmap16(unsigned width, unsigned height) {
  Bytes b = le16({0, width, height, (width + 15) / 16 * 2});
  b.push_back(1);
  b.push_back(1);
  return b;
}

// One RGNDATA of rectangles.
Bytes regionData(std::uint32_t count, std::size_t rectsGiven) {
  Bytes b = le32({32, 1, count, static_cast<std::uint32_t>(16 * count), 0, 0, 10, 10});
  for (std::size_t i = 0; i < rectsGiven; ++i) b = cat({b, le32({0, 0, 10, 10})});
  return b;
}

// The pieces of an enhanced metafile carried in MFCOMMENT escapes.
std::vector<Bytes> embedded(const Bytes& emf, std::size_t piece) {
  std::vector<Bytes> records;
  std::size_t pieces = (emf.size() + piece - 1) / piece;
  for (std::size_t at = 0, i = 0; at < emf.size(); at += piece, ++i) {
    std::size_t n = std::min(piece, emf.size() - at);
    Bytes data = le32({0x43464D57, 1, 0x00010000});
    put16(data, 0);  // checksum
    data = cat({data, le32({0, static_cast<std::uint32_t>(pieces), static_cast<std::uint32_t>(n),
                            static_cast<std::uint32_t>(emf.size() - at - n), static_cast<std::uint32_t>(emf.size())})});
    data.insert(data.end(), emf.begin() + static_cast<std::ptrdiff_t>(at),
                emf.begin() + static_cast<std::ptrdiff_t>(at + n));
    records.push_back(metaRecord(0x0626, cat({le16({0x000F, static_cast<unsigned>(data.size())}), data})));
  }
  return records;
}

const Bytes kBounds = zeros(16);

// An EMRTEXT whose string lies at 76, just after an ExtTextOut record's
// fixed part.
Bytes emrText(std::uint32_t chars, std::uint32_t offDx) {
  return le32({10, 10, chars, 76, 0, 0, 0, 10, 10, offDx});
}

// The EMRTEXT fields of an ExtTextOutW record of "abc" with its widths.
Bytes extTextOutW(std::uint32_t chars, std::uint32_t offDx) {
  return cat({kBounds, le32({1, 0, 0}), emrText(chars, offDx), le16({'a', 'b', 'c', 0}), le32({8, 8, 8})});
}

Bytes wmfDibBlt(unsigned function, const Bytes& head, const Bytes& bitmap) {
  return metaRecord(function, cat({head, bitmap}));
}

}  // namespace

Bytes metaRecord(unsigned function, const Bytes& params) {
  Bytes b;
  put32(b, static_cast<std::uint32_t>(3 + (params.size() + 1) / 2));
  put16(b, function);
  b.insert(b.end(), params.begin(), params.end());
  if (params.size() % 2) b.push_back(0);
  return b;
}

Bytes metafileOf(const std::vector<Bytes>& records) {
  Bytes b;
  put32(b, 0x9AC6CDD7);
  put16(b, 0);
  put16(b, 0), put16(b, 0), put16(b, 1440), put16(b, 1440);
  put16(b, 1440);
  put32(b, 0);
  unsigned checksum = 0;
  for (int i = 0; i < 10; ++i) checksum ^= b[i * 2] | b[i * 2 + 1] << 8;
  put16(b, checksum);
  std::size_t start = b.size();
  std::uint32_t largest = 3;
  for (const Bytes& r : records) largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(r.size() / 2));
  put16(b, 1);
  put16(b, 9);
  put16(b, 0x300);
  put32(b, 0);  // mtSize, set below
  put16(b, 4);  // objects
  put32(b, largest);
  put16(b, 0);
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  put32(b, 3), put16(b, 0);
  set32(b, start + 6, static_cast<std::uint32_t>((b.size() - start) / 2));
  return b;
}

Bytes emfRecord(std::uint32_t type, const Bytes& body) {
  Bytes b;
  std::size_t padded = (body.size() + 3) / 4 * 4;
  put32(b, type);
  put32(b, static_cast<std::uint32_t>(8 + padded));
  b.insert(b.end(), body.begin(), body.end());
  b.resize(8 + padded, 0);
  return b;
}

namespace {

Bytes enhMetafileEnding(const std::vector<Bytes>& records, const Bytes& eof) {
  Bytes b;
  put32(b, 1);   // EMR_HEADER
  put32(b, 88);  // nSize
  put32(b, 0), put32(b, 0), put32(b, 199), put32(b, 99);  // rclBounds
  put32(b, 0), put32(b, 0), put32(b, 5000), put32(b, 2500);
  put32(b, 0x464D4520);
  put32(b, 0x10000);
  put32(b, 0);  // nBytes, set below
  put32(b, static_cast<std::uint32_t>(records.size() + 2));
  put16(b, 4);  // handles
  put16(b, 0);
  put32(b, 0), put32(b, 0), put32(b, 0);
  put32(b, 1000), put32(b, 800);
  put32(b, 250), put32(b, 200);
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  b.insert(b.end(), eof.begin(), eof.end());
  set32(b, 48, static_cast<std::uint32_t>(b.size()));
  return b;
}

Bytes emfEof(std::uint32_t entries, std::size_t entriesGiven) {
  Bytes body = le32({entries, 16});
  for (std::size_t i = 0; i < entriesGiven; ++i) put32(body, 0x00336699);
  put32(body, static_cast<std::uint32_t>(8 + body.size() + 4));
  return emfRecord(14, body);
}

}  // namespace

Bytes enhMetafileOf(const std::vector<Bytes>& records) { return enhMetafileEnding(records, emfEof(0, 0)); }

Bytes hostilePolyPolygon() {
  Bytes params = le16({100});
  for (int i = 0; i < 100; ++i) put16(params, 32767);
  params = cat({params, le16({0, 0, 100, 0, 50, 100})});
  return metafileOf({metaRecord(0x0538, params)});
}

std::vector<CountedRecord> countedRecords() {
  auto wmf = [](const char* label, const Bytes& good, const Bytes& hostile) {
    return CountedRecord{label, false, metafileOf({good}), metafileOf({hostile})};
  };
  auto emf = [](const char* label, const Bytes& good, const Bytes& hostile) {
    return CountedRecord{label, true, enhMetafileOf({good}), enhMetafileOf({hostile})};
  };
  const Bytes triangle = le16({0, 0, 100, 0, 50, 100});
  const Bytes triangle32 = le32({0, 0, 100, 0, 50, 100});
  const Bytes font = cat({le16({20, 0, 0, 0, 400}), zeros(8)});
  const Bytes bitmapHead = le16({0, 0, 2, 2, 0, 0});  // ySrc, xSrc, height, width, yDest, xDest
  const Bytes stretchHead = le16({2, 2, 0, 0, 10, 10, 0, 0});
  const Bytes setDibHead = le16({0, 2, 0, 0, 0, 2, 2, 0, 0});
  const Bytes region = cat({le16({0, 6}), le32({0}), le16({34, 1, 6, 0, 0, 10, 10})});
  const Bytes scan = le16({2, 0, 10, 0, 10, 2});
  const Bytes hostileScan = le16({200, 0, 10, 0, 10, 2});
  const Bytes xform = le32({0x3F800000, 0, 0, 0x3F800000, 0, 0});
  auto stretchDiBits = [&](const Bytes& bitmap, std::uint32_t cbBmi, std::uint32_t offBits) {
    std::uint32_t cbBits = static_cast<std::uint32_t>(bitmap.size() - cbBmi);
    return emfRecord(81, cat({kBounds, le32({0, 0, 0, 0, 2, 2, 80, cbBmi, offBits, cbBits, 0, kSrcCopy, 10, 10}),
                              bitmap}));
  };
  auto bitBlt = [&](const Bytes& bitmap, std::uint32_t cbBmi) {
    std::uint32_t cbBits = static_cast<std::uint32_t>(bitmap.size() - cbBmi);
    return emfRecord(76, cat({kBounds, le32({0, 0, 2, 2, kSrcCopy, 0, 0}), xform,
                              le32({0x00FFFFFF, 0, 100, cbBmi, 100 + cbBmi, cbBits}), bitmap}));
  };
  auto setDiBits = [&](const Bytes& bitmap, std::uint32_t scans) {
    std::uint32_t cbBits = static_cast<std::uint32_t>(bitmap.size() - 40);
    return emfRecord(80, cat({kBounds, le32({0, 0, 0, 0, 2, scans, 76, 40, 116, cbBits, 0, 0, scans}), bitmap}));
  };
  auto patternBrush = [&](const Bytes& bitmap) {
    std::uint32_t cbBits = static_cast<std::uint32_t>(bitmap.size() - 48);
    return emfRecord(94, cat({le32({1, 0, 32, 48, 80, cbBits}), bitmap}));
  };
  auto pen = [&](std::uint32_t entries) {
    return emfRecord(95, cat({le32({1, 0, 0, 0, 0, 0x10007, 1, 0, 0, 0, entries}), le32({2, 1})}));
  };
  auto gradient = [&](std::uint32_t second) {
    return emfRecord(118, cat({kBounds, le32({2, 1, 0, 0, 0}), le16({0, 0, 0, 0}), le32({10, 10}),
                               le16({0xFF00, 0xFF00, 0xFF00, 0}), le32({0, second})}));
  };
  // Objects, which the players keep in a table of the size the header
  // gives: four entries in metafileOf and enhMetafileOf.
  const Bytes pen16 = metaRecord(0x02FA, cat({le16({0, 1, 0}), le32({0})}));
  const Bytes brush16 = metaRecord(0x02FC, cat({le16({0}), le32({0x00FF00}), le16({0})}));
  auto pen32 = [](std::uint32_t index) { return emfRecord(38, le32({index, 0, 1, 0, 0})); };
  Bytes describedHeader = enhMetafileOf({});
  set32(describedHeader, 60, 100);  // nDescription
  set32(describedHeader, 64, 80);   // offDescription
  return {
      wmf("WMF Polygon", metaRecord(0x0324, cat({le16({3}), triangle})), metaRecord(0x0324, le16({32767, 10, 10}))),
      wmf("WMF Polyline", metaRecord(0x0325, cat({le16({3}), triangle})),
          metaRecord(0x0325, cat({le16({4}), triangle}))),
      wmf("WMF PolyPolygon points", metaRecord(0x0538, cat({le16({2, 3, 3}), triangle, triangle})),
          metaRecord(0x0538, cat({le16({2, 3, 4}), triangle, triangle}))),
      {"WMF PolyPolygon polygons", false, metafileOf({metaRecord(0x0538, cat({le16({1, 3}), triangle}))}),
       hostilePolyPolygon()},
      wmf("WMF TextOut", metaRecord(0x0521, cat({le16({5}), text("Hello", 6), le16({10, 10})})),
          metaRecord(0x0521, cat({le16({200}), text("Hello", 6), le16({10, 10})}))),
      wmf("WMF ExtTextOut string",
          metaRecord(0x0A32, cat({le16({10, 10, 3, 4, 0, 0, 100, 20}), text("abc", 4), le16({8, 8, 8})})),
          metaRecord(0x0A32, cat({le16({10, 10, 300, 4, 0, 0, 100, 20}), text("abc", 4), le16({8, 8, 8})}))),
      wmf("WMF ExtTextOut widths",
          metaRecord(0x0A32, cat({le16({10, 10, 3, 0}), text("abc", 4), le16({8, 8, 8})})),
          metaRecord(0x0A32, cat({le16({10, 10, 3, 0}), text("abc", 4), le16({8})}))),
      wmf("WMF CreatePalette", metaRecord(0x00F7, cat({le16({0x300, 2}), le32({0x0000FF, 0x00FF00})})),
          metaRecord(0x00F7, cat({le16({0x300, 256}), le32({0x0000FF, 0x00FF00})}))),
      wmf("WMF SetPalEntries", metaRecord(0x0037, cat({le16({0, 2}), le32({0x0000FF, 0x00FF00})})),
          metaRecord(0x0037, cat({le16({0, 100}), le32({0x0000FF, 0x00FF00})}))),
      wmf("WMF AnimatePalette", metaRecord(0x0436, cat({le16({0, 1}), le32({0x0000FF})})),
          metaRecord(0x0436, cat({le16({0, 64}), le32({0x0000FF})}))),
      wmf("WMF CreateRegion scans", metaRecord(0x06FF, cat({region, scan})),
          metaRecord(0x06FF, cat({le16({0, 6}), le32({0}), le16({34, 40, 6, 0, 0, 10, 10}), scan}))),
      wmf("WMF CreateRegion scan line", metaRecord(0x06FF, cat({region, scan})),
          metaRecord(0x06FF, cat({region, hostileScan}))),
      wmf("WMF Escape", metaRecord(0x0626, cat({le16({0x000F, 4}), text("note", 4)})),
          metaRecord(0x0626, cat({le16({0x000F, 4000}), text("note", 4)}))),
      wmf("WMF CreateFontIndirect face name", metaRecord(0x02FB, cat({font, text("Tahoma", 7)})),
          metaRecord(0x02FB, cat({font, text("Tahoma", 6)}))),
      wmf("WMF StretchDIB pixels", metaRecord(0x0F43, cat({ropWords(), le16({0}), stretchHead, dib24()})),
          metaRecord(0x0F43, cat({ropWords(), le16({0}), stretchHead, dib(1000, 1000, 24, 0, 0, 16)}))),
      wmf("WMF StretchDIB colour table",
          metaRecord(0x0F43, cat({ropWords(), le16({0}), stretchHead, dib(2, 2, 8, 2, 2, 8)})),
          metaRecord(0x0F43, cat({ropWords(), le16({0}), stretchHead, dib(2, 2, 8, 0, 2, 8)}))),
      wmf("WMF DIBBitBlt", wmfDibBlt(0x0940, cat({ropWords(), bitmapHead}), dib24()),
          wmfDibBlt(0x0940, cat({ropWords(), bitmapHead}), dib(2, 3000, 24, 0, 0, 16))),
      wmf("WMF DIBStretchBlt", wmfDibBlt(0x0B41, cat({ropWords(), stretchHead}), dib24()),
          wmfDibBlt(0x0B41, cat({ropWords(), stretchHead}), dib(3000, 2, 24, 0, 0, 16))),
      wmf("WMF SetDIBToDev scan lines", metaRecord(0x0D33, cat({setDibHead, dib24()})),
          metaRecord(0x0D33, cat({le16({0, 500, 0, 0, 0, 500, 2, 0, 0}), dib(2, 500, 24, 0, 0, 16)}))),
      wmf("WMF DIBCreatePatternBrush", metaRecord(0x0142, cat({le16({5, 0}), dib(8, 8, 1, 0, 2, 32)})),
          metaRecord(0x0142, cat({le16({5, 0}), dib(800, 800, 1, 0, 2, 32)}))),
      wmf("WMF BitBlt bitmap", metaRecord(0x0922, cat({ropWords(), bitmapHead, bitmap16(16, 2), zeros(4)})),
          metaRecord(0x0922, cat({ropWords(), bitmapHead, bitmap16(16, 200), zeros(4)}))),
      wmf("WMF StretchBlt bitmap", metaRecord(0x0B23, cat({ropWords(), stretchHead, bitmap16(16, 2), zeros(4)})),
          metaRecord(0x0B23, cat({ropWords(), stretchHead, bitmap16(1600, 2), zeros(4)}))),
      wmf("WMF CreatePatternBrush", metaRecord(0x01F9, cat({bitmap16(16, 8), zeros(22), zeros(16)})),
          metaRecord(0x01F9, cat({bitmap16(16, 800), zeros(22), zeros(16)}))),
      wmf("WMF fixed record cut short", metaRecord(0x0817, le16({0, 0, 10, 10, 0, 0, 10, 10})),
          metaRecord(0x0817, le16({0, 0}))),
      wmf("WMF unknown record", metaRecord(0x0418, le16({10, 10, 0, 0})), metaRecord(0x0001, le16({10, 10, 0, 0}))),
      {"WMF embedded enhanced metafile", false, metafileOf(embedded(enhMetafile(5000, 2500), 40)),
       metafileOf(embedded(enhMetafileOf({emfRecord(3, cat({kBounds, le32({1000}), triangle32}))}), 40))},
      {"WMF embedded enhanced metafile pieces", false, metafileOf(embedded(enhMetafile(5000, 2500), 40)),
       [] {
         std::vector<Bytes> pieces = embedded(enhMetafile(5000, 2500), 40);
         pieces.pop_back();
         return metafileOf(pieces);
       }()},
      {"WMF embedded enhanced metafile byte count", false, metafileOf(embedded(enhMetafile(5000, 2500), 40)),
       [] {
         std::vector<Bytes> pieces = embedded(enhMetafile(5000, 2500), 40);
         pieces[1][8] = pieces[1][9] = 0;  // the escape's byte count
         return metafileOf(pieces);
       }()},
      {"WMF SelectObject index", false, metafileOf({pen16, metaRecord(0x012D, le16({0}))}),
       metafileOf({pen16, metaRecord(0x012D, le16({30000}))})},
      {"WMF DeleteObject index", false, metafileOf({pen16, metaRecord(0x01F0, le16({0}))}),
       metafileOf({pen16, metaRecord(0x01F0, le16({30001}))})},
      {"WMF FillRegion brush", false,
       metafileOf({metaRecord(0x06FF, cat({region, scan})), brush16, metaRecord(0x0228, le16({0, 1}))}),
       metafileOf({metaRecord(0x06FF, cat({region, scan})), brush16, metaRecord(0x0228, le16({0, 900}))})},
      {"WMF objects past the table", false, metafileOf({pen16, pen16, pen16, pen16}),
       metafileOf({pen16, pen16, pen16, pen16, pen16})},
      {"EMF SelectObject index", true, enhMetafileOf({pen32(1), emfRecord(37, le32({1}))}),
       enhMetafileOf({pen32(1), emfRecord(37, le32({100000}))})},
      {"EMF DeleteObject index", true, enhMetafileOf({pen32(1), emfRecord(40, le32({1}))}),
       enhMetafileOf({pen32(1), emfRecord(40, le32({100000}))})},
      emf("EMF CreatePen index", pen32(3), pen32(200000)),
      emf("EMF FillRgn brush index", emfRecord(71, cat({kBounds, le32({48, 0x80000000}), regionData(1, 1)})),
          emfRecord(71, cat({kBounds, le32({48, 500}), regionData(1, 1)}))),
      emf("EMF Polygon", emfRecord(3, cat({kBounds, le32({3}), triangle32})),
          emfRecord(3, cat({kBounds, le32({1000}), triangle32}))),
      emf("EMF Polyline16", emfRecord(87, cat({kBounds, le32({3}), triangle})),
          emfRecord(87, cat({kBounds, le32({30000}), triangle}))),
      emf("EMF PolyPolygon counts", emfRecord(8, cat({kBounds, le32({2, 6, 3, 3}), triangle32, triangle32})),
          emfRecord(8, cat({kBounds, le32({2, 6, 3, 4}), triangle32, triangle32}))),
      emf("EMF PolyPolygon16 polygons", emfRecord(91, cat({kBounds, le32({2, 6, 3, 3}), triangle, triangle})),
          emfRecord(91, cat({kBounds, le32({100000, 6, 3, 3}), triangle, triangle}))),
      emf("EMF PolyDraw", emfRecord(56, cat({kBounds, le32({2, 0, 0, 10, 10}), Bytes{6, 2}})),
          emfRecord(56, cat({kBounds, le32({5, 0, 0, 10, 10}), Bytes{6, 2}}))),
      emf("EMF ExtTextOutW string", emfRecord(84, extTextOutW(3, 84)), emfRecord(84, extTextOutW(300, 84))),
      emf("EMF ExtTextOutW widths", emfRecord(84, extTextOutW(3, 84)), emfRecord(84, extTextOutW(3, 90))),
      emf("EMF PolyTextOutA",
          emfRecord(96, cat({kBounds, le32({1, 0, 0, 1}), le32({10, 10, 3, 80, 0, 0, 0, 10, 10, 84}), text("abc", 4),
                             le32({8, 8, 8})})),
          emfRecord(96, cat({kBounds, le32({1, 0, 0, 50}), le32({10, 10, 3, 80, 0, 0, 0, 10, 10, 84}),
                             text("abc", 4), le32({8, 8, 8})}))),
      emf("EMF SmallTextOut", emfRecord(108, cat({le32({10, 10, 3, 0x300, 1, 0, 0}), text("abc", 3)})),
          emfRecord(108, cat({le32({10, 10, 300, 0x300, 1, 0, 0}), text("abc", 3)}))),
      emf("EMF CreatePalette", emfRecord(49, cat({le32({1}), le16({0x300, 2}), le32({0x0000FF, 0x00FF00})})),
          emfRecord(49, cat({le32({1}), le16({0x300, 256}), le32({0x0000FF, 0x00FF00})}))),
      emf("EMF SetPaletteEntries", emfRecord(50, cat({le32({1, 0, 2}), le32({0x0000FF, 0x00FF00})})),
          emfRecord(50, cat({le32({1, 0, 300}), le32({0x0000FF, 0x00FF00})}))),
      {"EMF EOF palette", true, enhMetafileEnding({}, emfEof(2, 2)), enhMetafileEnding({}, emfEof(64, 2))},
      emf("EMF FillRgn", emfRecord(71, cat({kBounds, le32({48, 0x80000000}), regionData(1, 1)})),
          emfRecord(71, cat({kBounds, le32({48, 0x80000000}), regionData(40, 1)}))),
      emf("EMF ExtSelectClipRgn", emfRecord(75, cat({le32({48, 5}), regionData(1, 1)})),
          emfRecord(75, cat({le32({4800, 5}), regionData(1, 1)}))),
      emf("EMF StretchDIBits pixels", stretchDiBits(dib24(), 40, 120),
          stretchDiBits(dib(1000, 1000, 24, 0, 0, 16), 40, 120)),
      emf("EMF StretchDIBits offset", stretchDiBits(dib24(), 40, 120), stretchDiBits(dib24(), 40, 5000)),
      emf("EMF BitBlt colour table", bitBlt(dib(2, 2, 8, 2, 2, 8), 48), bitBlt(dib(2, 2, 8, 0, 2, 8), 48)),
      emf("EMF SetDIBitsToDevice scan lines", setDiBits(dib24(), 2), setDiBits(dib(2, 400, 24, 0, 0, 16), 400)),
      emf("EMF CreateDIBPatternBrushPt", patternBrush(dib(8, 8, 1, 0, 2, 32)),
          patternBrush(dib(800, 800, 1, 0, 2, 32))),
      emf("EMF ExtCreatePen style", pen(2), pen(500)),
      emf("EMF GdiComment", emfRecord(70, cat({le32({8}), text("comment!", 8)})),
          emfRecord(70, cat({le32({8000}), text("comment!", 8)}))),
      emf("EMF GradientFill vertices", gradient(1), gradient(7)),
      {"EMF header description", true, enhMetafileOf({}), describedHeader},
      emf("EMF unknown record", emfRecord(42, cat({le32({0, 0, 10, 10})})), emfRecord(200, le32({0, 0, 10, 10}))),
  };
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
