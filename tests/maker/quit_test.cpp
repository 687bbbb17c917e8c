// Quitting while a big build packs: the packing lets window messages run,
// so Quit, the close box, Esc, Alt+F4 or Uninstall can come while it holds
// the working player open. The build runs to its end, the program ends, and
// the working player is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "tests/support/zipread.h"
#include "vcl/app.h"

using namespace testing_support;
using namespace makertests;

namespace {

// True once a file of folder other than those named has passed 1 MB: the
// archive is being written, and the packing holds the working player open.
bool archiveGrowing(const std::string& folder, const std::vector<std::string>& others) {
  for (const std::string& name : filesIn(folder)) {
    if (std::find(others.begin(), others.end(), name) != others.end()) continue;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA((folder + name).c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeHigh > 0 || data.nFileSizeLow > (1u << 20)))
      return true;
  }
  return false;
}

// The finished puzzle holds a whole working player: the player's bytes
// first, the end marker last.
void expectWholePuzzle(const std::string& exe, const Bytes& player) {
  const ZipReadArchive archive = readZip(readFile(exe));
  ASSERT_EQ(archive.entries.size(), 1u);
  const Bytes& packed = archive.entries[0].data;
  ASSERT_GT(packed.size(), player.size() + 4);
  EXPECT_TRUE(std::equal(player.begin(), player.end(), packed.begin()));
  EXPECT_EQ(std::string(packed.end() - 4, packed.end()), "jjjj");
}

class QuitWhilePacking : public PuzzleTest {};

std::function<void()> duringPacking;
void CALLBACK watchPacking(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!duringPacking || !archiveGrowing("D:\\out\\", {"cat.bmp", "cat.html", "puzzle.class"})) return;
  KillTimer(nullptr, timer);
  auto action = std::move(duringPacking);
  duringPacking = nullptr;
  action();
}

// In the test's own forms: the request comes through the packing's message
// pumping, from a timer that waits until the archive is being written.
TEST_F(QuitWhilePacking, TheBuildEndsAndTheWorkingPlayerGoes) {
  struct Case {
    const char* label;
    std::function<void()> request;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"the close box", [] { PostMessageA(pfmain->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, {}},
      {"Uninstall answered Yes",
       [] {
         HWND button = pfmain->uninstallbutton.Handle();
         PostMessageA(pfmain->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button));
       },
       {"Uninstall Carvelle?|Are you sure you want to uninstall Carvelle?", "Carvelle|Carvelle has been removed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    copyProgramFile();
    writeFile(pics + "cat.bmp", noisyBitmap(2000, 1500, 51));
    pfmain->mainpicturebox.setText(pics + "cat.bmp");
    pfmain->Show();
    bool requested = false;
    duringPacking = [&] {
      requested = true;
      c.request();
    };
    if (!c.asked.empty()) person.answerMessage(IDYES);
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, watchPacking);

    build(pfmain->bothbutton, out);
    KillTimer(nullptr, timer);
    duringPacking = nullptr;

    ASSERT_TRUE(requested) << "the packing ended before the request could come";
    EXPECT_EQ(asked(), c.asked) << "no summary once the person has quit";
    EXPECT_FALSE(exists(workingPlayer()));
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"cat.bmp", "cat.exe", "cat.html", "puzzle.class"}));
    expectWholePuzzle(out + "cat.exe", playerBytes);
    EXPECT_TRUE(runWithTimeLimit()) << "the program did not end";
  }
}

// A quit outside a build is as it was: Uninstall keeps the working player.
TEST_F(QuitWhilePacking, OutsideABuildUninstallKeepsTheWorkingPlayer) {
  copyProgramFile();
  build(pfmain->bothbutton, out);
  ASSERT_TRUE(exists(workingPlayer()));
  person.answerMessage(IDYES);
  pfmain->uninstallbuttonClick(nullptr);
  EXPECT_TRUE(runWithTimeLimit());
  EXPECT_TRUE(exists(workingPlayer()));
}

