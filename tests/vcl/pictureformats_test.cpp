// The header readers over bytes: sizes of good pictures, and the refusal of
// files cut short or headers that promise more than the file holds.
#include <gtest/gtest.h>

#include "tests/support/picturesamples.h"
#include "vcl/picturecodecs.h"
#include "vcl/pictureformats.h"

using vcl::EInvalidGraphic;
using vcl::PictureKind;
using vcl::PictureSize;

namespace {

// Works on its own copy, so the caller's sample stays whole for the next check. keep must not pass
// the sample's size, as resize would then add zero bytes instead of cutting.
samples::Bytes cut(samples::Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

TEST(PictureKindOf, ChosenByExtensionWithoutRegardToCase) {
  struct Case {
    const char* path;
    PictureKind kind;
  } cases[] = {
      {"C:\\a.bmp", PictureKind::Bitmap},  {"C:\\a.BMP", PictureKind::Bitmap},
      {"a.jpg", PictureKind::Jpeg},        {"CAT.JPG", PictureKind::Jpeg},
      {"x.JpEg", PictureKind::Jpeg},       {"D:\\My Pictures\\Beach Day.GIF", PictureKind::Gif},
      {"a.ico", PictureKind::Icon},        {"a.wmf", PictureKind::Metafile},
      {"a.Emf", PictureKind::EnhMetafile}, {"C:\\dir.jpg\\pic.gif", PictureKind::Gif},
  };
  for (const auto& c : cases) EXPECT_EQ(vcl::pictureKindOf(c.path), c.kind) << c.path;
  // Only the end of the last path part counts: a dot in a folder name gives no extension,
  // a.jpg.txt is a txt, and the blank after "a.bmp " makes it another extension.
  for (const char* path : {"a.png", "a", "C:\\pics.jpg\\noext", "a.jpg.txt", "C:bmp", "a.bmp "})
    EXPECT_THROW(vcl::pictureKindOf(path), EInvalidGraphic) << path;
}

TEST(BitmapSize, ReadsInfoAndCoreHeaders) {
  auto b = samples::bitmap24(5, 3);
  EXPECT_EQ(vcl::bitmapSize(b, b.size()), (PictureSize{5, 3}));
  auto top = samples::bitmap24(7, 4, true);
  EXPECT_EQ(vcl::bitmapSize(top, top.size()), (PictureSize{7, 4}));
  auto core = samples::bitmapCore8(9, 2);
  EXPECT_EQ(vcl::bitmapSize(core, core.size()), (PictureSize{9, 2}));
}

TEST(BitmapSize, HeadersAloneAreEnoughWithTheFileSize) {
  auto b = samples::bitmap24(5, 3);
  // 54 bytes are the 14 of the file header and the 40 of the info header. The pixel data is
  // checked against the second argument alone, so a caller can size a picture from its first
  // bytes.
  EXPECT_EQ(vcl::bitmapSize(cut(b, 54), b.size()), (PictureSize{5, 3}));
}

TEST(BitmapSize, RefusesPixelDataTheFileDoesNotHold) {
  auto b = samples::bitmap24(5, 3);
  // All bytes are in the buffer here; the stated file size, one byte short, must be enough for the
  // refusal.
  EXPECT_THROW(vcl::bitmapSize(b, b.size() - 1), EInvalidGraphic);
  EXPECT_THROW(vcl::bitmapSize(cut(b, 30), 30), EInvalidGraphic);
  // A hostile header: the largest width and height, 32 bits a pixel, in a
  // file of a few bytes. Refused by arithmetic, nothing allocated.
  auto huge = samples::bitmap24(5, 3);
  // Offsets 18 and 22 hold width and height, and byte 28 the bits per pixel. One row comes to 2^33
  // - 4 bytes, too many for 32 bits, and the whole to nearly 2^64, too many for a signed 64-bit
  // count, so a product that wraps could look small enough.
  samples::set32(huge, 18, 0x7FFFFFFF);
  samples::set32(huge, 22, 0x7FFFFFFF);
  huge[28] = 32;
  EXPECT_THROW(vcl::bitmapSize(huge, huge.size()), EInvalidGraphic);
}

TEST(BitmapSize, RefusesWhatIsNoBitmap) {
  auto b = samples::bitmap24(5, 3);
  // Each case spoils one field of a good bitmap. The word at 26 holds two 16-bit fields, low half
  // first: 0x180002 is 2 planes with the right 24 bits, 0x70001 is 1 plane with 7 bits. An offset
  // of 20 would put the pixels inside the headers.
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"magic", 0, 0x4D41},   {"header size", 14, 64},    {"zero width", 18, 0}, {"zero height", 22, 0},
      {"planes", 26, 0x180002}, {"bits per pixel", 26, 0x70001}, {"compression", 30, 4}, {"offset", 10, 20},
  };
  for (const auto& c : cases) {
    auto bad = b;
    // The magic is two bytes long, so a 32-bit write at 0 would also change the file size behind
    // it; one changed letter is enough.
    if (c.at == 0) {
      bad[0] = 'X';
    } else {
      samples::set32(bad, c.at, c.value);
    }
    EXPECT_THROW(vcl::bitmapSize(bad, bad.size()), EInvalidGraphic) << c.what;
  }
}

