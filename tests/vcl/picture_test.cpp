// TPicture::LoadFromFile over small real files of every kind in a
// temporary folder: the size it reports, and a failed load keeping the
// picture held before.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "tests/support/picturesamples.h"
#include "tests/support/testing.h"
#include "vcl/bytecursor.h"
#include "vcl/graphics.h"

using testing_support::TempFolder;
using vcl::PictureKind;

namespace {

// Works on its own copy, so the samples stay whole for other cases. Keep must not exceed the size,
// or resize would add zeros instead of cutting.
samples::Bytes cut(samples::Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

struct Good {
  const char* name;
  samples::Bytes bytes;
  PictureKind kind;
  int width, height;
};

// The names mix upper and lower case because the extension has to be recognized in either.
TEST(LoadFromFile, ReportsTheSizeOfEveryKind) {
  TempFolder folder;
  // The placeable metafile's 1440 x 720 units at 1440 per inch are 1 x 0.5
  // inch: 96 x 48 pixels on the prefix's 96 dpi screen.
  Good cases[] = {
      {"sunset.jpg", samples::jpeg(400, 300), PictureKind::Jpeg, 400, 300},
      {"CAT.JPG", samples::jpeg(37, 23), PictureKind::Jpeg, 37, 23},
      {"wide.jpeg", samples::jpeg(64, 8, true), PictureKind::Jpeg, 64, 8},
      {"anim.gif", samples::gif(20, 10), PictureKind::Gif, 20, 10},
      {"BEACH DAY.GIF", samples::gif(33, 17, true), PictureKind::Gif, 33, 17},
      {"a.bmp", samples::bitmap24(5, 3), PictureKind::Bitmap, 5, 3},
      {"B.BMP", samples::bitmapCore8(9, 2), PictureKind::Bitmap, 9, 2},
      {"icon.ico", samples::icon(32), PictureKind::Icon, 32, 32},
      {"box.wmf", samples::placeableMetafile(1440, 720, 1440), PictureKind::Metafile, 96, 48},
      {"plain.WMF", samples::plainMetafile(80, 50), PictureKind::Metafile, 80, 50},
      {"frame.emf", samples::enhMetafile(5000, 2500), PictureKind::EnhMetafile, 200, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::writeFile(folder / c.name, c.bytes);
    // A new picture for each file, so that no size can be left over from the one before.
    vcl::TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile(folder / c.name));
    EXPECT_EQ(picture.Kind(), c.kind);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
  }
}

// No picture has a cap on its length: 70 MB of JPEG, long by its markers
// or after its end, and of GIF, long by a comment, both read as they go;
// and of enhanced metafile, long by a comment record, read whole.
TEST(LoadFromFile, APictureOver64MbLoads) {
  TempFolder folder;
  constexpr std::size_t kLength = 70u * 1024 * 1024;
  samples::Bytes comment;
  samples::put32(comment, kLength);
  comment.resize(4 + kLength, 'c');
  struct Long {
    const char* name;
    samples::Bytes bytes;
    PictureKind kind;
  };
  Long cases[] = {
      {"markers.jpg", samples::paddedJpeg(300, 200, kLength, samples::JpegPadding::Markers), PictureKind::Jpeg},
      {"trailer.jpg", samples::paddedJpeg(300, 200, kLength, samples::JpegPadding::Trailer), PictureKind::Jpeg},
      {"comment.gif", samples::paddedGif(300, 200, kLength), PictureKind::Gif},
      {"comment.emf", samples::enhMetafileOf({samples::emfRecord(70, comment)}), PictureKind::EnhMetafile},
  };
  comment = {};
  for (Long& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.bytes.size(), kLength);
    testing_support::writeFile(folder / c.name, c.bytes);
    c.bytes = {};
    vcl::TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile(folder / c.name));
    EXPECT_EQ(picture.Kind(), c.kind);
    // The enhanced metafile's frame is 50 x 25 mm on a device of 4 pixels
    // a millimetre.
    EXPECT_EQ(picture.Width(), c.kind == PictureKind::EnhMetafile ? 200 : 300);
    EXPECT_EQ(picture.Height(), c.kind == PictureKind::EnhMetafile ? 100 : 200);
  }
}

