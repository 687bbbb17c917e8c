// The one place where a person answers: message boxes, file dialogs and
// modal showing. The program uses the real one; tests install a scripted
// responder that records what was asked and gives the answer.
#pragma once

#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

class TForm;

struct MessageBoxRequest {
  String text;
  String caption;
  unsigned flags;
};

enum class FileDialogKind { Open, Save, OpenPicture };

struct FileDialogRequest {
  FileDialogKind kind;
  String title;
  // "description|patterns|description|patterns..." as the program set it.
  String filter;
  int filterIndex;  // 1-based, as the dialog starts
  String fileName;  // as the dialog starts
  String defaultExt;
  unsigned options;  // OFN_xxx flags
};

// What the person did in a file dialog: typed or picked a name (as typed:
// relative names and a missing extension are completed by the dialog) in
// the chosen filter entry, or cancelled.
struct FileDialogAnswer {
  bool confirmed = false;
  String fileName;
  int filterIndex = 1;
  // The system's own dialog has completed and checked the name already.
  bool completed = false;
  // The name as the person gave it holds only characters of the code page
  // (known where the system's dialog shows the layer its name box).
  bool inCodePage = true;
};

class Responder {
 public:
  virtual ~Responder() = default;
  virtual int messageBox(const MessageBoxRequest& request) = 0;
  virtual FileDialogAnswer fileDialog(const FileDialogRequest& request) = 0;
  // Called once a modal form is on screen. Returns true when the real modal
  // loop should run until the form closes; false when the form was dealt
  // with (the form is closed for the responder if it is still showing).
  virtual bool modalShown(TForm& form) = 0;
};

// The responder in force: the real one unless a test installed another.
Responder& responder();
// Tests only: installs a responder for their length (null: the real one).
void setResponder(Responder* r);

}  // namespace vcl
