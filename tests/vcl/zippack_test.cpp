/*
 * Builds self-extracting archives with TZipPack in a temporary folder and reads them back, both
 * through readZip and byte by byte. The fixture writes a stub and a player file before each test;
 * pack lists the player and has stub, block and zip joined into one output. Each build is expected
 * to empty the file list and remove its temporary stub, whether it succeeds or fails, so a test
 * fills the list anew before every build. The failure tests also check that inputs are unchanged
 * and no partial output stays, and the last one watches the output grow through a timer.
 */
#include "vcl/zippack.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/testing.h"
#include "tests/support/zipread.h"
#include "vcl/files.h"

using namespace vcl;
using namespace testing_support;

namespace {

// A player-like file: incompressible bytes, then text.
Bytes playerBytes() {
  Bytes b = randomBytes(40000, 11);
  for (int i = 0; i < 5000; ++i) {
    std::string line = "<param name=\"piece" + std::to_string(i) + "\" value=\"on\">\r\n";
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// These 22 bytes go between the stub and the first zip header. Their number is also written out in
// the offsets and in several calls below, so a change of length must be made there too.
const Bytes kBlock = {0x4D, 0x50, 0x55, 0x4C, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x70,
                      0x75, 0x7A, 0x7A, 0x6C, 0x65, 0x2E, 0x65, 0x78, 0x65, 0x16, 0x00};

// Sets a file's last-write time to the given local wall-clock time.
void setLocalWriteTime(const std::string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME st = {};
  st.wYear = year;
  st.wMonth = month;
  st.wDay = day;
  st.wHour = hour;
  st.wMinute = minute;
  st.wSecond = second;
  FILETIME local, utc;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &local));
  // File times are kept in UTC while zip entries hold local time, so the wall-clock time is
  // converted here and should come back unchanged in the entry.
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &utc));
  CloseHandle(h);
}

class ZipPack : public ::testing::Test {
 protected:
  void SetUp() override {
    stub = randomBytes(7001, 5);
    writeFile(dir / "ZipSFX32.bin", stub);
    player = playerBytes();
    writeFile(dir / "puzzle.exe", player);
    // Puts tmpstub.exe in the test's own folder, where the tests can see that it is gone
    // afterwards.
    zip.TempPath = dir.path();
  }

  // Adds the player on every call and returns the build's count of entries. A second call gives 1
  // again only because the build before it emptied the list.
  int pack(const std::string& output) {
    zip.FilesList.Add(dir / "puzzle.exe");
    zip.StorePaths = false;
    return zip.BuildSfxArchive(dir / "ZipSFX32.bin", output, kBlock.data(), static_cast<unsigned>(kBlock.size()));
  }

  // Runs f, which must raise E with the text given; returns nothing.
  template <typename E, typename F>
  void expectRaises(F f, const std::string& text) {
    try {
      f();
      ADD_FAILURE() << "no exception; expected " << text;
    } catch (const E& e) {
      EXPECT_EQ(e.Message(), text);
    }
  }

  TempFolder dir;
  Bytes stub;
  Bytes player;
  TZipPack zip;
};

