#include <windows.h>

#include <gtest/gtest.h>

#include "tests/compiler/compilefixture.h"

namespace {

// A working player on a small tmpfs that fills up at a chosen point: in a
// payload file, at the directory or at the end marker. Each gives false,
// one message naming the working player, and no working player left.
class FullDisk : public Compile {
 protected:
  void SetUp() override {
    Compile::SetUp();
    std::string folder = smallDisk("full");
    if (folder.empty()) GTEST_SKIP() << "no tmpfs could be mounted (needs root and CARVELLE_DISKS)";
    capacity = fullDiskCapacity();
    sources.tempexe = folder + "puzzle.exe";
  }
  void TearDown() override {
    Compile::TearDown();
    DeleteFileA(sources.tempexe.c_str());
  }

  // The bytes that go in besides the picture, and the directory's size.
  std::int64_t others() { return player.size() + 900 + 3100 + 4500 + 700; }
  std::int64_t directory() {
    std::int64_t size = 0;
    for (const std::string& name : {page, picture, support("puzzle.class"), support("carv.exe"), support("zipsfx32.bin")})
      size += 9 + name.size();
    return size;
  }

  std::int64_t capacity = 0;
};

TEST_F(FullDisk, FailsWithOneMessageNamingTheWorkingPlayer) {
  struct Case {
    const char* where;
    std::int64_t room;  // what is left for the picture
  };
  const Case cases[] = {
      {"in the picture", capacity + 10000 - others()},
      {"at the directory", capacity - others()},
      {"in the directory", capacity - others() - directory() + 20},
      {"at the end marker", capacity - others() - directory()},
      {"in the end marker", capacity - others() - directory() + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    writeFile(picture, pattern(static_cast<std::size_t>(c.room), 11));
    Person one;
    EXPECT_FALSE(compile());
    ASSERT_EQ(one.messages().size(), 1u);
    EXPECT_EQ(one.messages()[0].caption, "Compilation Failed");
    const std::string& text = one.messages()[0].text;
    EXPECT_EQ(text.rfind("Cannot write " + sources.tempexe + ": " + vcl::SysErrorMessage(ERROR_DISK_FULL), 0), 0u)
        << text;
    EXPECT_FALSE(exists(sources.tempexe));
    EXPECT_FALSE(exists(program / mapfilename));
    EXPECT_EQ(vcl::Screen.Cursor(), vcl::crDefault);
  }
  // The same compile with room to spare succeeds: the cases above failed for want of space alone.
  writeFile(picture, pattern(static_cast<std::size_t>(capacity - others() - directory() - 4), 11));
  EXPECT_TRUE(compile());
  expectcontents();
}

// The program folder on a read-only tmpfs: the map file cannot be made.
TEST_F(Compile, ReadOnlyProgramFolderFailsNamingTheMapFile) {
  std::string folder = smallDisk("readonly");
  if (folder.empty()) GTEST_SKIP() << "no tmpfs could be mounted (needs root and CARVELLE_DISKS)";
  sources.programfolder = folder;
  EXPECT_FALSE(compile());
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Compilation Failed|Cannot write " + folder + mapfilename + ": ", 0), 0u) << shown[0];
  EXPECT_FALSE(exists(sources.tempexe));
}

}  // namespace
