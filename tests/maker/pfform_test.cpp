// The main window: its layout, the step buttons, the picture box, the spin
// boxes and the ways the run ends.
#include "maker/pfform.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/program_fixture.h"
#include "tests/support/textsize.h"
#include "vcl/app.h"
#include "vcl/screen.h"

using namespace vcl;
using testing_support::ProgramTest;
using testing_support::textSize;

namespace {

// The font a layout row expects. The defaults let most rows give only height and weight; Label1
// alone sets the underline and the colour.
struct Font {
  // Positive here; the system's LOGFONT holds the same size as a negative number.
  int height;
  bool bold;
  bool underline = false;
  TColor color = clWindowText;
};
// The last of these, form, is also given to bevels, the panel and the image, whose fonts are not
// compared.
const Font bold12{12, true}, plain12{12, false}, plain9{9, false}, form{11, false};

// One row of the main window's layout: a size of 0 x 0 is a label sized to
// its caption.
struct Row {
  // Both the key for FindControl and the trace shown when a check of this row fails.
  const char* name;
  ControlKind kind;
  // Empty for a control that stands on the form itself, otherwise the name of the control that
  // holds it.
  const char* parent;
  // Compared with what textOf returns, so for an edit box this is its text.
  const char* caption;
  // Positions count from the parent's client area: Label8 at 8, 8 lies inside Panel1, not in the
  // corner of the form.
  int left, top, width, height;
  Font font;
  bool visible = true;
  bool enabled = true;
};

using K = ControlKind;
const char* const kLabel16 =
    "This button will start your E-mail program so you can send the puzzle. (Might need to be done manually with "
    "some E-mail configurations.)";

// One row for each control in the form's component list except rootimage. A control added to the
// form needs a row here, or the count at the end of the layout test fails. The three buttons that
// end in true, false start visible but disabled.
const Row kLayout[] = {
    {"Label6", K::Label, "", "Step 1", 16, 16, 0, 0, bold12},
    {"mainpicturebox", K::Edit, "", "", 70, 16, 307, 21, bold12},
    {"mainbrowse", K::Button, "", "Browse", 390, 16, 75, 25, bold12},
    {"Label3", K::Label, "", "Click the Browse button to select a picture file.", 70, 40, 0, 0, plain12},
    {"Bevel1", K::Bevel, "", "", 16, 64, 449, 2, form},
    {"Label9", K::Label, "", "Step 2", 16, 80, 0, 0, bold12},
    {"Panel1", K::Panel, "", "", 71, 78, 234, 63, form},
    {"Label8", K::Label, "Panel1", "Build For:", 8, 8, 0, 0, plain12},
    {"webbutton", K::RadioButton, "Panel1", "Web Page", 96, 6, 90, 17, bold12},
    {"windowsbutton", K::RadioButton, "Panel1", "Windows", 96, 24, 90, 17, bold12},
    {"bothbutton", K::RadioButton, "Panel1", "Both", 96, 42, 90, 17, bold12},
    {"Bevel2", K::Bevel, "", "", 16, 152, 449, 2, form},
    {"Label10", K::Label, "", "Step 3", 16, 168, 0, 0, bold12},
    {"columns", K::SpinEdit, "", "4", 70, 168, 49, 22, bold12},
    {"Label4", K::Label, "", "Columns", 126, 176, 0, 0, bold12},
    {"rows", K::SpinEdit, "", "3", 190, 168, 49, 22, bold12},
    {"Label5", K::Label, "", "Rows", 246, 176, 0, 0, bold12},
    {"Label11", K::Label, "", "Step 4", 296, 168, 0, 0, bold12},
    {"optionbutton", K::Button, "", "Options", 351, 164, 113, 25, bold12},
    {"Bevel3", K::Bevel, "", "", 16, 200, 449, 2, form},
    {"Label12", K::Label, "", "Step 5", 16, 216, 0, 0, bold12},
    {"compilebutton", K::Button, "", "Make Puzzle", 72, 212, 113, 25, bold12, true, false},
    {"Label13", K::Label, "", "Step 6", 296, 216, 0, 0, bold12},
    {"testbutton", K::Button, "", "Test Puzzle", 352, 212, 113, 25, bold12, true, false},
    {"Bevel4", K::Bevel, "", "", 16, 248, 449, 2, form},
    {"Label14", K::Label, "", "Step 7", 16, 264, 0, 0, bold12},
    {"tellbutton", K::Button, "", "Send To A Friend", 72, 260, 153, 25, bold12, true, false},
    {"Label16", K::Label, "", kLabel16, 240, 256, 207, 52, form},
    {"Bevel5", K::Bevel, "", "", 16, 312, 449, 2, form},
    {"Bevel6", K::Bevel, "", "", 481, 8, 2, 297, form},
    {"helpbutton", K::Button, "", "Help", 494, 16, 89, 25, bold12},
    {"cancelbutton", K::Button, "", "Quit", 495, 288, 89, 25, bold12},
    {"Label1", K::Label, "", producturl, 16, 338, 0, 0, {12, false, true, clBlue}},
    {"Label2", K::Label, "", "Make && distribute as many puzzles as you like.", 16, 354, 0, 0, form},
    {"uninstallbutton", K::Button, "", "Uninstall", 408, 344, 73, 19, plain9},
    {"image", K::Image, "", "", 520, 184, 33, 33, form, false},
};

// Edit boxes keep their words in Text and other controls in Caption; this lets one column of the
// layout serve both.
String textOf(const TControl& control) {
  if (auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->Text();
  return control.Caption();
}

// The rectangle of a child window in its parent's client area.
RECT childRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // GetWindowRect answers in screen coordinates. A null source window stands for the screen, and
  // the count of 2 converts the rectangle as its two corner points.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Adds nothing to ProgramTest; it groups these tests under one name and is the base of
// ClosingTest.
class MainWindowTest : public ProgramTest {};

TEST_F(MainWindowTest, EveryControlStandsAsTheLayoutSays) {
  // IsWindowVisible is true only when the parents are visible as well, so the form has to be shown
  // before the rows are compared.
  pfmain->Show();
  for (const Row& row : kLayout) {
    SCOPED_TRACE(row.name);
    TControl* control = pfmain->FindControl(row.name);
    // Ends the whole test at the first missing control, since the checks below use the pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind(), row.kind);
    TWinControl* parent = *row.parent ? dynamic_cast<TWinControl*>(pfmain->FindControl(row.parent)) : pfmain;
    EXPECT_EQ(control->Parent(), parent);
    EXPECT_EQ(control->Left(), row.left);
    EXPECT_EQ(control->Top(), row.top);
    // A label sized to its caption has no fixed size to compare, as it depends on the fonts of the
    // system; it only must not be empty.
    if (row.width == 0) {
      EXPECT_GT(control->Width(), 0);
      EXPECT_GT(control->Height(), 0);
    } else {
      EXPECT_EQ(control->Width(), row.width);
      EXPECT_EQ(control->Height(), row.height);
    }
    EXPECT_EQ(textOf(*control), row.caption);
    // For these three kinds the font in the row is only a filler.
    if (row.kind != K::Bevel && row.kind != K::Image && row.kind != K::Panel) {
      EXPECT_STREQ(control->Font().name, "MS Sans Serif");
      EXPECT_EQ(control->Font().height, row.font.height);
      EXPECT_EQ(control->Font().bold, row.font.bold);
      EXPECT_EQ(control->Font().underline, row.font.underline);
      EXPECT_EQ(control->Font().color, row.font.color);
    }
    EXPECT_EQ(control->Visible(), row.visible);
    EXPECT_EQ(control->Enabled(), row.enabled);
    // Controls without a window of their own, such as those that are no TWinControl, end their
    // checks here. For the others the object's properties could agree with the row while the
    // system's window does not, so the window is asked as well.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
      // The real window stands there too, in the font of the row.
      ASSERT_TRUE(windowed->HandleAllocated());
      RECT rect = childRect(windowed->Handle());
      EXPECT_EQ(rect.left, row.left);
      EXPECT_EQ(rect.top, row.top);
      EXPECT_EQ(rect.bottom - rect.top, row.height);
      // The arrows of a spin box are a separate window on the form, so the width of the edit
      // window alone is not held to the 49 of the row.
      if (row.kind != K::SpinEdit) {
        EXPECT_EQ(rect.right - rect.left, row.width);
      }
      // The system answers with any nonzero number for true, so the answer is made a bool before
      // it is compared.
      EXPECT_EQ(IsWindowEnabled(windowed->Handle()) != 0, row.enabled);
      EXPECT_EQ(IsWindowVisible(windowed->Handle()) != 0, row.visible);
      if (row.kind != K::Panel) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(windowed->Handle(), WM_GETFONT, 0, 0));
        LOGFONTA logfont{};
        // GetObjectA returns 0 for a handle that is no font, and logfont would then hold only
        // zeros.
        ASSERT_TRUE(GetObjectA(font, sizeof logfont, &logfont));
        // A negative lfHeight asks for a character height instead of a cell height, so a row
        // height of 12 is expected as -12.
        EXPECT_EQ(logfont.lfHeight, -row.font.height);
        EXPECT_EQ(logfont.lfWeight >= FW_BOLD, row.font.bold);
        EXPECT_STREQ(logfont.lfFaceName, "MS Sans Serif");
      }
    }
  }
  // The loop finds missing controls, this count finds extra ones: 36 rows and one more make 37.
  EXPECT_EQ(pfmain->Components().size(), std::size(kLayout) + 1);  // and rootimage
}

