#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/makesfx.h"
#include "tests/support/testing.h"
#include "tests/support/zipread.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace testing_support;

namespace {

// Byte 6 is the length of "puzzle.exe", 10, and the last two bytes are the block's own size, low
// byte first: 0x16 = 10 + 10 + 2 = 22.
const Bytes kPuzzleBlock = {0x4D, 0x50, 0x55, 0x4C, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x70,
                            0x75, 0x7A, 0x7A, 0x6C, 0x65, 0x2E, 0x65, 0x78, 0x65, 0x16, 0x00};

// What the main window hands to the packing: its zip component, the working
// player, the puzzle's path and the program folder.
struct Packing {
  vcl::TZipPack zip;
  std::string tempexe;
  std::string exefile;
  std::string programfolder;
  void makesfx() { ::makesfx(zip, tempexe, exefile, programfolder); }
};

// The program folder holds the stub; the working player stands in a folder
// of its own, as in the Windows folder; the puzzle goes to an output folder.
class MakeSfx : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFolder(dir / "program");
    makeFolder(dir / "windows");
    makeFolder(dir / "output");
    packing.programfolder = dir / "program\\";
    packing.tempexe = dir / "windows\\puzzle.exe";
    packing.exefile = dir / "output\\Beach Day.exe";
  }

  void useStub(const Bytes& bytes) {
    stub = bytes;
    writeFile(dir / "program\\ZipSFX32.bin", stub);
  }
  void usePlayer(const Bytes& bytes) {
    player = bytes;
    writeFile(packing.tempexe, player);
  }

  TempFolder dir;
  Packing packing;
  Bytes stub;
  Bytes player;
};

TEST_F(MakeSfx, WritesStubBlockAndThePlayerAsPuzzleExe) {
  useStub(randomBytes(12345, 1));
  Bytes bytes = randomBytes(30000, 2);
  for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<std::uint8_t>("jjjj<html>"[i % 10]));
  usePlayer(bytes);

  packing.makesfx();

  const Bytes file = readFile(packing.exefile);
  const std::size_t S = stub.size();
  ASSERT_TRUE(std::equal(stub.begin(), stub.end(), file.begin()));
  ASSERT_TRUE(std::equal(kPuzzleBlock.begin(), kPuzzleBlock.end(), file.begin() + S));
  EXPECT_EQ(Bytes(file.begin() + S + 22, file.begin() + S + 26), (Bytes{'P', 'K', 3, 4}));
  const ZipReadArchive archive = readZip(file);
  ASSERT_EQ(archive.entries.size(), 1u);
  const ZipReadEntry& e = archive.entries[0];
  EXPECT_EQ(archive.endOffset, file.size() - 22);
  EXPECT_EQ(archive.directoryOffset, S + 62 + e.compressedSize);
  EXPECT_EQ(e.name, "puzzle.exe");
  EXPECT_EQ(e.method, 8);
  EXPECT_EQ(e.localHeaderOffset, S + 22);
  EXPECT_EQ(e.data, player);

  EXPECT_EQ(packing.zip.FilesList.Count(), 0);
  EXPECT_FALSE(exists(vcl::TempDirectory() + "tmpstub.exe"));
  EXPECT_EQ(readFile(packing.tempexe), player);
}

TEST_F(MakeSfx, EachPackingIsAFreshArchiveWithOneEntry) {
  useStub(randomBytes(5000, 3));
  // An older, longer puzzle at the output path is replaced, not updated.
  writeFile(packing.exefile, randomBytes(400000, 4));
  for (unsigned round = 0; round < 3; ++round) {
    usePlayer(randomBytes(1000 + round * 7000, 5 + round));
    if (round == 2) packing.exefile = dir / "output\\Other.exe";
    packing.makesfx();
    const Bytes file = readFile(packing.exefile);
    const ZipReadArchive archive = readZip(file);
    ASSERT_EQ(archive.entries.size(), 1u) << round;
    EXPECT_EQ(archive.entries[0].data, player) << round;
    EXPECT_EQ(file.size(), stub.size() + 22 + 30 + 10 + archive.entries[0].compressedSize + 46 + 10 + 22);
  }
}