TEST(IconFirstImage, ReadsTheDirectory) {
  auto i = samples::icon(16);
  vcl::IconImage image = vcl::iconFirstImage(i);
  EXPECT_EQ(image.size, (PictureSize{16, 16}));
  // The directory is 6 bytes of header and 16 for its one entry, so the image starts at 22 and
  // runs to the end of the file.
  EXPECT_EQ(image.offset, 22u);
  EXPECT_EQ(image.offset + image.length, i.size());
  // The directory has one byte for each side and writes 256 as 0, which must not be read as an
  // empty picture.
  EXPECT_EQ(vcl::iconFirstImage(samples::icon(256)).size, (PictureSize{256, 256}));
  EXPECT_THROW(vcl::iconFirstImage(cut(i, i.size() - 1)), EInvalidGraphic);
  EXPECT_THROW(vcl::iconFirstImage(cut(i, 10)), EInvalidGraphic);
  auto many = i;
  many[4] = 200;  // 200 entries promised, one there
  EXPECT_THROW(vcl::iconFirstImage(many), EInvalidGraphic);
  auto cursor = i;
  // Bytes 2 and 3 are the type: 1 for icons, 2 for cursors, which share the layout but are
  // refused.
  cursor[2] = 2;
  EXPECT_THROW(vcl::iconFirstImage(cursor), EInvalidGraphic);
}

TEST(MetafileImage, PlaceableIsSizedByItsBoxAndInch) {
  // A box of 1440 by 720 units at 1440 to the inch is 1 by 1/2 inch: 96 by 48 pixels at 96 dots an
  // inch, 120 by 60 at 120. The metafile proper starts behind the 22 bytes of the placeable
  // header.
  auto m = samples::placeableMetafile(1440, 720, 1440);
  vcl::MetafileImage image = vcl::metafileImage(m, 96);
  EXPECT_TRUE(image.placeable);
  EXPECT_EQ(image.size, (PictureSize{96, 48}));
  EXPECT_EQ(image.offset, 22u);
  EXPECT_EQ(image.offset + image.length, m.size());
  EXPECT_EQ(vcl::metafileImage(m, 120).size, (PictureSize{120, 60}));
  auto wrongsum = m;
  // Bytes 20 and 21 are the checksum over the header before them, so one flipped bit there must be
  // noticed.
  wrongsum[20] ^= 1;
  EXPECT_THROW(vcl::metafileImage(wrongsum, 96), EInvalidGraphic);
}

TEST(MetafileImage, PlainIsSizedByItsWindowExtent) {
  auto m = samples::plainMetafile(80, 50);
  vcl::MetafileImage image = vcl::metafileImage(m, 96);
  EXPECT_FALSE(image.placeable);
  EXPECT_TRUE(image.sized);
  // The extent is taken as pixels, so the 96 dots an inch passed in do not scale it.
  EXPECT_EQ(image.size, (PictureSize{80, 50}));
}

// A SetWindowExt record of four words holds only its y; its x used to be
// read from the length of the record after it, as the platform's player
// would read it too.
TEST(MetafileImage, SetWindowExtCutShortIsRefusedAndLendsNoExtent) {
  samples::Bytes m;
  samples::put16(m, 1), samples::put16(m, 9), samples::put16(m, 0x300);
  samples::put32(m, (18 + 8 + 10 + 6) / 2);
  samples::put16(m, 0), samples::put32(m, 5), samples::put16(m, 0);
  samples::put32(m, 4), samples::put16(m, 0x020C), samples::put16(m, 50);  // SetWindowExt, y only
  samples::put32(m, 5), samples::put16(m, 0x020B), samples::put16(m, 0), samples::put16(m, 0);  // SetWindowOrg
  samples::put32(m, 3), samples::put16(m, 0);  // META_EOF
  EXPECT_THROW(vcl::metafileImage(m, 96), EInvalidGraphic);
}