// One picture goes through all the bad files, so damage done by any of them would show. The files
// fail for different reasons: an extension that is unknown or absent over good JPEG data, data cut
// short, broken headers, and contents of another kind than the extension says.
TEST(LoadFromFile, FailureKeepsTheEarlierPicture) {
  TempFolder folder;
  auto jpeg = samples::jpeg(37, 23);
  auto gif = samples::gif(64, 64);
  auto bitmap = samples::bitmap24(5, 3);
  auto precision = jpeg;
  // Starts behind the two-byte start marker and looks for FF C0, the baseline frame header. Two
  // length bytes follow it, then the sample precision, hence i + 4: a marker at 20 has its
  // precision at 24. The loop's bound keeps that write inside the data.
  for (std::size_t i = 2; i + 4 < precision.size(); ++i)
    if (precision[i] == 0xFF && precision[i + 1] == 0xC0) {
      precision[i + 4] = 7;  // a frame header of 7-bit samples
      break;
    }
  // A directory the pure reader accepts over an image the platform refuses.
  auto garbage = samples::icon(16);
  // An icon file opens with a 6-byte header and a 16-byte entry for each image, so with one image
  // the directory ends at 22 and stays intact. The 40 bytes overwritten are the image's own
  // header.
  for (std::size_t i = 22; i < 62; ++i) garbage[i] = 0xEE;
  struct Bad {
    const char* name;
    samples::Bytes bytes;
  } cases[] = {
      {"picture.png", jpeg},
      {"noextension", jpeg},
      {"truncated.bmp", cut(bitmap, bitmap.size() - 1)},
      {"header.bmp", cut(bitmap, 20)},
      {"broken.jpg", precision},
      {"header.jpg", cut(jpeg, 100)},
      {"short.gif", cut(gif, gif.size() - 3)},
      {"empty.gif", {}},
      {"icon.ico", cut(samples::icon(16), 100)},
      {"garbage.ico", garbage},
      {"plain.wmf", cut(samples::plainMetafile(80, 50), 30)},
      {"frame.emf", cut(samples::enhMetafile(5000, 2500), 100)},
      {"jpeg.gif", jpeg},
      {"gif.bmp", gif},
  };
  testing_support::writeFile(folder / "earlier.gif", samples::gif(20, 10));
  vcl::TPicture picture;
  // The 20 x 10 size is shared by none of the samples below, so a load that took over even part of
  // a bad file would be noticed.
  picture.LoadFromFile(folder / "earlier.gif");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::writeFile(folder / c.name, c.bytes);
    EXPECT_THROW(picture.LoadFromFile(folder / c.name), vcl::Exception);
    EXPECT_EQ(picture.Kind(), PictureKind::Gif);
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_EQ(picture.Height(), 10);
  }
  // A file that isn't there fails with the same exception type and leaves the picture alone too.
  EXPECT_THROW(picture.LoadFromFile(folder / "missing.jpg"), vcl::Exception);
  EXPECT_EQ(picture.Width(), 20);
}

// Each record kind whose parameters carry counts, through the loader and
// the platform: the good file loads; the hostile one (which the platform's
// player would crash on, or draw memory from past the file with) is
// refused, and the earlier picture stays.
TEST(LoadFromFile, RefusesAMetafileWhoseRecordClaimsMoreThanItHolds) {
  TempFolder folder;
  testing_support::writeFile(folder / "earlier.gif", samples::gif(20, 10));
  for (const samples::CountedRecord& c : samples::countedRecords()) {
    SCOPED_TRACE(c.label);
    const char* name = c.enhanced ? "picture.emf" : "picture.wmf";
    vcl::TPicture picture;
    testing_support::writeFile(folder / name, c.good);
    ASSERT_NO_THROW(picture.LoadFromFile(folder / name));
    EXPECT_EQ(picture.Kind(), c.enhanced ? PictureKind::EnhMetafile : PictureKind::Metafile);
    picture.LoadFromFile(folder / "earlier.gif");
    testing_support::writeFile(folder / name, c.hostile);
    EXPECT_THROW(picture.LoadFromFile(folder / name), vcl::EInvalidGraphic);
    EXPECT_EQ(picture.Kind(), PictureKind::Gif);
    EXPECT_EQ(picture.Width(), 20);
  }
}

