/*
 * Answers the dialogs and message boxes of the current thread from a 50 ms thread timer, whose
 * callback runs inside their modal loops. Constructing a DialogWalk resets the namespace-level
 * walk and starts the timer; a tick then looks for a window that fits the current step, answers it
 * and moves on. That state is shared by every DialogWalk, so only one walk can run at a time, and
 * its boxes must be read before the next one is constructed.
 */
#include "tests/support/systemdialogs.h"

#include <windows.h>

namespace testing_support {

namespace {

struct Walk {
  std::vector<DialogStep> steps;
  size_t done = 0;
  std::vector<std::string> boxes;
  int ticks = 0;
  UINT_PTR timer = 0;
};
Walk walk;

// The dialog or box that takes the input now: visible and enabled.
BOOL CALLBACK findDialog(HWND window, LPARAM lp) {
  char name[32];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  *reinterpret_cast<HWND*>(lp) = window;
  return FALSE;
}

BOOL CALLBACK cancelDialog(HWND window, LPARAM) {
  char name[32];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpA(name, "#32770") == 0) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

BOOL CALLBACK findText(HWND child, LPARAM lp) {
  char name[32], text[512];
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0) {
    *reinterpret_cast<std::string*>(lp) = text;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD) {
  // A window that never comes: cancel whatever is there after ten seconds,
  // so that the test fails instead of hanging.
  if (walk.done == walk.steps.size() || ++walk.ticks > 200) {
    KillTimer(nullptr, timer);
    // Zero tells the destructor that no timer is left to kill.
    walk.timer = 0;
    if (walk.done < walk.steps.size()) cancelDialogs();
    return;
  }
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  const DialogStep& step = walk.steps[walk.done];
  // The file name box tells a file dialog from a message box: a ReadBox step keeps waiting while a
  // file dialog takes the input, and the other two kinds wait while a message box does.
  if ((fileNameBox(dialog) != nullptr) != (step.kind != DialogStep::ReadBox)) return;
  ++walk.done;
  switch (step.kind) {
    case DialogStep::TypeName:
      SetWindowTextW(fileNameBox(dialog), step.name.c_str());
      // Posted, not sent: the callback returns before the dialog acts on the button, which may
      // itself open another modal box.
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      break;
    case DialogStep::ReadBox: {
      char caption[128] = {};
      GetWindowTextA(dialog, caption, sizeof caption);
      walk.boxes.push_back(std::string(caption) + "|" + boxText(dialog));
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      break;
    }
    case DialogStep::Cancel:
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      break;
  }
}

}  // namespace

HWND fileNameBox(HWND dialog) {
  HWND name = GetDlgItem(dialog, 0x47C);
  return name ? name : GetDlgItem(dialog, 0x480);
}

std::string boxText(HWND box) {
  std::string text;
  EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&text));
  return text;
}

void cancelDialogs() { EnumThreadWindows(GetCurrentThreadId(), cancelDialog, 0); }

DialogWalk::DialogWalk(std::vector<DialogStep> steps) {
  walk = Walk{};
  walk.steps = std::move(steps);
  walk.timer = SetTimer(nullptr, 0, 50, tick);
}

DialogWalk::~DialogWalk() {
  if (walk.timer) KillTimer(nullptr, walk.timer);
  walk.timer = 0;
}

bool DialogWalk::finished() const { return walk.done == walk.steps.size(); }

const std::vector<std::string>& DialogWalk::boxes() const { return walk.boxes; }

}  // namespace testing_support
