// The web page writer: the page goes to a temporary file beside the old
// one and replaces it only when the whole page is on disk, so a full disk
// or a locked file never leaves the person with a page cut short.
#include <windows.h>

#include <string>

#include "maker/optform.h"
#include "maker/pagetext.h"
#include "maker/pfform.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/handles.h"
#include "vcl/paths.h"

using namespace vcl;

namespace {

// Writes the page to a new temporary file in folder; returns its path, or
// leaves the system's error code in error and returns an empty path.
String writetemporary(const String& folder, const String& page, DWORD& error) {
  char name[MAX_PATH + 1];
  // GetTempFileNameA creates the file, so the name is ours alone.
  if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "crv", 0, name)) {
    error = GetLastError();
    return {};
  }
  String temporary = name;
  bool whole = false;
  {
    FileHandle file(CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    whole = file && WriteFile(file.get(), page.data(), static_cast<DWORD>(page.size()), &written, nullptr) &&
            written == page.size() && FlushFileBuffers(file.get());
    if (!whole) error = GetLastError();
    if (whole && !CloseHandle(file.release())) {
      whole = false;
      error = GetLastError();
    }
  }
  if (!whole) {
    DeleteFileA(name);
    return {};
  }
  return temporary;
}

}  // namespace

PageResult Tpfmain::makehtml(const String& pagefile) {
  if (FileExists(pagefile) &&
      Application.MessageBox("File: " + pagefile + " already exists.  Overwrite?", "File Exists", MB_YESNO) != IDYES)
    return PageResult::Kept;

  pagevalues values;
  values.width = image.Picture().Width();
  values.height = image.Picture().Height();
  values.picture = ExtractFileName(mainpicturebox.Text());
  values.columns = columns.Value();
  values.rows = rows.Value();
  values.thumb = optmenu->thumbbox.Checked();
  values.prescrambled = optmenu->prescrambledbox.Checked();
  values.closing = optmenu->closebox.Text();
  values.title = optmenu->titlebox.Text();
  values.sound = optmenu->soundbox.Text();
  values.loop = optmenu->loopbutton.Checked();
  values.opening = optmenu->openbox.Text();

  DWORD error = 0;
  String temporary;
  // Windows refuses to replace a read-only file, but not every system that
  // runs us does; a read-only page stays as its owner marked it.
  DWORD attributes = GetFileAttributesA(pagefile.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    error = ERROR_ACCESS_DENIED;
  else
    temporary = writetemporary(ExtractFilePath(pagefile), pagetext(values), error);
  if (!temporary.empty()) {
    if (MoveFileExA(temporary.c_str(), pagefile.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return PageResult::Written;
    error = GetLastError();
    DeleteFileA(temporary.c_str());
  }
  Application.MessageBox("The page " + pagefile + " could not be written.  " + SystemReason(error) + ".",
                         "Cannot Write Page", MB_OK);
  return PageResult::Failed;
}
