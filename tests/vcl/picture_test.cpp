// TPicture::LoadFromFile over small real files of every kind in a
// temporary folder: the size it reports, and a failed load keeping the
// picture held before.
#include <gtest/gtest.h>

#include "tests/support/picturesamples.h"
#include "tests/support/testing.h"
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
