#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/compiler/compilefixture.h"

namespace {

// The inner crc32 call gives zlib's starting value; the result is padded to eight hex digits.
std::string crc(const Bytes& bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
  return text;
}

// Runs a program with its path as the whole command line; its exit code.
unsigned long run(const std::string& path) { return runProgram(path, path, 60000); }

class Player : public Compile {
 protected:
  void SetUp() override {
    player = readFile(fixture("standin_player.exe"));
    Compile::SetUp();
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", report.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", nullptr);
    Compile::TearDown();
  }
  std::string report = work / "report.txt";
};

TEST_F(Player, StandInFindsExactlyTheFilesThatWentIn) {
  sources.opening = work / "open.jpg";
  // An empty file still gets an entry, with size 0, and the next file starts at the same offset.
  sources.sound = work / "empty.wav";
  writeFile(sources.opening, pattern(2000, 12));
  writeFile(sources.sound, {});
  ASSERT_TRUE(compile());

  std::vector<std::string> files{page, picture, sources.opening, sources.sound};
  for (const auto& f : fixed()) files.push_back(f);
  std::string expected = "player " + std::to_string(player.size()) + "\r\n";
  // Files lie back to back behind the player, so after the last one this is the directory's
  // offset.
  std::int64_t at = player.size();
  std::string entries;
  for (const auto& f : files) {
    Bytes bytes = readFile(f);
    entries += "entry " + std::to_string(at) + " " + std::to_string(bytes.size()) + " " + crc(bytes) + " " + f + "\r\n";
    at += bytes.size();
  }
  expected += "directory " + std::to_string(at) + "\r\n" + entries + "end " + std::to_string(files.size()) + "\r\n";

  EXPECT_EQ(run(sources.tempexe), 0u);
  EXPECT_EQ(readText(report), expected);
}

TEST_F(Player, StandInReportsAnEmptyPayload) {
  DeleteFileA(page.c_str());
  DeleteFileA(picture.c_str());
  for (const auto& f : fixed()) DeleteFileA(f.c_str());
  // The compile reports failure, yet it leaves a player that runs and finds no entries.
  EXPECT_FALSE(compile());
  EXPECT_EQ(run(sources.tempexe), 0u);
  EXPECT_EQ(readText(report), "player " + std::to_string(player.size()) + "\r\nend 0\r\n");
}

}  // namespace
