/*
 * Opens the options dialog through the main window's button and checks its output name, layouts,
 * stored controls, screen position, file dialogs and closing. A test picks a target, then
 * openOptions fills the picture box, queues a script and clicks; checks inside the script see the
 * dialog while it is up, and checks after it see what the closed dialog kept. Both windows live
 * through the whole test, so texts and check marks carry over from one opening to the next. The
 * target must be chosen before an opening, as name and layout are settled then, and answers to
 * file dialogs must be queued before the click that asks for them.
 */
#include "maker/optform.h"

#include <windows.h>

#include <gtest/gtest.h>


#include "maker/pfform.h"
#include "tests/support/program_fixture.h"
#include "tests/support/textsize.h"
#include "tests/support/testing.h"
#include "vcl/app.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace vcl;
using testing_support::ProgramTest;
using testing_support::textSize;
using testing_support::TempFolder;

namespace {

// Both behaves like Web for the dialog's layout and for the output name, which ends in .html;
// Windows alone gets the tall layout and .exe.
enum class Target { Web, Windows, Both };

const char* targetName(Target t) {
  switch (t) {
    case Target::Web: return "Web Page";
    case Target::Windows: return "Windows";
    case Target::Both: return "Both";
  }
  return "";
}

// Changes the main window only. The dialog picks the choice up at its next opening, so tests call
// this before openOptions.
void chooseTarget(Target t) {
  TRadioButton& button = t == Target::Web       ? pfmain->webbutton
                         : t == Target::Windows ? pfmain->windowsbutton
                                                : pfmain->bothbutton;
  button.setChecked(true);
}

String currentFolder() {
  char buffer[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  String folder(buffer, length);
  return folder.back() == '\\' ? folder : folder + "\\";
}

// FontSpec's own comparison compares the face's pointer.
::testing::AssertionResult sameFont(const FontSpec& seen, const FontSpec& expected) {
  // Wrapping one name in a String makes this a comparison of characters, so two equal names stored
  // at different addresses still match.
  if (String(seen.name) == expected.name && seen.height == expected.height && seen.bold == expected.bold &&
      seen.underline == expected.underline && seen.color == expected.color)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << seen.name << " " << seen.height << (seen.bold ? " bold" : "") << ", not "
                                       << expected.name << " " << expected.height << (expected.bold ? " bold" : "");
}

// The size of a label's caption in its font, as the screen measures it.
SIZE captionSize(const TControl& label) { return textSize(label.Font(), label.Caption(), DT_EXPANDTABS); }

const char* const storedTitle = "Vevodod Iderad - Click to Begin";

// Every test starts from the program's forms as start-up creates them.
class OptionsDialog : public ProgramTest {
 protected:

  // Clicks "Options" with the picture box holding picture and namestale as
  // given; script runs while the dialog is up.
  void openOptions(const String& picture, bool stale, std::function<void(Toptmenu&)> script = {}) {
    // The order matters: changing the picture text itself marks the name stale, so the wanted
    // value of namestale has to be set after it.
    pfmain->mainpicturebox.setText(picture);
    pfmain->namestale = stale;
    openOptions(std::move(script));
  }
  // Leaves the picture box and namestale as they are, which is how a test makes a second opening
  // with nothing changed in between.
  void openOptions(std::function<void(Toptmenu&)> script = {}) {
    int before = person.modalCount();
    // Queued before the click, because a modal dialog holds Click until it is closed. The lambda
    // may therefore refer to locals of this method and of the test.
    person.onModal([&](TForm& form) {
      // A failing ASSERT here leaves the lambda alone: the script is skipped, but openOptions and
      // the test go on.
      ASSERT_EQ(&form, optmenu);
      ASSERT_TRUE(optmenu->Showing());
      if (script) script(*optmenu);
    });
    pfmain->optionbutton.Click();
    EXPECT_EQ(person.modalCount(), before + 1);
    // Scripts need not close the dialog themselves, and most below do not; it must be down by now
    // in either case.
    EXPECT_FALSE(optmenu->Showing()) << "the dialog is closed after its showing";
  }
};

// --- Output name ---------------------------------------------------------

struct NameCase {
  const char* what;
  Target target;
  // An empty string stands for no picture chosen.
  const char* picture;
  const char* typed;  // outputbox before the opening
  // True when the picture has changed since the name was last settled, so that the picture's path
  // wins over the typed one.
  bool stale;
  const char* expected;  // null: program folder + default name
};

const NameCase nameCases[] = {
    {"no picture discards the typed name", Target::Both, "", "D:\\typed\\mine.html", false, nullptr},
    {"no picture, web page", Target::Web, "", "", true, nullptr},
    {"no picture under Windows", Target::Windows, "", "D:\\typed\\mine.html", false, nullptr},
    {"empty box takes the picture", Target::Both, "C:\\pics\\cat.jpg", "", false, "C:\\pics\\cat.html"},
    {"empty box, Windows", Target::Windows, "C:\\pics\\cat.jpg", "", false, "C:\\pics\\cat.exe"},
    {"empty box, web page", Target::Web, "C:\\pics\\cat.jpg", "", false, "C:\\pics\\cat.html"},
    {"kept name changes only its extension", Target::Windows, "C:\\pics\\cat.jpg", "D:\\out\\mine.html", false,
     "D:\\out\\mine.exe"},
    {"kept name back to a page", Target::Both, "C:\\pics\\cat.jpg", "D:\\out\\mine.exe", false, "D:\\out\\mine.html"},
    {"kept name of several dots", Target::Web, "C:\\pics\\cat.jpg", "D:\\out\\my.big.htm", false,
     "D:\\out\\my.big.html"},
    {"changed picture replaces the typed name", Target::Both, "C:\\pics\\dog.gif", "D:\\typed\\mine.html", true,
     "C:\\pics\\dog.html"},
    {"kept name without a dot", Target::Web, "C:\\pics\\cat.jpg", "D:\\out\\mine", false, "D:\\out\\mine.html"},
    {"picture without a dot", Target::Both, "D:\\out\\mine", "", false, "D:\\out\\mine.html"},
    {"dot in a folder name", Target::Both, "D:\\my.files\\cat", "", true, "D:\\my.files\\cat.html"},
    {"dot in a folder name, Windows", Target::Windows, "D:\\my.files\\cat", "", true, "D:\\my.files\\cat.exe"},
    {"trailing backslash", Target::Windows, "C:\\pics\\cat.jpg", "D:\\out\\", false, "D:\\out\\.exe"},
    {"picture with trailing backslash", Target::Both, "D:\\out\\", "", true, "D:\\out\\.html"},
};

TEST_F(OptionsDialog, OutputNameFollowsThePictureAndTheTarget) {
  for (const auto& c : nameCases) {
    SCOPED_TRACE(c.what);
    // The cases share one pair of windows, so target, typed name, picture and stale mark are all
    // set anew and nothing is left from the case before.
    chooseTarget(c.target);
    optmenu->outputbox.setText(c.typed);
    String seen;
    // Copied while the dialog is up and compared with the box again after closing, so a change
    // made by closing would show.
    openOptions(c.picture, c.stale, [&](Toptmenu& o) { seen = o.outputbox.Text(); });
    String expected = c.expected ? String(c.expected)
                                 : programFolder() + (c.target == Target::Windows ? "default.exe" : "default.html");
    EXPECT_EQ(seen, expected) << targetName(c.target);
    EXPECT_EQ(optmenu->outputbox.Text(), expected);
    // An opening uses the mark up, also when it was set; otherwise the next one would throw away a
    // name typed meanwhile.
    EXPECT_FALSE(pfmain->namestale);
  }
}

TEST_F(OptionsDialog, WithoutAPictureEveryOpeningDiscardsWhatWasTyped) {
  // With an empty program folder the expected name would shrink to a bare default.exe and prove
  // little.
  ASSERT_FALSE(programFolder().empty());
  openOptions("", false, [](Toptmenu& o) { o.outputbox.setText("D:\\typed\\mine.html"); });
  EXPECT_EQ(optmenu->outputbox.Text(), "D:\\typed\\mine.html") << "the dialog keeps what was typed";
  chooseTarget(Target::Windows);
  // The picture box is still empty, so this second opening replaces the typed path, although the
  // dialog had kept it when it closed.
  openOptions([&](Toptmenu& o) { EXPECT_EQ(o.outputbox.Text(), programFolder() + "default.exe"); });
}

TEST_F(OptionsDialog, ANewPictureReplacesATypedPathOnlyOnce) {
  openOptions("C:\\pics\\cat.jpg", false, [](Toptmenu& o) { o.outputbox.setText("D:\\out\\mine.htm"); });
  // The picture changes (the main window marks the name stale): its path
  // wins over what was typed.
  pfmain->mainpicturebox.setText("C:\\pics\\dog.bmp");
  // Here the mark comes from the main window's own reaction to the new text, not from the test.
  ASSERT_TRUE(pfmain->namestale);
  openOptions([](Toptmenu& o) {
    EXPECT_EQ(o.outputbox.Text(), "C:\\pics\\dog.html");
    o.outputbox.setText("E:\\mine.htm");
  });
  // Unchanged since: what was typed stays, with the target's extension.
  chooseTarget(Target::Windows);
  openOptions([](Toptmenu& o) { EXPECT_EQ(o.outputbox.Text(), "E:\\mine.exe"); });
}

// --- Layouts ---------------------------------------------------------------

struct Seen {
  const char* name;
  bool windows;
  // Holds for Target::Both as well as Target::Web.
  bool web;
};

// Panel1 is never hidden; in the web page layout it lies below the client
// area.
const Seen seenCases[] = {
    {"outputbox", true, true},     {"outputbrowse", true, true},    {"outputlabel", true, true},
    {"okbutton", true, true},      {"closebox", true, true},        {"completionlabel", true, true},
    {"closebrowse", true, false},  {"openbox", true, false},        {"openbrowse", true, false},
    {"openinglabel", true, false}, {"soundbox", true, false},       {"soundlabel", true, false},
    {"soundbrowse", true, false},  {"oncebutton", true, false},     {"loopbutton", true, false},
    {"titlebox", true, false},     {"titlelabel", true, false},     {"thumbbox", true, true},
    {"thumblabel", true, true},    {"prescrambledbox", true, true}, {"prescrambledlabel", true, true},
    {"Panel1", true, true},
};

// What one opening must show, in pixels. In both layouts the pre-scrambled row stands 32 below the
// thumbnail row: 250 and 282, or 93 and 125.
struct LayoutCase {
  Target target;
  int clientHeight;
  int thumbTop;
  int prescrambledTop;
  const char* completion;
};

// The Windows row stands first and again last, so the same form has to grow back from 147 to 342
// and regain its caption after the short layout.
const LayoutCase layoutCases[] = {
    {Target::Windows, 342, 250, 282, "Show Picture Or Web Page Upon Completion"},
    {Target::Web, 147, 93, 125, "Launch Web Page Upon Completion"},
    {Target::Both, 147, 93, 125, "Launch Web Page Upon Completion"},
    {Target::Windows, 342, 250, 282, "Show Picture Or Web Page Upon Completion"},
};

TEST_F(OptionsDialog, EachTargetHasItsLayout) {
  for (const auto& c : layoutCases) {
    SCOPED_TRACE(targetName(c.target));
    chooseTarget(c.target);
    openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
      EXPECT_EQ(o.ClientHeight(), c.clientHeight);
      EXPECT_EQ(o.thumbbox.Top(), c.thumbTop);
      EXPECT_EQ(o.thumblabel.Top(), c.thumbTop);
      EXPECT_EQ(o.prescrambledbox.Top(), c.prescrambledTop);
      EXPECT_EQ(o.prescrambledlabel.Top(), c.prescrambledTop);
      EXPECT_EQ(o.thumbbox.Left(), 344);
      EXPECT_EQ(o.thumblabel.Left(), 362);
      EXPECT_EQ(o.completionlabel.Caption(), c.completion);
      // The two captions differ in length, so a label that kept its old width would cut off the
      // longer one.
      EXPECT_EQ(o.completionlabel.Width(), captionSize(o.completionlabel).cx) << "the whole caption is seen";
      for (const auto& s : seenCases) {
        TControl* control = o.FindControl(s.name);
        ASSERT_NE(control, nullptr) << s.name;
        // Showing is asked rather than Visible, so that a control inside a hidden parent would
        // count as unseen.
        EXPECT_EQ(control->Showing(), c.target == Target::Windows ? s.windows : s.web) << s.name;
      }
      // Every control that is seen lies inside the client area, except
      // Panel1 in the web page layout.
      for (const auto& s : seenCases) {
        TControl* control = o.FindControl(s.name);
        // The two radio buttons are left out because their Top counts from Panel1, not from the
        // form. A missing control cannot get here, as the loop above stops the script at the first
        // one.
        if (!control->Showing() || control->Parent() != &o) continue;
        if (c.target != Target::Windows && String(s.name) == "Panel1") {
          // The panel is not hidden but lies past the lower edge: its stored top of 228 is beyond
          // a client height of 147.
          EXPECT_GE(control->Top(), o.ClientHeight());
          continue;
        }
        EXPECT_LE(control->Top() + control->Height(), o.ClientHeight()) << s.name;
      }
    });
  }
}

