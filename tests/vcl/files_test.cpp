// The layer's file routines on real folders and disks: a file replaced only
// once its successor is whole, copies that leave nothing behind when they
// fail, and the full paths that the length checks measure.
#include "vcl/files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/testing.h"
#include "vcl/paths.h"

using namespace vcl;
using namespace testing_support;

namespace {

// Exercises the replacing and copying of whole files on real folders, then the functions that
// expand, compare and measure paths. Each test gets its own TempFolder, so a listing of it can be
// compared exactly and shows any temporary file left behind. The failure test is driven by a
// table: arrange prepares a target, expected gives the error code, and one loop puts
// WriteWholeFile and CopyWholeFile through every entry. The state before a failure is recorded
// first and compared afterwards.
class Files : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(Files, AWholeFileReplacesALongerOneAndNothingElseIsLeft) {
  writeText(dir / "page.html", std::string(5000, 'o'));
  // The new text is 8 bytes against 5000, so bytes left over from the longer file would show in
  // the comparison below.
  EXPECT_EQ(WriteWholeFile(dir / "page.html", "new page"), 0u);
  EXPECT_EQ(readText(dir / "page.html"), "new page");
  EXPECT_EQ(WriteWholeFile(dir / "empty.html", ""), 0u);
  EXPECT_EQ(readText(dir / "empty.html"), "");
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"empty.html", "page.html"}));
}

// The temporary file stands beside the target under a name no longer than
// the target's, whatever the target's length, and goes unless committed.
TEST_F(Files, TheTemporaryNameIsNeverLongerThanTheTargetsAndGoesUnlessCommitted) {
  // The files of earlier rounds stay, so round n ends with exactly n files; one temporary file
  // left behind would make the count at the end of the round too high.
  for (std::size_t length = 1; length <= 16; ++length) {
    const std::string name = std::string(length, 'n');
    SCOPED_TRACE(name);
    writeText(dir / name, "older");
    {
      // Nothing calls Commit in this block, so the end of the scope must discard the temporary
      // file before the checks that follow it.
      TFileReplacement file(dir / name);
      ASSERT_EQ(file.Error(), 0u);
      const std::string temporary = file.TemporaryName();
      EXPECT_EQ(ExtractFilePath(temporary), dir.path());
      EXPECT_LE(ExtractFileName(temporary).size(), length);
      // File names on Windows ignore case, so a temporary name "N" beside the target "n" would be
      // the target itself; hence the lower-casing.
      EXPECT_NE(LowerCase(ExtractFileName(temporary)), name);
      EXPECT_TRUE(file.Write("new", 3));
      EXPECT_TRUE(exists(temporary));
    }
    EXPECT_EQ(readText(dir / name), "older");
    EXPECT_EQ(filesIn(dir.path()).size(), length);
  }
}

