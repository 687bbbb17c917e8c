// Text beyond the ANSI code page (cp1252 in the test prefix): the edit
// boxes keep what the person types or pastes and tell whether the program's
// strings can hold it; the file dialogs refuse a name that the system's
// dialog could only hand back changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/support/testing.h"
#include "tests/support/widetext.h"
#include "tests/vcl/layer_fixture.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"

using namespace vcl;
using layer_test::LayerTest;

namespace {

// The route by which a text reaches the box: posted as Unicode characters, posted as code page
// bytes, or pasted from the clipboard.
enum class Arrival { Typed, TypedAnsi, Pasted };

// Empties the box first, so that each case sees only its own text. A failing ASSERT in here ends
// this helper but not the test that called it.
void putInto(TEdit& box, Arrival how, const std::wstring& text) {
  box.setText("");
  switch (how) {
    case Arrival::Typed:
      testing_support::typeWide(box, text);
      break;
    case Arrival::TypedAnsi: {
      // The same characters as an ANSI program posts them, through the
      // same loop.
      String ansi;
      // Works only for text that the code page holds in full; anything else fails the case here.
      ASSERT_TRUE(WideToCodePage(text, ansi));
      // The cast keeps the byte positive: as a signed char, 0xE9 is -23 and would reach the
      // message sign-extended instead of as 0xE9.
      for (char c : ansi) ASSERT_TRUE(PostMessageA(box.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1));
      Application.ProcessMessages();
      break;
    }
    case Arrival::Pasted:
      testing_support::pasteWide(box, text);
      break;
  }
}

// Compares three views of the same content: the window's own Unicode text, Text() and
// strictText(). The first must match the input exactly even where the other two lose characters.
TEST_F(LayerTest, AnEditBoxKeepsWhatIsTypedAndTellsWhetherTheCodePageHoldsIt) {
  struct Case {
    const char* label;
    Arrival how;
    std::wstring given;
    const char* text;    // Text(): the system's conversion
    const char* strict;  // strictText(): '?' for what the code page lacks
    // What strictText() returns: true when no character was lost.
    bool fits;
  };
  // In the look-alike rows the system's conversion turns two Polish letters into a plain L and z,
  // so Text() seems intact and only strictText() shows the loss. The row "A?B" proves that a
  // question mark the person typed is not taken for a lost character. Some literals are split
  // because a hex escape swallows every hex digit after it: "\xFC" followed directly by "be" would
  // be read as one number.
  const Case cases[] = {
      {"letters of the code page", Arrival::Typed, L"caf\u00E9 \u00FCber stra\u00DFe",
       "caf\xE9 \xFC" "ber stra\xDF" "e", "caf\xE9 \xFC" "ber stra\xDF" "e", true},
      {"the same from an ANSI sender", Arrival::TypedAnsi, L"caf\u00E9", "caf\xE9", "caf\xE9", true},
      {"a question mark of its own", Arrival::Typed, L"A?B", "A?B", "A?B", true},
      {"Japanese", Arrival::Typed, L"\u732B.jpg", "?.jpg", "?.jpg", false},
      {"Cyrillic, pasted", Arrival::Pasted, L"\u043A\u043E\u0442.jpg", "???.jpg", "???.jpg", false},
      {"look-alikes of the code page", Arrival::Typed, L"\u0141\u00F3d\u017A", "L\xF3" "dz", "?\xF3" "d?", false},
      {"look-alikes, pasted", Arrival::Pasted, L"\u0141\u00F3d\u017A", "L\xF3" "dz", "?\xF3" "d?", false},
  };
  main->Show();
  main->box.SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    putInto(main->box, c.how, c.given);
    EXPECT_EQ(testing_support::windowText(main->box), c.given) << "the box holds what was given";
    EXPECT_EQ(main->box.Text(), c.text);
    // The marker text shows that strictText() fills its argument even when it returns false.
    String strict = "not set";
    EXPECT_EQ(main->box.strictText(strict), c.fits);
    EXPECT_EQ(strict, c.strict);
  }
  // An empty box counts as fitting, and the marker must still be replaced by an empty text.
  main->box.setText("");
  String strict = "not set";
  EXPECT_TRUE(main->box.strictText(strict));
  EXPECT_EQ(strict, "");
}

TEST_F(LayerTest, EditBoxesAreUnicodeWindowsAndKeepTheirLayoutText) {
  // Before the window exists the text is the program's own.
  String strict;
  // No window has been created yet, so this answer cannot come from the system.
  EXPECT_TRUE(main->box.strictText(strict));
  EXPECT_EQ(strict, "start");
  main->Show();
  // Both the plain box and the count box must be Unicode windows; an ANSI one would turn
  // characters outside the code page into question marks or look-alikes.
  EXPECT_TRUE(IsWindowUnicode(main->box.Handle()));
  EXPECT_TRUE(IsWindowUnicode(main->count.Handle()));
  EXPECT_EQ(testing_support::windowText(main->box), L"start");
  EXPECT_EQ(testing_support::windowText(main->count), L"5");
  // A text set by the program is in the code page: byte 0xE9 must arrive in the window as U+00E9.
  main->box.setText("caf\xE9");
  EXPECT_EQ(testing_support::windowText(main->box), L"caf\u00E9");
  // The forms stay ANSI windows.
  EXPECT_FALSE(IsWindowUnicode(main->Handle()));
}

