// Common file dialogs: open, open with a picture preview, save.
#pragma once

#include <windows.h>

#include "vcl/responder.h"

namespace vcl {

// Options, as the VCL names them; each maps to an OFN_ flag.
enum : unsigned {
  ofHideReadOnly = OFN_HIDEREADONLY,
  ofPathMustExist = OFN_PATHMUSTEXIST,
  ofFileMustExist = OFN_FILEMUSTEXIST,
  ofOverwritePrompt = OFN_OVERWRITEPROMPT,
};

// The picture dialog's preview: fills in the hook and template of the
// system's open dialog (OFN_ENABLEHOOK, OFN_ENABLETEMPLATE) before it runs.
using PictureDialogHook = void (*)(OPENFILENAMEA& ofn);
void setPictureDialogHook(PictureDialogHook hook);

class TOpenDialog : public TObject {
 public:
  explicit TOpenDialog(FileDialogKind kind = FileDialogKind::Open) : kind_(kind) {}

  String Title;
  // "description|patterns|..." pairs; patterns of one entry joined by ";".
  String Filter;
  String DefaultExt;
  // The last confirmed file, and the dialog's start.
  String FileName;
  // 1-based entry of Filter; the last confirmed one.
  int FilterIndex = 1;
  unsigned Options = ofHideReadOnly;

  // Runs the dialog; true when the person confirmed a file, whose full path
  // is then in FileName. On cancel nothing changes.
  bool Execute();

 private:
  FileDialogKind kind_;
};

class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog() : TOpenDialog(FileDialogKind::Save) {}
};

// The system's open dialog with a preview of the picture under the cursor
// beside its list (vcl/picturedialog.cpp).
class TOpenPictureDialog : public TOpenDialog {
 public:
  TOpenPictureDialog();
};

}  // namespace vcl