TEST(MetafileImage, RefusesRecordsPastItsEnd) {
  auto m = samples::plainMetafile(80, 50);
  // 4 and 17 end inside the 18-byte header. The last record is 6 bytes long, so the other two cut
  // off its function number or the whole record.
  for (std::size_t keep : {std::size_t{4}, std::size_t{17}, m.size() - 2, m.size() - 6})
    EXPECT_THROW(vcl::metafileImage(cut(m, keep), 96), EInvalidGraphic) << keep;
  auto lying = m;
  // Record lengths count 16-bit words: doubled, this one is 0xFFFFFFFE bytes, and adding the 18
  // before it would wrap to 16 in 32-bit arithmetic.
  samples::set32(lying, 18, 0x7FFFFFFF);  // the first record's length
  EXPECT_THROW(vcl::metafileImage(lying, 96), EInvalidGraphic);
  auto noeof = m;
  noeof[m.size() - 2] = 1;  // the last record is no META_EOF
  EXPECT_THROW(vcl::metafileImage(noeof, 96), EInvalidGraphic);
}

// Each record kind whose parameters carry counts: the record that holds
// what its counts claim passes; the same record claiming more is refused,
// as the platform's player would read on past it.
TEST(MetafileRecords, EveryCountIsCheckedAgainstItsOwnRecord) {
  for (const samples::CountedRecord& c : samples::countedRecords()) {
    SCOPED_TRACE(c.label);
    if (c.enhanced) {
      EXPECT_NO_THROW(vcl::enhMetafileImage(c.good));
      EXPECT_THROW(vcl::enhMetafileImage(c.hostile), EInvalidGraphic);
    } else {
      EXPECT_NO_THROW(vcl::metafileImage(c.good, 96));
      EXPECT_THROW(vcl::metafileImage(c.hostile, 96), EInvalidGraphic);
    }
  }
}

// The edge: a polygon of n points passes with n points in its record and
// is refused with one fewer, in both kinds of metafile.
TEST(MetafileRecords, APolygonHoldsExactlyThePointsItClaims) {
  // A polygon record claiming `claimed` points and holding `held`.
  auto wmf = [](unsigned claimed, unsigned held) {
    samples::Bytes params;
    samples::put16(params, claimed);
    for (unsigned i = 0; i < held; ++i) samples::put16(params, i), samples::put16(params, i);
    return samples::metafileOf({samples::metaRecord(0x0324, params)});
  };
  auto emf = [](unsigned claimed, unsigned held) {
    samples::Bytes body(16, 0);  // bounds
    samples::put32(body, claimed);
    for (unsigned i = 0; i < held; ++i) samples::put32(body, i), samples::put32(body, i);
    return samples::enhMetafileOf({samples::emfRecord(3, body)});
  };
  for (unsigned n : {0u, 1u, 5u, 40u}) {
    SCOPED_TRACE(n);
    EXPECT_NO_THROW(vcl::metafileImage(wmf(n, n), 96));
    EXPECT_NO_THROW(vcl::enhMetafileImage(emf(n, n)));
    EXPECT_THROW(vcl::metafileImage(wmf(n + 1, n), 96), EInvalidGraphic);
    EXPECT_THROW(vcl::enhMetafileImage(emf(n + 1, n)), EInvalidGraphic);
  }
}

