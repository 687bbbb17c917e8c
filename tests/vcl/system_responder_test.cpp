// The system's own message box and file dialog behind the responder, with
// a timer playing the person: it finds the box on screen and answers it.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/systemdialogs.h"
#include "tests/support/testing.h"
#include "tests/support/widetext.h"
#include "tests/vcl/layer_fixture.h"
#include "vcl/dialogs.h"

using namespace vcl;
using testing_support::DialogStep;
using testing_support::DialogWalk;
using testing_support::wide;

namespace {

struct Seen {
  bool found = false;
  String text;
  HWND owner = nullptr;
  const char* caption = nullptr;
  const char* typed = nullptr;  // file dialogs: the name to type
  int filterEntries = 0;
  int ticks = 0;
};
// Shared by the tests and the timer callbacks, which get no pointer of the caller's. A test must
// reset it and set the caption before it starts the timer.
Seen seen;

// A box that never appears under the expected caption: cancel whatever
// dialog there is after a few seconds, so that the test fails, not hangs.
bool givenUp(UINT_PTR timer) {
  if (++seen.ticks < 100) return false;
  KillTimer(nullptr, timer);
  testing_support::cancelDialogs();
  return true;
}

void CALLBACK answerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowA("#32770", seen.caption);
  if (!box) {
    givenUp(timer);
    return;
  }
  KillTimer(nullptr, timer);
  seen.found = true;
  seen.owner = GetWindow(box, GW_OWNER);
  seen.text = testing_support::boxText(box);
  PostMessageA(box, WM_COMMAND, IDNO, 0);
}

void CALLBACK answerFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("#32770", seen.caption);
  if (!dialog) {
    givenUp(timer);
    return;
  }
  KillTimer(nullptr, timer);
  seen.found = true;
  HWND types = GetDlgItem(dialog, 0x470);  // cmb1: the filter entries
  if (types) seen.filterEntries = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  SetWindowTextA(testing_support::fileNameBox(dialog), seen.typed);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

class SystemResponderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    Application.setTitle("Layer Test");
    Application.CreateForm(main);
    seen = Seen{};
  }
  void TearDown() override { Application.DestroyForms(); }
  layer_test::SampleForm* main = nullptr;
};

TEST_F(SystemResponderTest, AMessageBoxIsOwnedByTheActiveWindow) {
  main->Show();
  seen.caption = "Uninstall Carvelle?";
  // Must be set before the call, which returns only when the box is closed; the box's own message
  // loop runs the timer.
  SetTimer(nullptr, 0, 50, answerBox);
  int button = Application.MessageBox("Are you sure?", "Uninstall Carvelle?", MB_YESNO);
  EXPECT_TRUE(seen.found);
  EXPECT_EQ(button, IDNO);
  EXPECT_EQ(seen.text, "Are you sure?");
  EXPECT_EQ(seen.owner, main->Handle());
}

TEST_F(SystemResponderTest, WithoutAnActiveWindowTheApplicationWindowOwnsIt) {
  // The form exists but was not shown, so there is no active window to own the box.
  seen.caption = "Carvelle Report";
  SetTimer(nullptr, 0, 50, answerBox);
  Application.MessageBox("Nothing is shown.", "Carvelle Report", MB_YESNO);
  EXPECT_TRUE(seen.found);
  EXPECT_EQ(seen.owner, Application.Handle());
}

