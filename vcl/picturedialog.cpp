// The picture dialog's preview: the system's explorer-style open dialog,
// widened by a hook, with the picture under the cursor drawn scaled to fit
// a square beside the file list. The hook runs inside the system's dialog
// procedure, so nothing it does may throw past it.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "vcl/dialogs.h"
#include "vcl/picturecodecs.h"
#include "vcl/picturefile.h"

namespace vcl {

namespace {

constexpr int kPreviewSide = 200;  // pixels
constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;
constexpr int kPreviewId = 0x5301;
constexpr int kSizeLabelId = 0x5302;

// One picture as it is shown: decoded pixels (JPEG, GIF), or the
// platform's own object (bitmap, icon, metafile).
struct Shown {
  PictureSize size;
  Pixels pixels;
  BitmapHandle bitmap;
  IconHandle icon;
  EnhMetafileHandle metafile;
};

std::uint32_t rgbOf(COLORREF colour) {
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

std::unique_ptr<Shown> loadShown(const String& path) {
  PictureKind kind = pictureKindOf(path);
  auto shown = std::make_unique<Shown>();
  if (readAsItGoes(kind)) {
    // The loader's own checks first: a file that does not load shows
    // nothing. The decoding then holds only its scaled-down output.
    shown->size = pictureSize(path, kind);
    FileSource source(path);
    shown->pixels = kind == PictureKind::Jpeg ? decodeJpeg(source, kPreviewSide, kPreviewSide)
                                              : decodeGifFirstFrame(source, rgbOf(GetSysColor(COLOR_BTNFACE)));
    source.raiseIfFailed();
    return shown;
  }
  PictureFile file = readPictureFile(path, kind);
  shown->size = pictureSize(file, kind);
  switch (kind) {
    case PictureKind::Jpeg:
    case PictureKind::Gif:
      break;
    case PictureKind::Bitmap:
      if (static_cast<std::int64_t>(shown->size.width) * shown->size.height > kMaxDecodedPixels)
        throw EInvalidGraphic("The bitmap is too large to show");
      shown->bitmap.reset(static_cast<HBITMAP>(
          LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
      if (!shown->bitmap) throw EInvalidGraphic("The bitmap is not valid");
      break;
    case PictureKind::Icon:
      shown->icon = iconFromFile(file);
      break;
    case PictureKind::Metafile:
    case PictureKind::EnhMetafile:
      shown->metafile = enhMetafileFromFile(file, kind);
      break;
    case PictureKind::None:
      break;
  }
  return shown;
}

// The picture's rectangle in box: scaled down to fit with its proportions
// kept, never enlarged, centred.
RECT fitted(const RECT& box, PictureSize size) {
  int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  int width = size.width, height = size.height;
  if (width > boxWidth || height > boxHeight) {
    if (static_cast<std::int64_t>(width) * boxHeight > static_cast<std::int64_t>(height) * boxWidth) {
      height = std::max(1, MulDiv(height, boxWidth, width));
      width = boxWidth;
    } else {
      width = std::max(1, MulDiv(width, boxHeight, height));
      height = boxHeight;
    }
  }
  int left = box.left + (boxWidth - width) / 2, top = box.top + (boxHeight - height) / 2;
  return {left, top, left + width, top + height};
}

void drawShown(HDC dc, const RECT& box, const Shown& shown) {
  RECT r = fitted(box, shown.size);
  int width = r.right - r.left, height = r.bottom - r.top;
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  if (!shown.pixels.rgb.empty()) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shown.pixels.width;
    info.bmiHeader.biHeight = -shown.pixels.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, r.left, r.top, width, height, 0, 0, shown.pixels.width, shown.pixels.height,
                  shown.pixels.rgb.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  } else if (shown.bitmap) {
    MemoryDc memory(CreateCompatibleDC(dc));
    SelectedObject selected(memory.get(), shown.bitmap.get());
    StretchBlt(dc, r.left, r.top, width, height, memory.get(), 0, 0, shown.size.width, shown.size.height, SRCCOPY);
  } else if (shown.icon) {
    DrawIconEx(dc, r.left, r.top, shown.icon.get(), width, height, 0, nullptr, DI_NORMAL);
  } else if (shown.metafile) {
    PlayEnhMetaFile(dc, shown.metafile.get(), &r);
  }
}

// What the hook keeps for one run of the dialog.
struct Preview {
  std::unique_ptr<Shown> shown;
  String path;
};

Preview* previewOf(HWND hook) { return reinterpret_cast<Preview*>(GetWindowLongPtrA(hook, GWLP_USERDATA)); }

// Widens the dialog and lays the preview out in the new strip on its right.
void layOut(HWND hook) {
  HWND dialog = GetParent(hook);
  RECT outer, client;
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &client);
  int strip = kPreviewSide + 2 * kMargin;
  // Widened about its centre, and kept on the screen's work area.
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int width = outer.right - outer.left + strip;
  int left = std::max<int>(work.left, std::min<int>(outer.left - strip / 2, work.right - width));
  SetWindowPos(dialog, nullptr, left, outer.top, width, outer.bottom - outer.top, SWP_NOZORDER);
  SetWindowPos(hook, HWND_TOP, client.right, 0, strip, client.bottom, 0);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HWND frame = CreateWindowExA(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, kMargin,
                               kMargin, kPreviewSide, kPreviewSide, hook, reinterpret_cast<HMENU>(kPreviewId),
                               nullptr, nullptr);
  HWND label = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTER, kMargin,
                               2 * kMargin + kPreviewSide, kPreviewSide, kLabelHeight, hook,
                               reinterpret_cast<HMENU>(kSizeLabelId), nullptr, nullptr);
  SendMessageA(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void selectionChanged(HWND hook, Preview& preview) {
  char path[MAX_PATH * 4] = {};
  LRESULT length = SendMessageA(GetParent(hook), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
  String now = length > 0 && static_cast<size_t>(length) <= sizeof path ? String(path) : String();
  if (now == preview.path) return;
  preview.path = now;
  preview.shown.reset();
  String caption;
  if (!now.empty() && !(GetFileAttributesA(now.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) {
    try {
      preview.shown = loadShown(now);
      caption = std::to_string(preview.shown->size.width) + " x " + std::to_string(preview.shown->size.height);
    } catch (const std::exception&) {
      caption = "(no preview)";
    }
  }
  SetDlgItemTextA(hook, kSizeLabelId, caption.c_str());
  InvalidateRect(GetDlgItem(hook, kPreviewId), nullptr, TRUE);
}

void drawItem(const DRAWITEMSTRUCT& item, const Preview& preview) {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (!preview.shown) return;
  RECT box = item.rcItem;
  InflateRect(&box, -2, -2);
  drawShown(item.hDC, box, *preview.shown);
}

UINT_PTR CALLBACK previewHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  try {
    switch (message) {
      case WM_INITDIALOG:
        SetWindowLongPtrA(hook, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Preview));
        return TRUE;
      case WM_NOTIFY: {
        Preview* preview = previewOf(hook);
        const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (!preview) return FALSE;
        if (notify->hdr.code == CDN_INITDONE) layOut(hook);
        if (notify->hdr.code == CDN_SELCHANGE || notify->hdr.code == CDN_FOLDERCHANGE)
          selectionChanged(hook, *preview);
        return FALSE;
      }
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Preview* preview = previewOf(hook);
        if (!preview || item->CtlID != kPreviewId) return FALSE;
        drawItem(*item, *preview);
        return TRUE;
      }
      case WM_DESTROY:
        delete previewOf(hook);
        SetWindowLongPtrA(hook, GWLP_USERDATA, 0);
        return FALSE;
    }
  } catch (...) {
    // A preview that cannot be made leaves the dialog as it is.
  }
  return FALSE;
}

void addPicturePreview(OPENFILENAMEA& ofn) {
  ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
  // The strip is laid out once, beside the dialog's size at the start.
  ofn.Flags &= ~static_cast<DWORD>(OFN_ENABLESIZING);
  ofn.lpfnHook = previewHook;
}

}  // namespace

TOpenPictureDialog::TOpenPictureDialog() : TOpenDialog(FileDialogKind::OpenPicture) {
  setPictureDialogHook(addPicturePreview);
}

}  // namespace vcl