TEST_F(ZipPack, WritesStubBlockAndOneEntryWithOffsetsFromTheFirstByte) {
  setLocalWriteTime(dir / "puzzle.exe", 2024, 6, 15, 10, 20, 31);
  ASSERT_TRUE(SetFileAttributesA((dir / "puzzle.exe").c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  // Read back from the file instead of repeating the flags, so the entry is compared with what the
  // system reports.
  const DWORD attributes = GetFileAttributesA((dir / "puzzle.exe").c_str());

  EXPECT_EQ(pack(dir / "out.exe"), 1);

  const Bytes file = readFile(dir / "out.exe");
  const std::size_t S = stub.size();
  ASSERT_GT(file.size(), S + 22 + 30);
  EXPECT_TRUE(std::equal(stub.begin(), stub.end(), file.begin()));
  EXPECT_TRUE(std::equal(kBlock.begin(), kBlock.end(), file.begin() + S));
  EXPECT_EQ(le32(file, S + 22), 0x04034B50u);
  // Offset 18 of a local header is the compressed size. In front of the data stand 22 bytes of
  // block, 30 of header and 10 of name, 62 in all; behind it come 46 + 10 of central directory,
  // which makes 118, and 22 of end record.
  const std::uint32_t C = le32(file, S + 22 + 18);
  EXPECT_EQ(file.size(), S + 118 + C + 22);
  EXPECT_EQ(le32(file, file.size() - 22), 0x06054B50u);
  // The end record's field at 16 is where the central directory starts, counted from the first
  // byte of the stub and not from the first zip header.
  EXPECT_EQ(le32(file, file.size() - 22 + 16), S + 62 + C);

  const ZipReadArchive archive = readZip(file);
  ASSERT_EQ(archive.entries.size(), 1u);
  const ZipReadEntry& e = archive.entries[0];
  EXPECT_EQ(e.name, "puzzle.exe");
  EXPECT_EQ(e.localHeaderOffset, S + 22);
  EXPECT_EQ(e.dataOffset, S + 62);
  EXPECT_EQ(e.method, 8);
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.versionNeeded, 20);
  EXPECT_EQ(e.versionMadeBy, 20);
  EXPECT_EQ(e.localExtraLength, 0);
  EXPECT_EQ(e.centralExtraLength, 0);
  EXPECT_EQ(e.internalAttributes, 0);
  EXPECT_EQ(e.externalAttributes, attributes);
  EXPECT_EQ(e.date, (2024 - 1980) << 9 | 6 << 5 | 15);
  // Zip times count in steps of two seconds: 31 is stored as 15 and would read back as 30. The odd
  // second shows that it is rounded down.
  EXPECT_EQ(e.time, 10 << 11 | 20 << 5 | 31 / 2);
  EXPECT_EQ(e.data, player);

  EXPECT_EQ(zip.FilesList.Count(), 0);
  EXPECT_FALSE(exists(dir / "tmpstub.exe"));
  EXPECT_EQ(readFile(dir / "puzzle.exe"), player);
}

TEST_F(ZipPack, ATimeBeforeNineteenEightyIsStoredAsTheEarliest) {
  setLocalWriteTime(dir / "puzzle.exe", 1975, 3, 1, 12, 0, 0);
  pack(dir / "out.exe");
  const ZipReadEntry e = readZip(readFile(dir / "out.exe")).entries.at(0);
  // Years are stored from 1980 on, so 1975 has no value. The whole stamp becomes midnight of 1
  // January 1980; March and noon are not kept.
  EXPECT_EQ(e.date, 0 << 9 | 1 << 5 | 1);
  EXPECT_EQ(e.time, 0);
}

TEST_F(ZipPack, DefaultsAndTheSystemTemporaryFolder) {
  TZipPack fresh;
  EXPECT_EQ(fresh.PackLevel, 6);
  EXPECT_EQ(fresh.TempPath, "");
  EXPECT_EQ(fresh.FilesList.Count(), 0);

  // TempPath is left as constructed here, so the temporary stub goes to the system folder under
  // the same fixed name.
  const std::string systemStub = TempDirectory() + "tmpstub.exe";
  writeText(systemStub, "left from an earlier run");  // replaced, then removed
  fresh.FilesList.Add(dir / "puzzle.exe");
  fresh.StorePaths = false;
  EXPECT_EQ(fresh.BuildSfxArchive(dir / "ZipSFX32.bin", dir / "out.exe", kBlock.data(), 22), 1);
  EXPECT_FALSE(exists(systemStub));
  EXPECT_EQ(readZip(readFile(dir / "out.exe")).entries.at(0).data, player);
}

TEST_F(ZipPack, PackingTwiceGivesOneEntryEachTime) {
  // The repeated name packs over an archive that is already there, the third packs to a new one.
  // An entry left over from an earlier build would make the count 2.
  for (const char* name : {"first.exe", "first.exe", "second.exe"}) {
    EXPECT_EQ(pack(dir / name), 1) << name;
    const ZipReadArchive archive = readZip(readFile(dir / name));
    ASSERT_EQ(archive.entries.size(), 1u) << name;
    EXPECT_EQ(archive.entries[0].data, player);
  }
}

TEST_F(ZipPack, AnExistingOutputIsReplacedNotUpdated) {
  // A longer archive with another entry stands at the output path.
  writeFile(dir / "other.bin", randomBytes(300000, 9));
  // 300000 random bytes make the first archive clearly the longer one, so an output that was
  // updated or not shortened shows in its size or its entries.
  zip.FilesList.Add(dir / "other.bin");
  zip.FilesList.Add(dir / "puzzle.exe");
  zip.StorePaths = false;
  ASSERT_EQ(zip.BuildSfxArchive(dir / "ZipSFX32.bin", dir / "out.exe", kBlock.data(), 22), 2);
  const std::size_t before = readFile(dir / "out.exe").size();

  pack(dir / "out.exe");
  const Bytes file = readFile(dir / "out.exe");
  EXPECT_LT(file.size(), before);
  const ZipReadArchive archive = readZip(file);
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_EQ(archive.entries[0].name, "puzzle.exe");
}

TEST_F(ZipPack, SeveralFilesInListOrderWithOrWithoutTheirFolders) {
  makeFolder(dir / "sub");
  writeFile(dir / "sub\\b.txt", {'b'});
  // An empty file must still get its entry, with no data.
  writeFile(dir / "a.bin", {});
  for (bool storePaths : {false, true}) {
    zip.FilesList.Add(dir / "sub\\b.txt");
    zip.FilesList.Add(dir / "a.bin");
    zip.StorePaths = storePaths;
    ASSERT_EQ(zip.BuildSfxArchive(dir / "ZipSFX32.bin", dir / "out.exe", kBlock.data(), 22), 2);
    const ZipReadArchive archive = readZip(readFile(dir / "out.exe"));
    ASSERT_EQ(archive.entries.size(), 2u);
    // Stored paths drop the drive and use forward slashes: C:\t\sub/ becomes t/sub/. The file
    // beside that folder is expected without the last four characters, sub/, so as t/a.bin.
    std::string folder = storePaths ? (dir / "sub/").substr(3) : "";
    for (char& c : folder)
      if (c == '\\') c = '/';
    EXPECT_EQ(archive.entries[0].name, folder + "b.txt");
    EXPECT_EQ(archive.entries[0].data, Bytes{'b'});
    EXPECT_EQ(archive.entries[1].name, storePaths ? folder.substr(0, folder.size() - 4) + "a.bin" : "a.bin");
    EXPECT_TRUE(archive.entries[1].data.empty());
  }
}

struct FailureCase {
  const char* what;
  const char* stub;     // in the test folder
  const char* file;     // the one file of the list
  const char* output;
  const char* tempPath; // "" for the test folder
  const char* text;     // the message, then the path it names
  const char* named;
};

// In the last two cases the output would overwrite a file that is still to be read. The stub's
// name in capitals shows that paths are compared without regard to case.
const FailureCase failureCases[] = {
    {"missing stub", "nostub.bin", "puzzle.exe", "out.exe", "", "Cannot open file ", "nostub.bin"},
    {"missing file", "ZipSFX32.bin", "gone.exe", "out.exe", "", "Cannot open file ", "gone.exe"},
    {"output folder missing", "ZipSFX32.bin", "puzzle.exe", "nofolder\\out.exe", "", "Cannot create file ",
     "nofolder\\out.exe"},
    {"temporary folder missing", "ZipSFX32.bin", "puzzle.exe", "out.exe", "notemp\\", "Cannot create file ",
     "notemp\\tmpstub.exe"},
    {"output is the file packed", "ZipSFX32.bin", "puzzle.exe", "puzzle.exe", "", "Cannot create file ",
     "puzzle.exe"},
    {"output is the stub", "ZipSFX32.bin", "puzzle.exe", "ZIPSFX32.BIN", "", "Cannot create file ",
     "ZIPSFX32.BIN"},
};

TEST_F(ZipPack, FailuresRaiseThePlatformTextAndLeaveNoPartialFiles) {
  for (const FailureCase& c : failureCases) {
    SCOPED_TRACE(c.what);
    zip.TempPath = dir / c.tempPath;
    zip.FilesList.Add(dir / c.file);
    zip.StorePaths = false;
    const std::string output = dir / c.output;
    // The expected message is the text followed by the full path of the file named in the case,
    // which is not always the output.
    expectRaises<Exception>([&] { zip.BuildSfxArchive(dir / c.stub, output, kBlock.data(), 22); },
                            c.text + dir / c.named);
    // Without this the next case would start with the file of this one still listed.
    EXPECT_EQ(zip.FilesList.Count(), 0);
    EXPECT_FALSE(exists(dir / "tmpstub.exe"));
    EXPECT_EQ(readFile(dir / "puzzle.exe"), player);
    EXPECT_EQ(readFile(dir / "ZipSFX32.bin"), stub);
    // Where the output is one of the inputs the file must stay, and the two comparisons above have
    // checked its content.
    if (output != dir / "puzzle.exe" && output != dir / "ZIPSFX32.BIN") {
      EXPECT_FALSE(exists(output));
    }
  }
}

TEST_F(ZipPack, AFileOverFourGigabytesIsRefusedBeforeItIsRead) {
  // A sparse file: its size is what counts, no disk space is used.
  const std::string huge = dir / "huge.exe";
  HANDLE h = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  // 2^32 bytes, one more than a 32-bit size field can hold.
  size.QuadPart = 0x100000000LL;
  ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);

  zip.FilesList.Add(huge);
  zip.StorePaths = false;
  try {
    zip.BuildSfxArchive(dir / "ZipSFX32.bin", dir / "out.exe", kBlock.data(), 22);
    ADD_FAILURE() << "a 4 GB file was packed";
  } catch (const EZipPackError& e) {
    EXPECT_EQ(e.Message(), "Cannot pack " + huge + ": the archive would reach 4 GB, the limit of a zip archive without ZIP64");
  }
  EXPECT_FALSE(exists(dir / "out.exe"));
  EXPECT_FALSE(exists(dir / "tmpstub.exe"));
}