TEST_F(MakeSfx, AMissingStubRaisesAndLeavesNoNewPuzzle) {
  usePlayer(randomBytes(1000, 6));
  for (bool older : {true, false}) {
    SCOPED_TRACE(older ? "an older puzzle" : "no older puzzle");
    if (older) writeFile(packing.exefile, Bytes{'o', 'l', 'd'});
    try {
      packing.makesfx();
      FAIL() << "packed without a stub";
    } catch (const vcl::EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + dir / "program\\ZipSFX32.bin");
    }
    // The older puzzle stays as it was; without one, no file is left.
    if (older) {
      EXPECT_EQ(readFile(packing.exefile), (Bytes{'o', 'l', 'd'}));
      DeleteFileA(packing.exefile.c_str());
    }
    EXPECT_TRUE(filesIn(dir / "output\\").empty());
    EXPECT_EQ(packing.zip.FilesList.Count(), 0);
    EXPECT_EQ(readFile(packing.tempexe), player);
  }
}

// Regression: the older puzzle was deleted before the new one was written,
// so a packing that failed left neither, and a read-only older puzzle was
// replaced without a word. Now the older puzzle stays byte for byte on
// every failure, and nothing else is left beside it.
TEST_F(MakeSfx, APackingThatFailsKeepsTheOlderPuzzleByteForByte) {
  struct Case {
    const char* label;
    std::function<void()> arrange;
    std::string text;  // the exception's text
  };
  const std::string full = smallDisk("full");
  const Bytes older = randomBytes(30000, 7);
  std::vector<Case> cases = {
      {"a read-only older puzzle",
       [&] { SetFileAttributesA(packing.exefile.c_str(), FILE_ATTRIBUTE_READONLY); },
       "The puzzle {exe} could not be written.  " + vcl::SystemReason(ERROR_ACCESS_DENIED) + "."},
      {"a working player that cannot be read",
       [&] { DeleteFileA(packing.tempexe.c_str()); }, "Cannot open file {tempexe}"},
      {"the older puzzle is the working player",
       [&] { packing.exefile = packing.tempexe; }, "Cannot create file {exe}"},
  };
  if (!full.empty()) {
    cases.push_back({"a disk that fills up", [&] {
                       packing.exefile = full + "Beach Day.exe";
                       writeFile(packing.exefile, older);
                       // 512 KiB: the new puzzle does not fit beside the older one.
                       usePlayer(randomBytes(static_cast<std::size_t>(fullDiskCapacity()) - 20000, 8));
                     },
                     "Not enough room to write archive"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    useStub(randomBytes(2000, 9));
    usePlayer(randomBytes(20000, 10));
    writeFile(packing.exefile, older);
    c.arrange();
    const Bytes before = readFile(packing.exefile);
    const std::string folder = vcl::ExtractFilePath(packing.exefile);
    const std::vector<std::string> names = filesIn(folder);

    std::string text = c.text;
    for (const auto& [mark, value] : {std::pair{std::string("{exe}"), packing.exefile},
                                      std::pair{std::string("{tempexe}"), packing.tempexe}})
      if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    try {
      packing.makesfx();
      ADD_FAILURE() << "packed";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.Message(), text);
    }

    EXPECT_EQ(readFile(packing.exefile), before);
    EXPECT_EQ(filesIn(folder), names);
    EXPECT_EQ(packing.zip.FilesList.Count(), 0);
    EXPECT_FALSE(exists(vcl::TempDirectory() + "tmpstub.exe"));
    SetFileAttributesA(packing.exefile.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!full.empty()) {
      for (const std::string& name : filesIn(full)) DeleteFileA((full + name).c_str());
    }
  }
}

// Runs a program with the given extraction folder in its environment;
// returns its exit code.
unsigned long runWithFolder(const std::string& program, const std::string& folder) {
  // The started program inherits this variable; it is removed afterwards so that later programs do
  // not see it.
  SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", folder.c_str());
  const unsigned long code = runProgram(program, "\"" + program + "\"", 30000);
  SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", nullptr);
  return code;
}

TEST_F(MakeSfx, TheFinishedPuzzleExtractsAndStartsThePlayer) {
  useStub(readFile(fixture("standin_stub.exe")));
  usePlayer(readFile(fixture("sfx_probe.exe")));
  packing.makesfx();
  const std::string extracted = dir / "extracted";

  EXPECT_EQ(runWithFolder(packing.exefile, extracted), 7u);

  EXPECT_EQ(readFile(extracted + "\\puzzle.exe"), player);
  const std::string probe = readText(extracted + "\\probe.txt");
  EXPECT_NE(probe.find("folder=" + extracted + "\n"), std::string::npos) << probe;
  EXPECT_NE(probe.find("self=" + extracted + "\\puzzle.exe\n"), std::string::npos) << probe;
  EXPECT_NE(probe.find("cmdline=puzzle.exe\n"), std::string::npos) << probe;
}

}  // namespace
