#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "compiler/Compiler.h"
#include "compiler/payload.h"
#include "tests/compiler/compilefixture.h"
#include "tests/compiler/playerreader.h"

namespace {

TEST_F(Compile, PayloadListsInOrderAndUnderTheirConditions) {
  makeFolder(work / "My WWW.Pictures");
  const std::string opening = work / "open.jpg", closing = work / "close.gif", sound = work / "tune.wav",
                    localweb = work / "My WWW.Pictures\\close.jpg";
  for (const std::string& path : {opening, closing, sound, localweb}) writeFile(path, pattern(1234, 6));

  struct Case {
    const char* what;
    std::string opening, closing, sound;
    bool optional;
    std::vector<std::string> middle;  // between the picture and puzzle.class
  };
  const Case cases[] = {
      {"picture only", "", "", "", false, {}},
      {"picture only, help and example present", "", "", "", true, {}},
      {"all ten", opening, closing, sound, true, {opening, closing, sound}},
      {"closing web address", "", "HTTP://Example.COM/end.html", sound, false, {sound}},
      {"closing secure address inside a text", "", "see hTTps://x", "", false, {}},
      {"closing local folder with www.", opening, localweb, "", false, {opening}},
      {"the same path in two boxes", opening, opening, "", false, {opening, opening}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"puzinstruct.html", "example.jpg"}) {
      if (c.optional) writeFile(support(name), pattern(600, 7));
      else DeleteFileA(support(name).c_str());
    }
    sources.opening = c.opening;
    sources.closing = c.closing;
    sources.sound = c.sound;
    EXPECT_TRUE(compile());
    std::vector<std::string> expected{page, picture};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    for (const auto& f : fixed()) expected.push_back(f);
    if (c.optional) {
      expected.push_back(support("puzinstruct.html"));
      expected.push_back(support("example.jpg"));
    }
    EXPECT_EQ(names(), expected);
    expectcontents();
  }
  EXPECT_TRUE(person.messages().empty());
  EXPECT_FALSE(exists(program / mapfilename));
}

TEST_F(Compile, BlockEdgesAndEmptyFiles) {
  struct Case {
    const char* box;
    std::size_t size;
  };
  const Case cases[] = {{"picture", 2000}, {"opening", 0}, {"closing", 4000}, {"sound", 2001}};
  std::map<std::string, std::size_t> sizes;
  for (const Case& c : cases) {
    std::string path = work / (std::string(c.box) + ".bin");
    writeFile(path, pattern(c.size, static_cast<unsigned>(c.size)));
    sizes[path] = c.size;
  }
  sources.picture = work / "picture.bin";
  sources.opening = work / "opening.bin";
  sources.closing = work / "closing.bin";
  sources.sound = work / "sound.bin";
  EXPECT_TRUE(compile());
  PlayerLayout read = layout();
  ASSERT_TRUE(read.valid) << read.problem;
  for (const auto& e : read.entries)
    if (sizes.count(e.name)) {
      EXPECT_EQ(e.finish - e.start, static_cast<std::int32_t>(sizes[e.name])) << e.name;
    }
  expectcontents();
}

TEST_F(Compile, PathLongerThan255CharactersKeepsItsFirst255) {
  // Deep folders, so that the path passes 255 characters and stays inside MAX_PATH.
  std::string folder = work.path();
  while (folder.size() < 230) {
    folder += std::string(20, 'd') + "\\";
    makeFolder(folder);
  }
  std::string path = folder + std::string(258 - folder.size() - 4, 's') + ".wav";
  ASSERT_EQ(path.size(), 258u);
  writeFile(path, pattern(7000, 8));
  sources.sound = path;
  EXPECT_TRUE(compile());
  Bytes file = readFile(sources.tempexe);
  PlayerLayout read = readplayer(file, player.size());
  ASSERT_TRUE(read.valid) << read.problem;
  ASSERT_EQ(read.entries.size(), 6u);
  EXPECT_EQ(read.entries[2].name, path.substr(0, 255));
  EXPECT_EQ(entrybytes(file, read.entries[2]), readFile(path));
}

