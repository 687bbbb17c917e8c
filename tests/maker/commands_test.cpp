// Test Puzzle, Send To A Friend, Help, the product's address and Uninstall
// on the real forms, with the prefix's shell associations pointing at the
// stand-in recorder and the stand-in player as the working player.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "mail/delivery.h"
#include "tests/maker/puzzle_fixture.h"
#include "tests/support/recorder.h"
#include "tests/support/savedkey.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace testing_support;
using namespace makertests;

namespace {

// Timer callback for loopEnds: it puts WM_QUIT in the queue, so a program that never ends its
// message loop makes the test fail instead of hanging.
void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

// Stands the recorder in for the browser, both for .html files and for https addresses, so a test
// can tell which command was run. Opening something shows up in the recorder, while starting the
// working player shows up in the player's report.
class Commands : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    const std::string command = recorder.command();
    // The key is removed before it is written, so that nothing already stored under it can compete
    // with the recorder.
    removeRegistryKey(HKEY_CLASSES_ROOT, ".html");
    setRegistryText(HKEY_CLASSES_ROOT, ".html", "", "carvelle.testpage");
    // The shell resolves a page in two steps: the default value of .html names a class, and that
    // class holds the open command.
    setRegistryText(HKEY_CLASSES_ROOT, "carvelle.testpage\\shell\\open\\command", "", command);
    removeRegistryKey(HKEY_CLASSES_ROOT, "https");
    setRegistryText(HKEY_CLASSES_ROOT, "https", "", "URL:HTTPS");
    // The presence of this value, even empty, is what tells the shell that the class is an address
    // scheme.
    setRegistryText(HKEY_CLASSES_ROOT, "https", "URL Protocol", "");
    setRegistryText(HKEY_CLASSES_ROOT, "https\\shell\\open\\command", "", command);
    // The player is a separate process, so the path of its report travels in the environment,
    // which a child process inherits by default.
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", report.c_str());
  }
  void TearDown() override {
    // Passing null deletes the variable, so a player started by a later test does not find this
    // test's path.
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", nullptr);
    PuzzleTest::TearDown();
  }

  // What the shell handed the recorder: the file or address it was to open.
  std::optional<std::string> opened() { return recorder.opened(); }
  // The stand-in player's report: it ran from the working player and found
  // its payload.
  bool playerRan() {
    // False both when no report turns up and when the report lacks a line starting with "end ".
    // The line break in the search text keeps a match in the middle of a line from counting.
    auto text = waitForFile(report, 10000);
    return text && text->find("\r\nend ") != std::string::npos;
  }

  // Members are built in the order declared, before SetUp runs, and destroyed in reverse after
  // TearDown. The saved keys therefore exist before the associations are changed and outlive the
  // recorder.
  SavedRegistryKey savedHtml{HKEY_CLASSES_ROOT, ".html"};
  SavedRegistryKey savedPage{HKEY_CLASSES_ROOT, "carvelle.testpage"};
  SavedRegistryKey savedHttps{HKEY_CLASSES_ROOT, "https"};
  ShellRecorder recorder;
  TempFolder records;
  // Must stay below records, whose path its initializer uses.
  const std::string report = records / "player.txt";
};

// A Both build writes a page as well as a player, and Test must pick the player. The single
// message is the build's own, so Test itself showed none.
TEST_F(Commands, TestAfterABothBuildStartsTheWorkingPlayer) {
  build(pfmain->bothbutton, "D:\\out\\");
  ASSERT_TRUE(pfmain->testbutton.Enabled());
  pfmain->testbuttonClick(nullptr);
  EXPECT_TRUE(playerRan());
  EXPECT_FALSE(recorder.started());
  EXPECT_EQ(messageCount(), 1u);
}

TEST_F(Commands, TestAfterAWebPageBuildOpensThePage) {
  build(pfmain->webbutton, "D:\\out\\");
  pfmain->testbuttonClick(nullptr);
  EXPECT_EQ(opened(), "D:\\out\\cat.html");
  EXPECT_FALSE(exists(report));
  EXPECT_EQ(messageCount(), 1u);
}

// The page from the first build is still in the folder, so Test has to go by the latest build:
// webbuilt is false after it, and the player starts rather than the page.
TEST_F(Commands, TestAfterAWebPageAndThenAWindowsBuildStartsThePlayer) {
  build(pfmain->webbutton, "D:\\out\\");
  person.answerMessage(IDYES);
  build(pfmain->windowsbutton, "D:\\out\\");
  ASSERT_FALSE(pfmain->webbuilt);
  pfmain->testbuttonClick(nullptr);
  EXPECT_TRUE(playerRan());
  EXPECT_FALSE(recorder.started());
}

