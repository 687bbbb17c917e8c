// Forms and controls of the layer, driven by real window messages.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tests/support/textsize.h"
#include "tests/vcl/layer_fixture.h"
#include "vcl/screen.h"

using namespace vcl;
using layer_test::LayerTest;
using testing_support::textSize;

namespace {

// Drives a sample form and its controls with window messages and with the layer's own calls, then
// compares what the layer reports with what the windows hold. The LayerTest fixture supplies the
// form as main and a scripted responder as person, which records message boxes and stands in for
// the user while a modal form is open. Tests usually attach their handlers first, show the form,
// act on it and count the events. Label clicks are sent to the parent's window, so pointIn gives a
// control's centre in its parent's coordinates.
LPARAM pointIn(const TControl& control) {
  return MAKELPARAM(control.Left() + control.Width() / 2, control.Top() + control.Height() / 2);
}

TEST_F(LayerTest, EditRaisesChangeOnlyWhenTheTextReallyChanges) {
  int changes = 0;
  main->box.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &main->box);
    ++changes;
  };
  main->Show();
  main->box.setText("start");
  // No change is counted, so this relies on the box already holding "start" when the form is
  // shown.
  EXPECT_EQ(changes, 0);
  main->box.setText("other");
  EXPECT_EQ(changes, 1);
  // Setting the same text straight on the window, bypassing setText, must not count as a change
  // either.
  SetWindowTextA(main->box.Handle(), "other");
  EXPECT_EQ(changes, 1);
  main->box.SetFocus();
  // Puts the caret after the five characters of "other", so the typed character is appended and
  // replaces nothing.
  SendMessageA(main->box.Handle(), EM_SETSEL, 5, 5);
  SendMessageA(main->box.Handle(), WM_CHAR, '!', 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(main->box.Text(), "other!");
}

TEST_F(LayerTest, SpinEditIsClampedBeforeTheClickedButtonActs) {
  int seen = 0;
  // Reads the value inside the handler, which shows whether the clamping came before the click
  // event or only after it.
  main->act.OnClick = [&](TObject*) { seen = main->count.Value(); };
  main->Show();
  // Click() as the program's own tests press a button, and a real click.
  for (bool real : {false, true}) {
    SCOPED_TRACE(real);
    main->count.SetFocus();
    SetWindowTextA(main->count.Handle(), "99");
    // While the box has the focus, the value is the typed number even outside the bounds 1 to 10.
    EXPECT_EQ(main->count.Value(), 99);
    // Reset in each round, so that the 10 seen in the first cannot satisfy the second.
    seen = 0;
    if (real)
      SendMessageA(main->act.Handle(), BM_CLICK, 0, 0);
    else
      main->act.Click();
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(main->count.Text(), "10");
  }
}

