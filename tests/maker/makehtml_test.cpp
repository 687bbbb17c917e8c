// makehtml through the real main window and options dialog: the page on
// disk, the overwrite question, and the pages it must never lose.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/program.h"
#include "tests/maker/pagerows.h"
#include "tests/support/picturesamples.h"
#include "tests/support/program_fixture.h"
#include "tests/support/testing.h"
#include "vcl/paths.h"
#include "vcl/sysutils.h"

using makertests::rowsof;
using testing_support::filesIn;
using testing_support::TempFolder;

namespace {

// The page made from the fixture's defaults, 19 rows with CRLF after each, the last included.
// Counted from 0, the picture is row 9, columns 10, rows 11, goto 12 and title 13; the row numbers
// in the tests below rest on this order.
const char* const sunsetpage =
    "<html>\r\n<head>\r\n</head>\r\n<body>\r\n\r\n<p align=\"center\">\r\n<applet code=\"puzzle.class\"\r\n"
    "width=\"400\"\r\nheight=\"300\">\r\n<param name=\"picture\" value=\"Sunset.jpg\">\r\n"
    "<param name=\"columns\" value=\"4\">\r\n<param name=\"rows\" value=\"3\">\r\n"
    "<param name=\"goto\" value=\"\">\r\n<param name=\"title\" value=\"Vevodod Iderad - Click to Begin\">\r\n"
    "</applet>\r\n</p>\r\n\r\n</body>\r\n</html>\r\n";

class MakeHtml : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because setdefaults works on the two windows.
    ProgramTest::SetUp();
    setdefaults();
    // A path and nothing more: no page exists there until a test writes one.
    page = folder / "Sunset.html";
  }

  // The form defaults of both windows, a real 400 x 300 picture in the
  // probe, and a picture box naming another path, as the page takes only
  // its file name.
  void setdefaults() {
    // Loops call setdefaults again between cases, so a control that a case changes must be reset
    // here, or its value leaks into the cases after it.
    pfmain->columns.setValue(4);
    pfmain->rows.setValue(3);
    optmenu->thumbbox.setChecked(true);
    optmenu->prescrambledbox.setChecked(false);
    optmenu->closebox.setText("");
    optmenu->titlebox.setText("Vevodod Iderad - Click to Begin");
    optmenu->soundbox.setText("");
    optmenu->openbox.setText("");
    optmenu->oncebutton.setChecked(true);
    optmenu->loopbutton.setChecked(false);
    // The width and height rows of the page, 400 and 300, come from this picture. The file also
    // stays in the folder, which is why the listings below count it beside the page.
    testing_support::writeFile(folder / "Sunset.jpg", samples::jpeg(400, 300));
    pfmain->image.Picture().LoadFromFile(folder / "Sunset.jpg");
    pfmain->mainpicturebox.setText("C:\\Pics\\Sunset.jpg");
  }

  // The build state makehtml must leave as it found it.
  void expectbuildstateuntouched() {
    // All three still hold their starting values, which shows that makehtml does not record the
    // path it was given as a finished build.
    EXPECT_EQ(pfmain->htmlfile, "");
    EXPECT_EQ(pfmain->exefile, "");
    EXPECT_FALSE(pfmain->compiledok);
  }

  TempFolder folder;
  std::string page;
};

TEST_F(MakeHtml, DefaultPageIsTheNineteenRowsByteForByte) {
  EXPECT_EQ(pfmain->makehtml(page), PageResult::Written);
  std::string written = testing_support::readText(page);
  EXPECT_EQ(written, sunsetpage);
  // The length is stated apart from the text, so an edit to sunsetpage that changes its length is
  // noticed here as well.
  EXPECT_EQ(written.size(), 349u);
  EXPECT_TRUE(person.messages().empty());
  // The exact listing also proves that no temporary file stays behind.
  EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"Sunset.html", "Sunset.jpg"}));
  expectbuildstateuntouched();
}

