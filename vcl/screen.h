// The screen: the cursor of the whole application, custom cursors by
// number, the screen's size.
#pragma once

#include <windows.h>

#include <map>

#include "vcl/graphics.h"

namespace vcl {

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  // Shows the cursor at once over every window of the application.
  void setCursor(TCursor cursor);

  // The cursor handle for a number: the custom ones added by the program,
  // else the system's own for the standard numbers.
  HCURSOR Cursors(TCursor number) const;
  void setCursors(TCursor number, HCURSOR handle);
  bool HasCursor(TCursor number) const;

  int Width() const;
  int Height() const;

 private:
  TCursor cursor_ = crDefault;
  std::map<TCursor, HCURSOR> custom_;
};

extern TScreen Screen;

}  // namespace vcl
