// The application object: title, forms, message loop, message boxes and
// the report of an exception that escapes an event handler.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "vcl/forms.h"

namespace vcl {

class TApplication {
 public:
  // Registers the window classes and makes the hidden application window.
  void Initialize();

  const String& Title() const { return title_; }
  void setTitle(const String& title);

  // Constructs a form, creates its window (OnCreate runs) and keeps it; the
  // first form created becomes the main form.
  template <typename F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = reference;
    reference->createWindow();
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form, then dispatches messages until the main form
  // closes or Terminate is called.
  void Run();
  // A quit request: the loop ends once the current handler has returned.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Runs the messages that are waiting, then returns.
  void ProcessMessages();
  // Waits for one message and dispatches it; false once the quit request
  // has arrived (Terminated is then set).
  bool HandleMessage();
  // Dispatches one message: the keyboard interface of the forms (Tab, Esc)
  // first.
  void dispatch(MSG& msg);
  // Releases every form, last created first.
  void DestroyForms();

  // Modal box through the responder; flags as MessageBoxA's; returns the
  // button pressed (IDOK, IDYES, IDNO, ...).
  int MessageBox(const String& text, const String& caption, unsigned flags);

  // The default report of an exception that escaped an event handler.
  void HandleException(const std::exception& e);
  void HandleCurrentException();

  // The hidden application window.
  HWND Handle() const { return handle_.get(); }

  // The full path of the program's own file. Tests may point it at a copy.
  const String& ExeName() const { return exeName_; }
  void setExeName(const String& path) { exeName_ = path; }

 private:
  String title_;
  String exeName_;
  WindowHandle handle_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication Application;

// A modal box with the text and an OK button, captioned with the title.
void ShowMessage(const String& text);

}  // namespace vcl
