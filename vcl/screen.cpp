/*
 * Keeps the application's cursor number and a table of custom cursors, and applies a change of
 * cursor at once. Lookup goes to the custom table first and then to the system's cursors.
 */
#include "vcl/screen.h"

namespace vcl {

TScreen Screen;

namespace {

// The system cursors behind the standard numbers.
LPCSTR standardCursor(TCursor number) {
  switch (number) {
    case crDefault:
    case crArrow:
      return IDC_ARROW;
    case crHourGlass:
      return IDC_WAIT;
    case -3:
      return IDC_CROSS;
    case -4:
      return IDC_IBEAM;
    case -21:
      return IDC_HAND;
    default:
      // Null marks a number without a system cursor: Cursors then falls back to the arrow, while
      // HasCursor reports false.
      return nullptr;
  }
}

}  // namespace

void TScreen::setCursor(TCursor cursor) {
  cursor_ = cursor;
  if (cursor != crDefault) {
    SetCursor(Cursors(cursor));
    return;
  }
  // Back to each window's own cursor: ask the window under the pointer, as
  // the system does when the mouse moves.
  POINT point;
  if (!GetCursorPos(&point)) return;
  HWND window = WindowFromPoint(point);
  // Only a window of this thread is asked; any other gets the plain arrow.
  if (window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    // WM_SETCURSOR carries the hit-test code in its low word, so the window is asked for that
    // first.
    LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
}

HCURSOR TScreen::Cursors(TCursor number) const {
  auto found = custom_.find(number);
  if (found != custom_.end()) return found->second;
  LPCSTR id = standardCursor(number);
  return LoadCursorA(nullptr, id ? id : IDC_ARROW);
}

void TScreen::setCursors(TCursor number, HCURSOR handle) {
  // A null handle removes the entry, which brings a standard number back to its system cursor.
  // Nothing here destroys a handle.
  if (handle)
    custom_[number] = handle;
  else
    custom_.erase(number);
}

bool TScreen::HasCursor(TCursor number) const {
  return custom_.count(number) != 0 || standardCursor(number) != nullptr;
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace vcl
