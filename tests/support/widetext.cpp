/*
 * Carries UTF-16 text into edit boxes by three routes and reads it back without passing through
 * the code page. Typing posts WM_CHAR and pumps the queue, pasting goes through the real
 * clipboard, and pressing uses SendInput and polls windowText until the characters show up. The
 * ASSERT macros return only from the helper, so a caller goes on after a failure.
 */
#include "tests/support/widetext.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "vcl/app.h"

namespace testing_support {

std::wstring wide(const std::string& ansi) {
  // One UTF-16 unit per byte is enough room; double-byte characters need less, so the text is cut
  // to the converted length.
  std::wstring text(ansi.size(), L'\0');
  int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(),
                                   static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

std::wstring windowText(const vcl::TWinControl& control) {
  int length = GetWindowTextLengthW(control.Handle());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(control.Handle(), text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void typeWide(vcl::TWinControl& box, const std::wstring& text) {
  for (wchar_t c : text) ASSERT_TRUE(PostMessageW(box.Handle(), WM_CHAR, c, 1));
  vcl::Application.ProcessMessages();
}

void pasteWide(vcl::TWinControl& box, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(box.Handle()));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(chars, text.size());
  chars[text.size()] = L'\0';
  GlobalUnlock(memory);
  // Once this succeeds the system owns the memory, so it is not freed here.
  EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, memory));
  CloseClipboard();
  SendMessageW(box.Handle(), WM_PASTE, 0, 0);
}

void pressWide(vcl::TWinControl& box, const std::wstring& text) {
  box.SetFocus();
  ASSERT_TRUE(box.Focused());
  std::vector<INPUT> keys;
  for (wchar_t c : text)
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the scan code field carries the UTF-16 unit and the virtual key
      // stays 0.
      key.ki.wScan = c;
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  ASSERT_EQ(SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)), keys.size());
  // The keys reach the queue through the system: wait until the last
  // character is in the box.
  for (int i = 0; i < 200; ++i) {
    vcl::Application.ProcessMessages();
    std::wstring now = windowText(box);
    // Only the end is compared, since the box may have held text before; the caret must therefore
    // stand at the end.
    if (now.size() >= text.size() && now.compare(now.size() - text.size(), text.size(), text) == 0) return;
    Sleep(10);
  }
  ADD_FAILURE() << "the key presses did not reach the box";
}

}  // namespace testing_support
