#include <windows.h>

#include <shellapi.h>

#include "mail/delivery.h"

void openmailto(HWND owner, const vcl::String& subject, const vcl::String& body) {
  // Nothing is encoded here: the caller writes its own escapes.
  vcl::String address = "mailto:?subject=" + subject + "&body=" + body;
  ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
