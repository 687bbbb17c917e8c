// Reading picture files from disk for the loader and the picture dialog's
// preview, and the platform's own readers of icons and metafiles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/handles.h"
#include "vcl/pictureformats.h"

namespace vcl {

struct IconTraits {
  static HICON invalid() { return nullptr; }
  static void close(HICON h) { DestroyIcon(h); }
};
struct EnhMetafileTraits {
  static HENHMETAFILE invalid() { return nullptr; }
  static void close(HENHMETAFILE h) { DeleteEnhMetaFile(h); }
};
using IconHandle = UniqueHandle<HICON, IconTraits>;
using EnhMetafileHandle = UniqueHandle<HENHMETAFILE, EnhMetafileTraits>;

// Pictures whose whole content is read (all kinds but bitmaps) are refused
// above this size rather than read into memory.
constexpr std::uint64_t kMaxPictureFile = 64u * 1024 * 1024;

struct PictureFile {
  std::vector<std::uint8_t> bytes;  // the whole file, or a bitmap's headers
  std::uint64_t size = 0;           // the file's length
};

// The bytes of the picture at path that its kind needs: a bitmap's first
// bytes (its headers), any other kind whole. Raises EFOpenError when the
// file cannot be opened, EInvalidGraphic when it is too large.
PictureFile readPictureFile(const String& path, PictureKind kind);

// The screen's pixels per inch, at which a placeable metafile is sized.
int screenDpi();

// Checks the picture through the platform's own reader and gives its size;
// raises EInvalidGraphic when it does not read. For kinds the platform
// does not read (JPEG, GIF, BMP) the pure readers alone decide.
PictureSize pictureSize(const PictureFile& file, PictureKind kind);

// The first image of an icon file as the platform reads it.
IconHandle iconFromFile(const PictureFile& file);
// A metafile of either kind as an enhanced metafile, as the platform reads it.
EnhMetafileHandle enhMetafileFromFile(const PictureFile& file, PictureKind kind);

}  // namespace vcl