TEST_F(OptionsDialog, HiddenControlsKeepTheirTextsAndStates) {
  chooseTarget(Target::Windows);
  openOptions("C:\\pics\\cat.jpg", false, [](Toptmenu& o) {
    o.openbox.setText("C:\\pics\\hello.jpg");
    o.closebox.setText("http://example.com/");
    o.soundbox.setText("C:\\sounds\\tada.wav");
    // A click on this button also clears oncebutton, which is checked further down.
    o.loopbutton.Click();
    o.titlebox.setText("My Puzzle");
  });
  chooseTarget(Target::Both);
  openOptions([](Toptmenu& o) {
    EXPECT_FALSE(o.openbox.Visible());
    EXPECT_FALSE(o.soundbox.Visible());
    EXPECT_FALSE(o.loopbutton.Visible());
    EXPECT_FALSE(o.titlebox.Visible());
  });
  // These are read after a showing in which the sound, opening and title controls were hidden;
  // closebox stayed in view throughout.
  EXPECT_EQ(optmenu->openbox.Text(), "C:\\pics\\hello.jpg");
  EXPECT_EQ(optmenu->closebox.Text(), "http://example.com/");
  EXPECT_EQ(optmenu->soundbox.Text(), "C:\\sounds\\tada.wav");
  EXPECT_TRUE(optmenu->loopbutton.Checked());
  EXPECT_FALSE(optmenu->oncebutton.Checked());
  EXPECT_EQ(optmenu->titlebox.Text(), "My Puzzle");
  chooseTarget(Target::Windows);
  // Back in the tall layout, the controls reappear with what the first opening put into them.
  openOptions([](Toptmenu& o) {
    EXPECT_TRUE(o.soundbox.Showing());
    EXPECT_EQ(o.soundbox.Text(), "C:\\sounds\\tada.wav");
    EXPECT_TRUE(o.loopbutton.Checked());
  });
}