TEST_F(Compile, FileHeldExclusivelyIsLeftOutWithoutAWord) {
  sources.sound = work / "held.wav";
  writeFile(sources.sound, pattern(100, 1));
  HANDLE held = CreateFileA(sources.sound.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  bool result = compile();
  CloseHandle(held);
  EXPECT_TRUE(result);
  std::vector<std::string> expected{page, picture};
  for (const auto& f : fixed()) expected.push_back(f);
  EXPECT_EQ(names(), expected);
  EXPECT_TRUE(person.messages().empty());
}

// The program's own file is open in its loader while it runs; it must still be read.
TEST_F(Compile, RunningProgramFileIsAppended) {
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
  sources.sound = self;
  EXPECT_TRUE(compile());
  EXPECT_EQ(names().at(2), sources.sound);
  expectcontents();
}

TEST_F(Compile, OldWorkingPlayerIsReplaced) {
  writeFile(sources.tempexe, pattern(50000, 3));
  EXPECT_TRUE(compile());
  expectcontents();
}

TEST_F(Compile, MissingFilesAreReportedInPayloadOrderAndTheCompileGoesOn) {
  sources.opening = work / "gone-open.jpg";
  sources.sound = work / "gone.wav";
  DeleteFileA(support("carv.exe").c_str());
  EXPECT_FALSE(compile());
  EXPECT_EQ(messages(), (std::vector<std::string>{notfound(sources.opening), notfound(sources.sound),
                                                  notfound(support("carv.exe"))}));
  EXPECT_EQ(person.cursors, std::vector<vcl::TCursor>(3, vcl::crHourGlass));
  EXPECT_EQ(names(), (std::vector<std::string>{page, picture, support("puzzle.class"), support("zipsfx32.bin")}));
  expectcontents();
  EXPECT_FALSE(exists(program / mapfilename));
}

// A box of blanks is not empty: its text goes to the compile as it stands
// and, naming no file, is reported as missing.
TEST_F(Compile, BlankBoxesAreTakenAsTheyStand) {
  sources.opening = " ";
  sources.closing = "   ";
  sources.sound = "\t";
  EXPECT_FALSE(compile());
  EXPECT_EQ(messages(), (std::vector<std::string>{notfound(" "), notfound("   "), notfound("\t")}));
  std::vector<std::string> expected{page, picture};
  for (const auto& f : fixed()) expected.push_back(f);
  EXPECT_EQ(names(), expected);
  expectcontents();
}

// An option box that names the working player, by its path or another
// spelling of it: the copy would read back what it writes without end.
TEST_F(Compile, TheWorkingPlayerAsAPayloadFileIsRefused) {
  makeFolder(work / "sub");
  const std::string spellings[] = {sources.tempexe, work / "SUB\\..\\PUZZLE.EXE"};
  for (const std::string& named : spellings) {
    SCOPED_TRACE(named);
    Person one;
    sources.sound = named;
    EXPECT_FALSE(compile());
    ASSERT_EQ(one.messages().size(), 1u);
    EXPECT_EQ(one.messages()[0].caption, "Compilation Failed");
    EXPECT_EQ(one.messages()[0].text, "File: " + named + ", is the working player itself.  Compilation Cancelled");
    EXPECT_FALSE(exists(sources.tempexe));
    EXPECT_FALSE(exists(program / mapfilename));
  }
  // The same name for another file in another folder is no obstacle.
  sources.sound = program / "puzzle.exe";
  writeFile(sources.sound, pattern(3000, 4));
  EXPECT_TRUE(compile());
  expectcontents();
}

TEST_F(Compile, NothingRecordedLeavesTheMarkerRightAfterThePlayer) {
  DeleteFileA(page.c_str());
  DeleteFileA(picture.c_str());
  for (const auto& f : fixed()) DeleteFileA(f.c_str());
  EXPECT_FALSE(compile());
  EXPECT_EQ(messages().size(), 5u);
  Bytes file = readFile(sources.tempexe);
  Bytes expected = player;
  expected.insert(expected.end(), {0x6A, 0x6A, 0x6A, 0x6A});
  EXPECT_EQ(file, expected);
}

TEST_F(Compile, NoPlayerGivesFalseWithoutAMessageAndLeavesTheMapFile) {
  DeleteFileA(support("runtime.dll").c_str());
  writeText(program / mapfilename, "left by an earlier run");
  EXPECT_FALSE(compile());
  EXPECT_TRUE(person.messages().empty());
  EXPECT_EQ(readText(program / mapfilename), "left by an earlier run");
  EXPECT_FALSE(exists(sources.tempexe));
}

// The program folder refuses the map file: a folder stands in its name.
TEST_F(Compile, MapFileThatCannotBeCreatedFailsNamingIt) {
  makeFolder(program / mapfilename);
  EXPECT_FALSE(compile());
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Compilation Failed|Cannot write " + program / mapfilename + ": ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find(".  Compilation Cancelled"), std::string::npos);
  EXPECT_FALSE(exists(sources.tempexe));
}