// The record kinds of a metafile, read from the format's layout: every
// record's function (Windows metafile) or type (enhanced).
std::set<unsigned> recordKinds(const samples::Bytes& file, bool enhanced) {
  std::set<unsigned> kinds;
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 |
                                      static_cast<std::uint32_t>(file.at(at + 3)) << 24);
  };
  if (enhanced) {
    for (std::size_t at = 0; at < file.size(); at += u32(at + 4)) kinds.insert(u32(at));
  } else {
    for (std::size_t at = 18; at + 6 <= file.size(); at += 2 * std::size_t{u32(at)})
      kinds.insert(file.at(at + 4) | file.at(at + 5) << 8);
  }
  return kinds;
}

// What the platform's painting does, for both recorders.
void paintEverything(HDC dc) {
  const POINT triangle[] = {{0, 0}, {100, 0}, {50, 80}};
  const POINT shapes[] = {{0, 0}, {40, 0}, {20, 30}, {50, 50}, {90, 50}, {90, 90}, {50, 90}};
  const INT corners[] = {3, 4};
  Polygon(dc, triangle, 3);
  Polyline(dc, triangle, 3);
  PolyPolygon(dc, shapes, corners, 2);
  TextOutA(dc, 5, 5, "Carvelle", 8);
  const INT widths[] = {9, 9, 9, 9, 9};
  RECT clip{0, 0, 60, 20};
  ExtTextOutA(dc, 5, 30, ETO_CLIPPED, &clip, "jigsaw", 5, widths);
  // A 4 x 3 picture of 24 bits, and one of 8 bits with its colour table.
  // Wine's recorder copies biSizeImage bytes of pixels, so it is given.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 24, BI_RGB, 36, 0, 0, 0, 0};
  std::uint8_t pixels[3 * 12] = {};
  for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  StretchDIBits(dc, 10, 40, 40, 30, 0, 0, 4, 3, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                SRCCOPY);
  SetDIBitsToDevice(dc, 60, 40, 4, 3, 0, 0, 0, 3, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  info.header.biBitCount = 8;
  info.header.biSizeImage = 12;
  info.header.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) info.colours[i] = {static_cast<BYTE>(i * 16), 0, static_cast<BYTE>(255 - i * 16), 0};
  StretchDIBits(dc, 10, 80, 40, 30, 0, 0, 4, 3, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                SRCCOPY);
  HBRUSH pattern = CreateDIBPatternBrushPt(&info, DIB_RGB_COLORS);
  HGDIOBJ old = SelectObject(dc, pattern);
  Rectangle(dc, 60, 80, 90, 100);
  SelectObject(dc, old);
  DeleteObject(pattern);
  HRGN region = CreateRectRgn(0, 0, 30, 30);
  HRGN second = CreateEllipticRgn(10, 10, 60, 60);
  CombineRgn(region, region, second, RGN_OR);
  FillRgn(dc, region, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  SelectClipRgn(dc, region);
  Ellipse(dc, 0, 0, 50, 50);
  SelectClipRgn(dc, nullptr);
  DeleteObject(second);
  DeleteObject(region);
  struct {
    WORD version, entries;
    PALETTEENTRY colours[4];
  } palette{0x300, 4, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}}};
  HPALETTE hpal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
  HPALETTE oldPalette = SelectPalette(dc, hpal, FALSE);
  RealizePalette(dc);
  SelectPalette(dc, oldPalette, FALSE);
  DeleteObject(hpal);
  HFONT font = CreateFontA(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  old = SelectObject(dc, font);
  TextOutA(dc, 5, 60, "Puzzle", 6);
  SelectObject(dc, old);
  DeleteObject(font);
}

