// What a build that cannot finish leaves behind, on real disks: a full
// tmpfs, a read-only older puzzle. No partial file, no temporary file, no
// success summary, the older puzzle whole; a later build with room puts
// whole files in place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "tests/support/picturesamples.h"
#include "tests/support/zipread.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace testing_support;
using namespace makertests;

namespace {

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class Leftovers : public PuzzleTest {
 protected:
  void TearDown() override {
    if (!disk.empty()) clearDisk();
    PuzzleTest::TearDown();
  }

  // The small full disk as the output folder; false (the test skips) when
  // it is not mounted.
  bool useFullDisk() {
    disk = smallDisk("full");
    if (disk.empty()) return false;
    clearDisk();
    // Small stand-ins for the player and the stub: the disk holds 512 KiB.
    writeFile(support("runtime.dll"), randomBytes(3000, 41));
    writeFile(support("zipsfx32.bin"), randomBytes(2000, 42));
    return true;
  }
  void clearDisk() {
    for (const std::string& name : filesIn(disk)) {
      SetFileAttributesA((disk + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((disk + name).c_str());
    }
  }
  void usePicture(const std::string& path, const Bytes& bytes) {
    DeleteFileA(picture.c_str());
    writeFile(path, bytes);
    pictureBytes = bytes;
    pfmain->mainpicturebox.setText(path);
  }
  // The buttons and the build state as no build of this test has enabled
  // them, and the window ready for the next build.
  void expectStoppedBuild() {
    EXPECT_FALSE(pfmain->testbutton.Enabled());
    EXPECT_FALSE(pfmain->tellbutton.Enabled());
    EXPECT_FALSE(pfmain->building);
    EXPECT_TRUE(pfmain->compilebutton.Enabled());
    EXPECT_EQ(vcl::Screen.Cursor(), vcl::crDefault);
  }

  std::string disk;
};

vcl::TRadioButton& button(bool web) { return web ? pfmain->webbutton : pfmain->bothbutton; }

// Regression: a copy that ran out of room left a partial picture or an
// empty applet beside the page, the summary said all was well, and a later
// build kept the broken copies because a file of that name was there.
TEST_F(Leftovers, ACopyThatDoesNotFitIsReportedAndLeavesNoPartOfItself) {
  struct Case {
    const char* label;
    bool web;     // "Web Page", else "Both"
    bool applet;  // the applet does not fit (the picture lies there already), else the picture
  };
  const Case cases[] = {
      {"Web Page, the picture", true, false},
      {"Both, the picture", false, false},
      {"Web Page, the applet", true, true},
      {"Both, the applet", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    if (!useFullDisk()) GTEST_SKIP() << "no small disk mounted (needs root)";
    const std::string source = pics + "cat.bmp";
    usePicture(source, samples::bitmap24(c.applet ? 100 : 320, c.applet ? 80 : 200));
    const Bytes applet = c.applet ? samples::bitmap24(200, 200) : Bytes{'a', 'p', 'p'};
    writeFile(support("puzzle.class"), applet);
    std::vector<std::string> left = {"cat.html", "filler"};
    if (c.applet) {
      writeFile(disk + "cat.bmp", pictureBytes);
      left.push_back("cat.bmp");
    }
    if (!c.web) {
      writeText(disk + "cat.exe", "an older puzzle");
      left.push_back("cat.exe");
    }
    fillDisk(disk + "filler", 64 * 1024);

    build(button(c.web), disk);

    const std::string what = c.applet ? "applet " + support("puzzle.class") : "picture " + source;
    const std::string target = disk + (c.applet ? "puzzle.class" : "cat.bmp");
    EXPECT_EQ(asked(), std::vector<std::string>{"Cannot Copy File|The " + what + " could not be copied to " + target +
                                                ".  " + vcl::SysErrorMessage(ERROR_DISK_FULL) + "."});
    EXPECT_EQ(message(0).flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    EXPECT_EQ(filesIn(disk), sorted(left));
    if (!c.web) {
      EXPECT_EQ(readText(disk + "cat.exe"), "an older puzzle");
      EXPECT_FALSE(exists(workingPlayer())) << "the build went on to the compile";
    }
    expectStoppedBuild();

    // With room again the copies are made afresh, whole.
    DeleteFileA((disk + "filler").c_str());
    person.answerMessage(IDYES);  // the page is there
    build(button(c.web), disk);
    ASSERT_EQ(messageCount(), 3u);
    EXPECT_EQ(message(1).caption, "File Exists");
    EXPECT_EQ(message(2).caption, "Carvelle");
    EXPECT_EQ(message(2).text.substr(0, 12), c.web ? "HTML page to" : "A Windows pu");
    EXPECT_EQ(readFile(disk + "cat.bmp"), pictureBytes);
    EXPECT_EQ(readFile(disk + "puzzle.class"), applet);
    std::vector<std::string> whole = {"cat.bmp", "cat.html", "puzzle.class"};
    if (!c.web) whole.push_back("cat.exe");
    EXPECT_EQ(filesIn(disk), sorted(whole));
    if (!c.web) {
      EXPECT_EQ(readZip(readFile(disk + "cat.exe")).entries.size(), 1u);
    }
    EXPECT_TRUE(pfmain->testbutton.Enabled());
  }
}

// Regression: the packing deleted the older puzzle before it wrote the new
// one, so a full disk left neither; a read-only older puzzle was replaced
// without a word.
TEST_F(Leftovers, APuzzleThatCannotBeWrittenLeavesTheOlderOneWhole) {
  struct Case {
    const char* label;
    bool fullDisk;      // the output folder is the full disk, else D:\out\ with a read-only older puzzle
    std::string caption;
    std::string text;   // {exe}: the puzzle's path
    unsigned flags;
  };
  const Case cases[] = {
      {"a disk that fills up", true, "Carvelle", "Not enough room to write archive", MB_OK | MB_ICONSTOP},
      {"a read-only older puzzle", false, "Cannot Write Puzzle",
       "The puzzle {exe} could not be written.  " + vcl::SysErrorMessage(ERROR_ACCESS_DENIED) + ".", MB_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    if (c.fullDisk && !useFullDisk()) GTEST_SKIP() << "no small disk mounted (needs root)";
    const std::string folder = c.fullDisk ? disk : out;
    const std::string exe = folder + "cat.exe";
    const Bytes older = randomBytes(40000, 43);
    writeFile(exe, older);
    if (c.fullDisk) {
      // The new puzzle holds this picture and does not fit beside the older one.
      usePicture(pics + "cat.bmp", noisyBitmap(300, 560, 44));
    } else {
      ASSERT_TRUE(SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_READONLY));
    }

    build(pfmain->windowsbutton, folder);

    std::string text = c.text;
    if (size_t at = text.find("{exe}"); at != std::string::npos) text.replace(at, 5, exe);
    EXPECT_EQ(asked(), std::vector<std::string>{c.caption + "|" + text});
    EXPECT_EQ(message(0).flags, c.flags);
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    EXPECT_EQ(readFile(exe), older);
    // The page of a Windows build goes on this way out too.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"cat.exe"});
    expectStoppedBuild();

    // With room, or the older puzzle writable again, the next build replaces it.
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_NORMAL);
    usePicture(pics + "cat.bmp", samples::bitmap24(64, 48));
    build(pfmain->windowsbutton, folder);
    ASSERT_EQ(messageCount(), 2u);
    EXPECT_EQ(message(1).text.substr(0, 24), "Puzzle has been created.");
    const ZipReadArchive archive = readZip(readFile(exe));
    ASSERT_EQ(archive.entries.size(), 1u);
    EXPECT_EQ(archive.entries[0].data, readFile(workingPlayer()));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"cat.exe"});
  }
}

}  // namespace
