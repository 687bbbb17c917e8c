// The person at the system's own dialogs and message boxes: a thread timer,
// which runs inside their modal loops, finds the window of each step in
// turn and answers it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// The file name box of a file dialog: cmb13 of the explorer style, else the
// older edt1.
HWND fileNameBox(HWND dialog);
// The message of a box: the text of its first static control that has one.
std::string boxText(HWND box);
// Cancels every dialog and box of this thread, so that a test whose window
// never came fails instead of hanging.
void cancelDialogs();

struct DialogStep {
  enum Kind {
    TypeName,  // a file dialog: type name into its file name box, then OK
    ReadBox,   // a message box: note "caption|text", then OK
    Cancel,    // a file dialog: Cancel
  } kind;
  std::wstring name;
};

class DialogWalk {
 public:
  // Starts the timer; the steps run once the next dialog is on screen.
  explicit DialogWalk(std::vector<DialogStep> steps);
  ~DialogWalk();
  DialogWalk(const DialogWalk&) = delete;
  DialogWalk& operator=(const DialogWalk&) = delete;

  // Every step has found its window.
  bool finished() const;
  // "caption|text" of each message box read.
  const std::vector<std::string>& boxes() const;
};

}  // namespace testing_support