// Every name that a one-letter target leaves for its temporary file is
// taken but one: the replacement takes that one, and no file of the others
// changes; with all taken it fails and changes nothing.
TEST_F(Files, ATemporaryNameNeverTakesAFileThatIsThere) {
  const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  // The target's own letter is left out, so 35 of the 36 one-character names are taken and "a"
  // does not exist yet.
  for (char c : digits)
    if (c != 'a') writeText(dir / std::string(1, c), std::string("taken ") + c);
  {
    TFileReplacement file(dir / "a");
    EXPECT_EQ(file.Error(), static_cast<unsigned long>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(file.Commit());
  }
  // The target was missing at the start, so a failed replacement must not create it either.
  EXPECT_FALSE(exists(dir / "a"));
  // Frees exactly one name, which makes the choice of temporary name predictable in the checks
  // below.
  DeleteFileA((dir / "q").c_str());
  TFileReplacement file(dir / "a");
  ASSERT_EQ(file.Error(), 0u);
  EXPECT_EQ(file.TemporaryName(), dir / "q");
  EXPECT_TRUE(file.Write("mine", 4));
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(readText(dir / "a"), "mine");
  EXPECT_FALSE(exists(dir / "q"));
  // The text of each file holds its own letter, so a file that was overwritten or swapped with
  // another would be noticed.
  for (char c : digits) {
    if (c != 'a' && c != 'q') {
      EXPECT_EQ(readText(dir / std::string(1, c)), std::string("taken ") + c);
    }
  }
}

// One row of the failure table. The expected code is a function because it may depend on the
// target that arrange has just prepared.
struct Failure {
  const char* label;
  std::function<std::string(const std::string& folder)> arrange;  // returns the target
  std::function<unsigned long(const std::string& target)> expected;
};

// The system's error code of creating a new file in target's folder.
unsigned long createError(const std::string& target) {
  // CREATE_NEW never opens an existing file, so deleting the probe afterwards cannot remove a file
  // that was there before. A result of 0 means that creation worked, which the caller's ASSERT_NE
  // rejects as no failure at all.
  HANDLE file = CreateFileA((ExtractFilePath(target) + "probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    DeleteFileA((ExtractFilePath(target) + "probe").c_str());
    return 0;
  }
  return GetLastError();
}

// Each failure leaves the target as it was, no other file, and names the
// system's reason of the call that failed.
TEST_F(Files, AReplacementThatFailsLeavesTheTargetAsItWas) {
  const std::string full = smallDisk("full");
  const std::string readonly = smallDisk("readonly");
  // Folder paths here end in a backslash, so a name can be appended directly, and the bare folder
  // serves as a target with no file name.
  std::vector<Failure> failures = {
      {"a read-only target",
       [](const std::string& folder) {
         writeText(folder + "old.html", "older");
         SetFileAttributesA((folder + "old.html").c_str(), FILE_ATTRIBUTE_READONLY);
         return folder + "old.html";
       },
       [](const std::string&) { return static_cast<unsigned long>(ERROR_ACCESS_DENIED); }},
      {"a folder of the target's name",
       [](const std::string& folder) {
         makeFolder(folder + "old.html");
         return folder + "old.html";
       },
       [](const std::string&) { return static_cast<unsigned long>(ERROR_ACCESS_DENIED); }},
      {"a missing folder", [](const std::string& folder) { return folder + "missing\\old.html"; }, createError},
      {"no file name", [](const std::string& folder) { return folder; },
       [](const std::string&) { return static_cast<unsigned long>(ERROR_INVALID_NAME); }},
  };
  // An empty path from smallDisk means that the disk is not available; its case is then left out
  // and the others still run.
  if (!full.empty()) {
    failures.push_back({"a disk that fills up",
                        [&](const std::string&) {
                          // The old file has to be written before the filler takes up the space.
                          writeText(full + "old.html", "older");
                          fillDisk(full + "filler", 100000);
                          return full + "old.html";
                        },
                        [](const std::string&) { return static_cast<unsigned long>(ERROR_DISK_FULL); }});
  }
  if (!readonly.empty()) {
    // The program folder of the read-only disk: its files cannot be replaced,
    // nor can anything be made beside them.
    failures.push_back({"a read-only disk", [&](const std::string&) { return readonly + "puzzle.class"; },
                        createError});
  }
  const std::string bytes(300000, 'n');
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.label);
    TempFolder folder;
    const std::string target = f.arrange(folder.path());
    // The state is recorded after arrange and before the first attempt, so the arranged files
    // count as part of what must be preserved.
    const std::string where = ExtractFilePath(target);
    const std::vector<std::string> before = filesIn(where);
    const bool older = FileExists(target);
    const std::string olderText = older ? readText(target) : "";
    const unsigned long expected = f.expected(target);
    ASSERT_NE(expected, 0u);

    EXPECT_EQ(WriteWholeFile(target, bytes), expected);
    // The source does not exist yet, so its own error must be reported, even though the target
    // would fail as well.
    EXPECT_EQ(CopyWholeFile(folder / "source", target), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    writeText(folder / "source", bytes);
    EXPECT_EQ(CopyWholeFile(folder / "source", target), expected);
    // In several cases the source lies in the same folder as the target, so it has to go before
    // the listings are compared.
    DeleteFileA((folder / "source").c_str());

    EXPECT_EQ(filesIn(where), before);
    EXPECT_EQ(FileExists(target), older);
    if (older) {
      EXPECT_EQ(readText(target), olderText);
    }
    // A file marked read-only cannot be deleted, so the mark is cleared before the TempFolder is
    // cleaned up.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!full.empty())
      for (const std::string& name : filesIn(full)) DeleteFileA((full + name).c_str());
  }
}

TEST_F(Files, ACopyIsWholeWithTheSourcesTime) {
  const Bytes bytes = randomBytes(200000, 61);
  writeFile(dir / "cat.jpg", bytes);
  FILETIME then;
  // The third field is the day of the week, which SystemTimeToFileTime ignores; the moment is 14
  // March 2021, 09:26:54.
  SYSTEMTIME st = {2021, 3, 0, 14, 9, 26, 54, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &then));
  HANDLE h = CreateFileA((dir / "cat.jpg").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Only the last write time is set; the null pointers leave the creation and access times alone.
  // A time years in the past cannot be mistaken for the moment of copying.
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
  CloseHandle(h);
  makeFolder(dir / "out");
  writeText(dir / "out\\cat.jpg", "an older copy");

  EXPECT_EQ(CopyWholeFile(dir / "cat.jpg", dir / "out\\cat.jpg"), 0u);

  EXPECT_EQ(readFile(dir / "out\\cat.jpg"), bytes);
  EXPECT_EQ(filesIn(dir / "out\\"), std::vector<std::string>{"cat.jpg"});
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA((dir / "out\\cat.jpg").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &then), 0);
}

TEST_F(Files, FullPathsAndTheLengthLimit) {
  // The current directory belongs to the whole process, so it is saved here and put back before
  // the temporary folder is removed; Windows does not delete a folder that is a process's current
  // directory.
  char previous[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof previous, previous);
  const std::string deep = folderOfLength(dir.path(), 250);
  ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
  const std::string shortName = "a.html";      // 256 in all
  const std::string longName = "abcdefghij.html";  // 265 in all
  EXPECT_EQ(ExpandFileName(shortName), deep + shortName);
  EXPECT_EQ(ExpandFileName(longName), deep + longName);
  // The bare names have 6 and 15 characters, so only a check of the expanded path can tell them
  // apart.
  EXPECT_TRUE(PathFits(shortName));
  EXPECT_FALSE(PathFits(longName));
  EXPECT_TRUE(SameFileName(shortName, UpperCase(deep) + "A.HTML"));
  EXPECT_FALSE(SameFileName(shortName, deep + "b.html"));
  SetCurrentDirectoryA(previous);

  const std::string base = folderOfLength(dir.path(), 200);
  // The folder accounts for 200 characters, so this path has exactly MaxPathLength and the next
  // one is a single character longer.
  EXPECT_TRUE(PathFits(base + std::string(MaxPathLength - 200, 'x')));
  EXPECT_FALSE(PathFits(base + std::string(MaxPathLength - 199, 'x')));
  EXPECT_FALSE(PathFits(base + std::string(400, 'x')));
  // At 600 characters the path is far beyond MAX_PATH, yet it must come back whole and not cut
  // off.
  EXPECT_EQ(ExpandFileName(base + std::string(400, 'x')), base + std::string(400, 'x'));
  EXPECT_EQ(ExpandFileName(base + "sub\\..\\x"), base + "x");
}

}  // namespace