// Files that the platform's own recorders write, drawing polygons,
// poly-polygons, text, bitmaps, a pattern brush, regions, a palette and a
// font: they hold those record kinds, and they load.
TEST(LoadFromFile, MetafilesOfThePlatformsOwnRecordersLoad) {
  TempFolder folder;
  HDC wmf = CreateMetaFileA((folder / "recorded.wmf").c_str());
  ASSERT_NE(wmf, nullptr);
  SetWindowExtEx(wmf, 120, 110, nullptr);
  paintEverything(wmf);
  DeleteMetaFile(CloseMetaFile(wmf));

  RECT frame{0, 0, 3000, 2800};  // 0.01 mm
  HDC emf = CreateEnhMetaFileA(nullptr, (folder / "recorded.emf").c_str(), &frame, "Carvelle\0test\0");
  ASSERT_NE(emf, nullptr);
  paintEverything(emf);
  const POINT curve[] = {{0, 0}, {10, 40}, {40, 10}, {50, 50}};
  PolyBezier(emf, curve, 4);
  const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
  PolyDraw(emf, curve, types, 4);
  const DWORD dashes[] = {4, 2, 1, 2};
  LOGBRUSH brush{BS_SOLID, RGB(0, 0, 128), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &brush, 4, dashes);
  HGDIOBJ old = SelectObject(emf, pen);
  Polyline(emf, curve, 4);
  SelectObject(emf, old);
  DeleteObject(pen);
  TRIVERTEX vertices[] = {{0, 0, 0xFF00, 0, 0, 0}, {40, 20, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 1};
  GdiGradientFill(emf, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H);
  DeleteEnhMetaFile(CloseEnhMetaFile(emf));

  struct Recorded {
    const char* name;
    bool enhanced;
    std::set<unsigned> kinds;
  } recorded[] = {
      // Polygon, Polyline, PolyPolygon, ExtTextOut, StretchDIB,
      // SetDIBToDev, DIBCreatePatternBrush, CreateRegion, CreatePalette,
      // CreateFontIndirect.
      {"recorded.wmf", false, {0x0324, 0x0325, 0x0538, 0x0A32, 0x0F43, 0x0D33, 0x0142, 0x06FF, 0x00F7, 0x02FB}},
      // Polygon16, Polyline16, PolyPolygon16, ExtTextOutA or W,
      // StretchDIBits, SetDIBitsToDevice, CreateDIBPatternBrushPt,
      // FillRgn, ExtSelectClipRgn, CreatePalette, PolyBezier16,
      // PolyDraw16, GradientFill.
      {"recorded.emf", true, {86, 87, 91, 81, 80, 94, 71, 75, 49, 85, 92, 118}},
  };
  for (const Recorded& r : recorded) {
    SCOPED_TRACE(r.name);
    samples::Bytes file = testing_support::readFile(folder / r.name);
    std::set<unsigned> kinds = recordKinds(file, r.enhanced);
    for (unsigned kind : r.kinds) EXPECT_TRUE(kinds.count(kind)) << "no record of kind " << kind;
    if (r.enhanced) {
      EXPECT_TRUE(kinds.count(83) || kinds.count(84)) << "no ExtTextOut record";
    }
    vcl::TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile(folder / r.name));
    EXPECT_GT(picture.Width(), 0);
  }
}

TEST(LoadFromFile, UnknownExtensionIsNamedInTheError) {
  vcl::TPicture picture;
  // The message itself is examined, which EXPECT_THROW doesn't allow. FAIL covers a load that
  // returns without throwing.
  try {
    picture.LoadFromFile("C:\\pics\\cat.png");
    FAIL() << "loaded";
  } catch (const vcl::Exception& e) {
    // Naming the extension tells the user that the kind of file is the trouble, not the file's
    // absence.
    EXPECT_NE(e.Message().find(".png"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
