// "Make Puzzle": checks the picture and the support files, settles the
// output names, writes the page and, for a Windows puzzle, compiles and
// packs the player.
#include <windows.h>

#include <string>
#include <vector>

#include "compiler/Compiler.h"
#include "compiler/makesfx.h"
#include "maker/optform.h"
#include "maker/pfform.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace vcl;

namespace {

const char CRLF[] = "\r\n";

// The application has been told to end: the loop has taken the quit
// request, or it waits in the queue.
bool quitrequested() {
  MSG quit;
  return Application.Terminated() || PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

// Clears the build's flag and enables "Make Puzzle" again on every way out
// of the build, an exception included.
class BuildingScope {
 public:
  explicit BuildingScope(Tpfmain& form) : form_(form) {
    form_.compilebutton.setEnabled(false);
    form_.building = true;
  }
  ~BuildingScope() {
    form_.building = false;
    form_.compilebutton.setEnabled(true);
    // A quit that came while the packing let messages run: the program ends
    // once this handler returns, and now nothing holds the working player.
    if (quitrequested()) form_.deleteworkingplayer();
  }
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  Tpfmain& form_;
};

struct SupportFile {
  const char* name;
  const char* caption;
};

const SupportFile supportfiles[] = {
    {"runtime.dll", "Runtime.dll Not Found"},
    {"puzzle.class", "Puzzle.class Not Found"},
    {"zipsfx32.bin", "Zipsfx32.bin Not Found"},
};

// The first character upper-cased, a to z only.
String capitalised(const String& path) { return UpperCase(path.substr(0, 1)) + path.substr(1); }

// Copies from to target, which the page needs beside it; false once the
// person has been told why it could not be done. No part of a failed copy
// is left, so a later build copies it afresh.
bool copybesidepage(const String& what, const String& from, const String& target) {
  const unsigned long error = CopyWholeFile(from, target);
  if (!error) return true;
  Screen.setCursor(crDefault);
  Application.MessageBox("The " + what + " " + from + " could not be copied to " + target + ".  " +
                             SystemReason(error) + ".",
                         "Cannot Copy File", MB_OK);
  return false;
}

// Without an applet beside the program there is nothing to copy, and the
// page is made all the same.
bool copyappletto(const String& outputfolder) {
  const String applet = programfolder() + "puzzle.class";
  if (FileExists(outputfolder + "puzzle.class") || !FileExists(applet)) return true;
  return copybesidepage("applet", applet, outputfolder + "puzzle.class");
}

void toolong(const String& path) {
  Application.MessageBox("File: " + ExpandFileName(path) + " is too long.  A path can have at most " +
                             std::to_string(MaxPathLength) + " characters.",
                         "Path Too Long", MB_OK);
}

String websummary(const String& picture, const String& htmlfile) {
  return "HTML page to display puzzle created.  To put the puzzle on "
         "your web site, copy puzzle.class, " +
         picture + ", and " + htmlfile + " to your web server.  Make sure capitalization matches." + CRLF +
         CRLF + "You can also copy and paste the contents of " + htmlfile + " into any other html page.";
}

String windowssummary(const String& exefile) {
  return "Puzzle has been created.  " + exefile +
         " is a stand-alone program file that can be copied or e-mailed to any "
         "computer running Windows 95, 98, NT, 2000, ME, or later.";
}

String bothsummary(const String& picture, const String& exefile, const String& htmlfile) {
  return String("A Windows puzzle program, and a puzzle web page have been created. ") + CRLF + CRLF +
         "Copy or e-mail " + exefile + " to any other computer running Windows 95 or greater." + CRLF + CRLF +
         "To put on a web page, copy " + htmlfile + " to your web server, along with puzzle.class and " +
         picture + ".  You can also paste the contents of " + htmlfile + " into any other web page.";
}

// compilepuzzle, and the reason when it could not make the working player
// at all: the compile itself says nothing then.
bool compileplayer(const String& htmlfile) {
  if (compilepuzzle(htmlfile, pfmain->compilesources())) return true;
  if (const unsigned long error = playercopyerror()) {
    Application.MessageBox("The working player " + pfmain->tempexe + " could not be made from " + programfolder() +
                               "runtime.dll.  " + SystemReason(error) + ".",
                           "Cannot Copy Player", MB_OK);
  }
  return false;
}

// A name typed or pasted with characters that the code page lacks reads
// with '?' or a look-alike in their place: it names no file, or another
// one. A stale output name is not read; the build derives it again.
bool namesusable(const Tpfmain& form) {
  const TEdit* const boxes[] = {&form.mainpicturebox, form.namestale ? nullptr : &optmenu->outputbox,
                                &optmenu->openbox, &optmenu->closebox, &optmenu->soundbox};
  for (const TEdit* box : boxes) {
    String name;
    if (!box || box->strictText(name)) continue;
    Application.MessageBox("The name " + name +
                               " holds characters that Carvelle cannot use.  Rename the file or its folder, or "
                               "choose another name, and try again.",
                           "Name Cannot Be Used", MB_OK);
    return false;
  }
  return true;
}

// makesfx; false once the person has been told that the older puzzle could
// not be replaced. The packing's own failures go to the default report.
bool packpuzzle() {
  try {
    pfmain->makesfx();
    return true;
  } catch (const EPuzzleWriteError& e) {
    Screen.setCursor(crDefault);
    Application.MessageBox(e.Message(), "Cannot Write Puzzle", MB_OK);
    return false;
  }
}

}  // namespace

CompileSources Tpfmain::compilesources() const {
  return {tempexe, mainpicturebox.Text(), optmenu->openbox.Text(), optmenu->closebox.Text(),
          optmenu->soundbox.Text(), programfolder()};
}

void Tpfmain::makesfx() { ::makesfx(zip, tempexe, exefile, programfolder()); }

void Tpfmain::compilebuttonClick(TObject* /*Sender*/) {
  BuildingScope scope(*this);

  if (mainpicturebox.Text().empty()) {
    Application.MessageBox("You must first select a picture file", "No Picture File Selected", MB_OK);
    return;
  }
  if (!namesusable(*this)) return;
  if (!FileExists(mainpicturebox.Text())) {
    if (!PathFits(mainpicturebox.Text()))
      toolong(mainpicturebox.Text());
    else
      Application.MessageBox("File: " + mainpicturebox.Text() + " does not exist.", "File Does Not Exist", MB_OK);
    return;
  }
  try {
    image.Picture().LoadFromFile(mainpicturebox.Text());
  } catch (...) {
    Application.MessageBox("File: " + mainpicturebox.Text() + " is not a valid picture file.", "Picture Not Valid",
                           MB_OK);
    return;
  }

  TEdit& outputbox = optmenu->outputbox;
  if (outputbox.Text().empty() || namestale) {
    outputbox.setText(mainpicturebox.Text());
    namestale = false;
    outputbox.setText(ChangeFileExt(outputbox.Text(), windowsbutton.Checked() ? ".exe" : ".html"));
  }

  const String folder = programfolder();
  if (!webbutton.Checked()) {
    for (const SupportFile& file : supportfiles) {
      if (FileExists(folder + file.name)) continue;
      Application.MessageBox(
          capitalised(folder + file.name) + " a necessary file, cannot be found.  Please correct and try again.",
          file.caption, MB_OK);
      return;
    }
  }

  Screen.setCursor(crHourGlass);
  try {
    makepuzzle();
  } catch (...) {
    // A failed packing (or any other failure past the checks): the report,
    // then the window as after any other build that stopped.
    Screen.setCursor(crDefault);
    Application.HandleCurrentException();
  }
}

void Tpfmain::makepuzzle() {
  // The two default names mean that no output name was chosen: the
  // picture's name is used, in the folder of the box.
  const String folder = programfolder();
  const String output = optmenu->outputbox.Text();
  String name = ExtractFileName(mainpicturebox.Text());
  if (!ExtractFileName(output).empty() && LowerCase(output) != LowerCase(folder + "default.exe") &&
      LowerCase(output) != LowerCase(folder + "default.html"))
    name = ChangeFileExt(ExtractFileName(output), ".exe");
  const String outputfolder = ExtractFilePath(output);
  const String page = outputfolder + ChangeFileExt(name, ".html");
  const String puzzle = outputfolder + ChangeFileExt(name, ".exe");

  // Every file this build writes must have a path the system takes; their
  // temporary files have names no longer than theirs. Nothing is written or
  // deleted before this.
  std::vector<String> written = {page};
  if (!windowsbutton.Checked()) {
    written.push_back(outputfolder + ExtractFileName(mainpicturebox.Text()));
    written.push_back(outputfolder + "puzzle.class");
  }
  if (!webbutton.Checked()) written.push_back(puzzle);
  for (const String& path : written) {
    if (PathFits(path)) continue;
    Screen.setCursor(crDefault);
    toolong(path);
    return;
  }

  tempexe = windowsfile("puzzle.exe");
  DeleteFile(tempexe);
  htmlfile = page;
  exefile = puzzle;

  // Nothing is built from a page that is missing or cut short; makehtml has
  // told the person why.
  const PageResult result = makehtml(htmlfile);
  if (result == PageResult::Failed) {
    Screen.setCursor(crDefault);
    return;
  }
  const bool pagewritten = result == PageResult::Written;

  // Nor is a target finished whose page lacks its picture or applet.
  if (!windowsbutton.Checked() && !(pictureinrightplace() && copyappletto(outputfolder))) return;

  String summary;
  // A Windows puzzle that could not replace the older one enables nothing:
  // Send To A Friend would send the older one.
  bool packed = false;
  webbuilt = false;
  if (webbutton.Checked()) {
    webbuilt = true;
    testbutton.setEnabled(true);
    tellbutton.setEnabled(true);
    summary = websummary(mainpicturebox.Text(), htmlfile);
  } else if (windowsbutton.Checked()) {
    compiledok = compileplayer(htmlfile);
    Screen.setCursor(crHourGlass);
    try {
      packed = compiledok && packpuzzle();
    } catch (...) {
      if (pagewritten) DeleteFile(htmlfile);
      throw;
    }
    if (pagewritten) DeleteFile(htmlfile);
    if (packed) summary = windowssummary(exefile);
  } else if (bothbutton.Checked()) {
    compiledok = compileplayer(htmlfile);
    Screen.setCursor(crHourGlass);
    packed = compiledok && packpuzzle();
    if (packed) summary = bothsummary(mainpicturebox.Text(), exefile, htmlfile);
  }

  if (packed) {
    testbutton.setEnabled(true);
    tellbutton.setEnabled(true);
  }
  Screen.setCursor(crDefault);
  // Once the person has quit, the build ends without keeping the program
  // open for its summary.
  if (!summary.empty() && !quitrequested()) ShowMessage(summary);
}

bool Tpfmain::pictureinrightplace() {
  const String output = optmenu->outputbox.Text();
  if (output.empty()) return true;
  const String target = ExtractFilePath(output) + ExtractFileName(mainpicturebox.Text());
  return FileExists(target) || copybesidepage("picture", mainpicturebox.Text(), target);
}