LONGLONG sizeOnDisk(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // A file not created yet gives -1, which the watching test leaves out together with 0.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<LONGLONG>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Both are globals because the window procedure gets no pointer to the test; the path must be set
// before the timer starts.
std::string watchedOutput;
std::vector<LONGLONG> sizesSeen;

// WM_TIMER comes whenever the queue is read after the period has passed,
// so it shows when the packing lets messages run.
LRESULT CALLBACK watcherProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) sizesSeen.push_back(sizeOnDisk(watchedOutput));
  return DefWindowProcA(window, message, w, l);
}

TEST_F(ZipPack, PendingMessagesRunWhileTheArchiveIsWritten) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = watcherProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CarvelleZipWatcher";
  RegisterClassA(&wc);
  // A message-only window is not shown but still gets its timer messages.
  HWND window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  watchedOutput = dir / "out.exe";
  // Random bytes do not compress, so some 4 MB are written, which gives the timer time to fire
  // before the archive is complete.
  writeFile(dir / "puzzle.exe", randomBytes(4 << 20, 3));
  SetTimer(window, 1, 1, nullptr);

  pack(watchedOutput);
  KillTimer(window, 1);
  DestroyWindow(window);
  const LONGLONG finished = sizeOnDisk(watchedOutput);
  // Handled by the packing itself, while the archive was still growing.
  bool midway = false;
  // Only a size strictly between nothing and the finished length proves that a message was handled
  // in the middle of writing.
  for (LONGLONG size : sizesSeen) midway = midway || (size > 0 && size < finished);
  EXPECT_TRUE(midway) << sizesSeen.size() << " timer messages handled";
}

}  // namespace
