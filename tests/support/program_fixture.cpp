#include "tests/support/program_fixture.h"

#include <windows.h>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/program.h"
#include "maker/rootform.h"
#include "vcl/app.h"
#include "vcl/screen.h"

namespace testing_support {

namespace {

// A quit request left by a test that closed the main window without
// running the loop would end the next test's loop at once.
void dropQuitRequests() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace

void ProgramTest::SetUp() {
  dropQuitRequests();
  createprogram();
  vcl::Application.setExeName(programFile());
}

void ProgramTest::TearDown() {
  vcl::Screen.setCursor(vcl::crDefault);
  vcl::Application.DestroyForms();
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

}  // namespace testing_support