TEST_F(Commands, TestWithNothingToOpenAPageSaysSo) {
  build(pfmain->webbutton, "D:\\out\\");
  // Removed only after the build, so that Test alone meets the missing association.
  removeRegistryKey(HKEY_CLASSES_ROOT, ".html");
  pfmain->testbuttonClick(nullptr);
  ASSERT_EQ(messageCount(), 2u);
  EXPECT_EQ(message(1).caption, "Cannot Find Web Browser");
  EXPECT_EQ(message(1).text,
            "Cannot locate Web browser.  You can test the new web page with your favorite Web browser.");
  EXPECT_EQ(message(1).flags, 0u);
  EXPECT_FALSE(recorder.started());
}

TEST_F(Commands, TestOpensAPageThePersonChoseToKeep) {
  writeText(out + "cat.html", "the page the person keeps");
  person.answerMessage(IDNO);
  build(pfmain->webbutton, "D:\\out\\");
  pfmain->testbuttonClick(nullptr);
  EXPECT_EQ(opened(), "D:\\out\\cat.html");
  EXPECT_EQ(readText(out + "cat.html"), "the page the person keeps");
}

// With a space in the working player's folder, an unquoted command line
// would start C:\<first word>.exe instead; here that file is the recorder.
TEST_F(Commands, TestStartsAPlayerWhosePathHoldsASpace) {
  build(pfmain->bothbutton, "D:\\out\\");
  const std::string folder = "C:\\carvelle test\\";
  const std::string decoy = "C:\\carvelle.exe";
  removeTree(folder);
  makeFolder(folder);
  ASSERT_TRUE(CopyFileA(workingPlayer().c_str(), (folder + "puzzle.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(recorder.program().c_str(), decoy.c_str(), FALSE));
  // Redirected after the build, since Test starts whatever tempexe names at that moment.
  pfmain->tempexe = folder + "puzzle.exe";

  pfmain->testbuttonClick(nullptr);

  EXPECT_TRUE(playerRan());
  // A decoy started by mistake would report from its own process, so it gets a moment to do so
  // before its absence is checked.
  Sleep(300);
  EXPECT_FALSE(recorder.started());
  // Windows will not delete the file of a running program, so the deletion is retried until the
  // player has ended, up to 50 times at 100 ms, about 5 seconds.
  for (int i = 0; i < 50 && !DeleteFileA((folder + "puzzle.exe").c_str()); ++i) Sleep(100);
  removeTree(folder);
  DeleteFileA(decoy.c_str());
}

TEST_F(Commands, TestWithAMissingPlayerShowsNothing) {
  build(pfmain->bothbutton, "D:\\out\\");
  DeleteFileA(workingPlayer().c_str());
  pfmain->testbuttonClick(nullptr);
  EXPECT_EQ(messageCount(), 1u);
}

TEST_F(Commands, SendThatFailsSaysNothingAndChangesNothing) {
  SavedRegistryKey savedClient{HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail"};
  SavedRegistryKey savedMapi{HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows Messaging Subsystem"};
  setRegistryText(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", "Microsoft Outlook");
  // No Simple MAPI on the system: the send ends as a user abort.
  removeRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows Messaging Subsystem");
  mailtesting::forgetsimplemapi();
  build(pfmain->bothbutton, "D:\\out\\");
  // Calling the send directly shows that it really throws in this setup. Without this, the silent
  // click below could also mean that nothing had gone wrong.
  EXPECT_ANY_THROW(pfmain->tellfriend(pfmain->exefile));

  // The tuple holds copies, taken after the direct call, so the comparison covers just what the
  // button click changes.
  const auto before = std::make_tuple(pfmain->compiledok, pfmain->webbuilt, pfmain->tempexe, pfmain->exefile,
                                      pfmain->htmlfile, pfmain->testbutton.Enabled(), pfmain->tellbutton.Enabled(),
                                      pfmain->compilebutton.Enabled());
  pfmain->tellbuttonClick(nullptr);
  EXPECT_EQ(messageCount(), 1u);
  EXPECT_EQ(std::make_tuple(pfmain->compiledok, pfmain->webbuilt, pfmain->tempexe, pfmain->exefile,
                            pfmain->htmlfile, pfmain->testbutton.Enabled(), pfmain->tellbutton.Enabled(),
                            pfmain->compilebutton.Enabled()),
            before);
  EXPECT_EQ(pfmain->attachlist, nullptr);
  mailtesting::forgetsimplemapi();
}

// The expected help text, one entry per paragraph. Spacing counts, because the test compares the
// joined text exactly.
const char* const helpPieces[] = {
    "Carvelle - Help",
    "You can make a puzzle as easily as clicking the \"Browse\" button next to the \"Picture File\" field, and "
    "selecting any standard .JPG, .BMP or .GIF image.  Then click the \"Make Puzzle\" button, and the puzzle is "
    "done. For best results, the picture you select should be at least 200 pixels wide, and 150 tall.  The "
    "picture should be no larger than approximately 630 x 615 to accomodate users who have set their screen to "
    "640 x 480.",
    "You can choose the number of pieces by entering any number of columns from 2 to 50, and any number of rows "
    "from 2 to 40.",
    "You can select the folder where the puzzle will be created.  The program or Web page will have the same first "
    "name as the selected picture, but you can change that later.  If you change the location for a web page, you "
    "must copy the picture file to the same folder before the puzzle page will run.",
    "For a web page puzzle, you can enter an URL (web address) that will be displayed when the puzzle is "
    "reassembled.  For a Windows puzzle, you can add a closing picture.  This can be a company logo, a text "
    "picture, anything you want.  If you are building a Windows puzzle, you can also select an opening picture "
    "that will be displayed before the puzzle starts, a sound that will play with the puzzle, and a caption for "
    "the puzzle title bar.",
    "An HTML file (web page) is created automatically for web page puzzles.  You can use the page as is, or you can "
    "cut and paste with other HTML pages.  To post on the web, upload the HTML page, puzzle.class, and the picture "
    "file to your server.",
};

// Gives each test an empty current folder, because that is where the help page is looked for; a
// test then decides whether a page is there.
class Help : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(current.path().c_str());
  }
  void TearDown() override {
    // Windows does not delete a folder while it is a process's current directory, so the process
    // leaves it before the test's folders are cleaned up.
    SetCurrentDirectoryA(previous);
    Commands::TearDown();
  }
  TempFolder current;
  char previous[MAX_PATH + 1] = {};
};

TEST_F(Help, ThePageInTheCurrentFolderIsOpened) {
  writeText(current / "puzinstruct.html", "<html>help</html>");
  pfmain->helpbuttonClick(nullptr);
  auto page = opened();
  ASSERT_TRUE(page.has_value());
  // Compares the name alone, so the test does not depend on how the folder part is written.
  EXPECT_EQ(vcl::ExtractFileName(*page), "puzinstruct.html");
  EXPECT_EQ(messageCount(), 0u);
}

TEST_F(Help, OtherwiseTheBuiltInTextIsShownByteForByte) {
  std::string expected;
  // The separator goes in front of each piece but the first, so six pieces give five blank lines
  // and none at either end.
  for (const char* piece : helpPieces) expected += (expected.empty() ? "" : "\r\n\r\n") + std::string(piece);
  // Two spaces after exactly these sentences, and nowhere else.
  const char* const doubled[] = {"image.", "tall.", "created.", "later.", "reassembled.",
                                 "picture.", "want.", "puzzles.", "pages."};
  size_t pairs = 0;
  // Stepping by 2 moves past the pair just found, so each pair counts once. The total must equal
  // the length of the list above, which rules out a pair anywhere else.
  for (size_t at = 0; (at = expected.find("  ", at)) != std::string::npos; at += 2) ++pairs;
  ASSERT_EQ(pairs, std::size(doubled));
  for (const char* sentence : doubled) EXPECT_NE(expected.find(std::string(sentence) + "  "), std::string::npos);
  ASSERT_EQ(expected.find("done.  "), std::string::npos);

  struct Where {
    const char* label;
    std::function<void()> arrange;
  };
  // The cases share one window and build on each other: the page put in the program folder by the
  // second is still there in the third, where the current folder holds only a folder of that name.
  const Where places[] = {
      {"no page anywhere", [] {}},
      {"the page only in the program folder", [&] { writeText(support("puzinstruct.html"), "<html>help</html>"); }},
      {"a folder of that name", [&] { makeFolder(current / "puzinstruct.html"); }},
  };
  for (const Where& where : places) {
    SCOPED_TRACE(where.label);
    // Messages pile up over the cases, so the count taken before the click is also the index of
    // the message it shows.
    const size_t before = messageCount();
    where.arrange();
    pfmain->helpbuttonClick(nullptr);
    ASSERT_EQ(messageCount(), before + 1);
    EXPECT_EQ(message(before).caption, "Carvelle");
    EXPECT_EQ(message(before).flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(message(before).text, expected);
    // "Carvelle - Help" has 15 characters and the two line breaks add 4, which makes 19.
    EXPECT_EQ(message(before).text.substr(0, 19), "Carvelle - Help\r\n\r\n");
    EXPECT_EQ(message(before).text.substr(message(before).text.size() - 15), "to your server.");
    EXPECT_FALSE(recorder.started());
  }
}

TEST_F(Commands, TheAddressLabelOpensTheProductAddress) {
  pfmain->Label1Click(nullptr);
  EXPECT_EQ(opened(), producturl);
  EXPECT_EQ(messageCount(), 0u);
}

class Uninstall : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    copyProgramFile();
    // Known contents let the tests see that uninstalling left the working player alone.
    writeText(workingPlayer(), "the working player");
  }
  // Runs the message loop until it ends, or gives up after a while.
  bool loopEnds() {
    // With no window the id passed in is ignored, so the returned one must be kept for KillTimer.
    UINT_PTR timer = SetTimer(nullptr, 0, 3000, giveUp);
    const DWORD start = GetTickCount();
    vcl::Application.Run();
    KillTimer(nullptr, timer);
    // A loop stopped by giveUp runs for about 3000 ms, so the 2500 ms limit tells it apart from a
    // program that ended by itself. The unsigned subtraction stays right even if the tick count
    // wraps.
    return vcl::Application.Terminated() && GetTickCount() - start < 2500;
  }
};

TEST_F(Uninstall, AnsweredNoChangesNothing) {
  person.answerMessage(IDNO);
  pfmain->uninstallbuttonClick(nullptr);
  EXPECT_EQ(asked(), std::vector<std::string>{"Uninstall Carvelle?|Are you sure you want to uninstall Carvelle?"});
  EXPECT_EQ(message(0).flags, static_cast<unsigned>(MB_YESNO));
  EXPECT_TRUE(exists(programFile()));
  MSG quit;
  // Looks for a posted quit without removing it; finding none shows that the program was not told
  // to end.
  EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(Uninstall, AnsweredYesDeletesTheProgramAndEndsWithoutClosingTheWindow) {
  person.answerMessage(IDYES);
  pfmain->uninstallbuttonClick(nullptr);
  EXPECT_FALSE(exists(programFile()));
  EXPECT_EQ(asked(), (std::vector<std::string>{"Uninstall Carvelle?|Are you sure you want to uninstall Carvelle?",
                                               "Carvelle|Carvelle has been removed."}));
  EXPECT_TRUE(loopEnds());
  // The close handler, which deletes the working player, did not run.
  EXPECT_TRUE(IsWindowVisible(pfmain->Handle()));
  EXPECT_EQ(readText(workingPlayer()), "the working player");
  EXPECT_EQ(filesIn(programFolder()), (std::vector<std::string>{"puzzle.class", "runtime.dll", "zipsfx32.bin"}));
}

TEST_F(Uninstall, AProgramFileThatCannotBeDeletedIsReportedAndTheProgramStillEnds) {
  // Sharing for reading but not for deletion makes any attempt to delete the file fail while this
  // handle is open.
  HANDLE held = CreateFileA(programFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_FALSE(DeleteFileA(programFile().c_str()));
  // The test's own failed deletion supplies the system's wording, so the expected message holds in
  // any display language. The error code is read before another call can replace it.
  const std::string reason = vcl::SysErrorMessage(GetLastError());
  ASSERT_FALSE(reason.empty());

  person.answerMessage(IDYES);
  pfmain->uninstallbuttonClick(nullptr);
  // Released only after the click, so the file is held during the whole uninstall.
  CloseHandle(held);

  EXPECT_TRUE(exists(programFile()));
  ASSERT_EQ(messageCount(), 2u);
  EXPECT_EQ(message(1).caption, "Carvelle");
  EXPECT_EQ(message(1).text,
            "Carvelle has not been removed: " + programFile() + " could not be deleted.  " + reason + ".");
  // A failed deletion changes the message but not the outcome: the program still ends.
  EXPECT_TRUE(loopEnds());
  EXPECT_EQ(readText(workingPlayer()), "the working player");
}

}  // namespace