TEST_F(OptionsDialog, TabRunsThroughTheWindowsLayoutInItsOrder) {
  chooseTarget(Target::Windows);
  std::vector<String> visited;
  openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
    // Passing no control asks Windows for the first tab stop of the dialog.
    HWND first = GetNextDlgTabItem(o.Handle(), nullptr, FALSE);
    HWND item = first;
    do {
      TWinControl* control = o.controlOfId(GetDlgCtrlID(item));
      visited.push_back(control ? control->Name() : "?");
      item = GetNextDlgTabItem(o.Handle(), item, FALSE);
    } while (item && item != first && visited.size() < 40);
  });
  // The radio group of Panel1 is one stop, its selected button.
  const std::vector<String> expected = {"outputbrowse", "outputbox", "closebrowse", "closebox", "openbrowse",
                                        "openbox",      "okbutton",  "titlebox",    "soundbox", "soundbrowse",
                                        "oncebutton",   "thumbbox",  "prescrambledbox"};
  // The same order as the tabOrder column of storedRows, leaving out the two opening controls' and
  // others' visibility: at place 10 Panel1 is represented by oncebutton.
  EXPECT_EQ(visited, expected);
}

// --- The stored layout --------------------------------------------------

struct StoredRow {
  const char* name;
  // Empty for a control that sits directly on the form.
  const char* parent;
  // Left and top count from the parent, so the small numbers of the two radio buttons are places
  // inside Panel1.
  int left, top, width, height;
  // For an edit box this is its text.
  const char* caption;
  bool bold;
  bool visible;
  // Labels have -1: they take no focus and have no place in the tab order.
  int tabOrder;
};

