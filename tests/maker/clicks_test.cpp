// Make Puzzle pressed as the person presses it, with the window live: the
// grid as the spin boxes show it once they have lost the focus, and the
// picture box changed while the puzzle is being packed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "vcl/app.h"

using namespace testing_support;
using namespace makertests;

namespace {

class Clicks : public PuzzleTest {};

// The boxes' texts are typed while each box has the focus; pressing "Make
// Puzzle" takes the focus away before the build reads them.
TEST_F(Clicks, MakePuzzleBuildsTheGridTheSpinBoxesKeepWhenTheyLoseTheFocus) {
  struct Case {
    const char* columns;
    const char* rows;
    const char* columnsAfter;
    const char* rowsAfter;
    int pageColumns;
    int pageRows;
  };
  const Case cases[] = {
      {"60", "1", "50", "2", 50, 2},   {"", "40", "", "40", 2, 40}, {"abc", "41", "abc", "40", 2, 40},
      {"-3", "0", "2", "2", 2, 2},     {"7", "5", "7", "5", 7, 5},
      // Past 32 bits too, however many digits, with or without a sign.
      {"99999999999", "4294967299", "50", "40", 50, 40},
      {"-99999999999", "+4294967299", "2", "40", 2, 40},
      {"+99999999999999999999", "-4294967299", "50", "2", 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
    TearDown();
    SetUp();
    pfmain->Show();
    pfmain->webbutton.setChecked(true);
    optmenu->outputbox.setText(out);
    pfmain->namestale = false;
    for (auto [box, text] : {std::pair{&pfmain->columns, c.columns}, std::pair{&pfmain->rows, c.rows}}) {
      box->SetFocus();
      SetWindowTextA(box->Handle(), text);
    }
    ASSERT_TRUE(pfmain->rows.Focused());

    SendMessageA(pfmain->compilebutton.Handle(), BM_CLICK, 0, 0);

    ASSERT_EQ(messageCount(), 1u) << "the build ran to its summary";
    EXPECT_EQ(pfmain->columns.Text(), c.columnsAfter);
    EXPECT_EQ(pfmain->rows.Text(), c.rowsAfter);
    const std::string page = readText(out + "cat.html");
    EXPECT_NE(page.find("<param name=\"columns\" value=\"" + std::to_string(c.pageColumns) + "\">\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<param name=\"rows\" value=\"" + std::to_string(c.pageRows) + "\">\r\n"), std::string::npos)
        << page;
  }
}

// Passes every question on, noting whether a build was running and whether
// "Make Puzzle" could be pressed while it was asked.
class ButtonWatch : public vcl::Responder {
 public:
  explicit ButtonWatch(vcl::Responder& person) : person_(person) {}
  int messageBox(const vcl::MessageBoxRequest& request) override {
    building.push_back(pfmain->building);
    pressable.push_back(pfmain->compilebutton.Enabled() || IsWindowEnabled(pfmain->compilebutton.Handle()));
    return person_.messageBox(request);
  }
  vcl::FileDialogAnswer fileDialog(const vcl::FileDialogRequest& request) override {
    return person_.fileDialog(request);
  }
  bool modalShown(vcl::TForm& form) override { return person_.modalShown(form); }

  std::vector<bool> building;
  std::vector<bool> pressable;

 private:
  vcl::Responder& person_;
};

// The packing step lets waiting window messages run: a key typed into the
// picture box meanwhile marks the name stale but leaves "Make Puzzle"
// disabled until the build ends, and the Both summary names the picture
// box as it reads after the packing.
TEST_F(Clicks, APictureBoxTypedIntoWhileThePuzzleIsPackedWaitsForTheBuildToEnd) {
  ButtonWatch buttons(watch);
  vcl::setResponder(&buttons);
  pfmain->Show();
  pfmain->bothbutton.setChecked(true);
  optmenu->outputbox.setText(out);
  pfmain->namestale = false;
  const int length = GetWindowTextLengthA(pfmain->mainpicturebox.Handle());
  SendMessageA(pfmain->mainpicturebox.Handle(), EM_SETSEL, length, length);
  ASSERT_TRUE(PostMessageA(pfmain->mainpicturebox.Handle(), WM_CHAR, 'x', 1));

  pfmain->compilebuttonClick(nullptr);

  const std::string typed = picture + "x";
  EXPECT_EQ(pfmain->mainpicturebox.Text(), typed) << "the key was taken during the build";
  ASSERT_EQ(messageCount(), 1u);
  EXPECT_EQ(message(0).caption, "Carvelle");
  EXPECT_EQ(message(0).text.substr(message(0).text.find("along with puzzle.class and ")),
            "along with puzzle.class and " + typed +
                ".  You can also paste the contents of D:\\out\\cat.html into any other web page.");
  ASSERT_EQ(buttons.building.size(), 1u);
  EXPECT_TRUE(buttons.building[0]) << "the summary is shown before the build ends";
  EXPECT_FALSE(buttons.pressable[0]) << "Make Puzzle stayed disabled after the picture box changed";
  EXPECT_TRUE(pfmain->namestale);
  EXPECT_FALSE(pfmain->building);
  EXPECT_TRUE(pfmain->compilebutton.Enabled());
  EXPECT_TRUE(IsWindowEnabled(pfmain->compilebutton.Handle()));
  // The picture copied beside the page is the one the build began with.
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"cat.exe", "cat.html", "cat.jpg", "puzzle.class"}));
  vcl::setResponder(&watch);
}

}  // namespace