TEST_F(LayerTest, SpinEditArrowsStepWithinTheBounds) {
  main->Show();
  main->count.SetFocus();
  main->count.setValue(9);
  SendMessageA(main->count.Handle(), WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(main->count.Value(), 10);
  // Already at the upper bound, a further step up changes nothing.
  SendMessageA(main->count.Handle(), WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(main->count.Value(), 10);
  // A value set by the program is clamped at once, without waiting for the focus to leave: -3
  // becomes 1.
  main->count.setValue(-3);
  EXPECT_EQ(main->count.Text(), "1");
}

TEST_F(LayerTest, SpinEditReadsTextThatIsNoWholeNumberAsItsLowerBound) {
  // The focus never leaves the box here, so -2 and 2147483647 are returned unclamped. Leading
  // blanks and a plus sign are accepted, but "7 " is not a number and reads as 1. "99999999999x"
  // also gives the lower bound, not the upper one, because the trailing letter disqualifies it
  // whatever its size.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"7", 7}, {"  7", 7}, {"+7", 7}, {"-2", -2}, {"", 1}, {"7 ", 1}, {"7x", 1},
               {"x", 1}, {"-", 1}, {"99999999999x", 1}, {"2147483647", 2147483647}};
  for (const Case& c : cases) {
    main->count.setText(c.text);
    EXPECT_EQ(main->count.Value(), c.value) << '"' << c.text << '"';
  }
}

// Past 32 bits a number is still a number: it reads as the nearest bound,
// and the box shows that bound once it loses the focus.
TEST_F(LayerTest, SpinEditBringsANumberOfAnyLengthToTheNearestBound) {
  // Several texts are chosen to expose 32-bit wrapping. 4294967299 is 2^32 + 3 and would wrap to
  // 3, a value within the bounds, while 2147483648 would turn negative and end at 1 instead of 10.
  // The long runs of zeros show that magnitude counts, not the number of digits: 7 is in range and
  // its text stays as typed, while 0 and 12 are read as they are and corrected only when the focus
  // leaves.
  struct Case {
    const char* text;
    int value;
    const char* shown;  // after the focus has left the box
  } cases[] = {
      {"99999999999", 10, "10"},
      {"4294967299", 10, "10"},
      {"4294967296", 10, "10"},
      {"2147483648", 10, "10"},
      {"+99999999999", 10, "10"},
      {"  99999999999", 10, "10"},
      {"999999999999999999999999999999999999", 10, "10"},
      {"-99999999999", 1, "1"},
      {"-2147483649", 1, "1"},
      {"-4294967299", 1, "1"},
      {"0000000000000000000007", 7, "0000000000000000000007"},
      {"-0000000000000000000000", 0, "1"},
      {"+000000000000000000000012", 12, "10"},
  };
  main->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The box must have the focus in each round, or moving it away below would trigger no
    // correction.
    main->count.SetFocus();
    SetWindowTextA(main->count.Handle(), c.text);
    EXPECT_EQ(main->count.Value(), c.value);
    main->box.SetFocus();
    EXPECT_EQ(main->count.Text(), c.shown);
    EXPECT_EQ(main->count.Value(), std::clamp(c.value, 1, 10));
  }
}