// The state before the first opening, which differs from both layouts above. The thumbnail box is
// stored at 256 but shown at 250 or 93, the opening and sound controls are stored hidden, and the
// completion label has a caption that each opening replaces. The widths and heights given for
// labels are not compared, since the test measures their captions instead.
const StoredRow storedRows[] = {
    {"openinglabel", "", 24, 168, 92, 13, "Opening Picture", true, false, -1},
    {"openbox", "", 24, 144, 297, 21, "", true, false, 5},
    {"closebox", "", 24, 86, 297, 21, "", true, true, 3},
    {"openbrowse", "", 336, 144, 75, 25, "Browse", true, false, 4},
    {"closebrowse", "", 336, 82, 75, 25, "Browse", true, true, 2},
    {"okbutton", "", 440, 32, 73, 41, "OK", true, true, 6},
    {"outputbox", "", 24, 24, 297, 21, "", true, true, 1},
    {"outputbrowse", "", 336, 24, 73, 25, "Browse", true, true, 0},
    {"outputlabel", "", 24, 48, 53, 13, "Save To:", true, true, -1},
    {"completionlabel", "", 24, 112, 176, 13, "Show Picture Upon Completion", true, true, -1},
    {"titlebox", "", 24, 288, 297, 21, storedTitle, true, false, 7},
    {"titlelabel", "", 24, 312, 96, 13, "Title Bar Caption", true, false, -1},
    {"soundbox", "", 24, 200, 297, 21, "", true, false, 8},
    {"soundlabel", "", 24, 224, 61, 13, "Sound File", true, false, -1},
    {"soundbrowse", "", 336, 200, 73, 25, "Browse", true, false, 9},
    {"Panel1", "", 176, 228, 145, 41, " ", false, true, 10},
    {"oncebutton", "Panel1", 8, 5, 129, 17, "Play Sound Once", false, false, 0},
    {"loopbutton", "Panel1", 8, 22, 113, 17, "Repeat Sound", false, false, 1},
    {"thumbbox", "", 344, 256, 13, 13, " ", false, true, 11},
    {"prescrambledbox", "", 344, 288, 13, 13, " ", false, true, 12},
    {"thumblabel", "", 362, 258, 77, 13, "Allow Thumbnail", false, true, -1},
    {"prescrambledlabel", "", 362, 290, 94, 13, "Start Pre-Scrambled", false, true, -1},
};

