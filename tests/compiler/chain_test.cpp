// The whole road of a Windows puzzle as a double click runs it: the payload
// compiled onto the stand-in player, packed behind the stand-in stub, then
// the finished puzzle started: the stub extracts puzzle.exe and runs it, and
// the player reports the payload it finds in its extracted copy.
#include <windows.h>

#include "compiler/makesfx.h"
#include "tests/compiler/compilefixture.h"

namespace {

class Chain : public Compile {
 protected:
  void SetUp() override {
    player = readFile(fixture("standin_player.exe"));
    Compile::SetUp();
    // The stub in the program folder is both a payload file and the stub
    // that opens the finished puzzle.
    writeFile(program / "zipsfx32.bin", readFile(fixture("standin_stub.exe")));
    SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", extracted.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", nullptr);
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", nullptr);
    Compile::TearDown();
  }

  std::string report(const std::string& run, DWORD& code) {
    const std::string path = work / "report.txt";
    DeleteFileA(path.c_str());
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", path.c_str());
    code = runProgram(run, "\"" + run + "\"", 60000);
    return exists(path) ? readText(path) : "no report";
  }

  TempFolder output;
  std::string extracted = output / "extracted";
};

TEST_F(Chain, TheFinishedPuzzleRunsThePlayerWithItsPayload) {
  ASSERT_TRUE(compile());
  vcl::TZipPack zip;
  const std::string exefile = output / "cat.exe";
  makesfx(zip, sources.tempexe, exefile, program.path());

  DWORD direct = 0, packed = 0;
  const std::string expected = report(sources.tempexe, direct);
  const std::string got = report(exefile, packed);

  ASSERT_EQ(direct, 0u) << expected;
  EXPECT_EQ(packed, 0u) << "the stub passes the player's exit code on";
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.rfind("player " + std::to_string(player.size()) + "\r\n", 0), 0u) << got;
  // The page, the picture, the applet, the program's own file and the stub.
  EXPECT_NE(got.find(" " + page + "\r\n"), std::string::npos) << got;
  EXPECT_EQ(got.substr(got.size() - 7), "end 5\r\n") << got;
  EXPECT_EQ(readFile(extracted + "\\puzzle.exe"), readFile(sources.tempexe));
}

}  // namespace