TEST_F(MakeHtml, ReadsEveryValueFromTheWindows) {
  // A case changes one control and names the row that must show it. Thumb and prescramble rows
  // appear when their boxes differ from the defaults; they go in before goto, so they take row 12.
  // The opening row follows the title at 13 and so lands on 14. An emptied columns box gives 2,
  // not the form's default of 4.
  struct Case {
    const char* what;
    void (*set)();
    std::size_t row;
    const char* text;
  } cases[] = {
      {"emptied columns box", [] { pfmain->columns.setText(""); }, 10, "<param name=\"columns\" value=\"2\">"},
      {"rows", [] { pfmain->rows.setValue(40); }, 11, "<param name=\"rows\" value=\"40\">"},
      {"folder with spaces", [] { pfmain->mainpicturebox.setText("D:\\My Pictures\\Beach Day.GIF"); }, 9,
       "<param name=\"picture\" value=\"Beach Day.GIF\">"},
      {"drive and name", [] { pfmain->mainpicturebox.setText("C:sunset.bmp"); }, 9,
       "<param name=\"picture\" value=\"sunset.bmp\">"},
      {"title unescaped", [] { optmenu->titlebox.setText("Tom & \"Jerry\" <3>"); }, 13,
       "<param name=\"title\" value=\"Tom & \"Jerry\" <3>\">"},
      {"closing address", [] { optmenu->closebox.setText("http://a/?x=1&y=\"2\""); }, 12,
       "<param name=\"goto\" value=\"http://a/?x=1&y=\"2\"\">"},
      {"no thumbnail", [] { optmenu->thumbbox.setChecked(false); }, 12, "<param name=\"thumb\" value=\"0\">"},
      {"pre-scrambled", [] { optmenu->prescrambledbox.setChecked(true); }, 12,
       "<param name=\"prescramble\" value=\"1\">"},
      {"opening of one space", [] { optmenu->openbox.setText(" "); }, 14, "<param name=\"opening\" value=\" \">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setdefaults();
    c.set();
    // The old page written next makes makehtml ask in each pass, the first included, so one queued
    // answer is used up per case.
    person.answerMessage(IDYES);
    testing_support::writeText(page, "old");
    ASSERT_EQ(pfmain->makehtml(page), PageResult::Written);
    std::vector<std::string> rows = rowsof(testing_support::readText(page));
    // Stops before the index below could run past the end of a page that came out too short.
    ASSERT_GT(rows.size(), c.row);
    EXPECT_EQ(rows[c.row], c.text);
  }
}

TEST_F(MakeHtml, SoundRowsFollowTheRepeatButton) {
  optmenu->soundbox.setText("C:\\Sounds\\tada.wav");
  optmenu->openbox.setText("C:\\Pics\\open.bmp");
  for (bool repeat : {true, false}) {
    optmenu->loopbutton.setChecked(repeat);
    optmenu->oncebutton.setChecked(!repeat);
    // The first pass finds no page and asks nothing. The second finds the page of the first, so an
    // answer is needed from then on.
    if (repeat == false) person.answerMessage(IDYES);
    ASSERT_EQ(pfmain->makehtml(page), PageResult::Written);
    std::vector<std::string> rows = rowsof(testing_support::readText(page));
    // The 19 rows of the default page plus sound, loop and opening.
    ASSERT_EQ(rows.size(), 22u);
    // Sound and opening keep their whole paths, unlike the picture row, which is cut to the file
    // name.
    EXPECT_EQ(rows[14], "<param name=\"sound\" value=\"C:\\Sounds\\tada.wav\">");
    EXPECT_EQ(rows[15], repeat ? "<param name=\"loop\" value=\"1\">" : "<param name=\"loop\" value=\"0\">");
    EXPECT_EQ(rows[16], "<param name=\"opening\" value=\"C:\\Pics\\open.bmp\">");
  }
}

TEST_F(MakeHtml, AnswerNoKeepsTheOldPageByteForByte) {
  // The zero byte, 0xFF and the line end would show a rewrite that passed the old page through
  // text handling.
  testing_support::Bytes old = {'o', 'l', 'd', 0, 0xFF, '\r', '\n'};
  testing_support::writeFile(page, old);
  person.answerMessage(IDNO);
  EXPECT_EQ(pfmain->makehtml(page), PageResult::Kept);
  EXPECT_EQ(testing_support::readFile(page), old);
  ASSERT_EQ(person.messages().size(), 1u);
  EXPECT_EQ(person.messages()[0].text, "File: " + page + " already exists.  Overwrite?");
  EXPECT_EQ(person.messages()[0].caption, "File Exists");
  EXPECT_EQ(person.messages()[0].flags, static_cast<unsigned>(MB_YESNO));
  // The old page and the picture, with no half-made page beside them.
  EXPECT_EQ(filesIn(folder.path()).size(), 2u);
}

TEST_F(MakeHtml, AnswerYesLeavesOnlyTheNewPageOverALongerOne) {
  // Far longer than the new page: writing over it in place without cutting it off would leave 5000
  // - 349 = 4651 old characters at the end.
  testing_support::writeText(page, std::string(5000, 'x'));
  person.answerMessage(IDYES);
  EXPECT_EQ(pfmain->makehtml(page), PageResult::Written);
  EXPECT_EQ(testing_support::readText(page), sunsetpage);
  EXPECT_EQ(person.messages().size(), 1u);
  EXPECT_EQ(filesIn(folder.path()).size(), 2u);
}

// Regression: the page used to be reported written when it could not be.
TEST_F(MakeHtml, PageThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  testing_support::makeFolder(folder / "taken.html");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"a folder of that name", folder / "taken.html"},
      {"a missing folder", folder / "missing\\page.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages pile up over both cases, so the count is taken afresh before each call.
    std::size_t before = person.messages().size();
    EXPECT_EQ(pfmain->makehtml(c.path), PageResult::Failed);
    ASSERT_EQ(person.messages().size(), before + 1);  // no overwrite question, the report
    const vcl::MessageBoxRequest& report = person.messages().back();
    EXPECT_EQ(report.caption, "Cannot Write Page");
    EXPECT_EQ(report.flags, static_cast<unsigned>(MB_OK));
    EXPECT_NE(report.text.find(c.path), std::string::npos) << report.text;
    // The system's reason follows the page's name.
    EXPECT_GT(report.text.size(), ("The page " + c.path + " could not be written.  .").size());
  }
  EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"Sunset.jpg", "taken.html"}));
  // Nothing was put inside the folder that bears the page's name either.
  EXPECT_TRUE(filesIn(folder / "taken.html\\").empty());
}

