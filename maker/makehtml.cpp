// The web page writer: the page goes to a temporary file beside the old
// one and replaces it only when the whole page is on disk, so a full disk,
// a read-only page or a locked file never leaves the person with a page cut
// short.
#include <windows.h>

#include <string>

#include "maker/optform.h"
#include "maker/pagetext.h"
#include "maker/pfform.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace vcl;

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

  const unsigned long error = WriteWholeFile(pagefile, pagetext(values));
  if (!error) return PageResult::Written;
  Application.MessageBox("The page " + pagefile + " could not be written.  " + SystemReason(error) + ".",
                         "Cannot Write Page", MB_OK);
  return PageResult::Failed;
}