String textOf(const TControl& control) {
  // An edit box keeps its content in Text, the other kinds used here in Caption. The cast relies
  // on Kind to tell that the control is a TEdit.
  if (control.Kind() == ControlKind::Edit) return static_cast<const TEdit&>(control).Text();
  return control.Caption();
}

TEST_F(OptionsDialog, AtStartTheDialogStandsAsItsLayoutStores) {
  // As start-up left it: created, never shown.
  Toptmenu& fresh = *optmenu;
  // The rest holds only for a dialog that was never opened: an opening changes the stored client
  // height of 347 to 342 or 147, and the colour as well.
  ASSERT_FALSE(fresh.Visible());
  EXPECT_EQ(fresh.Caption(), "Carvelle Options");
  EXPECT_EQ(fresh.ClientWidth(), 540);
  EXPECT_EQ(fresh.ClientHeight(), 347);
  EXPECT_EQ(fresh.Color(), clSilver);
  EXPECT_TRUE(sameFont(fresh.Font(), FontSpec{"MS Sans Serif", 11}));
  ASSERT_NE(fresh.FindControl("rootimage"), nullptr) << "the base form's image is carried too";
  EXPECT_FALSE(fresh.FindControl("rootimage")->Visible());

  const FontSpec bold{"MS Sans Serif", 11, true};
  for (const auto& r : storedRows) {
    SCOPED_TRACE(r.name);
    TControl* control = fresh.FindControl(r.name);
    ASSERT_NE(control, nullptr);
    // Tests the first character of the name, so an empty parent name leads to the form itself.
    TControl* parent = *r.parent ? fresh.FindControl(r.parent) : &fresh;
    EXPECT_EQ(static_cast<TControl*>(control->Parent()), parent);
    EXPECT_EQ(control->Left(), r.left);
    EXPECT_EQ(control->Top(), r.top);
    if (control->Kind() == ControlKind::Label) {
      // Labels size themselves to their captions.
      EXPECT_EQ(control->Width(), captionSize(*control).cx);
      EXPECT_EQ(control->Height(), captionSize(*control).cy);
    } else {
      EXPECT_EQ(control->Width(), r.width);
      EXPECT_EQ(control->Height(), r.height);
    }
    EXPECT_EQ(textOf(*control), r.caption);
    EXPECT_TRUE(sameFont(control->Font(), r.bold ? bold : FontSpec{"MS Sans Serif", 11}));
    EXPECT_EQ(control->Visible(), r.visible);
    // The cast below is valid only for windowed controls; the -1 of the labels keeps them away
    // from it.
    if (r.tabOrder >= 0) {
      EXPECT_EQ(static_cast<TWinControl*>(control)->TabOrder(), r.tabOrder);
    }
  }
  EXPECT_TRUE(fresh.oncebutton.Checked());
  EXPECT_FALSE(fresh.loopbutton.Checked());
  EXPECT_TRUE(fresh.thumbbox.Checked());
  EXPECT_FALSE(fresh.prescrambledbox.Checked());
  EXPECT_EQ(fresh.localgetfile.Options, unsigned(ofHideReadOnly | ofPathMustExist));
  EXPECT_EQ(fresh.getsound.Options, unsigned(ofHideReadOnly | ofPathMustExist | ofFileMustExist));
}

// --- Showing ---------------------------------------------------------------

