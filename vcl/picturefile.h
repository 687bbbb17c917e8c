// Reading picture files from disk for the loader and the picture dialog's
// preview, and the platform's own readers of icons and metafiles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/handles.h"
#include "vcl/picturecodecs.h"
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

// JPEG and GIF are read as they go; the other kinds whole (the platform's
// readers of icons and metafiles take the whole file), or a bitmap's
// headers alone.
bool readAsItGoes(PictureKind kind);

// A picture file read in order through the platform's file routines.
class FileSource : public ByteSource {
 public:
  // Raises EFOpenError when the file cannot be opened.
  explicit FileSource(const String& path);
  // A failed read ends the bytes; raiseIfFailed names the system's reason.
  std::size_t read(std::uint8_t* into, std::size_t count) override;
  void skip(std::uint64_t count) override;
  void raiseIfFailed() const;

 private:
  FileHandle file_;
  unsigned long error_ = 0;
};

struct PictureFile {
  std::vector<std::uint8_t> bytes;  // the whole file, or a bitmap's headers
  std::uint64_t size = 0;           // the file's length
};

// The bytes of the picture at path that its kind needs: a bitmap's first
// bytes (its headers), any other kind whole. Raises EFOpenError when the
// file cannot be opened, EInvalidGraphic when there is no memory for it.
PictureFile readPictureFile(const String& path, PictureKind kind);

// The screen's pixels per inch, at which a placeable metafile is sized.
int screenDpi();

// Checks the picture at path as the loader does and gives its size; raises
// EInvalidGraphic when it does not read. JPEG and GIF are read as they go,
// so their size is not bounded by memory.
PictureSize pictureSize(const String& path, PictureKind kind);

// The same for a kind read whole, through the platform's own reader where
// it has one; for kinds the platform does not read (JPEG, GIF, BMP) the
// pure readers alone decide.
PictureSize pictureSize(const PictureFile& file, PictureKind kind);

// The first image of an icon file as the platform reads it.
IconHandle iconFromFile(const PictureFile& file);
// A metafile of either kind as an enhanced metafile, as the platform reads it.
EnhMetafileHandle enhMetafileFromFile(const PictureFile& file, PictureKind kind);

}  // namespace vcl
