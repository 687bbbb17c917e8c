// The bench of the build and command tests: the program's forms with a
// program folder that holds the support files (the stand-in player as
// runtime.dll, the stand-in stub as zipsfx32.bin), a picture C:\pics\cat.jpg,
// an output folder D:\out\ on the test prefix's mapped D: drive, and no
// working player in the Windows folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "tests/support/program_fixture.h"
#include "tests/support/testing.h"
#include "vcl/responder.h"
#include "vcl/screen.h"

namespace makertests {

using testing_support::Bytes;
using testing_support::filesIn;

// The Windows folder + "\puzzle.exe".
std::string workingPlayer();
std::string upper(std::string text);

// One entry of a working player's payload directory, read from the end of
// the file: the end marker "jjjj" last, before it the last entry's end,
// which is where the directory begins; each entry a length byte, the name
// and two signed 32-bit little-endian offsets.
struct PayloadEntry {
  std::string name;
  std::int32_t start = 0;
  std::int32_t finish = 0;
};
// Fails the test on a malformed payload.
std::vector<PayloadEntry> readPayload(const Bytes& player);
Bytes entryBytes(const Bytes& player, const PayloadEntry& entry);

// A 24-bit BMP of width x height whose pixels do not compress: its size
// decides how much room a copy or a packing of it takes, and how long.
Bytes noisyBitmap(int width, int height, unsigned seed);

// Passes every question on to the scripted person, noting the screen's
// cursor at the moment it is asked.
class CursorWatch : public vcl::Responder {
 public:
  explicit CursorWatch(vcl::Responder& person) : person_(person) {}
  int messageBox(const vcl::MessageBoxRequest& request) override;
  vcl::FileDialogAnswer fileDialog(const vcl::FileDialogRequest& request) override {
    return person_.fileDialog(request);
  }
  bool modalShown(vcl::TForm& form) override { return person_.modalShown(form); }

  std::vector<vcl::TCursor> cursors;

 private:
  vcl::Responder& person_;
};

class PuzzleTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses the target and the output box's text (as the options dialog
  // leaves it), then clicks Make Puzzle.
  void build(vcl::TRadioButton& target, const std::string& output);
  // "caption|text" of every box asked since the last SetUp.
  std::vector<std::string> asked() const;
  // The boxes since the last SetUp.
  std::size_t messageCount() const { return person.messages().size() - firstMessage_; }
  const vcl::MessageBoxRequest& message(std::size_t i) const { return person.messages().at(firstMessage_ + i); }
  // The cursor while that box was up.
  vcl::TCursor cursorAt(std::size_t i) const { return watch.cursors.at(firstMessage_ + i); }

  std::string support(const std::string& name) const { return programFolder() + name; }

  const std::string pics = "C:\\pics\\";
  const std::string out = "D:\\out\\";
  const std::string picture = "C:\\pics\\cat.jpg";
  Bytes playerBytes;  // the stand-in player, as runtime.dll holds it
  Bytes pictureBytes;
  CursorWatch watch{person};

 private:
  std::size_t firstMessage_ = 0;
};

}  // namespace makertests
