// What a build leaves behind when it stops at a check, and options set in
// the Windows layout of the options dialog reaching a later Both build.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "tests/support/picturesamples.h"
#include "vcl/app.h"

using namespace testing_support;
using namespace makertests;

namespace {

class BuildState : public PuzzleTest {};

// A changed picture renames the output before the support files are
// checked; the new name and the cleared flag stay when the check stops the
// build, and the probe keeps the last picture that loaded.
TEST_F(BuildState, AStoppedBuildKeepsTheDerivedNameAndTheLastPictureThatLoaded) {
  struct Case {
    const char* label;
    const char* picture;  // written as a 30 x 20 JPEG unless empty
    const char* missing;  // support file removed first, or none
    const char* caption;
    const char* box;  // the output box afterwards
    bool stale;       // namestale afterwards
  };
  const Case cases[] = {
      {"a missing runtime.dll", "C:\\pics\\dog.jpg", "runtime.dll", "Runtime.dll Not Found", "C:\\pics\\dog.exe",
       false},
      {"a missing stub", "C:\\pics\\dog.jpg", "zipsfx32.bin", "Zipsfx32.bin Not Found", "C:\\pics\\dog.exe", false},
      {"a picture that does not load", "", nullptr, "Picture Not Valid", "D:\\out\\mine.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // A build of cat.jpg (64 x 48) puts that picture in the probe.
    build(pfmain->windowsbutton, "D:\\out\\mine.exe");
    ASSERT_EQ(messageCount(), 1u);
    ASSERT_EQ(pfmain->image.Picture().Width(), 64);
    const std::string previousPage = pfmain->htmlfile;

    std::string next = c.picture;
    if (next.empty()) {
      next = "C:\\pics\\broken.jpg";
      writeFile(next, Bytes(200, 0x20));
    } else {
      writeFile(next, samples::jpeg(30, 20));
    }
    if (c.missing) DeleteFileA(support(c.missing).c_str());
    pfmain->mainpicturebox.setText(next);
    ASSERT_TRUE(pfmain->namestale);
    pfmain->compilebuttonClick(nullptr);

    ASSERT_EQ(messageCount(), 2u);
    EXPECT_EQ(message(1).caption, c.caption);
    EXPECT_EQ(optmenu->outputbox.Text(), c.box);
    EXPECT_EQ(pfmain->namestale, c.stale);
    EXPECT_EQ(pfmain->image.Picture().Width(), c.picture[0] ? 30 : 64);
    EXPECT_EQ(pfmain->image.Picture().Height(), c.picture[0] ? 20 : 48);
    // The paths of the stopped build are those of the last one that ran.
    EXPECT_EQ(pfmain->htmlfile, previousPage);
    EXPECT_FALSE(pfmain->building);
    EXPECT_TRUE(pfmain->compilebutton.Enabled());
  }
}

// The Windows layout's controls are hidden under "Both", but what they hold
// goes into the page and the payload of a Both build.
TEST_F(BuildState, OptionsEnteredUnderWindowsReachABothBuild) {
  writeText(pics + "purr.wav", "RIFF sound");
  writeFile(pics + "hello.jpg", samples::jpeg(8, 8));
  pfmain->windowsbutton.setChecked(true);
  person.onModal([&](vcl::TForm&) {
    person.answerFile(pics + "purr.wav");
    optmenu->soundbrowse.Click();
    person.answerFile(pics + "hello.jpg");
    optmenu->openbrowse.Click();
    optmenu->loopbutton.Click();
    optmenu->titlebox.setText("Cat & Mouse");
    optmenu->okbutton.Click();
  });
  pfmain->optionbutton.Click();
  ASSERT_EQ(optmenu->soundbox.Text(), pics + "purr.wav");

  pfmain->bothbutton.setChecked(true);
  person.onModal([](vcl::TForm&) {
    EXPECT_FALSE(optmenu->soundbox.Showing());
    EXPECT_FALSE(optmenu->openbox.Showing());
    EXPECT_FALSE(optmenu->titlebox.Showing());
  });
  pfmain->optionbutton.Click();
  ASSERT_EQ(optmenu->outputbox.Text(), pics + "cat.html");
  pfmain->namestale = false;
  pfmain->compilebuttonClick(nullptr);

  ASSERT_EQ(messageCount(), 1u);
  EXPECT_EQ(message(0).text.substr(0, 20), "A Windows puzzle pro");
  const std::string page = readText(pics + "cat.html");
  const std::string rows = "<param name=\"title\" value=\"Cat & Mouse\">\r\n<param name=\"sound\" value=\"" + pics +
                           "purr.wav\">\r\n<param name=\"loop\" value=\"1\">\r\n<param name=\"opening\" value=\"" +
                           pics + "hello.jpg\">\r\n</applet>\r\n";
  EXPECT_NE(page.find(rows), std::string::npos) << page;
  std::vector<std::string> names;
  for (const PayloadEntry& entry : readPayload(readFile(workingPlayer()))) names.push_back(entry.name);
  for (const std::string& file : {pics + "hello.jpg", pics + "purr.wav"})
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end()) << file;
}

}  // namespace
