#include "vcl/app.h"

#include <commctrl.h>

#include "vcl/responder.h"
#include "vcl/windowing.h"

namespace vcl {

TApplication Application;

void TApplication::Initialize() {
  registerWindowClasses();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  if (!handle_) {
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kApplicationClass, title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) RaiseLastWin32Error();
    handle_.reset(window);
  }
  char path[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // When the buffer is too small the call returns its full size, so a cut path is dropped and
  // exeName_ stays empty; a failure returns 0 and ends the same way.
  exeName_.assign(path, length < sizeof path ? length : 0);
  terminated_ = false;
}

void TApplication::setTitle(const String& title) {
  title_ = title;
  if (handle_) SetWindowTextA(handle_.get(), title.c_str());
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_ && HandleMessage()) {
  }
}

void TApplication::Terminate() { PostQuitMessage(0); }

// The loop takes and dispatches messages as Unicode: a character typed
// into an edit box (a Unicode window) reaches it whole, where the ANSI
// calls would turn it into '?' first. The system still converts the
// messages of the ANSI windows for them.
bool TApplication::HandleMessage() {
  MSG msg;
  BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    terminated_ = true;
    return false;
  }
  dispatch(msg);
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      return;
    }
    dispatch(msg);
  }
}

void TApplication::dispatch(MSG& msg) {
  // The dialog manager gives the forms Tab, the arrow keys among radio
  // buttons, and Esc as IDCANCEL.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (formOfWindow(root) && IsDialogMessageW(root, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    forms_.back()->destroyWindow();
    forms_.pop_back();
  }
  mainForm_ = nullptr;
}

int TApplication::MessageBox(const String& text, const String& caption, unsigned flags) {
  return responder().messageBox({text, caption, flags});
}

void TApplication::HandleException(const std::exception& e) {
  try {
    MessageBox(e.what(), title_, MB_OK | MB_ICONSTOP);
  } catch (...) {
    // The report itself failed: there is nobody left to tell.
  }
}

void TApplication::HandleCurrentException() {
  try {
    // Rethrows the exception being handled to find its type, so call this only inside a catch
    // block; elsewhere a bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(Exception("An unknown error occurred"));
  }
}

void ShowMessage(const String& text) { Application.MessageBox(text, Application.Title(), MB_OK); }

}  // namespace vcl