TEST(MetafileRecords, TheRefusalNamesTheRecordKind) {
  struct Case {
    samples::Bytes file;
    bool enhanced;
    const char* message;
  } cases[] = {
      {samples::hostilePolyPolygon(), false, "The metafile's PolyPolygon record claims more than it holds"},
      {samples::metafileOf({samples::metaRecord(0x0817, {})}), false, "The metafile's Arc record is cut short"},
      {samples::metafileOf({samples::metaRecord(0x0001, {})}), false, "The metafile holds a record of an unknown kind"},
      {samples::enhMetafileOf({samples::emfRecord(84, samples::Bytes(68, 0xFF))}), true,
       "The enhanced metafile's ExtTextOutW record claims more than it holds"},
  };
  for (const Case& c : cases) {
    try {
      if (c.enhanced) {
        vcl::enhMetafileImage(c.file);
      } else {
        vcl::metafileImage(c.file, 96);
      }
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(EnhMetafileImage, SizedByItsFrameOnTheReferenceDevice) {
  auto e = samples::enhMetafile(5000, 2500);
  vcl::EnhMetafileImage image = vcl::enhMetafileImage(e);
  // The frame is in hundredths of a millimetre: 50 by 25 mm give 200 by 100 pixels at the 4 pixels
  // a millimetre of the sample's device.
  EXPECT_EQ(image.size, (PictureSize{200, 100}));
  EXPECT_EQ(image.length, e.size());
  EXPECT_THROW(vcl::enhMetafileImage(cut(e, e.size() - 1)), EInvalidGraphic);
  auto sig = e;
  sig[40] = 'X';
  EXPECT_THROW(vcl::enhMetafileImage(sig), EInvalidGraphic);
  auto record = e;
  // The value is still a multiple of four, as these records require, so it is the bound that must
  // catch it.
  samples::set32(record, 92, 0x7FFFFFF0);  // EMR_EOF's length
  EXPECT_THROW(vcl::enhMetafileImage(record), EInvalidGraphic);
}

// The widest frame (the whole signed 32-bit range) on the largest device:
// frame times pixels overflowed 64-bit signed arithmetic before the
// rounding division.
TEST(EnhMetafileImage, WidestFrameOnLargestDeviceDoesNotOverflow) {
  auto e = samples::enhMetafile(5000, 2500);
  samples::set32(e, 24, 0x80000000);  // rclFrame.left
  samples::set32(e, 32, 0x7FFFFFFF);  // rclFrame.right
  samples::set32(e, 72, 0x7FFFFFFF);  // szlDevice.cx
  samples::set32(e, 80, 0x7FFFFFFF);  // szlMillimeters.cx
  // 2^32 - 1 hundredths of a millimetre at one pixel a millimetre.
  EXPECT_EQ(vcl::enhMetafileImage(e).size, (PictureSize{42949673, 100}));
}

TEST(JpegSize, ReadsTheFrameHeader) {
  EXPECT_EQ(vcl::jpegSize(samples::jpeg(37, 23)), (PictureSize{37, 23}));
  EXPECT_EQ(vcl::jpegSize(samples::jpeg(64, 48, true)), (PictureSize{64, 48}));
}

// The SOF0 segment: marker, length, precision, height, width (big-endian).
std::size_t sof0(const samples::Bytes& j) {
  // Starts behind the two bytes of the start marker and stops early enough for the segment to be
  // read up to the width's last byte, at i + 8.
  for (std::size_t i = 2; i + 9 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == 0xC0) return i;
  ADD_FAILURE() << "no SOF0";
  return 0;
}

void setJpegPrecision(samples::Bytes& j, std::uint8_t bits) { j[sof0(j) + 4] = bits; }

// Height comes before width, high byte first: 65000 is 0xFDE8, stored as FD E8.
void setJpegSize(samples::Bytes& j, unsigned width, unsigned height) {
  std::size_t i = sof0(j);
  j[i + 5] = static_cast<std::uint8_t>(height >> 8), j[i + 6] = static_cast<std::uint8_t>(height);
  j[i + 7] = static_cast<std::uint8_t>(width >> 8), j[i + 8] = static_cast<std::uint8_t>(width);
}

// A source that counts the bytes read from it, apart from those passed
// over.
class CountingSource : public vcl::MemorySource {
 public:
  using MemorySource::MemorySource;
  std::size_t read(std::uint8_t* into, std::size_t count) override {
    std::size_t got = MemorySource::read(into, count);
    bytesRead += got;
    return got;
  }
  std::size_t bytesRead = 0;
};

// A JPEG of 70 MB, made long by application markers before its frame
// header or by bytes after its end: its size and its pixels come from
// reading it as it goes, the markers mostly passed over unread and the
// bytes after the end not read at all.
TEST(JpegSize, ALongJpegIsReadAsItGoes) {
  constexpr std::size_t kLength = 70u * 1024 * 1024;
  struct Case {
    samples::JpegPadding padding;
    const char* label;
    std::size_t mostRead;
  } cases[] = {{samples::JpegPadding::Markers, "markers", kLength / 8},
               {samples::JpegPadding::Trailer, "trailer", 64 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    samples::Bytes j = samples::paddedJpeg(300, 200, kLength, c.padding);
    ASSERT_GE(j.size(), kLength);
    CountingSource source(j);
    EXPECT_EQ(vcl::jpegSize(source), (PictureSize{300, 200}));
    EXPECT_LT(source.bytesRead, c.mostRead);
    CountingSource decoded(j);
    vcl::Pixels p = vcl::decodeJpeg(decoded, 100, 100);
    EXPECT_EQ(p.width, 150);
    EXPECT_EQ(p.height, 100);
    EXPECT_LT(decoded.bytesRead, c.mostRead);
  }
}

TEST(JpegSize, RefusesABrokenHeader) {
  auto j = samples::jpeg(37, 23);
  EXPECT_THROW(vcl::jpegSize(cut(j, 100)), EInvalidGraphic);  // before the frame header
  auto soi = j;
  soi[1] = 0x00;
  EXPECT_THROW(vcl::jpegSize(soi), EInvalidGraphic);
  auto precision = j;
  setJpegPrecision(precision, 7);
  EXPECT_THROW(vcl::jpegSize(precision), EInvalidGraphic);
  EXPECT_THROW(vcl::jpegSize(samples::Bytes{}), EInvalidGraphic);
}

TEST(DecodeJpeg, UsesScaledDecodingForLargePictures) {
  auto j = samples::jpeg(800, 600);
  // An eighth of 800 by 600 is 100 by 75, which just fills the box. For 300 a quarter would give
  // only 200, so the half, 400, is taken and left for the caller to shrink. A picture smaller than
  // the box is not enlarged.
  vcl::Pixels p = vcl::decodeJpeg(j, 100, 100);
  EXPECT_EQ(p.width, 100);
  EXPECT_EQ(p.height, 75);
  vcl::Pixels half = vcl::decodeJpeg(j, 300, 300);
  EXPECT_EQ(half.width, 400);
  vcl::Pixels whole = vcl::decodeJpeg(samples::jpeg(40, 30), 100, 100);
  EXPECT_EQ(whole.width, 40);
  ASSERT_EQ(whole.rgb.size(), 40u * 30u);
  // The first pixel was given as red 0, blue 128.
  EXPECT_NEAR(static_cast<int>(whole.rgb[0] >> 16), 0, 16);
  // JPEG is lossy, so the colours can only be near those given.
  EXPECT_NEAR(static_cast<int>(whole.rgb[0] & 0xFF), 128, 16);
}

TEST(DecodeJpeg, RefusesAHugeFrameWithoutAllocatingIt) {
  auto j = samples::jpeg(16, 16);
  // The header reader accepts this size and the decoder must not: even an eighth each way is 8125
  // by 8125, some 66 million pixels.
  setJpegSize(j, 65000, 65000);
  EXPECT_EQ(vcl::jpegSize(j), (PictureSize{65000, 65000}));
  EXPECT_THROW(vcl::decodeJpeg(j, 100, 100), EInvalidGraphic);
}

TEST(GifSize, ReadsTheLogicalScreen) {
  EXPECT_EQ(vcl::gifSize(samples::gif(20, 10)), (PictureSize{20, 10}));
  EXPECT_EQ(vcl::gifSize(samples::gif(33, 17, true)), (PictureSize{33, 17}));
}

TEST(GifSize, RefusesAFileCutShort) {
  auto g = samples::gif(64, 64);
  ASSERT_GT(g.size(), 40u);
  // 30 bytes end just before the first compressed data. Three bytes off the end take the trailer,
  // the block terminator and a byte the frame needs.
  for (std::size_t keep : {std::size_t{0}, std::size_t{5}, std::size_t{12}, std::size_t{30}, g.size() - 3})
    EXPECT_THROW(vcl::gifSize(cut(g, keep)), EInvalidGraphic) << keep;
  // Without the trailer byte alone the frame is whole.
  EXPECT_EQ(vcl::gifSize(cut(g, g.size() - 1)), (PictureSize{64, 64}));
}

TEST(DecodeGifFirstFrame, PaintsTheFrameOnTheScreen) {
  for (bool interlaced : {false, true}) {
    vcl::Pixels p = vcl::decodeGifFirstFrame(samples::gif(20, 10, interlaced), 0xFFFFFF);
    ASSERT_EQ(p.width, 20);
    ASSERT_EQ(p.height, 10);
    EXPECT_EQ(p.rgb[0], 0xFF0000u);
    EXPECT_EQ(p.rgb[9 * 20 + 19], 0x0000FFu);
  }
}

TEST(DecodeGifFirstFrame, RefusesAHugeScreenWithoutAllocatingIt) {
  auto g = samples::gif(4, 4);
  g[6] = g[7] = g[8] = g[9] = 0xFF;  // 65535 x 65535
  EXPECT_EQ(vcl::gifSize(g), (PictureSize{65535, 65535}));
  EXPECT_THROW(vcl::decodeGifFirstFrame(g, 0), EInvalidGraphic);
  // A small screen with a vast frame on it.
  auto frame = samples::gif(4, 4);
  std::size_t descriptor = 13 + 6;  // header, screen, two-colour table
  ASSERT_EQ(frame[descriptor], 0x2C);
  // These bytes are the frame's width and height. The screen still says 4 by 4, so a check of the
  // screen alone would let the frame through.
  frame[descriptor + 5] = frame[descriptor + 6] = frame[descriptor + 7] = frame[descriptor + 8] = 0xFF;
  EXPECT_THROW(vcl::decodeGifFirstFrame(frame, 0), EInvalidGraphic);
}

}  // namespace