// The real carv.exe in a program folder of its own with the stand-ins,
// driven through its windows as another program would drive them.
class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* built = std::getenv("CARVELLE_PROGRAM");
    ASSERT_NE(built, nullptr);
    program = folder / "carv.exe";
    ASSERT_TRUE(CopyFileA(windowsPath(built).c_str(), program.c_str(), FALSE));
    player = randomBytes(5000, 52);
    writeFile(folder / "runtime.dll", player);
    writeFile(folder / "zipsfx32.bin", randomBytes(3000, 53));
    writeText(folder / "puzzle.class", "the applet");
    makeFolder(pictures);
    writeFile(pictures + "cat.bmp", noisyBitmap(3000, 2000, 51));
    DeleteFileA(workingPlayer().c_str());
  }
  void TearDown() override {
    DeleteFileA(workingPlayer().c_str());
    removeTree(pictures);
  }

  TempFolder folder;
  std::string program;
  std::string pictures = folder / "pictures\\";
  Bytes player;
};

// The visible top-level window captioned "Carvelle" of a process.
HWND mainWindowOf(DWORD process) {
  for (int tries = 0; tries < 600; ++tries, Sleep(25)) {
    for (HWND window = FindWindowA(nullptr, "Carvelle"); window;
         window = FindWindowExA(nullptr, window, nullptr, "Carvelle")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == process && IsWindowVisible(window)) return window;
    }
  }
  return nullptr;
}

struct ChildSearch {
  std::string kind, text;
  HWND found = nullptr;
};

BOOL CALLBACK matchChild(HWND child, LPARAM lp) {
  auto* search = reinterpret_cast<ChildSearch*>(lp);
  char kind[64] = {}, text[256] = {};
  GetClassNameA(child, kind, sizeof kind);
  GetWindowTextA(child, text, sizeof text);
  if (lstrcmpiA(kind, search->kind.c_str()) != 0 || (!search->text.empty() && search->text != text)) return TRUE;
  search->found = child;
  return FALSE;
}

// The first child of parent of that class, and of that text unless it is
// empty.
HWND childOf(HWND parent, const std::string& kind, const std::string& text) {
  ChildSearch search{kind, text};
  EnumChildWindows(parent, matchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Regression: the close handler's deletion ran while the packer held the
// working player open, so it stayed in the Windows folder after the program
// had ended.
TEST_F(RealProgram, AQuitWhileABigBuildPacksEndsTheProgramWithoutTheWorkingPlayer) {
  struct Case {
    const char* label;
    std::function<void(DWORD process, HWND window)> request;
  };
  const Case cases[] = {
      {"WM_CLOSE from another program",
       [](DWORD process, HWND) {
         const std::string closer = fixture("closewindow.exe");
         EXPECT_EQ(runProgram(closer, "\"" + closer + "\" " + std::to_string(process) + " Carvelle 15000", 20000), 0u);
       }},
      {"the close box", [](DWORD, HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](DWORD, HWND window) { PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 | KF_ALTDOWN << 16); }},
      {"Esc", [](DWORD, HWND window) { PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"Quit", [](DWORD, HWND window) { PostMessageA(childOf(window, "Button", "Quit"), BM_CLICK, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StartedProgram carv(program, "\"" + program + "\"");
    HWND window = mainWindowOf(carv.id());
    ASSERT_NE(window, nullptr) << "no window captioned Carvelle";
    HWND box = childOf(window, "Edit", "");
    ASSERT_NE(box, nullptr);
    const std::string path = pictures + "cat.bmp";
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    HWND make = childOf(window, "Button", "Make Puzzle");
    ASSERT_NE(make, nullptr);
    ASSERT_TRUE(IsWindowEnabled(make));
    PostMessageA(make, BM_CLICK, 0, 0);

    bool growing = false;
    for (DWORD start = GetTickCount(); !growing && GetTickCount() - start < 60000 && !carv.wait(0); Sleep(5))
      growing = archiveGrowing(pictures, {"cat.bmp", "cat.html", "puzzle.class"});
    ASSERT_TRUE(growing) << "the archive was not seen being written";
    c.request(carv.id(), window);

    ASSERT_TRUE(carv.wait(30000)) << "the program did not end";
    EXPECT_EQ(carv.exitCode(), 0u);
    EXPECT_FALSE(exists(workingPlayer()));
    EXPECT_EQ(filesIn(pictures), (std::vector<std::string>{"cat.bmp", "cat.exe", "cat.html", "puzzle.class"}));
    expectWholePuzzle(pictures + "cat.exe", player);
  }
}

}  // namespace