TEST_F(LayerTest, RadioButtonsOfOneParentFormOneGroup) {
  int clicks = 0;
  main->two.OnClick = [&](TObject*) { ++clicks; };
  main->Show();
  main->two.Click();
  EXPECT_TRUE(main->two.Checked());
  EXPECT_FALSE(main->one.Checked());
  // The window is asked as well as the object, since the two could hold different states.
  EXPECT_EQ(SendMessageA(main->one.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(clicks, 1);
  SendMessageA(main->one.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(main->one.Checked());
  EXPECT_FALSE(main->two.Checked());
  EXPECT_EQ(SendMessageA(main->two.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Checking a button from the program moves the group's selection but raises no click event, so
  // the count stays at 1.
  main->two.setChecked(true);
  EXPECT_FALSE(main->one.Checked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(LayerTest, CheckBoxTogglesOnEveryClick) {
  int clicks = 0;
  main->tick.OnClick = [&](TObject*) { ++clicks; };
  main->Show();
  // The first toggle comes through the layer's Click() and the second through a window message;
  // both must flip the state and raise the event once.
  main->tick.Click();
  EXPECT_TRUE(main->tick.Checked());
  SendMessageA(main->tick.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(main->tick.Checked());
  EXPECT_EQ(clicks, 2);
  main->tick.setChecked(true);
  EXPECT_EQ(SendMessageA(main->tick.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(LayerTest, ADisabledControlCannotBeClicked) {
  int clicks = 0;
  main->act.OnClick = [&](TObject*) { ++clicks; };
  main->act.setEnabled(false);
  // The direct call has to respect the disabled state too, not just input from the mouse.
  main->act.Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(IsWindowEnabled(main->act.Handle()));
}

TEST_F(LayerTest, AnExceptionFromAHandlerIsReportedAndStopsAtTheWindowProcedure) {
  main->act.OnClick = [](TObject*) { throw Exception("Disk full"); };
  // A thrown int carries no message, so for this one the test asks only that some text is shown.
  main->tick.OnClick = [](TObject*) { throw 42; };
  main->Show();
  SendMessageA(main->act.Handle(), BM_CLICK, 0, 0);
  // This second click also shows that the form still handles messages after the first exception.
  // Both SendMessageA calls must return normally, as a C++ exception cannot be relied on to unwind
  // through the system's own frames.
  SendMessageA(main->tick.Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(person.messages().size(), 2u);
  EXPECT_EQ(person.messages()[0].text, "Disk full");
  EXPECT_EQ(person.messages()[0].caption, "Layer Test");
  EXPECT_EQ(person.messages()[0].flags, unsigned(MB_OK | MB_ICONSTOP));
  EXPECT_FALSE(person.messages()[1].text.empty());
  EXPECT_EQ(person.messages()[1].flags, unsigned(MB_OK | MB_ICONSTOP));
}

TEST_F(LayerTest, MessageBoxesGoThroughTheResponder) {
  // The answer is scripted before the call, and MessageBox returns it as though a person had
  // pressed that button.
  person.answerMessage(IDNO);
  EXPECT_EQ(Application.MessageBox("Replace it?", "File Exists", MB_YESNO), IDNO);
  ShowMessage("Done.");
  ASSERT_EQ(person.messages().size(), 2u);
  EXPECT_EQ(person.messages()[0].caption, "File Exists");
  EXPECT_EQ(person.messages()[0].flags, unsigned(MB_YESNO));
  EXPECT_EQ(person.messages()[1].text, "Done.");
  // ShowMessage takes no caption, so the application's title is used.
  EXPECT_EQ(person.messages()[1].caption, "Layer Test");
  EXPECT_EQ(person.messages()[1].flags, unsigned(MB_OK));
}

TEST_F(LayerTest, LabelsAreSizedToTheirCaptionWithAmpersandsDoubled) {
  const FontSpec& font = main->title.Font();
  // DT_NOPREFIX measures the ampersand as a character that is drawn; without it the system would
  // treat it as a shortcut mark and the expected width would be too small.
  const SIZE title = textSize(font, "Fish & Chips", DT_NOPREFIX);
  EXPECT_EQ(main->title.Width(), title.cx);
  EXPECT_EQ(main->title.Height(), title.cy);
  // Word-wrapped at its width: several lines high.
  const SIZE wrapped = textSize(main->note.Font(), main->note.Caption(), DT_WORDBREAK, 90);
  EXPECT_EQ(main->note.Width(), 90);
  EXPECT_EQ(main->note.Height(), wrapped.cy);
  EXPECT_GT(main->note.Height(), 2 * title.cy);
  // A new caption must resize the label at once, with no repaint or showing in between.
  main->title.setCaption("Fish");
  EXPECT_EQ(main->title.Width(), textSize(font, "Fish", DT_NOPREFIX).cx);
}

TEST_F(LayerTest, ALabelIsClickedWhereItStands) {
  int clicks = 0, groupClicks = 0;
  main->link.OnClick = [&](TObject*) { ++clicks; };
  main->groupLabel.OnClick = [&](TObject*) { ++groupClicks; };
  main->Show();
  SendMessageA(main->Handle(), WM_LBUTTONUP, 0, pointIn(main->link));
  EXPECT_EQ(clicks, 1);
  // This point lies on the form but on no label, so the count must stay as it was.
  SendMessageA(main->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(295, 5));
  EXPECT_EQ(clicks, 1);
  // This label stands on the panel, so the message goes to the panel's window and the point is in
  // the panel's coordinates.
  SendMessageA(main->group.Handle(), WM_LBUTTONUP, 0, pointIn(main->groupLabel));
  EXPECT_EQ(groupClicks, 1);
  main->link.setEnabled(false);
  SendMessageA(main->Handle(), WM_LBUTTONUP, 0, pointIn(main->link));
  EXPECT_EQ(clicks, 1);
}

TEST_F(LayerTest, CursorsOverLabelsAndForTheWholeApplication) {
  HCURSOR hand = LoadCursorA(nullptr, IDC_CROSS);
  Screen.setCursors(7, hand);
  EXPECT_TRUE(Screen.HasCursor(7));
  main->link.setCursor(7);
  main->Show();
  POINT point{main->link.Left() + 2, main->link.Top() + 2};
  ClientToScreen(main->Handle(), &point);
  // WM_SETCURSOR carries no position, so the real pointer has to stand over the label before the
  // message is sent.
  SetCursorPos(point.x, point.y);
  // Clears the cursor, so that the one found afterwards can only have been set by the message.
  SetCursor(nullptr);
  SendMessageA(main->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(main->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);

  // The application-wide cursor takes effect immediately, without waiting for a mouse message.
  Screen.setCursor(crHourGlass);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  SetCursor(nullptr);
  // Over a child window too: the system asks the parent first.
  SendMessageA(main->box.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(main->box.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  Screen.setCursor(crDefault);
  EXPECT_EQ(Screen.Cursor(), crDefault);

  // Passing null removes the entry; looking up the number afterwards gives the arrow instead of
  // null.
  Screen.setCursors(7, nullptr);
  EXPECT_FALSE(Screen.HasCursor(7));
  EXPECT_EQ(Screen.Cursors(7), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(LayerTest, FormEventsRunInTheirOrder) {
  std::vector<String> events;
  // OnCreate is wired in the constructor by the program's forms; here the
  // form is made by hand to wire it first.
  auto form = std::make_unique<layer_test::SecondForm>();
  form->OnCreate = [&](TObject*) { events.push_back("create"); };
  form->OnShow = [&](TObject*) {
    // The expected entry is plain "show", so the event must run while the window is still hidden.
    events.push_back(IsWindowVisible(form->Handle()) ? "show visible" : "show");
  };
  form->OnClose = [&](TObject*, TCloseAction&) { events.push_back("close"); };
  form->createWindow();
  form->Show();
  form->Close();
  EXPECT_FALSE(form->Showing());
  // The form can be shown again after closing, and "create" is not repeated because its window is
  // made only once.
  form->Show();
  EXPECT_EQ(events, (std::vector<String>{"create", "show", "close", "show"}));
}

TEST_F(LayerTest, AFormIsCentredAtItsFirstShowingOnly) {
  EXPECT_EQ(main->ClientWidth(), 300);
  EXPECT_EQ(main->ClientHeight(), 270);
  main->Show();
  EXPECT_EQ(main->ScreenLeft(), (Screen.Width() - main->OuterWidth()) / 2);
  EXPECT_EQ(main->ScreenTop(), (Screen.Height() - main->OuterHeight()) / 2);
  int outer = main->OuterHeight();
  // Only the client area is set; the frame keeps its size, so going from 270 to 200 takes the same
  // 70 off the outer height.
  main->setClientHeight(200);
  EXPECT_EQ(main->ClientHeight(), 200);
  EXPECT_EQ(main->OuterHeight(), outer - 70);
  // The person moves the window, then the program sets its top: the left
  // edge stays where the person put it.
  SetWindowPos(main->Handle(), nullptr, 7, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  main->setScreenTop(5);
  // Hiding and showing again must not centre the form a second time, or the position 7, 5 would be
  // lost.
  main->Hide();
  main->Show();
  EXPECT_EQ(main->ScreenTop(), 5);
  EXPECT_EQ(main->ScreenLeft(), 7);
  EXPECT_EQ(Screen.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(Screen.Width(), GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(LayerTest, AModalFormDisablesTheOthersUntilItCloses) {
  layer_test::SecondForm* second = nullptr;
  Application.CreateForm(second);
  int closes = 0;
  second->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  second->quit.OnClick = [&](TObject*) { second->Close(); };
  main->Show();
  // Set at the end of the callback, so the test fails if ShowModal returns without ever running
  // it.
  bool checked = false;
  person.onModal([&](TForm& form) {
    EXPECT_EQ(&form, second);
    EXPECT_TRUE(second->Modal());
    EXPECT_TRUE(second->Showing());
    EXPECT_FALSE(IsWindowEnabled(main->Handle()));
    // Esc presses the cancel button.
    second->box.SetFocus();
    // The key is addressed to the edit box, not the button, and goes through Application.dispatch.
    // The quit button's handler then closes the form, which is why one close is counted at once.
    MSG msg{second->box.Handle(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    Application.dispatch(msg);
    EXPECT_EQ(closes, 1);
    checked = true;
  });
  second->ShowModal();
  EXPECT_TRUE(checked);
  // Still one: returning from ShowModal must not close the form a second time.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(second->Showing());
  EXPECT_FALSE(second->Modal());
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  // Nothing scripted: the person closes it at once.
  second->ShowModal();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(person.modalCount(), 2);
}

// Serves as a time limit: if the loop under test does not end by itself, this posts the quit
// message, so the test fails instead of hanging.
void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

TEST_F(LayerTest, TheMainFormClosingEndsTheLoopAndAQuitRequestDoesToo) {
  int closes = 0;
  main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  UINT_PTR timer = SetTimer(nullptr, 0, 3000, giveUp);
  // Posted before Run starts, so the close is handled inside the loop and not ahead of it.
  PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
  Application.Run();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Application.Terminated());

  // Prepares the application for a second run after the first has terminated it. Terminate then
  // comes before Run, which must still return.
  Application.Initialize();
  Application.Terminate();
  Application.Run();
  KillTimer(nullptr, timer);
  // Terminate ends the loop without closing the main form, so OnClose is not raised again and the
  // window stays visible.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
}

TEST_F(LayerTest, ACloseThatTheHandlerRefusesKeepsTheFormOpen) {
  main->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::None; };
  main->Show();
  main->Close();
  MSG msg;
  // Looks for a quit message in this thread's queue without removing anything; a refused close
  // must not have posted one.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_TRUE(main->Showing());
}

TEST_F(LayerTest, FormsPaintInTheirColour) {
  main->setColor(0x00102030);
  main->Show();
  // RDW_UPDATENOW paints before the call returns, so the pixels can be read straight away.
  RedrawWindow(main->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HDC dc = GetDC(main->Handle());
  // A COLORREF is laid out as 0x00bbggrr, so this colour has blue 0x10, green 0x20 and red 0x30.
  // The point is a bare spot of the form.
  EXPECT_EQ(GetPixel(dc, 295, 5), COLORREF(0x00102030));
  // The bevel's etched line: a shadow row over a highlight row.
  EXPECT_EQ(GetPixel(dc, 100, 255), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(dc, 100, 256), GetSysColor(COLOR_BTNHIGHLIGHT));
  ReleaseDC(main->Handle(), dc);
  HDC tickDc = GetDC(main->tick.Handle());
  // Read from the check box's own window, whose background must follow the form's colour.
  EXPECT_EQ(GetPixel(tickDc, 88, 8), COLORREF(0x00102030));
  ReleaseDC(main->tick.Handle(), tickDc);
}

TEST_F(LayerTest, ColoursResolveSystemColours) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
  // A value that names no system colour comes back unchanged; 12636380 is 0x00C0D0DC.
  EXPECT_EQ(ColorToRGB(12636380), 12636380u);
}

TEST_F(LayerTest, TheApplicationKnowsItsOwnFileAndWindow) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  EXPECT_EQ(Application.ExeName(), self);
  ASSERT_NE(Application.Handle(), nullptr);
  char text[64];
  GetWindowTextA(Application.Handle(), text, sizeof text);
  EXPECT_STREQ(text, "Layer Test");
  // The application's window exists and carries the title, but is never meant to be seen.
  EXPECT_FALSE(IsWindowVisible(Application.Handle()));
  EXPECT_EQ(Application.MainForm(), main);
}

// Records its number on destruction in a list held by a static function variable, which outlives
// the forms and can be read once they are gone.
struct Tracked : layer_test::SampleForm {
  static std::vector<int>& order() {
    static std::vector<int> o;
    return o;
  }
  int number = 0;
  ~Tracked() override { order().push_back(number); }
};

TEST_F(LayerTest, FormsAreReleasedLastCreatedFirst) {
  Tracked *a = nullptr, *b = nullptr;
  Application.CreateForm(a);
  Application.CreateForm(b);
  a->number = 1;
  b->number = 2;
  Tracked::order().clear();
  // Releases the fixture's form as well, as the null MainForm afterwards shows, so main must not
  // be used after this call.
  Application.DestroyForms();
  EXPECT_EQ(Tracked::order(), (std::vector<int>{2, 1}));
  EXPECT_EQ(Application.MainForm(), nullptr);
}

// The row names a control "nothing", while the form below has only "box", so the layout cannot be
// matched.
const LayoutRow BROKEN_ROWS[] = {{"nothing", ControlKind::Edit, "", "", 0, 0, 10, 10, {}}};
const Layout BROKEN{{"Broken", 10, 10, clSilver, {}}, BROKEN_ROWS};

struct Broken : TForm {
  TEdit box{*this, "box"};
  Broken() { addLayout(BROKEN); }
};

TEST_F(LayerTest, ALayoutNamingNoControlIsRefused) {
  // Construction, including addLayout, succeeds; the mismatch is reported only when the window is
  // created.
  Broken broken;
  EXPECT_THROW(broken.createWindow(), Exception);
}

}  // namespace
