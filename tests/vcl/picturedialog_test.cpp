// The picture dialog's preview in the system's own open dialog: a timer
// plays the person, selecting one file after another in the dialog's list,
// and reads the caption under the preview.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/picturesamples.h"
#include "tests/support/testing.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"

using testing_support::TempFolder;

namespace {

constexpr int kPreviewCaptionId = 0x5302;

struct Run {
  std::vector<std::string> names;     // to select, in turn
  std::vector<std::string> captions;  // under the preview, for each
  std::size_t next = 0;
  bool selected = false;
  int ticks = 0;
};
Run run;

BOOL CALLBACK findCaption(HWND child, LPARAM lp) {
  if (GetDlgCtrlID(child) != kPreviewCaptionId) return TRUE;
  *reinterpret_cast<HWND*>(lp) = child;
  return FALSE;
}

void CALLBACK playPerson(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("#32770", "Preview Test");
  HWND view = dialog ? FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr) : nullptr;
  HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
  bool done = run.next == run.names.size();
  if (++run.ticks > 40 * static_cast<int>(run.names.size() + 1) || (list && done)) {
    KillTimer(nullptr, timer);
    if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (!list) return;
  if (!run.selected) {
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    find.psz = run.names[run.next].c_str();
    int item = static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(&find)));
    if (item < 0) return;  // the list is still being filled
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    run.selected = true;
    return;
  }
  HWND caption = nullptr;
  EnumChildWindows(dialog, findCaption, reinterpret_cast<LPARAM>(&caption));
  char text[256] = {};
  if (caption) GetWindowTextA(caption, text, sizeof text);
  run.captions.push_back(text);
  run.selected = false;
  ++run.next;
}

// Selects each file of the folder in the picture dialog; the captions that
// the preview showed for them.
std::vector<std::string> previewCaptions(const TempFolder& folder, const std::vector<std::string>& names) {
  run = Run{};
  run.names = names;
  vcl::TOpenPictureDialog dialog;
  dialog.Title = "Preview Test";
  dialog.Filter = "Pictures|*.wmf;*.emf;*.jpg";
  dialog.FileName = folder / names.front();
  SetTimer(nullptr, 0, 20, playPerson);
  EXPECT_FALSE(dialog.Execute());
  return run.captions;
}

// Every counted record kind: the good metafile shows its size, the
// hostile one "(no preview)", and nothing of it reaches the platform.
TEST(PicturePreview, AHostileMetafileShowsNoPreview) {
  TempFolder folder;
  std::vector<std::string> names;
  std::vector<std::string> expected;
  int n = 0;
  for (const samples::CountedRecord& c : samples::countedRecords()) {
    ++n;
    const char* extension = c.enhanced ? ".emf" : ".wmf";
    std::string good = "good" + std::to_string(n) + extension;
    std::string hostile = "hostile" + std::to_string(n) + extension;
    testing_support::writeFile(folder / good, c.good);
    testing_support::writeFile(folder / hostile, c.hostile);
    names.insert(names.end(), {good, hostile});
    // One inch square at the prefix's 96 dpi; the frame of 50 x 25 mm on
    // a device of 4 pixels a millimetre.
    expected.insert(expected.end(), {c.enhanced ? "200 x 100" : "96 x 96", "(no preview)"});
  }
  std::vector<std::string> captions = previewCaptions(folder, names);
  ASSERT_EQ(captions.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(captions[i], expected[i]) << names[i];
}

// The preview decodes a JPEG at a reduced scale, whatever the file's
// length; a frame too large to decode even so shows "(no preview)", though
// the picture itself is valid.
TEST(PicturePreview, ALongJpegShowsItsSizeAndAVastFrameNoPreview) {
  TempFolder folder;
  testing_support::writeFile(folder / "long.jpg", samples::paddedJpeg(300, 200, 70u * 1024 * 1024,
                                                                      samples::JpegPadding::Markers));
  samples::Bytes vast = samples::jpeg(16, 16);
  for (std::size_t i = 2; i + 9 < vast.size(); ++i)
    if (vast[i] == 0xFF && vast[i + 1] == 0xC0) {  // SOF0: 65000 x 65000
      vast[i + 5] = vast[i + 7] = 0xFD;
      vast[i + 6] = vast[i + 8] = 0xE8;
      break;
    }
  testing_support::writeFile(folder / "vast.jpg", vast);
  vcl::TPicture picture;
  picture.LoadFromFile(folder / "vast.jpg");
  ASSERT_EQ(picture.Width(), 65000);
  std::vector<std::string> captions = previewCaptions(folder, {"long.jpg", "vast.jpg"});
  EXPECT_EQ(captions, (std::vector<std::string>{"300 x 200", "(no preview)"}));
}

}  // namespace