TEST_F(MainWindowTest, StatesAtStart) {
  EXPECT_FALSE(pfmain->webbutton.Checked());
  EXPECT_FALSE(pfmain->windowsbutton.Checked());
  EXPECT_TRUE(pfmain->bothbutton.Checked());
  // Asks the button's window too, because Checked() could be right while the dot on the screen is
  // not.
  EXPECT_EQ(SendMessageA(pfmain->bothbutton.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(pfmain->columns.Value(), 4);
  EXPECT_EQ(pfmain->columns.MinValue(), 2);
  EXPECT_EQ(pfmain->columns.MaxValue(), 50);
  EXPECT_EQ(pfmain->rows.Value(), 3);
  EXPECT_EQ(pfmain->rows.MinValue(), 2);
  EXPECT_EQ(pfmain->rows.MaxValue(), 40);
  EXPECT_TRUE(pfmain->Label16.WordWrap());
  EXPECT_TRUE(pfmain->cancelbutton.Cancel());
  EXPECT_EQ(pfmain->Label1.Cursor(), 1);
  EXPECT_TRUE(Screen.HasCursor(1));
  // LoadCursorA hands out the same shared handle each time it is asked for the same resource, so
  // comparing handles is enough.
  EXPECT_EQ(Screen.Cursors(1), LoadCursorA(GetModuleHandleA(nullptr), "HANDPOINT"));
  EXPECT_FALSE(pfmain->namestale);
  EXPECT_FALSE(pfmain->building);
  EXPECT_FALSE(pfmain->compiledok);
  EXPECT_FALSE(pfmain->webbuilt);
  EXPECT_TRUE(pfmain->tempexe.empty() && pfmain->exefile.empty() && pfmain->htmlfile.empty());
  // Pairs of a description and its patterns, parted by bars. Entries count from 1, so 3 is JPEG
  // and 4 is GIF in the browse tests below.
  EXPECT_EQ(pfmain->getfile.Filter,
            "All (*.bmp;*.jpg,*.gif)|*.bmp;*.jpg;*.gif|Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|Compuserve GIF "
            "(*.gif)|*.gif");
  EXPECT_EQ(pfmain->getfile.Options, unsigned(ofHideReadOnly | ofPathMustExist | ofFileMustExist));
  EXPECT_EQ(Application.MainForm(), pfmain);
  EXPECT_EQ(Application.Title(), "Carvelle");
}

TEST_F(MainWindowTest, DoubledAmpersandShowsAsOne) {
  // DT_NOPREFIX measures the single ampersand as an ordinary character. The label, whose caption
  // holds two, must come out exactly as wide; showing both would make it wider.
  EXPECT_EQ(pfmain->Label2.Width(), textSize(pfmain->Label2.Font(), "Make & distribute as many puzzles as you like.", DT_NOPREFIX).cx);
}

// The tab stops in the system's z-order, into the panels as the dialog
// manager goes. The system keeps WS_TABSTOP on the checked radio button of
// a group only, so every radio button counts.
void tabStops(TForm& owner, HWND parent, std::vector<String>& names) {
  // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, which is the order Tab
  // follows.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    LONG style = GetWindowLongA(child, GWL_STYLE);
    // Asks the window what it is instead of reading the style, so the unchecked buttons of a group
    // are recognised as well.
    bool radio = (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
    // This style marks a container whose children take part in the tabbing, so they are listed at
    // the place of the container.
    if (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      tabStops(owner, child, names);
    } else if ((style & WS_TABSTOP) || radio) {
      TWinControl* control = owner.controlOfId(GetDlgCtrlID(child));
      // A window that belongs to no control becomes "?", which makes the comparison fail without
      // following a null pointer.
      names.push_back(control ? control->Name() : "?");
    }
  }
}

TEST_F(MainWindowTest, TabOrderFollowsTheSteps) {
  // Holds the three buttons that start disabled too, because tabStops looks at the style and not
  // at the enabled state.
  const std::vector<String> order = {"mainbrowse",   "mainpicturebox", "columns",       "rows",
                                     "webbutton",    "windowsbutton",  "bothbutton",    "helpbutton",
                                     "cancelbutton", "optionbutton",   "compilebutton", "uninstallbutton",
                                     "testbutton",   "tellbutton"};
  std::vector<String> stops;
  tabStops(*pfmain, pfmain->Handle(), stops);
  EXPECT_EQ(stops, order);

  // Tab itself, with every control enabled: the radio group is one stop, its
  // checked button.
  for (TControl* control : pfmain->Components()) control->setEnabled(true);
  pfmain->Show();
  std::vector<String> visited;
  // A null starting control asks for the first stop. GetNextDlgTabItem passes over disabled
  // controls, which is why all were enabled above.
  HWND first = GetNextDlgTabItem(pfmain->Handle(), nullptr, FALSE);
  HWND item = first;
  do {
    TWinControl* control = pfmain->controlOfId(GetDlgCtrlID(item));
    visited.push_back(control ? control->Name() : "?");
    // The search wraps round after the last stop, so coming back to the first one ends the walk.
    // The limit of 40 stops a walk that circles without meeting it again.
    item = GetNextDlgTabItem(pfmain->Handle(), item, FALSE);
  } while (item && item != first && visited.size() < 40);
  std::vector<String> expected = order;
  // Only bothbutton is checked, so the other two radio buttons are no stops of their own: 14 names
  // become 12.
  std::erase(expected, "webbutton");
  std::erase(expected, "windowsbutton");
  EXPECT_EQ(visited, expected);
  // No default button.
  for (TControl* control : pfmain->Components()) {
    if (auto* button = dynamic_cast<TButton*>(control)) {
      EXPECT_FALSE(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_DEFPUSHBUTTON) << button->Name();
    }
  }
}

TEST_F(MainWindowTest, WindowIsAFixedDialogCentredOnTheScreen) {
  EXPECT_EQ(pfmain->ClientWidth(), 601);
  EXPECT_EQ(pfmain->ClientHeight(), 372);
  EXPECT_EQ(pfmain->Caption(), "Carvelle");
  char caption[64];
  GetWindowTextA(pfmain->Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Carvelle");
  LONG style = GetWindowLongA(pfmain->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  // WS_CAPTION is made of two bits, one of which is WS_BORDER. Comparing with the whole mask keeps
  // a mere border from passing as a title bar.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  pfmain->Show();
  EXPECT_TRUE(IsWindowVisible(pfmain->Handle()));
  // Centres the outer size, frame and title bar included, and not the client area of 601 x 372.
  EXPECT_EQ(pfmain->ScreenLeft(), (Screen.Width() - pfmain->OuterWidth()) / 2);
  EXPECT_EQ(pfmain->ScreenTop(), (Screen.Height() - pfmain->OuterHeight()) / 2);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
  RECT client;
  GetClientRect(pfmain->Handle(), &client);
  EXPECT_EQ(client.right, 601);
  EXPECT_EQ(client.bottom, 372);
}

TEST_F(MainWindowTest, ShowsInTheBaseFormsColourNeverSilver) {
  // Read as a COLORREF, this number is red 220, green 208 and blue 192; silver would be 192 in all
  // three.
  EXPECT_EQ(rootdlg->Color(), 12636380);
  pfmain->Show();
  EXPECT_EQ(pfmain->Color(), 12636380);
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes the child windows
  // along, so the pixels read below are fresh.
  RedrawWindow(pfmain->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The form, the panel and a radio button's background as painted.
  struct Spot {
    HWND window;
    // Counted in the client area of each window and chosen to miss its contents. In the panel the
    // radio buttons end at 96 + 90 = 186, so x = 220 is bare background.
    int x, y;
  } spots[] = {{pfmain->Handle(), 590, 360}, {pfmain->Panel1.Handle(), 220, 30}, {pfmain->webbutton.Handle(), 88, 8}};
  for (const Spot& spot : spots) {
    HDC dc = GetDC(spot.window);
    EXPECT_EQ(GetPixel(dc, spot.x, spot.y), COLORREF(12636380)) << spot.x << "," << spot.y;
    // Each GetDC needs its ReleaseDC, also when the colour did not match; EXPECT_EQ goes on after
    // a failure.
    ReleaseDC(spot.window, dc);
  }
}

TEST_F(MainWindowTest, OneBlankEnablesMakePuzzleAndDeletingItDisables) {
  pfmain->Show();
  // The text is not trimmed before it is judged: a single blank counts as a picture name.
  typeText(pfmain->mainpicturebox, " ");
  EXPECT_EQ(pfmain->mainpicturebox.Text(), " ");
  EXPECT_TRUE(pfmain->namestale);
  EXPECT_TRUE(pfmain->compilebutton.Enabled());
  EXPECT_TRUE(IsWindowEnabled(pfmain->compilebutton.Handle()));
  // Cleared by hand, so that the check after the backspace proves the deletion raised the flag
  // again.
  pfmain->namestale = false;
  typeText(pfmain->mainpicturebox, "\b");
  EXPECT_EQ(pfmain->mainpicturebox.Text(), "");
  EXPECT_TRUE(pfmain->namestale);
  EXPECT_FALSE(pfmain->compilebutton.Enabled());
  EXPECT_FALSE(pfmain->testbutton.Enabled());
  EXPECT_FALSE(pfmain->tellbutton.Enabled());
}

TEST_F(MainWindowTest, WhileBuildingAChangeLeavesMakePuzzleDisabled) {
  pfmain->Show();
  // Set directly instead of starting a build. The change must still be noted in namestale, but the
  // building flag keeps the button from being enabled.
  pfmain->building = true;
  typeText(pfmain->mainpicturebox, "x");
  EXPECT_TRUE(pfmain->namestale);
  EXPECT_FALSE(pfmain->compilebutton.Enabled());
}

TEST_F(MainWindowTest, BrowsePutsTheChosenFullPathInThePictureBox) {
  testing_support::TempFolder pictures;
  testing_support::writeText(pictures / "Sunset.jpg", "x");
  pfmain->Show();
  // The answer has to be ready before the click, because Click() returns only when the dialog is
  // done. The 3 is the filter entry the person leaves selected.
  person.answerFile(pictures / "Sunset.jpg", 3);
  pfmain->mainbrowse.Click();
  ASSERT_EQ(person.fileDialogs().size(), 1u);
  const FileDialogRequest& asked = person.fileDialogs()[0];
  EXPECT_EQ(asked.kind, FileDialogKind::OpenPicture);
  EXPECT_EQ(asked.filter, pfmain->getfile.Filter);
  // The request carries the entry selected when the dialog opens; the chosen 3 comes back with the
  // answer and shows in the second request.
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_EQ(asked.title, "");
  EXPECT_EQ(asked.defaultExt, "");
  // The form sets its options with the ...MustExist names of getfile; the request must carry the
  // matching flags of the Windows dialog.
  EXPECT_EQ(asked.options, unsigned(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  EXPECT_EQ(pfmain->mainpicturebox.Text(), pictures / "Sunset.jpg");
  EXPECT_TRUE(pfmain->namestale);
  EXPECT_TRUE(pfmain->compilebutton.Enabled());
  // The next run starts from the last file and filter entry.
  person.cancelFile();
  pfmain->mainbrowse.Click();
  ASSERT_EQ(person.fileDialogs().size(), 2u);
  // getfile keeps the file name and the filter entry of an accepted dialog and offers them again.
  EXPECT_EQ(person.fileDialogs()[1].fileName, pictures / "Sunset.jpg");
  EXPECT_EQ(person.fileDialogs()[1].filterIndex, 3);
}

TEST_F(MainWindowTest, TheSamePathChosenAgainRaisesNoChange) {
  testing_support::TempFolder pictures;
  testing_support::writeText(pictures / "a.bmp", "x");
  pfmain->mainpicturebox.setText(pictures / "a.bmp");
  // Clears whatever setting the text has raised, so the flag afterwards tells about the browse
  // alone.
  pfmain->namestale = false;
  person.answerFile(pictures / "a.bmp");
  pfmain->mainbrowse.Click();
  EXPECT_EQ(person.fileDialogs().size(), 1u);
  EXPECT_FALSE(pfmain->namestale);
  EXPECT_EQ(pfmain->mainpicturebox.Text(), pictures / "a.bmp");
}

TEST_F(MainWindowTest, ACancelledBrowseChangesNothing) {
  pfmain->mainpicturebox.setText("C:\\old.bmp");
  pfmain->namestale = false;
  // Given a known name first, so that a cancelled dialog that overwrites it would be noticed.
  pfmain->getfile.FileName = "C:\\old.bmp";
  person.cancelFile();
  pfmain->mainbrowse.Click();
  EXPECT_EQ(pfmain->mainpicturebox.Text(), "C:\\old.bmp");
  EXPECT_FALSE(pfmain->namestale);
  EXPECT_EQ(pfmain->getfile.FileName, "C:\\old.bmp");
  EXPECT_EQ(pfmain->getfile.FilterIndex, 1);
}

TEST_F(MainWindowTest, BrowseRefusesAFileThatDoesNotExist) {
  testing_support::TempFolder pictures;
  testing_support::writeText(pictures / "here.gif", "x");
  // Two answers for one click: the missing file brings a message and the dialog asks again, then
  // the existing file is taken. That makes two requests but one message.
  person.answerFile(pictures / "missing.gif");
  person.answerFile(pictures / "here.gif", 4);
  pfmain->mainbrowse.Click();
  EXPECT_EQ(person.fileDialogs().size(), 2u);
  ASSERT_EQ(person.messages().size(), 1u);
  EXPECT_NE(person.messages()[0].text.find("missing.gif"), String::npos);
  EXPECT_EQ(pfmain->mainpicturebox.Text(), pictures / "here.gif");
}

// A number typed outside the bounds is brought to the nearest bound when
// the box loses the focus; a text that is no number reads as the lower one.
TEST_F(MainWindowTest, SpinBoxesKeepTheirBoundsWhenTheyLoseTheFocus) {
  struct Case {
    // A pointer to a member, so one table can drive both spin boxes of the same form.
    TSpinEdit Tpfmain::*box;
    const char* typed;
    // The text and the number can differ: "abc" stays in the box as typed while Value() reads 2,
    // the lower bound. Only a real number out of bounds is rewritten, as "60" to "50".
    const char* after;
    int value;
  } cases[] = {
      {&Tpfmain::columns, "60", "50", 50}, {&Tpfmain::rows, "1", "2", 2},    {&Tpfmain::columns, "", "", 2},
      {&Tpfmain::rows, "abc", "abc", 2},   {&Tpfmain::rows, "40", "40", 40}, {&Tpfmain::columns, "-7", "2", 2},
  };
  pfmain->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TSpinEdit& box = pfmain->*c.box;
    // The order matters: the box must have the focus before the text is set, because it is the
    // move to helpbutton that makes it check its bounds.
    box.SetFocus();
    SetWindowTextA(box.Handle(), c.typed);
    pfmain->helpbutton.SetFocus();
    EXPECT_EQ(box.Text(), c.after);
    EXPECT_EQ(box.Value(), c.value);
  }
}

// The arrows of a box, found as the up-down control whose buddy it is.
HWND arrowsOf(const TSpinEdit& box) {
  for (HWND child = GetWindow(pfmain->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    // The class is checked first, because UDM_GETBUDDY lies in the range of message numbers that
    // each window class uses for its own purposes.
    if (std::strcmp(name, UPDOWN_CLASSA) == 0 &&
        reinterpret_cast<HWND>(SendMessageA(child, UDM_GETBUDDY, 0, 0)) == box.Handle())
      return child;
  }
  // Reached when no up-down control is tied to the box; the caller asserts on it.
  return nullptr;
}

// The arrows step the number the box reads by 1 within its bounds: a text
// that is no whole number reads as the lower bound, and one typed outside
// the bounds steps from where it stands, whatever number the arrows last
// set themselves.
TEST_F(MainWindowTest, ArrowsStepTheNumberTheBoxReadsWithinItsBounds) {
  // The keys go to the edit box and the clicks to the up-down window. Both ways must give the same
  // results.
  enum class By { UpKey, DownKey, UpArrow, DownArrow };
  struct Case {
    TSpinEdit Tpfmain::*box;
    const char* typed;
    By by;
    // The step is taken first and the bounds applied after it: "60" with Down gives 59 and then
    // 50, "-5" with Up gives -4 and then 2, and "abc" reads as 2 and goes up to 3.
    const char* after;
  } cases[] = {
      {&Tpfmain::columns, "7", By::UpKey, "8"},     {&Tpfmain::columns, "7", By::DownKey, "6"},
      {&Tpfmain::columns, "abc", By::UpKey, "3"},   {&Tpfmain::columns, "abc", By::DownKey, "2"},
      {&Tpfmain::columns, "", By::UpArrow, "3"},    {&Tpfmain::columns, "60", By::UpKey, "50"},
      {&Tpfmain::columns, "60", By::DownKey, "50"}, {&Tpfmain::columns, "50", By::UpArrow, "50"},
      {&Tpfmain::columns, "-5", By::UpKey, "2"},    {&Tpfmain::columns, "9", By::DownArrow, "8"},
      {&Tpfmain::rows, "1", By::UpKey, "2"},        {&Tpfmain::rows, "40", By::UpArrow, "40"},
      {&Tpfmain::rows, "45", By::DownArrow, "40"},  {&Tpfmain::rows, "2", By::DownKey, "2"},
  };
  pfmain->Show();
  for (const Case& c : cases) {
    TSpinEdit& box = pfmain->*c.box;
    SCOPED_TRACE(box.Name() + " '" + c.typed + "'");
    // The arrows last set a number of their own.
    box.SetFocus();
    // Without this step the arrows would hold no number of their own, and a box that steps from
    // that number instead of its text could pass unnoticed.
    SendMessageA(box.Handle(), WM_KEYDOWN, VK_UP, 1);
    SetWindowTextA(box.Handle(), c.typed);
    HWND arrows = arrowsOf(box);
    ASSERT_NE(arrows, nullptr);
    RECT rect;
    GetClientRect(arrows, &rect);
    // The up arrow fills the upper half and the down arrow the lower half. With a height of 20 the
    // clicks land at 5 and 15, in the middle of each.
    const LPARAM upper = MAKELPARAM(rect.right / 2, rect.bottom / 4);
    const LPARAM lower = MAKELPARAM(rect.right / 2, rect.bottom * 3 / 4);
    switch (c.by) {
      case By::UpKey:
      case By::DownKey: {
        const WPARAM key = c.by == By::UpKey ? VK_UP : VK_DOWN;
        SendMessageA(box.Handle(), WM_KEYDOWN, key, 1);
        SendMessageA(box.Handle(), WM_KEYUP, key, 1);
        break;
      }
      case By::UpArrow:
      case By::DownArrow: {
        const LPARAM at = c.by == By::UpArrow ? upper : lower;
        SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The release belongs to the click: an up-down control goes on stepping for as long as the
        // button is held.
        SendMessageA(arrows, WM_LBUTTONUP, 0, at);
        break;
      }
    }
    EXPECT_EQ(box.Text(), c.after);
  }
}

// Tests that end the run and look at what becomes of the player file in the Windows folder.
class ClosingTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    player = windowsfile("puzzle.exe");
  }
  // Runs after a failed test too, so no player is left for the next one. Where the file is already
  // gone, DeleteFileA merely fails and its result is ignored.
  void TearDown() override {
    DeleteFileA(player.c_str());
    MainWindowTest::TearDown();
  }
  String player;
};

TEST_F(ClosingTest, WindowsFileIsTheWindowsFolderAndTheFileNamePart) {
  char folder[MAX_PATH];
  GetWindowsDirectoryA(folder, sizeof folder);
  EXPECT_EQ(windowsfile("puzzle.exe"), String(folder) + "\\puzzle.exe");
  // The file name starts after the last backslash or colon, whichever comes later: in this path
  // the colon follows the backslash, so only z.exe remains.
  EXPECT_EQ(windowsfile("D:\\x\\y:z.exe"), String(folder) + "\\z.exe");
}

TEST_F(ClosingTest, EscQuitsAndDeletesTheWorkingPlayer) {
  testing_support::writeText(player, "old player");
  pfmain->Show();
  pfmain->mainpicturebox.SetFocus();
  // Posted and not sent, so the key waits in the queue until the message loop runs. It goes to the
  // picture box, which has the focus, and has to find its way to the button whose Cancel() is
  // true.
  PostMessageA(pfmain->mainpicturebox.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(runWithTimeLimit());
  EXPECT_FALSE(testing_support::exists(player));
  EXPECT_TRUE(person.messages().empty());
}

TEST_F(ClosingTest, TheCloseBoxQuitsAndDeletesTheWorkingPlayer) {
  testing_support::writeText(player, "old player");
  pfmain->Show();
  // The command Windows sends for a click on the close box; its default handling turns it into
  // WM_CLOSE.
  PostMessageA(pfmain->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(runWithTimeLimit());
  EXPECT_FALSE(testing_support::exists(player));
  EXPECT_TRUE(person.messages().empty());
}

TEST_F(ClosingTest, QuitWithoutAPlayerReportsNothing) {
  // Makes sure there is nothing to delete, so the silence checked below covers a deletion that
  // finds no file.
  DeleteFileA(player.c_str());
  pfmain->Show();
  PostMessageA(pfmain->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(runWithTimeLimit());
  EXPECT_TRUE(Application.Terminated());
  EXPECT_TRUE(person.messages().empty());
}

TEST_F(ClosingTest, APlayerInUseStaysAndNothingIsReported) {
  testing_support::writeText(player, "running player");
  // The handle shares reading but not deletion, so deleting the file fails for as long as it is
  // open, much as with a program that is running.
  HANDLE held = CreateFileA(player.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  pfmain->Show();
  pfmain->cancelbutton.Click();
  EXPECT_TRUE(runWithTimeLimit());
  // Closed before TearDown, which could not delete the file otherwise.
  CloseHandle(held);
  EXPECT_TRUE(testing_support::exists(player));
  EXPECT_TRUE(person.messages().empty());
}

TEST_F(ClosingTest, AQuitRequestEndsTheLoopWithoutClosingTheWindow) {
  testing_support::writeText(player, "player");
  // Asked for before the loop starts, so Run() has to notice the request and return by itself.
  Application.Terminate();
  Application.Run();
  EXPECT_TRUE(Application.Terminated());
  EXPECT_TRUE(IsWindowVisible(pfmain->Handle()));
  // The player is deleted when the window closes, not when the loop ends; here the window stays
  // open, so the file stays too.
  EXPECT_TRUE(testing_support::exists(player));
}

// The real program under the display: its window appears and the program
// ends when the window is closed.
TEST(CarvProgram, ShowsItsWindowAndEndsWhenItIsClosed) {
  // The path of the built program comes from the environment. Without it the test fails here,
  // before the null pointer is used.
  const char* program = std::getenv("CARVELLE_PROGRAM");
  ASSERT_NE(program, nullptr);
  String path = testing_support::windowsPath(program);
  // The path is quoted in the command line, as it may contain blanks.
  testing_support::StartedProgram carv(path, "\"" + path + "\"");
  String closer = testing_support::fixture("closewindow.exe");
  // The helper is told the process id as well as the caption, since other windows may carry the
  // same caption.
  String closeCommand = "\"" + closer + "\" " + std::to_string(carv.id()) + " Carvelle 15000";
  EXPECT_EQ(testing_support::runProgram(closer, closeCommand, 20000), 0u) << "no window captioned Carvelle";
  // Waits before the exit code is read, because a process has no final exit code while it runs.
  EXPECT_TRUE(carv.wait(10000));
  EXPECT_EQ(carv.exitCode(), 0u);
}

}  // namespace
