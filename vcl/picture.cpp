#include <algorithm>
#include <cstdint>
#include <new>

#include "vcl/graphics.h"
#include "vcl/picturecodecs.h"
#include "vcl/picturefile.h"

namespace vcl {

namespace {

// BITMAPFILEHEADER and the longest BITMAPINFOHEADER version, with room.
constexpr std::uint64_t kBitmapHeadBytes = 256;

// An enhanced metafile's size in pixels from its bounds, which are
// inclusive at both ends.
PictureSize boundsSize(HENHMETAFILE emf) {
  ENHMETAHEADER header{};
  if (!GetEnhMetaFileHeader(emf, sizeof header, &header)) throw EInvalidGraphic("The metafile is not valid");
  // With inclusive bounds, left 0 and right 99 make 100 pixels. Bounds of 0 and -1 make 0, which
  // the next check turns away.
  PictureSize size{header.rclBounds.right - header.rclBounds.left + 1,
                   header.rclBounds.bottom - header.rclBounds.top + 1};
  if (size.width <= 0 || size.height <= 0) throw EInvalidGraphic("The metafile has no size");
  return size;
}

}  // namespace

bool readAsItGoes(PictureKind kind) { return kind == PictureKind::Jpeg || kind == PictureKind::Gif; }

FileSource::FileSource(const String& path)
    : file_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
  if (!file_) throw EFOpenError(path);
}

std::size_t FileSource::read(std::uint8_t* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count && error_ == 0) {
    DWORD got = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 20));
    if (!ReadFile(file_.get(), into + done, chunk, &got, nullptr)) {
      error_ = GetLastError();
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void FileSource::skip(std::uint64_t count) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(std::min<std::uint64_t>(count, INT64_MAX));
  // Past the end the next read gives nothing, as the end itself does.
  if (!SetFilePointerEx(file_.get(), distance, nullptr, FILE_CURRENT)) error_ = GetLastError();
}

void FileSource::raiseIfFailed() const {
  if (error_) throw EWin32Error(error_);
}

PictureFile readPictureFile(const String& path, PictureKind kind) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw EFOpenError(path);
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file.get(), &length)) throw EFOpenError(path);
  PictureFile picture;
  picture.size = static_cast<std::uint64_t>(length.QuadPart);
  std::uint64_t wanted = picture.size;
  if (kind == PictureKind::Bitmap) wanted = std::min(wanted, kBitmapHeadBytes);
  try {
    if (wanted > picture.bytes.max_size()) throw std::bad_alloc();
    picture.bytes.resize(static_cast<std::size_t>(wanted));
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic("The picture file is too large to be read into memory");
  }
  std::size_t done = 0;
  while (done < picture.bytes.size()) {
    DWORD got = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(picture.bytes.size() - done, 1u << 20));
    if (!ReadFile(file.get(), picture.bytes.data() + done, chunk, &got, nullptr)) throw EFOpenError(path);
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  picture.bytes.resize(done);
  if (kind != PictureKind::Bitmap) picture.size = done;
  return picture;
}

int screenDpi() {
  WindowDc screen(nullptr);
  int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
  // Callers divide by this value, so a failed query must not give 0.
  return dpi > 0 ? dpi : 96;
}

// The two zero sizes in the call keep the image's own width and height.
IconHandle iconFromFile(const PictureFile& file) {
  IconImage image = iconFirstImage(file.bytes);
  // 0x00030000: the icon format version that CreateIconFromResourceEx expects.
  IconHandle icon(CreateIconFromResourceEx(const_cast<BYTE*>(file.bytes.data() + image.offset),
                                           static_cast<DWORD>(image.length), TRUE, 0x00030000, 0, 0,
                                           LR_DEFAULTCOLOR));
  if (!icon) throw EInvalidGraphic("The icon's image is not valid");
  return icon;
}

EnhMetafileHandle enhMetafileFromFile(const PictureFile& file, PictureKind kind) {
  if (kind == PictureKind::EnhMetafile) {
    EnhMetafileImage image = enhMetafileImage(file.bytes);
    EnhMetafileHandle emf(SetEnhMetaFileBits(static_cast<UINT>(image.length), file.bytes.data()));
    if (!emf) throw EInvalidGraphic("The enhanced metafile is not valid");
    return emf;
  }
  // One value serves both directions, pixels and 0.01 mm. At 96 dpi, a width of 96 pixels becomes
  // 96 * 2540 / 96 = 2540, one inch.
  int dpi = screenDpi();
  MetafileImage image = metafileImage(file.bytes, dpi);
  // A placeable metafile plays into its bounding box, given in 0.01 mm.
  METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(image.size.width, 2540, dpi), MulDiv(image.size.height, 2540, dpi),
                       nullptr};
  EnhMetafileHandle emf(SetWinMetaFileBits(static_cast<UINT>(image.length), file.bytes.data() + image.offset, nullptr,
                                           image.placeable ? &picture : nullptr));
  if (!emf) throw EInvalidGraphic("The metafile is not valid");
  return emf;
}

PictureSize pictureSize(const PictureFile& file, PictureKind kind) {
  switch (kind) {
    case PictureKind::Bitmap:
      return bitmapSize(file.bytes, file.size);
    case PictureKind::Jpeg:
      return jpegSize(file.bytes);
    case PictureKind::Gif:
      return gifSize(file.bytes);
    case PictureKind::Icon:
      // Called for its exception alone; the temporary icon is freed at the end of the statement.
      iconFromFile(file);
      return iconFirstImage(file.bytes).size;
    case PictureKind::Metafile: {
      EnhMetafileHandle emf = enhMetafileFromFile(file, kind);
      MetafileImage image = metafileImage(file.bytes, screenDpi());
      // A size stated by the file wins; otherwise the bounds of the converted metafile serve, so
      // emf must still be alive here.
      return image.sized ? image.size : boundsSize(emf.get());
    }
    case PictureKind::EnhMetafile:
      enhMetafileFromFile(file, kind);
      return enhMetafileImage(file.bytes).size;
    case PictureKind::None:
      break;
  }
  // PictureKind::None ends here too, so a successful load never leaves the picture empty.
  throw EInvalidGraphic("Unknown picture kind");
}

PictureSize pictureSize(const String& path, PictureKind kind) {
  if (!readAsItGoes(kind)) return pictureSize(readPictureFile(path, kind), kind);
  FileSource source(path);
  PictureSize size = kind == PictureKind::Jpeg ? jpegSize(source) : gifSize(source);
  source.raiseIfFailed();
  return size;
}

void TPicture::LoadFromFile(const String& path) {
  PictureKind kind = pictureKindOf(path);
  PictureSize size = pictureSize(path, kind);
  // Only a picture that read whole replaces the one held before.
  kind_ = kind;
  width_ = size.width;
  height_ = size.height;
}

}  // namespace vcl