TEST_F(SystemResponderTest, TheSaveDialogAppendsTheDefaultExtension) {
  // A missing extension is added, one already typed stays, and an empty default adds nothing. The
  // filter index must come back as it was set.
  struct Case {
    const char* typed;
    const char* defaultExt;
    int filterIndex;
    const char* chosen;
  } cases[] = {
      {"mypage", "htm", 1, "mypage.htm"},
      {"mypage.html", "htm", 1, "mypage.html"},
      {"mypage", "exe", 2, "mypage.exe"},
      {"mypage", "", 1, "mypage"},
  };
  testing_support::TempFolder folder;
  main->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TSaveDialog dialog;
    dialog.Title = "Finished Puzzle Path and Filename";
    dialog.Filter = "Web Pages (*.html,*.htm)|*.html;*.htm|Program Files (*.exe)|*.exe";
    dialog.DefaultExt = c.defaultExt;
    dialog.FilterIndex = c.filterIndex;
    // seen.typed points into this string, so it must live until Execute returns.
    String typed = folder / c.typed;
    // Also clears the tick count, which gives each case its full wait.
    seen = Seen{};
    seen.caption = "Finished Puzzle Path and Filename";
    seen.typed = typed.c_str();
    SetTimer(nullptr, 0, 100, answerFileDialog);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(seen.found);
    // The filter's four parts are two pairs of label and pattern, hence two entries.
    EXPECT_EQ(seen.filterEntries, 2);
    EXPECT_EQ(dialog.FileName, folder / c.chosen);
    EXPECT_EQ(dialog.FilterIndex, c.filterIndex);
  }
}

// A name outside the code page, typed into the system's own dialogs as it
// is: the open dialog finds the file and hands back '?' or a look-alike,
// the save dialog takes the name and would hand back a look-alike. Each is
// refused with one warning and the dialog comes again; nothing changes.
TEST_F(SystemResponderTest, TheSystemsDialogsRefuseANameOutsideTheCodePage) {
  testing_support::TempFolder folder;
  const std::wstring here = wide(folder.path());
  for (const wchar_t* name : {L"\u732B.jpg", L"\u0141\u00F3d\u017A.jpg", L"caf\u00E9.jpg"}) {
    HANDLE file = CreateFileW((here + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  struct Case {
    const char* label;
    bool save;
    std::wstring typed;
    const char* chosen;  // relative to the folder; null: refused
    const char* shown;   // the name in the warning
  };
  const Case cases[] = {
      {"open, Japanese", false, L"\u732B.jpg", nullptr, "?.jpg"},
      {"open, look-alikes", false, L"\u0141\u00F3d\u017A.jpg", nullptr, "L\xF3" "dz.jpg"},
      {"open, letters of the code page", false, L"caf\u00E9.jpg", "caf\xE9.jpg", nullptr},
      {"save, Japanese", true, L"\u732B.exe", nullptr, "?.exe"},
      {"save, look-alikes", true, L"\u0141\u00F3d\u017A.exe", nullptr, "L\xF3" "dz.exe"},
      {"save, letters of the code page", true, L"caf\u00E9.exe", "caf\xE9.exe", nullptr},
  };
  main->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TSaveDialog save;
    TOpenPictureDialog open;
    TOpenDialog& dialog = c.save ? static_cast<TOpenDialog&>(save) : open;
    dialog.Filter = "All (*.*)|*.*";
    dialog.DefaultExt = c.save ? "exe" : "";
    dialog.Options = c.save ? ofHideReadOnly | ofPathMustExist : ofHideReadOnly | ofPathMustExist | ofFileMustExist;
    dialog.FileName = "";
    std::vector<DialogStep> steps = {{DialogStep::TypeName, here + c.typed}};
    if (!c.chosen) steps.insert(steps.end(), {{DialogStep::ReadBox, L""}, {DialogStep::Cancel, L""}});
    DialogWalk person(steps);

    const bool confirmed = dialog.Execute();

    EXPECT_TRUE(person.finished()) << "every step found its window";
    EXPECT_EQ(confirmed, c.chosen != nullptr);
    if (c.chosen) {
      EXPECT_EQ(dialog.FileName, folder / c.chosen);
      EXPECT_TRUE(person.boxes().empty());
    } else {
      EXPECT_EQ(dialog.FileName, "");
      EXPECT_EQ(person.boxes(), std::vector<String>{String(c.save ? "Save As" : "Open") + "|" + folder / c.shown +
                                                "\nThe name holds characters that Layer Test cannot use.\nRename "
                                                "the file or its folder and try again."});
    }
  }
}

}  // namespace
