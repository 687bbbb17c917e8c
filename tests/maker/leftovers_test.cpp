// What a build that cannot finish leaves behind, on real disks: a full
// tmpfs, a read-only older puzzle, paths at the system's length limit. No
// partial file, no temporary file, no success summary, the older puzzle
// whole; a later build with room puts whole files in place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// Regression: a page path of 258 characters was refused, because the page's
// temporary file had a longer name than the page; a page or copy past the
// limit was found out only after the page had been written, and a picture
// path too long to name a file was said not to exist.
TEST_F(Leftovers, EveryPathABuildWritesIsCheckedAgainstTheLimitBeforeAnythingIsWritten) {
  TempFolder base;
  const std::string sunset = "sunset-over-the-bay.jpg";
  const std::string longName = "the-cat-on-the-mat-at-noon.jpg";
  struct Case {
    const char* label;
    vcl::TRadioButton Tpfmain::*target;
    std::size_t pictureFolder;  // the picture in a folder below base this long; 0: in the pictures folder
    std::string picture;        // the picture's name
    std::size_t outputFolder;   // the output box: this folder + "cat.html"; 0: empty
    std::size_t currentFolder;  // the output box "game.exe", relative to a current folder this long; 0: none
    std::string tooLong;        // {pic}, {out}, {cwd}: the folders; empty: the build succeeds
  };
  const Case cases[] = {
      {"a page of 258 characters with a short name", &Tpfmain::windowsbutton, 258 - 8, "cat.jpg", 0, 0, ""},
      {"a page of 259 characters, Both", &Tpfmain::bothbutton, 259 - sunset.size() - 1, sunset, 0, 0, ""},
      {"a picture of 260 characters, whose page would have 261", &Tpfmain::windowsbutton, 260 - sunset.size(), sunset,
       0, 0, "{pic}sunset-over-the-bay.html"},
      {"the applet copy past the limit", &Tpfmain::webbutton, 0, "cat.jpg", 248, 0, "{out}puzzle.class"},
      {"the picture copy past the limit", &Tpfmain::bothbutton, 0, longName, 235, 0, "{out}" + longName},
      {"a relative name in a deep current folder", &Tpfmain::windowsbutton, 0, "cat.jpg", 0, 250,
       "{cwd}\\game.html"},
  };
  char previous[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof previous, previous);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    removeTree(base.path());
    makeFolder(base.path());
    const std::string pictureFolder = c.pictureFolder ? folderOfLength(base.path(), c.pictureFolder) : pics;
    usePicture(pictureFolder + c.picture, samples::jpeg(32, 24));
    std::string outputFolder, currentFolder;
    std::string output;
    if (c.outputFolder) {
      outputFolder = folderOfLength(base.path(), c.outputFolder);
      output = outputFolder + "cat.html";
    }
    if (c.currentFolder) {
      currentFolder = folderOfLength(base.path(), c.currentFolder + 1);
      currentFolder.pop_back();
      ASSERT_TRUE(SetCurrentDirectoryA(currentFolder.c_str())) << GetLastError();
      output = "game.exe";
    }
    writeText(workingPlayer(), "an earlier working player");
    std::vector<std::string> folders = {pictureFolder, out};
    if (!outputFolder.empty()) folders.push_back(outputFolder);
    if (!currentFolder.empty()) folders.push_back(currentFolder + "\\");
    std::map<std::string, std::vector<std::string>> before;
    for (const std::string& folder : folders) before[folder] = filesIn(folder);

    build(pfmain->*c.target, output);
    SetCurrentDirectoryA(previous);

    if (c.tooLong.empty()) {
      ASSERT_EQ(messageCount(), 1u) << ::testing::PrintToString(asked());
      EXPECT_EQ(message(0).caption, "Carvelle");
      const std::string page = vcl::ChangeFileExt(pictureFolder + c.picture, ".html");
      EXPECT_EQ(pfmain->htmlfile, page);
      const std::string exe = vcl::ChangeFileExt(c.picture, ".exe");
      if (c.target == &Tpfmain::bothbutton) {
        EXPECT_EQ(filesIn(pictureFolder),
                  sorted({exe, vcl::ChangeFileExt(c.picture, ".html"), c.picture, "puzzle.class"}));
        EXPECT_EQ(readText(page).substr(0, 8), "<html>\r\n");
      } else {
        EXPECT_EQ(filesIn(pictureFolder), sorted({exe, c.picture}));
      }
      const ZipReadArchive archive = readZip(readFile(pfmain->exefile));
      ASSERT_EQ(archive.entries.size(), 1u);
      EXPECT_EQ(archive.entries[0].data, readFile(workingPlayer()));
      continue;
    }
    std::string path = c.tooLong;
    const std::pair<std::string, std::string> marks[] = {
        {"{pic}", pictureFolder}, {"{out}", outputFolder}, {"{cwd}", currentFolder}};
    for (const auto& [mark, value] : marks)
      if (size_t at = path.find(mark); at != std::string::npos) path.replace(at, mark.size(), value);
    EXPECT_GT(path.size(), vcl::MaxPathLength);
    EXPECT_EQ(asked(), std::vector<std::string>{"Path Too Long|File: " + path +
                                                " is too long.  A path can have at most 259 characters."});
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    for (const std::string& folder : folders) EXPECT_EQ(filesIn(folder), before[folder]) << folder;
    ASSERT_TRUE(exists(workingPlayer()));
    EXPECT_EQ(readText(workingPlayer()), "an earlier working player");
    EXPECT_TRUE(pfmain->htmlfile.empty());
    EXPECT_TRUE(pfmain->exefile.empty());
    expectStoppedBuild();
  }
}

// A picture path too long to name a file, although a file stands there
// (made through the system's long-path form): the build says the path is
// too long, not that the file does not exist.
TEST_F(Leftovers, APicturePathTooLongToNameAFileIsCalledTooLong) {
  TempFolder base;
  const std::string folder = folderOfLength(base.path(), 240);
  const std::string path = folder + std::string(261 - 240 - 4, 'p') + ".jpg";
  ASSERT_EQ(path.size(), 261u);
  const std::wstring wide(path.begin(), path.end());
  HANDLE file = CreateFileW((L"\\\\?\\" + wide).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  const Bytes jpeg = samples::jpeg(8, 8);
  DWORD written = 0;
  WriteFile(file, jpeg.data(), static_cast<DWORD>(jpeg.size()), &written, nullptr);
  CloseHandle(file);
  pfmain->mainpicturebox.setText(path);

  build(pfmain->bothbutton, "");

  EXPECT_EQ(asked(), std::vector<std::string>{"Path Too Long|File: " + path +
                                              " is too long.  A path can have at most 259 characters."});
  EXPECT_EQ(filesIn(folder).size(), 1u);
  DeleteFileW((L"\\\\?\\" + wide).c_str());
  expectStoppedBuild();
}

}  // namespace
