/*
 * Creates the program's forms before each test, takes them down after it, and drives them with
 * window messages. Quit requests are dropped at both ends, so that one test's leftover does not
 * end another test's loop. The timed run shares one flag with its timer callback, which posts the
 * quit that stops the loop.
 */
#include "tests/support/program_fixture.h"

#include <windows.h>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/program.h"
#include "maker/rootform.h"
#include "vcl/app.h"
#include "vcl/screen.h"

namespace testing_support {

void ProgramTest::SetUp() {
  dropQuitRequests();
  createprogram();
  vcl::Application.setExeName(programFile());
}

void ProgramTest::TearDown() {
  vcl::Screen.setCursor(vcl::crDefault);
  vcl::Application.DestroyForms();
  // Cleared after DestroyForms, so that the globals do not go on pointing at this test's forms.
  pfmain = nullptr;
  optmenu = nullptr;
  rootdlg = nullptr;
  dropQuitRequests();
}

void ProgramTest::copyProgramFile() const {
  char self[MAX_PATH + 1];
  GetModuleFileNameA(nullptr, self, sizeof self);
  if (!CopyFileA(self, programFile().c_str(), FALSE)) throw std::runtime_error("cannot copy " + std::string(self));
}

void ProgramTest::pump() { vcl::Application.ProcessMessages(); }

namespace {

bool timedOut = false;

void CALLBACK endLoop(HWND, UINT, UINT_PTR, DWORD) {
  timedOut = true;
  PostQuitMessage(0);
}

}  // namespace

bool ProgramTest::runWithTimeLimit(unsigned milliseconds) {
  timedOut = false;
  UINT_PTR timer = SetTimer(nullptr, 0, milliseconds, endLoop);
  vcl::Application.Run();
  KillTimer(nullptr, timer);
  return !timedOut;
}

void ProgramTest::typeText(vcl::TWinControl& control, const std::string& text) {
  control.SetFocus();
  // Both ends of the selection lie far past the text, which puts the caret at its end, so the
  // characters are appended.
  SendMessageA(control.Handle(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
  for (char c : text) SendMessageA(control.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

}  // namespace testing_support
