// Picture files at the build's picture test: the real carv.exe, driven from
// outside as a person would drive it, where a hostile metafile typed into
// the picture box and "Make Puzzle" pressed gives the "Picture Not Valid"
// box and the program goes on; and a valid JPEG larger than any cap the
// loader once had, which builds.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "tests/support/picturesamples.h"
#include "tests/support/testing.h"

using namespace testing_support;
using namespace makertests;

namespace {

struct Search {
  DWORD process;
  const char* caption;
  HWND found = nullptr;
};

BOOL CALLBACK matchTopLevel(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (owner == search->process && IsWindowVisible(window) && std::string(caption) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process with that caption, waited for
// up to timeoutMs; null when none came.
HWND waitForWindow(DWORD process, const char* caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  do {
    Search search{process, caption};
    EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

// A control's text in another process: WM_GETTEXT, which the system
// carries across.
std::string textOf(HWND window) {
  char text[1024] = {};
  DWORD_PTR ignored;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      &ignored);
  return text;
}

struct Labels {
  std::string text;
};

BOOL CALLBACK longestStatic(HWND child, LPARAM lp) {
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Static") == 0) {
    std::string text = textOf(child);
    auto* labels = reinterpret_cast<Labels*>(lp);
    if (text.size() > labels->text.size()) labels->text = text;
  }
  return TRUE;
}

TEST(CarvProgram, AHostileMetafileTypedInIsNotAValidPictureAndTheProgramGoesOn) {
  const char* program = std::getenv("CARVELLE_PROGRAM");
  ASSERT_NE(program, nullptr);
  TempFolder folder;
  std::vector<std::pair<std::string, samples::Bytes>> files = {
      {folder / "polypolygon.wmf", samples::hostilePolyPolygon()}};
  int n = 0;
  for (const samples::CountedRecord& c : samples::countedRecords())
    files.emplace_back(folder / ("hostile" + std::to_string(++n) + (c.enhanced ? ".emf" : ".wmf")), c.hostile);
  for (const auto& [path, bytes] : files) writeFile(path, bytes);

  std::string path = windowsPath(program);
  StartedProgram carv(path, "\"" + path + "\"");
  HWND main = waitForWindow(carv.id(), "Carvelle", 15000);
  ASSERT_NE(main, nullptr) << "no window captioned Carvelle";
  // The picture box is the first edit box of the window.
  HWND box = FindWindowExA(main, nullptr, "Edit", nullptr);
  HWND make = FindWindowExA(main, nullptr, "Button", "Make Puzzle");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(make, nullptr);

  for (const auto& [picture, bytes] : files) {
    SCOPED_TRACE(picture);
    SendMessageA(box, EM_SETSEL, 0, -1);
    for (char c : picture) SendMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 1);
    ASSERT_EQ(textOf(box), picture);
    ASSERT_TRUE(IsWindowEnabled(make));
    PostMessageA(make, BM_CLICK, 0, 0);

    HWND refused = waitForWindow(carv.id(), "Picture Not Valid", 10000);
    ASSERT_NE(refused, nullptr) << (carv.exitCode() == STILL_ACTIVE ? "no Picture Not Valid box" : "the program ended");
    Labels labels;
    EnumChildWindows(refused, longestStatic, reinterpret_cast<LPARAM>(&labels));
    EXPECT_EQ(labels.text, "File: " + picture + " is not a valid picture file.");
    PostMessageA(refused, WM_COMMAND, IDOK, 0);
    for (DWORD start = GetTickCount(); IsWindow(refused) && GetTickCount() - start < 5000;) Sleep(20);
    EXPECT_FALSE(IsWindow(refused));
    EXPECT_EQ(carv.exitCode(), STILL_ACTIVE);
    EXPECT_TRUE(IsWindowEnabled(make));
  }

  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(carv.wait(10000));
  EXPECT_EQ(carv.exitCode(), 0u);
}

class LargePicture : public PuzzleTest {};

// 70 MB of JPEG, long by its markers or by bytes after its end: the build
// reads its header alone, and the page carries its size.
TEST_F(LargePicture, AJpegOver64MbIsAValidPictureForTheBuild) {
  constexpr std::size_t kLength = 70u * 1024 * 1024;
  for (auto padding : {samples::JpegPadding::Markers, samples::JpegPadding::Trailer}) {
    TearDown();
    SetUp();
    const std::string big = pics + "big.jpg";
    writeFile(big, samples::paddedJpeg(300, 200, kLength, padding));
    pfmain->mainpicturebox.setText(big);

    build(pfmain->webbutton, "D:\\out\\");

    ASSERT_EQ(messageCount(), 1u);
    EXPECT_EQ(message(0).caption, "Carvelle");
    EXPECT_EQ(message(0).text.rfind("HTML page to display puzzle created.", 0), 0u) << message(0).text;
    EXPECT_NE(readText(out + "big.html").find("width=\"300\"\r\nheight=\"200\">"), std::string::npos);
    EXPECT_EQ(filesIn(out), (std::vector<std::string>{"big.html", "big.jpg", "puzzle.class"}));
  }
}

}  // namespace
