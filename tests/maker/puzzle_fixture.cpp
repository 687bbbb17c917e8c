#include "tests/maker/puzzle_fixture.h"

#include <windows.h>

#include <algorithm>

#include "tests/support/picturesamples.h"
#include "vcl/files.h"
#include "vcl/screen.h"

namespace makertests {

using namespace testing_support;

std::string workingPlayer() {
  char folder[MAX_PATH + 1];
  UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder, length) + "\\puzzle.exe";
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

namespace {

// The top byte is widened to unsigned before its shift, so 0x80 or more there does not overflow
// int; FF FF FF FF gives -1.
std::int32_t signed32(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::vector<PayloadEntry> readPayload(const Bytes& player) {
  std::vector<PayloadEntry> entries;
  const std::size_t size = player.size();
  if (size < 8 || std::string(player.end() - 4, player.end()) != "jjjj") {
    ADD_FAILURE() << "no end marker";
    return entries;
  }
  std::size_t at = static_cast<std::size_t>(signed32(player, size - 8));
  while (at < size - 4) {
    std::size_t length = player[at];
    // Nine is the length byte plus two four-byte offsets, so an entry named cat.jpg takes 7 + 9 =
    // 16 bytes.
    if (at + 9 + length > size - 4) {
      ADD_FAILURE() << "directory entry past the end marker at " << at;
      return entries;
    }
    PayloadEntry entry;
    entry.name.assign(player.begin() + at + 1, player.begin() + at + 1 + length);
    entry.start = signed32(player, at + 1 + length);
    entry.finish = signed32(player, at + 5 + length);
    entries.push_back(entry);
    at += 9 + length;
  }
  return entries;
}

// Offsets count from the player's first byte and finish is one past the last, so 100 and 130 give
// 30 bytes.
Bytes entryBytes(const Bytes& player, const PayloadEntry& entry) {
  return Bytes(player.begin() + entry.start, player.begin() + entry.finish);
}

Bytes noisyBitmap(int width, int height, unsigned seed) {
  Bytes picture = samples::bitmap24(width, height);
  const Bytes noise = randomBytes(picture.size() - 54, seed);
  std::copy(noise.begin(), noise.end(), picture.begin() + 54);
  return picture;
}

int CursorWatch::messageBox(const vcl::MessageBoxRequest& request) {
  cursors.push_back(vcl::Screen.Cursor());
  return person_.messageBox(request);
}

void PuzzleTest::SetUp() {
  ProgramTest::SetUp();
  vcl::setResponder(&watch);
  ASSERT_TRUE(vcl::DirectoryExists("D:\\")) << "the test prefix maps no D: drive";
  removeTree(pics);
  removeTree(out);
  makeFolder(pics);
  makeFolder(out);
  DeleteFileA(workingPlayer().c_str());
  for (const auto& name : filesIn(programFolder())) DeleteFileA(support(name).c_str());
  firstMessage_ = person.messages().size();
  playerBytes = readFile(fixture("standin_player.exe"));
  writeFile(support("runtime.dll"), playerBytes);
  writeText(support("puzzle.class"), "the applet");
  writeFile(support("zipsfx32.bin"), readFile(fixture("standin_stub.exe")));
  writeText(support("carv.exe"), "the program's own file");
  pictureBytes = samples::jpeg(64, 48);
  writeFile(picture, pictureBytes);
  pfmain->mainpicturebox.setText(picture);
}

void PuzzleTest::TearDown() {
  DeleteFileA(workingPlayer().c_str());
  // DeleteFileA does not remove folders, so an empty one left under this name needs a second call.
  RemoveDirectoryA(workingPlayer().c_str());
  removeTree(pics);
  removeTree(out);
  ProgramTest::TearDown();
  // The watch is a member of this fixture, so the global responder must let go of it before the
  // test object is destroyed.
  vcl::setResponder(&person);
}

void PuzzleTest::build(vcl::TRadioButton& target, const std::string& output) {
  target.setChecked(true);
  optmenu->outputbox.setText(output);
  // As the options dialog leaves it once the person has chosen the name.
  pfmain->namestale = false;
  pfmain->compilebuttonClick(nullptr);
}

std::vector<std::string> PuzzleTest::asked() const {
  std::vector<std::string> boxes;
  for (std::size_t i = 0; i < messageCount(); ++i) boxes.push_back(message(i).caption + "|" + message(i).text);
  return boxes;
}

}  // namespace makertests