TEST_F(MakeHtml, ReadOnlyPageIsKeptAndReported) {
  testing_support::writeText(page, "old page");
  SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_READONLY);
  person.answerMessage(IDYES);
  EXPECT_EQ(pfmain->makehtml(page), PageResult::Failed);
  // Taken off straight after the call, before an assertion can end the test early, because Windows
  // refuses to delete a read-only file.
  SetFileAttributesA(page.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(testing_support::readText(page), "old page");
  // The question comes first and the report second: the failure shows itself only after the person
  // has agreed to overwrite.
  ASSERT_EQ(person.messages().size(), 2u);
  EXPECT_EQ(person.messages()[1].caption, "Cannot Write Page");
  EXPECT_EQ(filesIn(folder.path()).size(), 2u);
}

// Regression: a read-only folder was reported as "File not found.", the
// reason of a call that had not failed; the reason is that of the create.
TEST_F(MakeHtml, ReadOnlyFolderIsReportedWithTheReasonOfTheFailedCall) {
  const std::string disk = testing_support::smallDisk("readonly");
  if (disk.empty()) GTEST_SKIP() << "no small disk mounted (needs root)";
  HANDLE probe = CreateFileA((disk + "probe.html").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_EQ(probe, INVALID_HANDLE_VALUE);
  const std::string reason = vcl::SystemReason(GetLastError());
  ASSERT_NE(reason, vcl::SystemReason(ERROR_FILE_NOT_FOUND));
  const std::vector<std::string> before = filesIn(disk);

  EXPECT_EQ(pfmain->makehtml(disk + "Sunset.html"), PageResult::Failed);

  ASSERT_EQ(person.messages().size(), 1u);
  EXPECT_EQ(person.messages()[0].caption, "Cannot Write Page");
  EXPECT_EQ(person.messages()[0].text, "The page " + disk + "Sunset.html could not be written.  " + reason + ".");
  EXPECT_EQ(filesIn(disk), before);
}

// Regression: the page's temporary file had a longer name than a short
// page name, so a page that the system takes was refused as too long, and
// a temporary file with a cut name was left. The longest paths an ANSI
// call takes are written whole and leave nothing else.
TEST_F(MakeHtml, PagesAtTheLengthLimitAreWrittenAndLeaveNothingElse) {
  for (const std::size_t length : {258u, 259u}) {
    for (const std::string& name : {std::string("a.html"), std::string("Sunset.html")}) {
      SCOPED_TRACE(std::to_string(length) + " " + name);
      TempFolder base;
      const std::string pagefile = testing_support::folderOfLength(base.path(), length - name.size()) + name;
      ASSERT_EQ(pagefile.size(), length);
      EXPECT_EQ(pfmain->makehtml(pagefile), PageResult::Written);
      EXPECT_EQ(testing_support::readText(pagefile), sunsetpage);
      EXPECT_EQ(filesIn(vcl::ExtractFilePath(pagefile)), std::vector<std::string>{name});
    }
  }
  EXPECT_TRUE(person.messages().empty());
}

// A full disk: a small tmpfs that the test run mounts when it runs as root
// (tests/support/disks.sh), seen by wine through Z:.
TEST_F(MakeHtml, FullDiskKeepsTheOldPageWhole) {
  const std::string disk = testing_support::smallDisk("full");
  if (disk.empty()) GTEST_SKIP() << "no small disk mounted (needs root)";
  std::string oldpage = disk + "Sunset.html";
  std::string filler = disk + "filler";
  testing_support::writeText(oldpage, std::string(300, 'o'));
  testing_support::fillDisk(filler);
  person.answerMessage(IDYES);
  PageResult result = pfmain->makehtml(oldpage);
  std::string after = testing_support::readText(oldpage);
  std::vector<std::string> left = filesIn(disk);
  DeleteFileA(filler.c_str());
  DeleteFileA(oldpage.c_str());
  EXPECT_EQ(result, PageResult::Failed);
  EXPECT_EQ(after, std::string(300, 'o'));
  ASSERT_EQ(person.messages().size(), 2u);
  EXPECT_EQ(person.messages()[1].caption, "Cannot Write Page");
  EXPECT_NE(person.messages()[1].text.find(oldpage), std::string::npos);
  EXPECT_EQ(left, (std::vector<std::string>{"Sunset.html", "filler"}));
}

}  // namespace
