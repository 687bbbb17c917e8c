#include "vcl/dialogs.h"

#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"

namespace vcl {

namespace {

String fullPath(const String& name) {
  char buffer[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
  // Zero means failure, and a buffer too short returns the size needed; both keep the name as
  // given.
  if (length == 0 || length >= sizeof buffer) return name;
  return String(buffer, length);
}

// The warning the common dialog shows before it lets the person try again.
void refuse(const FileDialogRequest& request, const String& text) {
  String caption = !request.title.empty() ? request.title : request.kind == FileDialogKind::Save ? "Save As" : "Open";
  Application.MessageBox(text, caption, MB_OK | MB_ICONWARNING);
}

// The system's dialog hands back its name converted to the code page, with
// '?' or a look-alike for each character that the code page lacks. A '?' is
// never part of a real name, and the dialog has just checked what it asked
// to exist: a name that fails either did not survive the conversion.
bool survived(const FileDialogAnswer& answer, const String& path, unsigned options) {
  if (!answer.inCodePage || path.find('?') != String::npos) return false;
  if ((options & ofFileMustExist) && !FileExists(path)) return false;
  String folder = ExtractFilePath(path);
  return !(options & (ofPathMustExist | ofFileMustExist)) || folder.empty() || DirectoryExists(folder);
}

}  // namespace

bool TOpenDialog::Execute() {
  FileDialogRequest request{kind_, Title, Filter, FilterIndex, FileName, DefaultExt, Options};
  for (;;) {
    FileDialogAnswer answer = responder().fileDialog(request);
    if (!answer.confirmed) return false;
    String path = answer.fileName;
    if (!answer.completed) {
      // What the system's dialog does with a typed name.
      if (path.empty()) continue;
      path = fullPath(path);
      String name = ExtractFileName(path);
      if (!DefaultExt.empty() && !name.empty() && name.find('.') == String::npos) path += "." + DefaultExt;
      String folder = ExtractFilePath(path);
      if ((Options & (ofPathMustExist | ofFileMustExist)) && !folder.empty() && !DirectoryExists(folder)) {
        refuse(request, path + "\nPath does not exist.\nCheck the path and try again.");
        continue;
      }
      if ((Options & ofFileMustExist) && !FileExists(path)) {
        refuse(request, path + "\nFile not found.\nCheck the file name and try again.");
        continue;
      }
    } else if (!survived(answer, path, Options)) {
      refuse(request, path + "\nThe name holds characters that " + Application.Title() +
                          " cannot use.\nRename the file or its folder and try again.");
      continue;
    }
    FileName = path;
    FilterIndex = answer.filterIndex;
    return true;
  }
}

}  // namespace vcl