TEST_F(OptionsDialog, EveryShowingTakesTheBaseColourAndCentresVertically) {
  struct Place {
    int left, top, outer;
  };
  std::vector<Place> places;
  // Tall and short layouts alternate, so a top edge computed once and then reused would be wrong
  // from the second showing on.
  for (Target t : {Target::Windows, Target::Both, Target::Windows, Target::Web}) {
    chooseTarget(t);
    openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
      EXPECT_EQ(o.Color(), 12636380);
      EXPECT_EQ(o.Color(), rootdlg->Color());
      // Recorded while the dialog is up and compared afterwards, when the first showing can serve
      // as the measure for the others.
      places.push_back({o.ScreenLeft(), o.ScreenTop(), o.OuterHeight()});
    });
  }
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].left, (Screen.Width() - optmenu->OuterWidth()) / 2) << "the first showing is centred";
  EXPECT_GT(places[0].outer, places[1].outer) << "the outer height follows the layout";
  for (const auto& p : places) {
    // Half of what the dialog leaves free of the screen's height, rounded down, so the shorter
    // layout stands lower.
    EXPECT_EQ(p.top, (Screen.Height() - p.outer) / 2);
    EXPECT_EQ(p.left, places[0].left) << "the left edge stays where the first showing put it";
  }
}

TEST_F(OptionsDialog, ADialogOf370PixelsOnA768PixelScreenStandsAt199) {
  if (Screen.Height() != 768) GTEST_SKIP() << "needs the 1024 x 768 test screen";
  chooseTarget(Target::Windows);
  openOptions("C:\\pics\\cat.jpg", false, [](Toptmenu& o) {
    // Adds the missing pixels to the client area, since the frame's share stays the same. With a
    // frame of 25, for example, a client height of 342 means 367 outside, and 342 + 370 - 367 =
    // 345 brings it to 370.
    o.setClientHeight(o.ClientHeight() + 370 - o.OuterHeight());
    ASSERT_EQ(o.OuterHeight(), 370);
    // The dialog placed itself for its old height when it opened, so the handler is run again for
    // the new one: (768 - 370) / 2 = 199.
    o.FormShow(nullptr);
    EXPECT_EQ(o.ScreenTop(), 199);
  });
}

// --- File dialogs ----------------------------------------------------------

struct SaveCase {
  Target target;
  const char* filter;
  const char* defaultExt;
  // What the bare answer mypage turns into.
  const char* expectedName;
};

// The save dialog completes a page name with htm, while an opening of the options dialog puts html
// on it.
const SaveCase saveCases[] = {
    {Target::Web, "Web Pages (*.html,*.htm)|*.html;*.htm", "htm", "mypage.htm"},
    {Target::Both, "Web Pages (*.html,*.htm)|*.html;*.htm", "htm", "mypage.htm"},
    {Target::Windows, "Program Files (*.exe)|*.exe", "exe", "mypage.exe"},
};

TEST_F(OptionsDialog, SaveDialogAsksForTheTargetsKindOfFile) {
  TempFolder folder;
  for (const auto& c : saveCases) {
    SCOPED_TRACE(targetName(c.target));
    chooseTarget(c.target);
    openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
      person.answerFile(folder / "mypage");
      o.outputbrowse.Click();
      ASSERT_FALSE(person.fileDialogs().empty());
      const FileDialogRequest& asked = person.fileDialogs().back();
      EXPECT_EQ(asked.kind, FileDialogKind::Save);
      EXPECT_EQ(asked.title, "Finished Puzzle Path and Filename");
      EXPECT_EQ(asked.filter, c.filter);
      EXPECT_EQ(asked.defaultExt, c.defaultExt);
      EXPECT_TRUE(asked.options & OFN_HIDEREADONLY);
      EXPECT_TRUE(asked.options & OFN_PATHMUSTEXIST);
      EXPECT_FALSE(asked.options & OFN_OVERWRITEPROMPT) << "an existing file is taken without a question";
      EXPECT_EQ(o.outputbox.Text(), folder / c.expectedName);
      // A bare name lands in the current folder, completed the same way.
      person.answerFile("mypage");
      o.outputbrowse.Click();
      EXPECT_EQ(o.outputbox.Text(), currentFolder() + c.expectedName);
      // A third answer puts the full path back, so that the check after closing does not depend on
      // the current folder.
      person.answerFile(folder / "mypage");
      o.outputbrowse.Click();
    });
    EXPECT_EQ(optmenu->outputbox.Text(), folder / c.expectedName);
  }
  // An answer left over would mean that one of the clicks never brought up its dialog.
  EXPECT_TRUE(person.allAnswered());
}

