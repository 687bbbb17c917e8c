/*
 * Checks how paths are split into folder and name, how an extension is replaced, and how letters
 * change case. The first two run over tables of paths with their expected results, the last over
 * single strings.
 */
#include "vcl/paths.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

// Folder and name joined give back the path. The folder keeps its closing backslash or colon, so
// "C:sunset.bmp" splits after the colon.
const PathCase pathCases[] = {
    {"C:\\pics\\cat.jpg", "C:\\pics\\", "cat.jpg"},
    {"C:sunset.bmp", "C:", "sunset.bmp"},
    {"cat.jpg", "", "cat.jpg"},
    {"D:\\out\\", "D:\\out\\", ""},
    {"D:", "D:", ""},
    {"", "", ""},
    {"\\\\server\\share\\x.gif", "\\\\server\\share\\", "x.gif"},
    {"D:\\My Pictures\\Beach Day.GIF", "D:\\My Pictures\\", "Beach Day.GIF"},
};

TEST(Paths, FolderAndFileNameParts) {
  for (const auto& c : pathCases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
  }
}

struct ExtCase {
  const char* path;
  const char* ext;
  const char* expected;
};

// Only a dot after the last backslash or colon starts an extension: "D:\my.files\cat" gains
// ".html" and its folder stays whole. Of several dots the last counts, and a name that is nothing
// but an extension, like ".exe", is replaced entirely.
const ExtCase extCases[] = {
    {"C:\\pics\\cat.jpg", ".html", "C:\\pics\\cat.html"},
    {"D:\\out\\my.big.htm", ".html", "D:\\out\\my.big.html"},
    {"D:\\out\\mine", ".html", "D:\\out\\mine.html"},
    {"D:\\my.files\\cat", ".html", "D:\\my.files\\cat.html"},
    {"D:\\out\\", ".exe", "D:\\out\\.exe"},
    {"C:cat", ".exe", "C:cat.exe"},
    {"C:.", ".exe", "C:.exe"},
    {"game.exe", ".html", "game.html"},
    {"D:\\out\\mine.html", ".exe", "D:\\out\\mine.exe"},
    {"C:\\Program Files\\Carvelle\\default.html", ".exe", "C:\\Program Files\\Carvelle\\default.exe"},
    {"D:\\out\\cat.", ".html", "D:\\out\\cat.html"},
    {"D:\\out\\.exe", ".html", "D:\\out\\.html"},
    {"D:\\out\\mine.exe", ".exe", "D:\\out\\mine.exe"},
    {"", ".html", ".html"},
};

TEST(Paths, ChangeFileExtReplacesOnlyTheLastExtensionOfTheFileName) {
  for (const auto& c : extCases) EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.expected) << c.path;
}

TEST(Paths, CaseChangesTouchOnlyAsciiLetters) {
  EXPECT_EQ(LowerCase("C:\\Program Files\\CARV.EXE"), "c:\\program files\\carv.exe");
  // Bytes above 0x7F stay as they are, whatever letters the code page gives them.
  EXPECT_EQ(LowerCase("\xC4\xD6\xDC-OUTLOOK"), "\xC4\xD6\xDC-outlook");
  EXPECT_EQ(UpperCase("c:\\tools\\runtime.dll"), "C:\\TOOLS\\RUNTIME.DLL");
  EXPECT_EQ(UpperCase("\xE4\xF6"), "\xE4\xF6");
}

}  // namespace
