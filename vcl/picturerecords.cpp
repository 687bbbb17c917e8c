#include "vcl/picturerecords.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

namespace {

// A record's bytes with the words of its failures. Offsets count from the
// start of the bytes given; every sum is 64-bit, so no count can wrap.
class Record {
 public:
  Record(ByteSpan bytes, const char* file, const char* kind) : bytes_(bytes), file_(file), kind_(kind) {}

  std::size_t size() const { return bytes_.size(); }
  std::uint16_t u16(std::uint64_t at) const {
    holds(at, 2);
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
  }
  std::uint32_t u32(std::uint64_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
  std::int32_t i32(std::uint64_t at) const { return static_cast<std::int32_t>(u32(at)); }
  std::int16_t i16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
  ByteSpan bytes(std::uint64_t at, std::uint64_t length) const {
    holds(at, length);
    return bytes_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
  }
  // A block within the record, whose offsets count from its own start.
  Record within(std::uint64_t at, std::uint64_t length) const { return Record(bytes(at, length), file_, kind_); }

  // The record holds `length` bytes from `at`.
  void holds(std::uint64_t at, std::uint64_t length) const {
    if (at > bytes_.size() || length > bytes_.size() - at) claimsTooMuch();
  }
  // `count` items of `each` bytes from `at`; by division, as count * each
  // can be any 64-bit number.
  void holdsItems(std::uint64_t at, std::uint64_t count, std::uint64_t each) const {
    if (at > bytes_.size()) claimsTooMuch();
    if (each && count > (bytes_.size() - at) / each) claimsTooMuch();
  }

  [[noreturn]] void claimsTooMuch() const { fail("claims more than it holds"); }
  [[noreturn]] void fail(const char* why) const {
    throw EInvalidGraphic(String("The ") + file_ + "'s " + kind_ + " record " + why);
  }

 private:
  ByteSpan bytes_;
  const char* file_;
  const char* kind_;
};

std::uint64_t even(std::uint64_t n) { return n + (n & 1); }

// Colour table entries: RGBQUAD (RGBTRIPLE under a core header), or
// 16-bit palette indices, or none.
enum : std::uint32_t { DibRgbColors = 0, DibPalColors = 1, DibPalIndices = 2 };
enum : std::uint32_t {
  BiRgb = 0,
  BiRle8 = 1,
  BiRle4 = 2,
  BiBitfields = 3,
  BiJpeg = 4,
  BiPng = 5,
  BiAlphaBitfields = 6
};

// A device-independent bitmap's layout as its header gives it.
struct Dib {
  std::uint64_t infoSize = 0;  // header, colour masks and colour table
  std::uint64_t rowBytes = 0;  // 0 when the pixels are compressed
  std::uint64_t rows = 0;
  std::uint64_t packedSize = 0;  // compressed pixels: biSizeImage
};

// `info` starts at the bitmap's header and holds at least its header and
// colour table.
Dib readDib(const Record& r, std::uint64_t at, std::uint32_t usage) {
  Dib dib;
  std::uint32_t headerSize = r.u32(at);
  std::int64_t width, height;
  std::uint32_t planes, bitCount, compression = BiRgb, colorsUsed = 0;
  std::uint64_t entry;
  if (headerSize == 12) {
    width = r.u16(at + 4);
    height = r.u16(at + 6);
    planes = r.u16(at + 8);
    bitCount = r.u16(at + 10);
    entry = usage == DibPalColors ? 2 : 3;
  } else if (headerSize >= 40 && headerSize <= 124) {
    width = r.i32(at + 4);
    height = r.i32(at + 8);
    planes = r.u16(at + 12);
    bitCount = r.u16(at + 14);
    compression = r.u32(at + 16);
    dib.packedSize = r.u32(at + 20);
    colorsUsed = r.u32(at + 32);
    entry = usage == DibPalColors ? 2 : 4;
  } else {
    r.fail("holds a bitmap with a header of unknown size");
  }
  if (usage == DibPalIndices) entry = 0;
  r.holds(at, headerSize);
  bool known = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32 ||
               (bitCount == 0 && (compression == BiJpeg || compression == BiPng));
  if (planes != 1 || !known || width < 0) r.fail("holds a bitmap of an unknown format");
  // A bitmap of 0 bits a pixel (JPEG or PNG) is read with one colour too.
  std::uint64_t palette = bitCount <= 8 ? 1u << bitCount : 0;
  if (colorsUsed > 0) {
    if (palette && colorsUsed > palette) r.fail("holds a bitmap whose colour table is too long");
    palette = colorsUsed;
  }
  std::uint64_t masks = 0;
  if (headerSize == 40 && compression == BiBitfields) masks = 12;
  if (headerSize == 40 && compression == BiAlphaBitfields) masks = 16;
  dib.infoSize = headerSize + masks + palette * entry;
  dib.rows = static_cast<std::uint64_t>(std::llabs(height));
  switch (compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields:
      if (compression != BiRgb && bitCount != 16 && bitCount != 32) r.fail("holds a bitmap of an unknown format");
      dib.rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
      break;
    case BiRle8:
    case BiRle4:
    case BiJpeg:
    case BiPng:
      // The decoders stop at biSizeImage; without it they would run on to
      // the end of the data.
      if (dib.packedSize == 0) r.fail("holds a compressed bitmap of no size");
      break;
    default:
      r.fail("holds a bitmap of an unknown compression");
  }
  return dib;
}

// The pixels of `lines` rows (all rows for a compressed bitmap) lie at
// `at`, within `length` bytes.
void dibBitsWithin(const Record& r, const Dib& dib, std::uint64_t lines, std::uint64_t length) {
  if (dib.rowBytes == 0) {
    if (dib.packedSize > length) r.claimsTooMuch();
  } else if (lines && dib.rowBytes > length / lines) {
    r.claimsTooMuch();
  }
}

// A bitmap that fills the record from `at` on: header, colour table, pixels.
void dibToTheEnd(const Record& r, std::uint64_t at, std::uint32_t usage, std::int64_t lines = -1) {
  Dib dib = readDib(r, at, usage);
  r.holds(at, dib.infoSize);
  dibBitsWithin(r, dib, lines < 0 ? dib.rows : static_cast<std::uint64_t>(lines), r.size() - at - dib.infoSize);
}

// The old device-dependent bitmap of Windows 2 (Bitmap16): type, width,
// height, bytes a row, planes, bits a pixel; its rows are padded to words.
void bitmap16(const Record& r, std::uint64_t at, std::uint64_t bitsAt) {
  std::int64_t width = r.i16(at + 2), height = r.i16(at + 4), widthBytes = r.i16(at + 6);
  std::uint8_t planes = r.bytes(at + 8, 1)[0], bitsPixel = r.bytes(at + 9, 1)[0];
  if (width < 0 || height < 0 || widthBytes < 0 || planes != 1 ||
      !(bitsPixel == 1 || bitsPixel == 4 || bitsPixel == 8 || bitsPixel == 16 || bitsPixel == 24 || bitsPixel == 32))
    r.fail("holds a bitmap of an unknown format");
  std::uint64_t stride = std::max<std::uint64_t>((static_cast<std::uint64_t>(width) * bitsPixel + 15) / 16 * 2,
                                                 static_cast<std::uint64_t>(widthBytes));
  r.holdsItems(bitsAt, static_cast<std::uint64_t>(height), stride);
}

// ---- Windows metafile records ------------------------------------------

enum class Wmf {
  Fixed,
  Points,
  PolyPolygon,
  TextOut,
  ExtTextOut,
  Palette,
  Region,
  Escape,
  Font,
  DibBitBlt,
  DibStretchBlt,
  StretchDib,
  SetDibToDev,
  DibPatternBrush,
  BitBlt,
  StretchBlt,
  PatternBrush,
};

struct WmfRule {
  std::uint16_t function;
  std::uint16_t fixed;  // bytes of parameters every record of the kind has
  Wmf counted;
  const char* kind;
};

// Every record kind of the format that the platform plays, from its
// published layouts; the older records of Windows 2 that the platform no
// longer plays are not here and are refused.
constexpr WmfRule kWmfRules[] = {
    {0x001E, 0, Wmf::Fixed, "SaveDC"},
    {0x0035, 0, Wmf::Fixed, "RealizePalette"},
    {0x0037, 4, Wmf::Palette, "SetPalEntries"},
    {0x00F7, 4, Wmf::Palette, "CreatePalette"},
    {0x0102, 2, Wmf::Fixed, "SetBkMode"},
    {0x0103, 2, Wmf::Fixed, "SetMapMode"},
    {0x0104, 2, Wmf::Fixed, "SetROP2"},
    {0x0105, 0, Wmf::Fixed, "SetRelAbs"},
    {0x0106, 2, Wmf::Fixed, "SetPolyFillMode"},
    {0x0107, 2, Wmf::Fixed, "SetStretchBltMode"},
    {0x0108, 2, Wmf::Fixed, "SetTextCharExtra"},
    {0x0127, 2, Wmf::Fixed, "RestoreDC"},
    {0x012A, 2, Wmf::Fixed, "InvertRegion"},
    {0x012B, 2, Wmf::Fixed, "PaintRegion"},
    {0x012C, 2, Wmf::Fixed, "SelectClipRegion"},
    {0x012D, 2, Wmf::Fixed, "SelectObject"},
    {0x012E, 2, Wmf::Fixed, "SetTextAlign"},
    {0x0139, 2, Wmf::Fixed, "ResizePalette"},
    {0x0142, 4, Wmf::DibPatternBrush, "DIBCreatePatternBrush"},
    {0x0149, 2, Wmf::Fixed, "SetLayout"},
    {0x01F0, 2, Wmf::Fixed, "DeleteObject"},
    {0x01F9, 32, Wmf::PatternBrush, "CreatePatternBrush"},
    {0x0201, 4, Wmf::Fixed, "SetBkColor"},
    {0x0209, 4, Wmf::Fixed, "SetTextColor"},
    {0x020A, 4, Wmf::Fixed, "SetTextJustification"},
    {0x020B, 4, Wmf::Fixed, "SetWindowOrg"},
    {0x020C, 4, Wmf::Fixed, "SetWindowExt"},
    {0x020D, 4, Wmf::Fixed, "SetViewportOrg"},
    {0x020E, 4, Wmf::Fixed, "SetViewportExt"},
    {0x020F, 4, Wmf::Fixed, "OffsetWindowOrg"},
    {0x0211, 4, Wmf::Fixed, "OffsetViewportOrg"},
    {0x0213, 4, Wmf::Fixed, "LineTo"},
    {0x0214, 4, Wmf::Fixed, "MoveTo"},
    {0x0220, 4, Wmf::Fixed, "OffsetClipRgn"},
    {0x0228, 4, Wmf::Fixed, "FillRegion"},
    {0x0231, 4, Wmf::Fixed, "SetMapperFlags"},
    {0x0234, 2, Wmf::Fixed, "SelectPalette"},
    {0x02FA, 10, Wmf::Fixed, "CreatePenIndirect"},
    {0x02FB, 18, Wmf::Font, "CreateFontIndirect"},
    {0x02FC, 8, Wmf::Fixed, "CreateBrushIndirect"},
    {0x0324, 2, Wmf::Points, "Polygon"},
    {0x0325, 2, Wmf::Points, "Polyline"},
    {0x0410, 8, Wmf::Fixed, "ScaleWindowExt"},
    {0x0412, 8, Wmf::Fixed, "ScaleViewportExt"},
    {0x0415, 8, Wmf::Fixed, "ExcludeClipRect"},
    {0x0416, 8, Wmf::Fixed, "IntersectClipRect"},
    {0x0418, 8, Wmf::Fixed, "Ellipse"},
    {0x0419, 8, Wmf::Fixed, "FloodFill"},
    {0x041B, 8, Wmf::Fixed, "Rectangle"},
    {0x041F, 8, Wmf::Fixed, "SetPixel"},
    {0x0429, 8, Wmf::Fixed, "FrameRegion"},
    {0x0436, 4, Wmf::Palette, "AnimatePalette"},
    {0x0521, 2, Wmf::TextOut, "TextOut"},
    {0x0538, 2, Wmf::PolyPolygon, "PolyPolygon"},
    {0x0548, 10, Wmf::Fixed, "ExtFloodFill"},
    {0x061C, 12, Wmf::Fixed, "RoundRect"},
    {0x061D, 12, Wmf::Fixed, "PatBlt"},
    {0x0626, 4, Wmf::Escape, "Escape"},
    {0x06FF, 22, Wmf::Region, "CreateRegion"},
    {0x0817, 16, Wmf::Fixed, "Arc"},
    {0x081A, 16, Wmf::Fixed, "Pie"},
    {0x0830, 16, Wmf::Fixed, "Chord"},
    {0x0922, 16, Wmf::BitBlt, "BitBlt"},
    {0x0940, 16, Wmf::DibBitBlt, "DIBBitBlt"},
    {0x0A32, 8, Wmf::ExtTextOut, "ExtTextOut"},
    {0x0B23, 20, Wmf::StretchBlt, "StretchBlt"},
    {0x0B41, 20, Wmf::DibStretchBlt, "DIBStretchBlt"},
    {0x0D33, 18, Wmf::SetDibToDev, "SetDIBToDev"},
    {0x0F43, 22, Wmf::StretchDib, "StretchDIB"},
};

constexpr std::uint16_t kEtoOpaque = 0x0002, kEtoClipped = 0x0004;
constexpr std::uint16_t kBsPattern = 3;

// The blt records without a bitmap are one word longer than the fixed
// part of those with one (a reserved word) and hold nothing after it: the
// function's high byte is then their count of parameter words.
bool withoutBitmap(std::uint16_t function, const Record& r) {
  return r.size() == static_cast<std::size_t>(function >> 8) * 2;
}

void checkWmf(const WmfRule& rule, const Record& r) {
  if (r.size() < rule.fixed) r.fail("is cut short");
  switch (rule.counted) {
    case Wmf::Fixed:
      break;
    case Wmf::Points:
      r.holdsItems(2, r.u16(0), 4);
      break;
    case Wmf::PolyPolygon: {
      std::uint16_t polygons = r.u16(0);
      r.holdsItems(2, polygons, 2);
      std::uint64_t points = 0;
      for (std::uint16_t i = 0; i < polygons; ++i) points += r.u16(2 + 2u * i);
      r.holdsItems(2 + 2u * polygons, points, 4);
      break;
    }
    case Wmf::TextOut:
      // The string, padded to a word, then the y and x of its start.
      r.holds(2, even(r.u16(0)) + 4);
      break;
    case Wmf::ExtTextOut: {
      std::uint16_t length = r.u16(4), options = r.u16(6);
      std::uint64_t text = 8 + ((options & (kEtoOpaque | kEtoClipped)) ? 8 : 0);
      r.holds(text, length);
      // The character widths are optional; what follows the string is
      // read as one for every character.
      std::uint64_t after = std::min<std::uint64_t>(r.size(), text + even(length));
      if (r.size() > after) r.holdsItems(after, length, 2);
      break;
    }
    case Wmf::Palette:
      r.holdsItems(4, r.u16(2), 4);
      break;
    case Wmf::Region: {
      // Scans after the fixed part: a count of x coordinates, top,
      // bottom, the coordinates in left-right pairs, the count again.
      std::uint16_t scans = r.u16(10);
      std::uint64_t at = 22;
      for (std::uint16_t i = 0; i < scans; ++i) {
        std::uint16_t count = r.u16(at);
        if (count & 1) r.fail("holds a scan line of an odd count");
        at += 6 + 2u * count;
        r.holds(at, 2);
        at += 2;
      }
      break;
    }
    case Wmf::Escape:
      r.holds(4, r.u16(2));
      break;
    case Wmf::Font: {
      // The face name runs to its terminating zero, at most 32 bytes.
      ByteSpan face = r.bytes(18, r.size() - 18);
      if (face.size() < 32 && std::find(face.begin(), face.end(), 0) == face.end()) r.claimsTooMuch();
      break;
    }
    case Wmf::DibBitBlt:
    case Wmf::DibStretchBlt:
      if (!withoutBitmap(rule.function, r)) dibToTheEnd(r, rule.fixed, DibRgbColors);
      break;
    case Wmf::StretchDib:
      dibToTheEnd(r, rule.fixed, r.u16(4));
      break;
    case Wmf::SetDibToDev:
      // Only the scan lines it sets need be there.
      dibToTheEnd(r, rule.fixed, r.u16(0), r.u16(2));
      break;
    case Wmf::DibPatternBrush:
      dibToTheEnd(r, rule.fixed, r.u16(0) == kBsPattern ? std::uint32_t{DibRgbColors} : r.u16(2));
      break;
    case Wmf::BitBlt:
    case Wmf::StretchBlt:
      if (!withoutBitmap(rule.function, r)) bitmap16(r, rule.fixed, rule.fixed + 10);
      break;
    case Wmf::PatternBrush:
      // Bitmap16's header with a 32-bit pointer for its bits, 18 reserved
      // bytes, then the bits.
      bitmap16(r, 0, 32);
      break;
  }
}

// ---- Enhanced metafile records ------------------------------------------

enum class Emf {
  Fixed,
  Points32,
  Points16,
  PolyPoly32,
  PolyPoly16,
  PolyDraw32,
  PolyDraw16,
  Eof,
  CreatePalette,
  SetPaletteEntries,
  Data8,   // a byte count at 8, the bytes at 12
  Data24,  // a byte count at 24, the bytes at 28
  Escape,  // a byte count at 12, the bytes at 16
  NamedEscape,
  IcmProfile,
  ColorMatch,
  ColorSpaceW,
  Region,
  ExtSelectClipRgn,
  BitBlt,
  StretchBlt,
  MaskBlt,
  PlgBlt,
  SetDiBitsToDevice,
  StretchDiBits,
  DibBrush,
  ExtCreatePen,
  ExtTextOut8,
  ExtTextOut16,
  PolyTextOut8,
  PolyTextOut16,
  SmallTextOut,
  GradientFill,
  LinkedUfis,
};

struct EmfRule {
  std::uint32_t type;
  std::uint32_t fixed;  // bytes, with the type and size
  Emf counted;
  const char* kind;
};

constexpr EmfRule kEmfRules[] = {
    {2, 28, Emf::Points32, "PolyBezier"},
    {3, 28, Emf::Points32, "Polygon"},
    {4, 28, Emf::Points32, "Polyline"},
    {5, 28, Emf::Points32, "PolyBezierTo"},
    {6, 28, Emf::Points32, "PolylineTo"},
    {7, 32, Emf::PolyPoly32, "PolyPolyline"},
    {8, 32, Emf::PolyPoly32, "PolyPolygon"},
    {9, 16, Emf::Fixed, "SetWindowExtEx"},
    {10, 16, Emf::Fixed, "SetWindowOrgEx"},
    {11, 16, Emf::Fixed, "SetViewportExtEx"},
    {12, 16, Emf::Fixed, "SetViewportOrgEx"},
    {13, 16, Emf::Fixed, "SetBrushOrgEx"},
    {14, 20, Emf::Eof, "EOF"},
    {15, 20, Emf::Fixed, "SetPixelV"},
    {16, 12, Emf::Fixed, "SetMapperFlags"},
    {17, 12, Emf::Fixed, "SetMapMode"},
    {18, 12, Emf::Fixed, "SetBkMode"},
    {19, 12, Emf::Fixed, "SetPolyFillMode"},
    {20, 12, Emf::Fixed, "SetROP2"},
    {21, 12, Emf::Fixed, "SetStretchBltMode"},
    {22, 12, Emf::Fixed, "SetTextAlign"},
    {23, 32, Emf::Fixed, "SetColorAdjustment"},
    {24, 12, Emf::Fixed, "SetTextColor"},
    {25, 12, Emf::Fixed, "SetBkColor"},
    {26, 16, Emf::Fixed, "OffsetClipRgn"},
    {27, 16, Emf::Fixed, "MoveToEx"},
    {28, 8, Emf::Fixed, "SetMetaRgn"},
    {29, 24, Emf::Fixed, "ExcludeClipRect"},
    {30, 24, Emf::Fixed, "IntersectClipRect"},
    {31, 24, Emf::Fixed, "ScaleViewportExtEx"},
    {32, 24, Emf::Fixed, "ScaleWindowExtEx"},
    {33, 8, Emf::Fixed, "SaveDC"},
    {34, 12, Emf::Fixed, "RestoreDC"},
    {35, 32, Emf::Fixed, "SetWorldTransform"},
    {36, 36, Emf::Fixed, "ModifyWorldTransform"},
    {37, 12, Emf::Fixed, "SelectObject"},
    {38, 28, Emf::Fixed, "CreatePen"},
    {39, 24, Emf::Fixed, "CreateBrushIndirect"},
    {40, 12, Emf::Fixed, "DeleteObject"},
    {41, 28, Emf::Fixed, "AngleArc"},
    {42, 24, Emf::Fixed, "Ellipse"},
    {43, 24, Emf::Fixed, "Rectangle"},
    {44, 32, Emf::Fixed, "RoundRect"},
    {45, 40, Emf::Fixed, "Arc"},
    {46, 40, Emf::Fixed, "Chord"},
    {47, 40, Emf::Fixed, "Pie"},
    {48, 12, Emf::Fixed, "SelectPalette"},
    {49, 16, Emf::CreatePalette, "CreatePalette"},
    {50, 20, Emf::SetPaletteEntries, "SetPaletteEntries"},
    {51, 16, Emf::Fixed, "ResizePalette"},
    {52, 8, Emf::Fixed, "RealizePalette"},
    {53, 24, Emf::Fixed, "ExtFloodFill"},
    {54, 16, Emf::Fixed, "LineTo"},
    {55, 40, Emf::Fixed, "ArcTo"},
    {56, 28, Emf::PolyDraw32, "PolyDraw"},
    {57, 12, Emf::Fixed, "SetArcDirection"},
    {58, 12, Emf::Fixed, "SetMiterLimit"},
    {59, 8, Emf::Fixed, "BeginPath"},
    {60, 8, Emf::Fixed, "EndPath"},
    {61, 8, Emf::Fixed, "CloseFigure"},
    {62, 24, Emf::Fixed, "FillPath"},
    {63, 24, Emf::Fixed, "StrokeAndFillPath"},
    {64, 24, Emf::Fixed, "StrokePath"},
    {65, 8, Emf::Fixed, "FlattenPath"},
    {66, 8, Emf::Fixed, "WidenPath"},
    {67, 12, Emf::Fixed, "SelectClipPath"},
    {68, 8, Emf::Fixed, "AbortPath"},
    {70, 12, Emf::Data8, "GdiComment"},
    {71, 32, Emf::Region, "FillRgn"},
    {72, 40, Emf::Region, "FrameRgn"},
    {73, 28, Emf::Region, "InvertRgn"},
    {74, 28, Emf::Region, "PaintRgn"},
    {75, 16, Emf::ExtSelectClipRgn, "ExtSelectClipRgn"},
    {76, 100, Emf::BitBlt, "BitBlt"},
    {77, 108, Emf::StretchBlt, "StretchBlt"},
    {78, 128, Emf::MaskBlt, "MaskBlt"},
    {79, 140, Emf::PlgBlt, "PlgBlt"},
    {80, 76, Emf::SetDiBitsToDevice, "SetDIBitsToDevice"},
    {81, 80, Emf::StretchDiBits, "StretchDIBits"},
    {82, 104, Emf::Fixed, "ExtCreateFontIndirectW"},
    {83, 76, Emf::ExtTextOut8, "ExtTextOutA"},
    {84, 76, Emf::ExtTextOut16, "ExtTextOutW"},
    {85, 28, Emf::Points16, "PolyBezier16"},
    {86, 28, Emf::Points16, "Polygon16"},
    {87, 28, Emf::Points16, "Polyline16"},
    {88, 28, Emf::Points16, "PolyBezierTo16"},
    {89, 28, Emf::Points16, "PolylineTo16"},
    {90, 32, Emf::PolyPoly16, "PolyPolyline16"},
    {91, 32, Emf::PolyPoly16, "PolyPolygon16"},
    {92, 28, Emf::PolyDraw16, "PolyDraw16"},
    {93, 32, Emf::DibBrush, "CreateMonoBrush"},
    {94, 32, Emf::DibBrush, "CreateDIBPatternBrushPt"},
    {95, 52, Emf::ExtCreatePen, "ExtCreatePen"},
    {96, 40, Emf::PolyTextOut8, "PolyTextOutA"},
    {97, 40, Emf::PolyTextOut16, "PolyTextOutW"},
    {98, 12, Emf::Fixed, "SetICMMode"},
    {99, 340, Emf::Fixed, "CreateColorSpace"},
    {100, 12, Emf::Fixed, "SetColorSpace"},
    {101, 12, Emf::Fixed, "DeleteColorSpace"},
    {102, 12, Emf::Data8, "GLSRecord"},
    {103, 28, Emf::Data24, "GLSBoundedRecord"},
    {104, 48, Emf::Fixed, "PixelFormat"},
    {105, 16, Emf::Escape, "DrawEscape"},
    {106, 16, Emf::Escape, "ExtEscape"},
    {108, 36, Emf::SmallTextOut, "SmallTextOut"},
    {109, 16, Emf::Fixed, "ForceUFIMapping"},
    {110, 20, Emf::NamedEscape, "NamedEscape"},
    {111, 24, Emf::Fixed, "ColorCorrectPalette"},
    {112, 20, Emf::IcmProfile, "SetICMProfileA"},
    {113, 20, Emf::IcmProfile, "SetICMProfileW"},
    {114, 108, Emf::StretchBlt, "AlphaBlend"},
    {115, 12, Emf::Fixed, "SetLayout"},
    {116, 108, Emf::StretchBlt, "TransparentBlt"},
    {118, 36, Emf::GradientFill, "GradientFill"},
    {119, 20, Emf::LinkedUfis, "SetLinkedUFIs"},
    {120, 16, Emf::Fixed, "SetTextJustification"},
    {121, 24, Emf::ColorMatch, "ColorMatchToTargetW"},
    {122, 608, Emf::ColorSpaceW, "CreateColorSpaceW"},
};

constexpr std::uint32_t kEtoPdy = 0x2000;
constexpr std::uint32_t kEtoNoRect = 0x0100, kEtoSmallChars = 0x0200;
constexpr std::uint32_t kGradientFillTriangle = 2;
constexpr std::uint32_t kBsDibPattern = 5, kBsDibPatternPt = 6;
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kStockObject = 0x80000000;

// An optional bitmap given by the offsets and sizes at `fields` (offBmi,
// cbBmi, offBits, cbBits): both blocks lie within the record, and the
// header, its colour table and `lines` rows (-1: all) within them.
void emfDib(const Record& r, std::uint64_t fields, std::uint32_t usage, std::int64_t lines = -1) {
  std::uint32_t offBmi = r.u32(fields), cbBmi = r.u32(fields + 4);
  std::uint32_t offBits = r.u32(fields + 8), cbBits = r.u32(fields + 12);
  r.holds(offBmi, cbBmi);
  r.holds(offBits, cbBits);
  if (cbBmi == 0) return;  // no bitmap: a blt of the brush or the destination alone
  Record info = r.within(offBmi, cbBmi);
  Dib dib = readDib(info, 0, usage);
  info.holds(0, dib.infoSize);
  dibBitsWithin(r, dib, lines < 0 ? dib.rows : static_cast<std::uint64_t>(lines), cbBits);
}

// One EMRTEXT at `at`: the string and the character widths at their
// offsets from the record's start.
void emrText(const Record& r, std::uint64_t at, std::uint64_t charSize) {
  std::uint32_t chars = r.u32(at + 8), offString = r.u32(at + 12), options = r.u32(at + 16), offDx = r.u32(at + 36);
  if (chars == 0) return;
  r.holdsItems(offString, chars, charSize);
  r.holdsItems(offDx, chars, (options & kEtoPdy) ? 8 : 4);
}

void regionData(const Record& r, std::uint64_t at, std::uint32_t length) {
  r.holds(at, length);
  if (length < kRegionHeaderSize) r.claimsTooMuch();
  Record data = r.within(at, length);
  data.holdsItems(kRegionHeaderSize, data.u32(8), 16);
}

void checkEmf(const EmfRule& rule, const Record& r) {
  if (r.size() < rule.fixed) r.fail("is cut short");
  switch (rule.counted) {
    case Emf::Fixed:
      break;
    case Emf::Points32:
    case Emf::Points16:
      r.holdsItems(28, r.u32(24), rule.counted == Emf::Points32 ? 8 : 4);
      break;
    case Emf::PolyPoly32:
    case Emf::PolyPoly16: {
      std::uint32_t polygons = r.u32(24), points = r.u32(28);
      r.holdsItems(32, polygons, 4);
      std::uint64_t counted = 0;
      for (std::uint32_t i = 0; i < polygons; ++i) counted += r.u32(32 + 4ull * i);
      // The players walk the points by the polygons' counts.
      if (counted > points) r.claimsTooMuch();
      r.holdsItems(32 + 4ull * polygons, points, rule.counted == Emf::PolyPoly32 ? 8 : 4);
      break;
    }
    case Emf::PolyDraw32:
    case Emf::PolyDraw16: {
      // The points, then a type byte for each.
      std::uint32_t points = r.u32(24);
      r.holdsItems(28, points, (rule.counted == Emf::PolyDraw32 ? 8 : 4) + 1);
      break;
    }
    case Emf::Eof: {
      std::uint32_t entries = r.u32(8);
      if (entries) r.holdsItems(r.u32(12), entries, 4);
      break;
    }
    case Emf::CreatePalette:
      r.holdsItems(16, r.u16(14), 4);
      break;
    case Emf::SetPaletteEntries:
      r.holdsItems(20, r.u32(16), 4);
      break;
    case Emf::Data8:
      r.holds(12, r.u32(8));
      break;
    case Emf::Data24:
      r.holds(28, r.u32(24));
      break;
    case Emf::Escape:
      r.holds(16, r.u32(12));
      break;
    case Emf::NamedEscape:
      r.holds(20, std::uint64_t{r.u32(12)} + r.u32(16));
      break;
    case Emf::IcmProfile:
      r.holds(20, std::uint64_t{r.u32(12)} + r.u32(16));
      break;
    case Emf::ColorMatch:
      r.holds(24, std::uint64_t{r.u32(16)} + r.u32(20));
      break;
    case Emf::ColorSpaceW:
      r.holds(608, r.u32(604));
      break;
    case Emf::Region:
      regionData(r, rule.fixed, r.u32(24));
      break;
    case Emf::ExtSelectClipRgn:
      // No region data: back to the default clipping.
      if (r.u32(8) != 0) regionData(r, 16, r.u32(8));
      break;
    case Emf::BitBlt:
    case Emf::StretchBlt:
      emfDib(r, 84, r.u32(80));
      break;
    case Emf::MaskBlt:
      emfDib(r, 84, r.u32(80));
      emfDib(r, 112, r.u32(108));
      break;
    case Emf::PlgBlt:
      emfDib(r, 96, r.u32(92));
      emfDib(r, 124, r.u32(120));
      break;
    case Emf::SetDiBitsToDevice:
      emfDib(r, 48, r.u32(64), r.u32(72));
      break;
    case Emf::StretchDiBits:
      emfDib(r, 48, r.u32(64));
      break;
    case Emf::DibBrush:
      emfDib(r, 16, r.u32(12));
      break;
    case Emf::ExtCreatePen: {
      r.holdsItems(52, r.u32(48), 4);
      std::uint32_t style = r.u32(36);
      // A pattern brush's colour field holds its colour table's usage.
      emfDib(r, 12, style == kBsDibPattern || style == kBsDibPatternPt ? r.u32(40) : std::uint32_t{DibRgbColors});
      break;
    }
    case Emf::ExtTextOut8:
    case Emf::ExtTextOut16:
      emrText(r, 36, rule.counted == Emf::ExtTextOut8 ? 1 : 2);
      break;
    case Emf::PolyTextOut8:
    case Emf::PolyTextOut16: {
      std::uint32_t strings = r.u32(36);
      r.holdsItems(40, strings, 40);
      for (std::uint32_t i = 0; i < strings; ++i) emrText(r, 40 + 40ull * i, rule.counted == Emf::PolyTextOut8 ? 1 : 2);
      break;
    }
    case Emf::SmallTextOut: {
      std::uint32_t chars = r.u32(16), options = r.u32(20);
      std::uint64_t text = 36 + ((options & kEtoNoRect) ? 0 : 16);
      r.holdsItems(text, chars, (options & kEtoSmallChars) ? 1 : 2);
      break;
    }
    case Emf::GradientFill: {
      // The vertices, then triangles of three vertex numbers or
      // rectangles of two; each number must name a vertex.
      std::uint32_t vertices = r.u32(24), shapes = r.u32(28);
      std::uint64_t corners = r.u32(32) == kGradientFillTriangle ? 3 : 2;
      r.holdsItems(36, vertices, 16);
      std::uint64_t at = 36 + 16ull * vertices;
      r.holdsItems(at, shapes, corners * 4);
      for (std::uint64_t i = 0; i < shapes * corners; ++i)
        if (r.u32(at + 4 * i) >= vertices) r.fail("names a vertex it does not hold");
      break;
    }
    case Emf::LinkedUfis:
      r.holdsItems(12, r.u32(8), 8);
      r.holds(12 + 8ull * r.u32(8), 8);
      break;
  }
}

constexpr std::uint16_t kMfComment = 0x000F;
constexpr std::uint32_t kWmfCommentId = 0x43464D57;  // "WMFC"
constexpr std::uint32_t kEnhMetafileComment = 1;
constexpr std::size_t kEmbeddedPieceHeader = 34;

}  // namespace

void MetafileRecords::check(std::uint16_t function, ByteSpan params) {
  const WmfRule* rule = std::find_if(std::begin(kWmfRules), std::end(kWmfRules),
                                     [function](const WmfRule& r) { return r.function == function; });
  if (rule == std::end(kWmfRules)) throw EInvalidGraphic("The metafile holds a record of an unknown kind");
  Record r(params, "metafile", rule->kind);
  checkWmf(*rule, r);
  auto named = [&](std::uint64_t at) {
    if (r.u16(at) >= used_.size()) r.fail("names an object past the metafile's object table");
    return r.u16(at);
  };
  switch (function) {
    case 0x00F7:    // CreatePalette
    case 0x0142:    // DIBCreatePatternBrush
    case 0x01F9:    // CreatePatternBrush
    case 0x02FA:    // CreatePenIndirect
    case 0x02FB:    // CreateFontIndirect
    case 0x02FC:    // CreateBrushIndirect
    case 0x06FF: {  // CreateRegion
      auto free = std::find(used_.begin(), used_.end(), false);
      if (free == used_.end()) r.fail("creates more objects than the metafile's object table holds");
      *free = true;
      break;
    }
    case 0x01F0:  // DeleteObject
      used_[named(0)] = false;
      break;
    case 0x012A:  // InvertRegion
    case 0x012B:  // PaintRegion
    case 0x012C:  // SelectClipRegion
    case 0x012D:  // SelectObject
    case 0x0234:  // SelectPalette
      named(0);
      break;
    case 0x0228:  // FillRegion
    case 0x0429:  // FrameRegion
      named(0);
      named(2);
      break;
  }
}

void checkEnhMetaRecord(std::uint32_t type, ByteSpan record, std::uint32_t handles) {
  const EmfRule* rule =
      std::find_if(std::begin(kEmfRules), std::end(kEmfRules), [type](const EmfRule& r) { return r.type == type; });
  if (rule == std::end(kEmfRules)) throw EInvalidGraphic("The enhanced metafile holds a record of an unknown kind");
  Record r(record, "enhanced metafile", rule->kind);
  checkEmf(*rule, r);
  // Entry 0 of the table stands for the metafile itself; a stock object is
  // named with the top bit set.
  auto created = [&](std::uint64_t at) {
    std::uint32_t index = r.u32(at);
    if (index == 0 || index >= handles) r.fail("creates an object past the metafile's object table");
  };
  auto named = [&](std::uint64_t at) {
    std::uint32_t index = r.u32(at);
    if (!(index & kStockObject) && index >= handles) r.fail("names an object past the metafile's object table");
  };
  switch (type) {
    case 38:   // CreatePen
    case 39:   // CreateBrushIndirect
    case 49:   // CreatePalette
    case 82:   // ExtCreateFontIndirectW
    case 93:   // CreateMonoBrush
    case 94:   // CreateDIBPatternBrushPt
    case 95:   // ExtCreatePen
    case 99:   // CreateColorSpace
    case 122:  // CreateColorSpaceW
      created(8);
      break;
    case 37:   // SelectObject
    case 40:   // DeleteObject
    case 48:   // SelectPalette
    case 50:   // SetPaletteEntries
    case 51:   // ResizePalette
    case 100:  // SetColorSpace
    case 101:  // DeleteColorSpace
    case 111:  // ColorCorrectPalette
      named(8);
      break;
    case 71:  // FillRgn
    case 72:  // FrameRgn
      named(28);
      break;
  }
}

void checkEnhMetaHeader(ByteSpan header) {
  Record r(header, "enhanced metafile", "header");
  // nDescription UTF-16 characters at offDescription; from the first
  // extension on, cbPixelFormat bytes at offPixelFormat.
  std::uint32_t characters = r.u32(60), offDescription = r.u32(64);
  if (characters) r.holdsItems(offDescription, characters, 2);
  if (header.size() >= 100) {
    std::uint32_t cbPixelFormat = r.u32(88), offPixelFormat = r.u32(92);
    if (cbPixelFormat) r.holds(offPixelFormat, cbPixelFormat);
  }
}

void EmbeddedEnhMetafile::add(ByteSpan params) {
  Record r(params, "metafile", "comment");
  // The comment is known by what the record holds, whatever its byte count
  // says, and the byte count must then cover the piece.
  if (params.size() < 12 || r.u16(0) != kMfComment || r.u32(4) != kWmfCommentId || r.u32(8) != kEnhMetafileComment)
    return;
  r.holds(4, kEmbeddedPieceHeader);
  std::uint32_t piece = r.u32(4 + 22), total = r.u32(4 + 30);
  if (r.u16(2) < kEmbeddedPieceHeader + std::uint64_t{piece}) r.claimsTooMuch();
  r.holds(4 + kEmbeddedPieceHeader, piece);
  if (seen_ && total != total_) r.fail("carries pieces of different enhanced metafiles");
  if (piece > total - std::min<std::uint64_t>(total, bytes_.size())) r.claimsTooMuch();
  seen_ = true;
  total_ = total;
  ByteSpan bytes = params.subspan(4 + kEmbeddedPieceHeader, piece);
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void EmbeddedEnhMetafile::check() const {
  if (!seen_) return;
  if (bytes_.size() != total_) throw EInvalidGraphic("The metafile's embedded enhanced metafile is not whole");
  enhMetafileImage(bytes_);
}

}  // namespace vcl
