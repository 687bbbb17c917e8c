// Colours, fonts, cursors and pictures.
#pragma once

#include <cstdint>
#include <memory>

#include "vcl/sysutils.h"

namespace vcl {

// 0x00BBGGRR, as Windows' COLORREF; values with the top bit set name a
// system colour (0x80000000 | COLOR_xxx).
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);

// The RGB value a colour shows as (system colours resolved).
std::uint32_t ColorToRGB(TColor color);

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;

// A font as the layouts give it: the face, the character height in pixels
// (a VCL Height of -h), bold, underline and colour.
struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  bool underline = false;
  TColor color = clWindowText;

  bool operator==(const FontSpec&) const = default;
};

enum class PictureKind { None, Bitmap, Jpeg, Gif, Icon, Metafile, EnhMetafile };

// The picture object: the kind is chosen by the file's extension without
// regard to case (bmp, jpg, jpeg, gif, ico, wmf, emf). LoadFromFile raises
// for any other extension and for content it cannot read, and then keeps
// the picture it held before.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;
  void LoadFromFile(const String& path);
  int Width() const { return width_; }
  int Height() const { return height_; }
  PictureKind Kind() const { return kind_; }
  bool Empty() const { return kind_ == PictureKind::None; }

 private:
  PictureKind kind_ = PictureKind::None;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vcl