// The loop takes messages as Unicode; the dialog manager still gives the
// forms their keys.
TEST_F(LayerTest, TheLoopStillMovesTheFocusWithTab) {
  main->Show();
  main->box.SetFocus();
  // Posted and then pumped, because Tab is handled in the message loop; a key sent straight to the
  // window would bypass the code under test. The focus is expected to go from box to count to act.
  ASSERT_TRUE(PostMessageW(main->box.Handle(), WM_KEYDOWN, VK_TAB, 1));
  Application.ProcessMessages();
  EXPECT_TRUE(main->count.Focused());
  ASSERT_TRUE(PostMessageW(main->count.Handle(), WM_KEYDOWN, VK_TAB, 1));
  Application.ProcessMessages();
  EXPECT_TRUE(main->act.Focused());
}

// Answers every file dialog as the system's own dialog would: with the
// name completed and checked, converted to the code page.
class SystemLike : public Responder {
 public:
  // Handed out front first, one per dialog.
  std::deque<FileDialogAnswer> answers;
  std::vector<MessageBoxRequest> messages;
  int dialogs = 0;

  int messageBox(const MessageBoxRequest& request) override {
    messages.push_back(request);
    return IDOK;
  }
  FileDialogAnswer fileDialog(const FileDialogRequest&) override {
    ++dialogs;
    // With the queue used up the dialog counts as cancelled, which ends the repeated asking after
    // a refusal.
    if (answers.empty()) return {};
    FileDialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool modalShown(TForm&) override { return false; }
};

// Feeds TOpenDialog one prepared answer per case and checks that it is either taken over
// completely, or refused with a warning, a second dialog and no change to the dialog's fields.
TEST(FileDialogs, ANameThatDidNotSurviveTheCodePageIsRefusedAndAskedAgain) {
  testing_support::TempFolder folder;
  // This file has to exist: the first case asks for ofFileMustExist and is the one open dialog
  // that must be accepted.
  testing_support::writeText(folder / "caf\xE9.jpg", "x");
  Application.setTitle("Carvelle");
  struct Case {
    const char* label;
    FileDialogKind kind;
    unsigned options;
    std::string chosen;
    // What the answer reports about the name's conversion, separate from whether the name looks
    // usable.
    bool inCodePage;
    bool accepted;
  };
  // The refusals have different grounds. Names with question marks cannot exist on Windows, and
  // the look-alike picture and look-alike folder name nothing on disk. The new puzzle typed with
  // look-alikes is a well-formed name in an existing folder, so only inCodePage being false gives
  // it away.
  const Case cases[] = {
      {"a picture of the code page", FileDialogKind::OpenPicture, ofPathMustExist | ofFileMustExist,
       folder / "caf\xE9.jpg", true, true},
      {"a Japanese picture", FileDialogKind::OpenPicture, ofPathMustExist | ofFileMustExist, folder / "?.jpg", true,
       false},
      {"a look-alike that names no file", FileDialogKind::OpenPicture, ofPathMustExist | ofFileMustExist,
       folder / "L\xF3" "dz.jpg", true, false},
      {"a sound in a Cyrillic folder", FileDialogKind::Open, ofPathMustExist | ofFileMustExist,
       folder / "???\\purr.wav", true, false},
      {"a new puzzle of the code page", FileDialogKind::Save, ofPathMustExist, folder / "caf\xE9.exe", true, true},
      {"a new Japanese puzzle", FileDialogKind::Save, ofPathMustExist, folder / "??.exe", true, false},
      {"a new puzzle typed with look-alikes", FileDialogKind::Save, ofPathMustExist, folder / "L\xF3" "dz.exe", false,
       false},
      {"a look-alike folder that is not there", FileDialogKind::Save, ofPathMustExist, folder / "L\xF3" "dz\\a.exe",
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SystemLike person;
    setResponder(&person);
    FileDialogAnswer answer;
    answer.confirmed = true;
    answer.fileName = c.chosen;
    // Differs from the 1 expected after a refusal, so the checks below can tell whether the answer
    // was taken over.
    answer.filterIndex = 2;
    answer.completed = true;
    answer.inCodePage = c.inCodePage;
    // A single answer is queued: if it is refused, the second dialog finds none and is cancelled.
    person.answers.push_back(answer);
    TOpenDialog dialog(c.kind);
    dialog.Options = c.options;
    // A name from before, which must survive a refusal followed by a cancel.
    dialog.FileName = "C:\\before.jpg";
    const bool confirmed = dialog.Execute();
    // Done before the checks, because person lives only for this round and a failing ASSERT below
    // would leave the test with it still installed.
    setResponder(nullptr);
    EXPECT_EQ(confirmed, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dialog.FileName, c.chosen);
      EXPECT_EQ(dialog.FilterIndex, 2);
      EXPECT_TRUE(person.messages.empty());
      EXPECT_EQ(person.dialogs, 1);
    } else {
      // One warning, then the dialog again, which the person cancels.
      EXPECT_EQ(dialog.FileName, "C:\\before.jpg");
      EXPECT_EQ(dialog.FilterIndex, 1);
      EXPECT_EQ(person.dialogs, 2);
      ASSERT_EQ(person.messages.size(), 1u);
      // The warning quotes the name as the dialog handed it back, question marks or look-alikes
      // included.
      EXPECT_EQ(person.messages[0].text, c.chosen +
                                             "\nThe name holds characters that Carvelle cannot use.\nRename the file "
                                             "or its folder and try again.");
      // The two opening kinds, Open and OpenPicture, share one caption.
      EXPECT_EQ(person.messages[0].caption, c.kind == FileDialogKind::Save ? "Save As" : "Open");
      EXPECT_EQ(person.messages[0].flags, unsigned(MB_OK | MB_ICONWARNING));
    }
  }
}

}  // namespace