TEST_F(Compile, ReadFailureFailsNamingTheFile) {
  // Reading the process's own memory file at offset 0 fails with an I/O error.
  sources.sound = "Z:\\proc\\self\\mem";
  EXPECT_FALSE(compile());
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Compilation Failed|Cannot read " + sources.sound + ": ", 0), 0u) << shown[0];
  EXPECT_FALSE(exists(sources.tempexe));
  EXPECT_FALSE(exists(program / mapfilename));
}

// A sparse file: its size counts, no disk space is used.
void makesparse(const std::string& path, std::int64_t bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = bytes;
  ASSERT_TRUE(SetFilePointerEx(f, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(f));
  CloseHandle(f);
}

// The player reaches its directory through the end of its own file, so the
// whole working player, the directory and the end marker included, stays
// within signed 32-bit positions. Refused before a byte of the file is copied.
TEST_F(Compile, FileThatWouldTakeTheWorkingPlayerPast2GBIsRefused) {
  const std::int64_t before = static_cast<std::int64_t>(player.size()) + 900 + 5000;  // player, page, picture
  const std::int64_t supports = 3100 + 4500 + 700;
  const std::int64_t entries =
      9 + static_cast<std::int64_t>(page.size()) + 9 + static_cast<std::int64_t>(picture.size());
  std::int64_t supportentries = 0;
  for (const auto& f : fixed()) supportentries += 9 + static_cast<std::int64_t>(f.size());
  const std::string sound = work / "huge.wav", example = support("example.jpg");
  const std::int64_t exampleentry = 9 + static_cast<std::int64_t>(example.size());
  struct Case {
    const char* what;
    std::string path;
    std::int64_t size;
  };
  const Case cases[] = {
      // The sound's end offset one past what a signed 32-bit field holds.
      {"sound past the offsets", sound, maxoffset - before + 1},
      // The last file ends within the offsets, but its directory and the end
      // marker would take the file one byte past.
      {"last file, directory past", example,
       maxoffset - (before + supports) - (entries + supportentries + exampleentry + 4) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Person one;
    sources.sound = c.path == sound ? sound : "";
    makesparse(c.path, c.size);
    EXPECT_FALSE(compile());
    DeleteFileA(c.path.c_str());
    ASSERT_EQ(one.messages().size(), 1u);
    EXPECT_EQ(one.messages()[0].caption, "Compilation Failed");
    EXPECT_EQ(one.messages()[0].text, "File: " + c.path +
                                          ", does not fit: a Windows puzzle cannot pass 2,147,483,647 bytes.  "
                                          "Compilation Cancelled");
    EXPECT_FALSE(exists(sources.tempexe));
  }
}

}  // namespace
