/*
 * Picks a picture's kind from its extension, then works out its size from headers without decoding
 * pixels, throwing EInvalidGraphic when a check fails. The readers take fields through a
 * ByteCursor in the order the file stores them, so moving, adding or dropping a read shifts the
 * meaning of those after it. Bitmaps and icons are judged by their headers and directory; the two
 * metafile readers also walk the records up to the end record, passing them to the checks of
 * picturerecords.h. The functions share no state beyond constants, and lengths are compared with
 * the bytes left before they are used to cut or seek.
 */
#include "vcl/pictureformats.h"

#include <cstdlib>
#include <limits>

#include "vcl/paths.h"
#include "vcl/picturerecords.h"

namespace vcl {

namespace {

[[noreturn]] void invalid(const char* why) { throw EInvalidGraphic(why); }

constexpr std::uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestInfoHeader = 124;  // BITMAPV5HEADER

enum : std::uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
// In bytes, though the header states its own length in 16-bit words: 18 bytes appear there as 9.
constexpr std::size_t kMetaHeaderSize = 18;
constexpr std::uint16_t kMetaEof = 0x0000;
constexpr std::uint16_t kMetaSetWindowExt = 0x020C;
constexpr std::uint16_t kMetaEscape = 0x0626;

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kEnhMetaHeaderSize = 88;

// Narrows a 64-bit dimension, refusing zero, negatives and anything above the int range, so sizes
// that pass through here are at least 1.
int checkedInt(std::int64_t v, const char* why) {
  if (v <= 0 || v > std::numeric_limits<int>::max()) invalid(why);
  return static_cast<int>(v);
}

}  // namespace

PictureKind pictureKindOf(const String& path) {
  // Searching for the separators together with the dot keeps a dot in a folder name from counting:
  // in C:\a.b\photo the last match is the backslash, so the extension is empty and the file is
  // refused.
  size_t dot = path.find_last_of(".\\:");
  String ext = dot != String::npos && path[dot] == '.' ? LowerCase(path.substr(dot + 1)) : String();
  if (ext == "bmp") return PictureKind::Bitmap;
  if (ext == "jpg" || ext == "jpeg") return PictureKind::Jpeg;
  if (ext == "gif") return PictureKind::Gif;
  if (ext == "ico") return PictureKind::Icon;
  if (ext == "wmf") return PictureKind::Metafile;
  if (ext == "emf") return PictureKind::EnhMetafile;
  throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
}

// head may hold just the start of the file; the pixel data is therefore measured against fileSize,
// never against head's length.
PictureSize bitmapSize(ByteSpan head, std::uint64_t fileSize) {
  ByteCursor c(head);
  if (c.u16le() != kBitmapMagic) invalid("The file is not a bitmap");
  c.skip(8);  // bfSize (often wrong in the wild), bfReserved1, bfReserved2
  std::uint32_t bits = c.u32le();
  std::uint32_t infoSize = c.u32le();
  std::int64_t width, height;
  std::uint32_t planes, bitCount, compression = BiRgb, sizeImage = 0, colorsUsed = 0;
  std::size_t paletteEntry;
  // The core header stores 16-bit unsigned dimensions and three-byte palette entries; the longer
  // headers use signed 32-bit dimensions and four-byte entries.
  if (infoSize == kCoreHeaderSize) {
    width = c.u16le();
    height = c.u16le();
    planes = c.u16le();
    bitCount = c.u16le();
    paletteEntry = 3;
  } else if (infoSize >= kInfoHeaderSize && infoSize <= kLargestInfoHeader) {
    width = c.i32le();
    height = c.i32le();
    planes = c.u16le();
    bitCount = c.u16le();
    compression = c.u32le();
    sizeImage = c.u32le();
    c.skip(8);  // resolution
    colorsUsed = c.u32le();
    paletteEntry = 4;
  } else {
    invalid("The bitmap's header has an unknown size");
  }
  if (planes != 1) invalid("The bitmap has more than one plane");
  bool known = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
  if (!known) invalid("The bitmap has an unknown number of bits per pixel");
  // Negated in 64 bits, so a height of -2147483648 does not overflow; it becomes 2147483648, which
  // checkedInt then refuses.
  if (height < 0) height = -height;  // a top-down bitmap
  int w = checkedInt(width, "The bitmap has no width");
  int h = checkedInt(height, "The bitmap has no height");

  std::uint64_t palette = 0;
  if (bitCount <= 8) {
    // Zero colours used means a full table: at 8 bits, 256 entries of 4 bytes, or 1024 bytes.
    std::uint64_t entries = colorsUsed ? colorsUsed : 1u << bitCount;
    if (entries > 1u << bitCount) invalid("The bitmap's colour table is too long");
    palette = entries * paletteEntry;
  }
  // With a 40-byte header the three 4-byte masks follow it; longer headers hold them inside, where
  // infoSize already counts them.
  std::uint64_t masks = (compression == BiBitfields && infoSize == kInfoHeaderSize) ? 12 : 0;
  if (bits < kFileHeaderSize + infoSize + masks + palette) invalid("The bitmap's pixels overlap its header");
  if (bits > fileSize) invalid("The bitmap's pixel data lies past the end of the file");
  // Cannot wrap, because bits was just found to be no greater than fileSize.
  std::uint64_t available = fileSize - bits;

  switch (compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields: {
      if (compression != BiRgb && bitCount != 16 && bitCount != 32) invalid("The bitmap's bit fields need 16 or 32 bits");
      // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4, and
      // the stride is 16. Width and bit count are at least 1 here, so the stride is at least 4 and
      // can divide below.
      std::uint64_t stride = (static_cast<std::uint64_t>(w) * bitCount + 31) / 32 * 4;
      // Division rather than stride * height, which a hostile header can
      // push past 64 bits.
      if (available / stride < static_cast<std::uint64_t>(h))
        invalid("The bitmap's header promises more pixel data than the file holds");
      break;
    }
    case BiRle8:
    case BiRle4:
      if ((compression == BiRle8 && bitCount != 8) || (compression == BiRle4 && bitCount != 4))
        invalid("The bitmap's run-length coding does not match its bits per pixel");
      // Run-length data has no length that follows from the dimensions, so the header must state
      // one and it must fit.
      if (sizeImage == 0 || sizeImage > available)
        invalid("The bitmap's header promises more pixel data than the file holds");
      break;
    default:
      invalid("The bitmap's compression is not supported");
  }
  return {w, h};
}

IconImage iconFirstImage(ByteSpan file) {
  ByteCursor c(file);
  if (c.u16le() != 0 || c.u16le() != 1) invalid("The file is not an icon");
  std::uint16_t count = c.u16le();
  if (count == 0) invalid("The icon holds no image");
  // The whole directory must be there, not only its first entry.
  if (c.remaining() / 16 < count) invalid("The icon's directory is cut short");
  IconImage image;
  std::uint8_t width = c.u8();
  std::uint8_t height = c.u8();
  c.skip(6);  // colour count, reserved, planes, bit count
  std::uint32_t length = c.u32le();
  std::uint32_t offset = c.u32le();
  // The offset is tested first, so that the subtraction after it cannot wrap; adding offset and
  // length instead could overflow 32 bits.
  if (offset > file.size() || length > file.size() - offset) invalid("The icon's image lies past the end of the file");
  if (length < kInfoHeaderSize) invalid("The icon's image is too short");
  image.size = {width ? width : 256, height ? height : 256};  // 0 stands for 256
  image.offset = offset;
  image.length = length;
  return image;
}

MetafileImage metafileImage(ByteSpan file, int dpi) {
  MetafileImage image;
  ByteCursor c(file);
  if (c.u32le() == kPlaceableKey) {
    std::uint16_t checksum = 0;
    // A second cursor sums the first ten words, 20 bytes, while c stays after the key; the stored
    // checksum is the eleventh word.
    ByteCursor words(file);
    for (int i = 0; i < 10; ++i) checksum ^= words.u16le();
    c.skip(2);  // hmf
    std::int32_t left = c.i16le(), top = c.i16le(), right = c.i16le(), bottom = c.i16le();
    std::uint16_t inch = c.u16le();
    c.skip(4);
    if (c.u16le() != checksum) invalid("The metafile's placeable header has a wrong checksum");
    if (inch == 0) invalid("The metafile's placeable header gives no units per inch");
    image.placeable = true;
    image.sized = true;
    // Units to pixels, rounded to nearest: 1000 units at 1440 per inch and 96 dpi give (96000 +
    // 720) / 1440 = 67. The absolute value accepts bounds stored right to left or bottom to top.
    image.size = {checkedInt((std::abs(right - left) * static_cast<std::int64_t>(dpi) + inch / 2) / inch,
                             "The metafile has no width"),
                  checkedInt((std::abs(bottom - top) * static_cast<std::int64_t>(dpi) + inch / 2) / inch,
                             "The metafile has no height")};
    image.offset = kPlaceableSize;
  }
  // Without the placeable key, the four bytes already read belong to the standard header and must
  // be read again as type and header size.
  c.seek(image.offset);
  std::uint16_t type = c.u16le();
  std::uint16_t headerWords = c.u16le();
  std::uint16_t version = c.u16le();
  std::uint32_t words = c.u32le();
  std::uint16_t objects = c.u16le();
  if ((type != 1 && type != 2) || headerWords != kMetaHeaderSize / 2 || (version != 0x100 && version != 0x300))
    invalid("The file is not a metafile");
  // The count is in 16-bit words, so the bytes left are halved rather than the count doubled,
  // which could overflow.
  if (words > (file.size() - image.offset) / 2) invalid("The metafile is cut short");
  image.length = std::size_t{words} * 2;
  ByteSpan body = file.subspan(image.offset, image.length);
  ByteCursor r(body, kMetaHeaderSize);
  MetafileRecords records(objects);
  EmbeddedEnhMetafile embedded;
  for (;;) {
    std::size_t start = r.position();
    std::uint32_t size = r.u32le();
    std::uint16_t function = r.u16le();
    // A record's size counts its own size and function fields, three words in all. A smaller value
    // would leave the walk in place or send it back into the same record.
    if (size < 3 || size > (body.size() - start) / 2) invalid("The metafile's records run past its end");
    if (function == kMetaEof) break;
    // Sizes are in words: a record of 5 is 10 bytes, 6 of them the fields above, leaving 4 bytes
    // of parameters.
    ByteSpan params = body.subspan(start + 6, std::size_t{size} * 2 - 6);
    records.check(function, params);
    if (function == kMetaEscape) embedded.add(params);
    // A placeable header's size wins; otherwise the first window extent with both sides non-zero
    // does, in its own units and not scaled by dpi. The record stores y before x. If neither turns
    // up, the metafile still passes, without a size set here.
    if (function == kMetaSetWindowExt && !image.sized) {
      std::int32_t y = r.i16le(), x = r.i16le();
      if (x != 0 && y != 0) {
        image.size = {std::abs(x), std::abs(y)};
        image.sized = true;
      }
    }
    // Seeks from the record's start, so it does not matter whether the branch above read
    // parameters.
    r.seek(start + std::size_t{size} * 2);
  }
  // Waits for the end record, since escapes are handed to embedded one at a time throughout the
  // walk.
  embedded.check();
  return image;
}

EnhMetafileImage enhMetafileImage(ByteSpan file) {
  ByteCursor c(file);
  if (c.u32le() != kEmrHeader) invalid("The file is not an enhanced metafile");
  std::uint32_t headerSize = c.u32le();
  c.skip(16);  // rclBounds
  std::int64_t frameLeft = c.i32le(), frameTop = c.i32le(), frameRight = c.i32le(), frameBottom = c.i32le();
  if (c.u32le() != kEmfSignature) invalid("The file is not an enhanced metafile");
  c.skip(4);  // nVersion
  std::uint32_t bytes = c.u32le();
  c.skip(4);  // nRecords
  std::uint16_t handles = c.u16le();
  c.skip(2 + 4 + 4 + 4);  // sReserved, nDescription, offDescription, nPalEntries
  std::int64_t deviceX = c.i32le(), deviceY = c.i32le(), millimetresX = c.i32le(), millimetresY = c.i32le();
  // Together with the next check this guarantees headerSize <= bytes <= file.size(), which the
  // first() calls below rely on.
  if (headerSize < kEnhMetaHeaderSize || headerSize % 4 || bytes < headerSize)
    invalid("The enhanced metafile's header is not valid");
  if (bytes > file.size()) invalid("The enhanced metafile is cut short");
  if (deviceX <= 0 || deviceY <= 0 || millimetresX <= 0 || millimetresY <= 0)
    invalid("The enhanced metafile names no reference device");
  EnhMetafileImage image;
  image.length = bytes;
  // Unsigned: a frame spanning the whole 32-bit range times the largest
  // device takes the product to just below 2^63, and the rounding term
  // would carry a signed sum past it.
  auto pixels = [](std::int64_t extent, std::int64_t device, std::int64_t millimetres) {
    std::uint64_t product = static_cast<std::uint64_t>(std::abs(extent)) * static_cast<std::uint64_t>(device);
    // The frame is in hundredths of a millimetre: an extent of 10000 on a device of 1920 pixels
    // across 480 mm gives 19200000 / 48000 = 400 pixels. An extent of 2 rounds to 0, which
    // checkedInt refuses.
    auto hundredths = static_cast<std::uint64_t>(millimetres) * 100;
    return static_cast<std::int64_t>((product + hundredths / 2) / hundredths);
  };
  image.size = {checkedInt(pixels(frameRight - frameLeft, deviceX, millimetresX), "The enhanced metafile has no width"),
                checkedInt(pixels(frameBottom - frameTop, deviceY, millimetresY), "The enhanced metafile has no height")};

  checkEnhMetaHeader(file.first(headerSize));
  // This cursor starts from the file's beginning, so its positions are also file offsets and start
  // can index file directly.
  ByteCursor r(file.first(bytes), headerSize);
  for (;;) {
    std::size_t start = r.position();
    std::uint32_t type = r.u32le();
    std::uint32_t size = r.u32le();
    // Sizes here are in bytes and include the 8 bytes of type and size; the lower bound also keeps
    // the walk moving forward.
    if (size < 8 || size % 4 || size > bytes - start) invalid("The enhanced metafile's records run past its end");
    // Runs before the end test, so the end record is checked too, unlike in the older format's
    // loop.
    checkEnhMetaRecord(type, file.subspan(start, size), handles);
    if (type == kEmrEof) break;
    r.seek(start + size);
  }
  return image;
}

}  // namespace vcl
