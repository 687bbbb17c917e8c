// The file dialogs: what they ask, and how a typed name is completed and
// checked as the system's dialog does.
#include "vcl/dialogs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/scripted.h"
#include "tests/support/testing.h"

using namespace vcl;
using testing_support::TempFolder;

namespace {

// Runs with the current folder in a temporary folder holding a few files.
class DialogTest : public ::testing::Test {
 protected:
  // Relative names are looked up in the current folder, so moving there lets the tests type
  // "here.bmp" and get the temporary folder's file. The previous folder must be read before the
  // change, or TearDown would have nothing to go back to.
  void SetUp() override {
    GetCurrentDirectoryA(sizeof previous_, previous_);
    testing_support::writeText(folder / "here.bmp", "x");
    testing_support::writeText(folder / "old.htm", "x");
    testing_support::makeFolder(folder / "with.dot");
    SetCurrentDirectoryA(folder.path().c_str());
  }
  // Runs before the member folder is destroyed. Windows won't remove a folder that is a process's
  // current one, so the process has to leave it first.
  void TearDown() override { SetCurrentDirectoryA(previous_); }

  TempFolder folder;
  testing_support::ScriptedResponder person;

 private:
  char previous_[MAX_PATH] = {};
};

TEST_F(DialogTest, TheRequestCarriesTheDialogsSettings) {
  TSaveDialog dialog;
  dialog.Title = "Finished Puzzle Path and Filename";
  dialog.Filter = "Web Pages (*.html,*.htm)|*.html;*.htm";
  dialog.DefaultExt = "htm";
  dialog.FileName = "C:\\start.htm";
  dialog.FilterIndex = 1;
  // The answer is queued before Execute, because the responder is asked while Execute is still
  // running.
  person.cancelFile();
  EXPECT_FALSE(dialog.Execute());
  ASSERT_EQ(person.fileDialogs().size(), 1u);
  const FileDialogRequest& asked = person.fileDialogs()[0];
  EXPECT_EQ(asked.kind, FileDialogKind::Save);
  EXPECT_EQ(asked.title, "Finished Puzzle Path and Filename");
  EXPECT_EQ(asked.filter, "Web Pages (*.html,*.htm)|*.html;*.htm");
  EXPECT_EQ(asked.defaultExt, "htm");
  EXPECT_EQ(asked.fileName, "C:\\start.htm");
  // No overwrite question unless asked for.
  EXPECT_EQ(asked.options, unsigned(OFN_HIDEREADONLY));
  // A cancelled dialog leaves the caller's file name as it was.
  EXPECT_EQ(dialog.FileName, "C:\\start.htm");
  EXPECT_EQ(TOpenDialog().Options, unsigned(OFN_HIDEREADONLY));
  TOpenPictureDialog picture;
  person.cancelFile();
  picture.Execute();
  EXPECT_EQ(person.fileDialogs()[1].kind, FileDialogKind::OpenPicture);
}

// Each typed name goes through completion first and the checks after it. "old" with "htm" passes
// ofFileMustExist only because it has become old.htm, the file on disk. In "with.dot\name" the dot
// belongs to the folder, so the name still gets its ".htm".
TEST_F(DialogTest, ATypedNameIsCompletedAndCheckedAsTheSystemDoes) {
  struct Case {
    const char* typed;
    const char* defaultExt;
    unsigned options;
    const char* chosen;  // relative to the folder; null: refused
  } cases[] = {
      {"here.bmp", "", ofFileMustExist, "here.bmp"},
      {"mypage", "htm", ofPathMustExist, "mypage.htm"},
      {"mypage", "exe", ofPathMustExist, "mypage.exe"},
      {"mypage.html", "htm", ofPathMustExist, "mypage.html"},
      {"with.dot\\name", "htm", ofPathMustExist, "with.dot\\name.htm"},
      {"old", "htm", ofFileMustExist, "old.htm"},
      {"missing.bmp", "", ofFileMustExist, nullptr},
      {"nofolder\\page.htm", "", ofPathMustExist, nullptr},
      {"nofolder\\page.htm", "", ofHideReadOnly, "nofolder\\page.htm"},
      {"missing.bmp", "", ofPathMustExist, "missing.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TOpenDialog dialog;
    dialog.DefaultExt = c.defaultExt;
    dialog.Options = c.options;
    // The responder is shared by all the cases and its messages add up, so each case compares
    // against the count at its own start.
    size_t messages = person.messages().size();
    person.answerFile(c.typed, 2);
    // A refused name brings the dialog back for another answer, so those cases need a second one;
    // the cancel ends them.
    if (!c.chosen) person.cancelFile();
    bool confirmed = dialog.Execute();
    EXPECT_EQ(confirmed, c.chosen != nullptr);
    if (c.chosen) {
      EXPECT_EQ(dialog.FileName, folder / c.chosen);
      EXPECT_EQ(dialog.FilterIndex, 2);
      EXPECT_EQ(person.messages().size(), messages);
    } else {
      // The system's warning, then the dialog asks again.
      EXPECT_EQ(dialog.FileName, "");
      // The refused answer carried filter 2, yet the dialog keeps its starting 1: name and filter
      // are taken over together, on acceptance.
      EXPECT_EQ(dialog.FilterIndex, 1);
      ASSERT_EQ(person.messages().size(), messages + 1);
      EXPECT_NE(person.messages().back().text.find(c.typed), String::npos);
      EXPECT_EQ(person.messages().back().caption, "Open");
      EXPECT_EQ(person.messages().back().flags, unsigned(MB_OK | MB_ICONWARNING));
    }
  }
  // An answer left over would mean that some dialog asked fewer times than its case expects.
  EXPECT_TRUE(person.allAnswered());
}

TEST_F(DialogTest, ARefusedNameIsFollowedByAnotherTry) {
  TOpenDialog dialog;
  dialog.Title = "Pick";
  dialog.Options = ofFileMustExist;
  person.answerFile("missing.bmp");
  person.answerFile(folder / "here.bmp", 3);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, folder / "here.bmp");
  EXPECT_EQ(dialog.FilterIndex, 3);
  EXPECT_EQ(person.fileDialogs().size(), 2u);
  ASSERT_EQ(person.messages().size(), 1u);
  // The warning takes the dialog's own title; with no title set, as in the table test above, it
  // reads "Open".
  EXPECT_EQ(person.messages()[0].caption, "Pick");
}

}  // namespace
