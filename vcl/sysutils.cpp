#include "vcl/sysutils.h"

#include <windows.h>

#include <cstdio>

namespace vcl {
namespace {

String win32ErrorText(unsigned long code) {
  if (code == 0) return "A Win32 API function failed";
  char head[64];
  std::snprintf(head, sizeof head, "Win32 Error.  Code: %ld.\n", static_cast<long>(code));
  return head + SysErrorMessage(code);
}

}  // namespace

EWin32Error::EWin32Error(unsigned long code) : Exception(win32ErrorText(code)), code_(code) {}

String SysErrorMessage(unsigned long code) {
  char* buffer = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
          FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  // The buffer stays null when the system has no text, which gives an empty string.
  String text(buffer ? buffer : "", buffer ? length : 0);
  // FormatMessage allocated the buffer, so it is freed here once copied.
  if (buffer) LocalFree(buffer);
  // Without the unsigned cast, ANSI letters above 127 could be negative and be trimmed as if they
  // were blanks.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

String SystemReason(unsigned long code) {
  String text = SysErrorMessage(code);
  return text.empty() ? "System error code " + std::to_string(code) : text;
}

std::wstring CodePageToWide(const String& text) {
  if (text.empty()) return {};
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

bool WideToCodePage(const std::wstring& wide, String& text) {
  text.clear();
  if (wide.empty()) return true;
  BOOL lost = FALSE;
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, &lost);
  text.assign(static_cast<size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, &lost);
  return !lost;
}

void RaiseLastWin32Error() { throw EWin32Error(GetLastError()); }

}  // namespace vcl
