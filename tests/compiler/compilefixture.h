// The compile's test bench: a program folder with its support files, a
// work folder with the page and the picture, the scripted person.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/Compiler.h"
#include "compiler/payload.h"
#include "tests/compiler/playerreader.h"
#include "tests/support/scripted.h"
#include "tests/support/testing.h"
#include "vcl/app.h"
#include "vcl/screen.h"

using namespace testing_support;

inline Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + i / 251) & 0xFF);
  return bytes;
}

// Records the cursor at each message box as well.
class Person : public ScriptedResponder {
 public:
  int messageBox(const vcl::MessageBoxRequest& request) override {
    cursors.push_back(vcl::Screen.Cursor());
    return ScriptedResponder::messageBox(request);
  }
  std::vector<vcl::TCursor> cursors;
};

inline std::string notfound(const std::string& path) {
  return "File Not Found|File: " + path + ", cannot be found.  Compilation Cancelled";
}

class Compile : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(program / "runtime.dll", player);
    writeFile(program / "puzzle.class", pattern(3100, 1));
    writeFile(program / "carv.exe", pattern(4500, 2));
    writeFile(program / "zipsfx32.bin", pattern(700, 3));
    writeFile(page, pattern(900, 4));
    writeFile(picture, pattern(5000, 5));
    sources.tempexe = work / "puzzle.exe";
    sources.picture = picture;
    sources.programfolder = program.path();
  }
  void TearDown() override { EXPECT_EQ(vcl::Screen.Cursor(), vcl::crDefault); }

  bool compile() { return compilepuzzle(page, sources); }

  PlayerLayout layout() { return readplayer(readFile(sources.tempexe), player.size()); }

  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : layout().entries) out.push_back(e.name);
    return out;
  }

  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& m : person.messages()) {
      EXPECT_EQ(m.flags, static_cast<unsigned>(MB_OK));
      out.push_back(m.caption + "|" + m.text);
    }
    return out;
  }

  // Every entry holds its file's bytes as they are on disk.
  void expectcontents() {
    Bytes file = readFile(sources.tempexe);
    PlayerLayout read = readplayer(file, player.size());
    ASSERT_TRUE(read.valid) << read.problem;
    EXPECT_EQ(Bytes(file.begin(), file.begin() + player.size()), player);
    for (const auto& e : read.entries) EXPECT_EQ(entrybytes(file, e), readFile(e.name)) << e.name;
  }

  std::string support(const std::string& name) { return program / name; }
  std::vector<std::string> fixed() { return {support("puzzle.class"), support("carv.exe"), support("zipsfx32.bin")}; }

  TempFolder program;
  TempFolder work;
  Person person;
  // Any bytes do as the player for the compile; the stand-in runs in its own test.
  Bytes player = pattern(3000, 9);
  std::string page = work / "cat.html";
  std::string picture = work / "cat.jpg";
  CompileSources sources;
};