TEST_F(OptionsDialog, SaveDialogTakesAChosenExtensionAsItIs) {
  TempFolder folder;
  chooseTarget(Target::Both);
  openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
    person.answerFile(folder / "page.htm");
    o.outputbrowse.Click();
    // The name had an extension, so it stays .htm while the dialog is up and after it closes.
    EXPECT_EQ(o.outputbox.Text(), folder / "page.htm");
  });
  EXPECT_EQ(optmenu->outputbox.Text(), folder / "page.htm");
  // The next opening gives the kept name the target's extension.
  openOptions([&](Toptmenu& o) { EXPECT_EQ(o.outputbox.Text(), folder / "page.html"); });
}

TEST_F(OptionsDialog, CancelledDialogsChangeNothing) {
  chooseTarget(Target::Windows);
  openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
    // The boxes are filled first, because a cancel that emptied an already empty box would go
    // unnoticed.
    o.openbox.setText("C:\\pics\\open.jpg");
    o.closebox.setText("C:\\pics\\close.jpg");
    o.soundbox.setText("C:\\sounds\\a.wav");
    for (TButton* button : {&o.outputbrowse, &o.openbrowse, &o.closebrowse, &o.soundbrowse}) {
      person.cancelFile();
      button->Click();
    }
    EXPECT_EQ(o.outputbox.Text(), "C:\\pics\\cat.exe");
    EXPECT_EQ(o.openbox.Text(), "C:\\pics\\open.jpg");
    EXPECT_EQ(o.closebox.Text(), "C:\\pics\\close.jpg");
    EXPECT_EQ(o.soundbox.Text(), "C:\\sounds\\a.wav");
  });
  // One request per button, so the unchanged texts come from four real cancels and not from clicks
  // that did nothing.
  EXPECT_EQ(person.fileDialogs().size(), 4u);
}

TEST_F(OptionsDialog, PictureButtonsShareTheMainWindowsDialog) {
  TempFolder folder;
  for (const char* name : {"cat.jpg", "hello.jpg", "bye.gif"}) testing_support::writeText(folder / name, "x");
  chooseTarget(Target::Windows);
  // The number is the chosen filter entry, counted from 1: all pictures, bitmaps, JPEG, GIF. So 3
  // goes with cat.jpg and 4 with bye.gif.
  person.answerFile(folder / "cat.jpg", 3);
  pfmain->mainbrowse.Click();
  ASSERT_EQ(pfmain->mainpicturebox.Text(), folder / "cat.jpg");
  openOptions([&](Toptmenu& o) {
    person.answerFile(folder / "hello.jpg", 3);
    o.openbrowse.Click();
    EXPECT_EQ(o.openbox.Text(), folder / "hello.jpg");
    person.answerFile(folder / "bye.gif", 4);
    o.closebrowse.Click();
    EXPECT_EQ(o.closebox.Text(), folder / "bye.gif");
    person.cancelFile();
    o.openbrowse.Click();
  });
  EXPECT_EQ(optmenu->openbox.Text(), folder / "hello.jpg") << "a cancel keeps the chosen picture";
  person.cancelFile();
  pfmain->mainbrowse.Click();
  EXPECT_EQ(pfmain->mainpicturebox.Text(), folder / "cat.jpg");

  const auto& asked = person.fileDialogs();
  // In order: the main window's button, opening, closing, opening again and the main window once
  // more, the last two cancelled.
  ASSERT_EQ(asked.size(), 5u);
  for (const auto& a : asked) {
    EXPECT_EQ(a.kind, FileDialogKind::OpenPicture);
    EXPECT_EQ(a.filter, "All (*.bmp;*.jpg,*.gif)|*.bmp;*.jpg;*.gif|Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|"
                        "Compuserve GIF (*.gif)|*.gif");
    EXPECT_EQ(a.title, "");
    EXPECT_EQ(a.defaultExt, "");
  }
  // Each run starts from the file and the filter entry last confirmed, by
  // any of the three buttons.
  EXPECT_EQ(asked[1].fileName, folder / "cat.jpg");
  EXPECT_EQ(asked[1].filterIndex, 3);
  EXPECT_EQ(asked[2].fileName, folder / "hello.jpg");
  EXPECT_EQ(asked[2].filterIndex, 3);
  EXPECT_EQ(asked[3].fileName, folder / "bye.gif");
  EXPECT_EQ(asked[3].filterIndex, 4);
  // The fourth run was cancelled, so the fifth still starts from bye.gif and entry 4: a cancel
  // does not move the shared starting point.
  EXPECT_EQ(asked[4].fileName, folder / "bye.gif");
  EXPECT_EQ(asked[4].filterIndex, 4);
}

