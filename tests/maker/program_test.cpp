// The program's run around its start-up: the message loop, the forms
// released at the end, and a start-up that fails reported to the person.
#include "maker/program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/rootform.h"
#include "tests/support/scripted.h"
#include "tests/support/testing.h"
#include "vcl/app.h"

using namespace vcl;

namespace {

// What a start-up left behind, for the checks after the run.
HWND mainWindow = nullptr;
bool mainWindowShown = false;

void createAndWatch() {
  createprogram();
  mainWindow = pfmain->Handle();
  pfmain->OnShow = [](TObject*) { mainWindowShown = true; };
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::dropQuitRequests();
    mainWindow = nullptr;
    mainWindowShown = false;
    // Should a failed start-up run the loop all the same, this ends it.
    Application.Terminate();
  }
  void TearDown() override {
    Application.DestroyForms();
    pfmain = nullptr;
    optmenu = nullptr;
    rootdlg = nullptr;
    testing_support::dropQuitRequests();
  }
  testing_support::ScriptedResponder person;
};

TEST_F(RunTest, TheProgramShowsItsWindowUntilTheLoopEndsThenReleasesItsForms) {
  EXPECT_EQ(runprogram(createAndWatch), 0);
  EXPECT_TRUE(mainWindowShown);
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_TRUE(person.messages().empty());
}

// Start-ups that fail at different points with different kinds of error:
// each is reported once in the application's error report, the loop does
// not run, the forms made so far are released, and the program ends with 1.
struct FailedStartUp {
  const char* what;
  void (*startup)();
  const char* reportBegins;
};

const FailedStartUp kFailures[] = {
    {"the main window cannot be made",
     [] {
       Application.Initialize();
       Application.setTitle("Carvelle");
       throw EWin32Error(ERROR_NOT_ENOUGH_MEMORY);
     },
     "Win32 Error.  Code: 8."},
    {"the forms stand, then the layer fails",
     [] {
       createAndWatch();
       throw EFOpenError("C:\\carvelle\\missing.bin");
     },
     "Cannot open file C:\\carvelle\\missing.bin"},
    {"a standard library error",
     [] {
       createAndWatch();
       throw std::length_error("vector too long");
     },
     "vector too long"},
    {"something that is no exception",
     [] {
       createAndWatch();
       throw 7;
     },
     "An unknown error occurred"},
};

TEST_F(RunTest, AStartUpThatFailsIsReportedAndEndsTheProgram) {
  for (const FailedStartUp& c : kFailures) {
    SCOPED_TRACE(c.what);
    const std::size_t reportsBefore = person.messages().size();
    mainWindow = nullptr;
    mainWindowShown = false;
    EXPECT_EQ(runprogram(c.startup), 1);
    ASSERT_EQ(person.messages().size(), reportsBefore + 1);
    const MessageBoxRequest& box = person.messages().back();
    EXPECT_EQ(box.text.rfind(c.reportBegins, 0), 0u) << box.text;
    EXPECT_EQ(box.caption, "Carvelle");
    EXPECT_EQ(box.flags, unsigned(MB_OK | MB_ICONSTOP));
    EXPECT_FALSE(mainWindowShown) << "the message loop ran";
    EXPECT_EQ(Application.MainForm(), nullptr);
    if (mainWindow) {
      EXPECT_FALSE(IsWindow(mainWindow)) << "the main window was left";
    }
    testing_support::dropQuitRequests();
    Application.Terminate();
  }
}

}  // namespace