TEST_F(OptionsDialog, SoundDialogOffersTheThreeKinds) {
  TempFolder folder;
  testing_support::writeText(folder / "tada.wav", "RIFF");
  chooseTarget(Target::Windows);
  openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
    person.answerFile(folder / "tada.wav", 2);
    o.soundbrowse.Click();
  });
  ASSERT_EQ(person.fileDialogs().size(), 1u);
  const FileDialogRequest& asked = person.fileDialogs()[0];
  EXPECT_EQ(asked.kind, FileDialogKind::Open);
  EXPECT_EQ(asked.title, "");
  EXPECT_EQ(asked.defaultExt, "");
  EXPECT_EQ(asked.filter,
            "Sound Files (*.wav,*.mid,*.rmi)|*.mid;*.rmi;*.wav|Wave Files (*.wav)|*.wav|"
            "Midi Files (*.mid)|*.mid|RMI Files (*.rmi)|*.rmi");
  // Unlike the save dialog, this one demands a file that exists.
  EXPECT_EQ(asked.options, unsigned(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  EXPECT_EQ(optmenu->soundbox.Text(), folder / "tada.wav");
}

// --- Closing and the check box labels -----------------------------------

class ClosingOptions : public OptionsDialog {
 protected:
  // Edits every option while the dialog is up, closes it with close, and
  // checks that every edit stayed.
  void closeKeepsEveryEdit(void (*close)(Toptmenu&)) {
    // The handler counts in this local by reference, so it has to be taken off optmenu again
    // before the method returns, as the dialog lives on.
    int closed = 0;
    optmenu->OnClose = [&](TObject*, TCloseAction&) { ++closed; };
    chooseTarget(Target::Windows);
    openOptions("C:\\pics\\cat.jpg", false, [&](Toptmenu& o) {
      // The values set from here on differ from those the dialog opens with, so an option put back
      // to its starting state would show. The two check boxes are clicked, which turns thumbbox
      // off and prescrambledbox on.
      o.outputbox.setText("D:\\out\\mine.exe");
      o.closebox.setText("http://example.com/done");
      o.openbox.setText("C:\\pics\\start.bmp");
      o.soundbox.setText("C:\\sounds\\song.mid");
      o.loopbutton.Click();
      o.titlebox.setText("Puzzle Time");
      o.thumbbox.Click();
      o.prescrambledbox.Click();
      close(o);
      // Counted inside the script, so the closing is the work of close and not of what ends the
      // showing after the script.
      EXPECT_EQ(closed, 1) << "the dialog closes itself";
    });
    optmenu->OnClose = nullptr;
    // Still one: the end of the showing did not close the dialog a second time.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(optmenu->outputbox.Text(), "D:\\out\\mine.exe");
    EXPECT_EQ(optmenu->closebox.Text(), "http://example.com/done");
    EXPECT_EQ(optmenu->openbox.Text(), "C:\\pics\\start.bmp");
    EXPECT_EQ(optmenu->soundbox.Text(), "C:\\sounds\\song.mid");
    EXPECT_TRUE(optmenu->loopbutton.Checked());
    EXPECT_FALSE(optmenu->oncebutton.Checked());
    EXPECT_EQ(optmenu->titlebox.Text(), "Puzzle Time");
    EXPECT_FALSE(optmenu->thumbbox.Checked());
    EXPECT_TRUE(optmenu->prescrambledbox.Checked());
  }
};

TEST_F(ClosingOptions, OkKeepsEveryEdit) {
  closeKeepsEveryEdit([](Toptmenu& o) { o.okbutton.Click(); });
}

TEST_F(ClosingOptions, CloseBoxKeepsEveryEditLikeOk) {
  // The message that the title bar's close box sends. SendMessageA returns once it has been
  // handled, so the count is already up when the script checks it.
  closeKeepsEveryEdit([](Toptmenu& o) { SendMessageA(o.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
}

TEST_F(OptionsDialog, LabelsOfTheCheckBoxesToggleThem) {
  chooseTarget(Target::Both);
  openOptions("C:\\pics\\cat.jpg", false, [](Toptmenu& o) {
    ASSERT_TRUE(o.thumbbox.Checked());
    // The label itself is clicked, so the change in the box has to come from the label's handler.
    o.thumblabel.Click();
    EXPECT_FALSE(o.thumbbox.Checked());
    o.thumblabel.Click();
    EXPECT_TRUE(o.thumbbox.Checked()) << "two clicks leave the box as it was";
    ASSERT_FALSE(o.prescrambledbox.Checked());
    o.prescrambledlabel.Click();
    EXPECT_TRUE(o.prescrambledbox.Checked());
  });
  EXPECT_TRUE(optmenu->prescrambledbox.Checked());
}

}  // namespace
