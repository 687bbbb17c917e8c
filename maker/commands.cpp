// The commands besides building: Test Puzzle, Send To A Friend, Help, the
// product's address and Uninstall.
#include <windows.h>

#include <string>

#include "mail/tellfriend.h"
#include "maker/pfform.h"
#include "vcl/app.h"
#include "vcl/files.h"

using namespace vcl;

namespace {

const char* const helppieces[] = {
    "Carvelle - Help",
    "You can make a puzzle as easily as clicking the \"Browse\" button next to the \"Picture File\" field, and "
    "selecting any standard .JPG, .BMP or .GIF image.  Then click the \"Make Puzzle\" button, and the puzzle is "
    "done. For best results, the picture you select should be at least 200 pixels wide, and 150 tall.  The "
    "picture should be no larger than approximately 630 x 615 to accomodate users who have set their screen to "
    "640 x 480.",
    "You can choose the number of pieces by entering any number of columns from 2 to 50, and any number of rows "
    "from 2 to 40.",
    "You can select the folder where the puzzle will be created.  The program or Web page will have the same "
    "first name as the selected picture, but you can change that later.  If you change the location for a web "
    "page, you must copy the picture file to the same folder before the puzzle page will run.",
    "For a web page puzzle, you can enter an URL (web address) that will be displayed when the puzzle is "
    "reassembled.  For a Windows puzzle, you can add a closing picture.  This can be a company logo, a text "
    "picture, anything you want.  If you are building a Windows puzzle, you can also select an opening picture "
    "that will be displayed before the puzzle starts, a sound that will play with the puzzle, and a caption for "
    "the puzzle title bar.",
    "An HTML file (web page) is created automatically for web page puzzles.  You can use the page as is, or you "
    "can cut and paste with other HTML pages.  To post on the web, upload the HTML page, puzzle.class, and the "
    "picture file to your server.",
};

String helptext() {
  String text;
  for (const char* piece : helppieces) {
    if (!text.empty()) text += "\r\n\r\n";
    text += piece;
  }
  return text;
}

HINSTANCE shellopen(HWND owner, const String& file) {
  return ShellExecuteA(owner, "open", file.c_str(), nullptr, "", SW_SHOWNORMAL);
}

// Starts a program by its path: the path names the program to run and is
// quoted on its command line, so spaces in it cannot make Windows start
// another program. Nothing waits for it.
void startprogram(const String& path) {
  String commandline = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(path.c_str(), commandline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// Releases the four message lists of one send in their order, whichever
// way the send ends.
class MessageLists {
 public:
  explicit MessageLists(Tpfmain& form) : form_(form) {}
  ~MessageLists() {
    release(form_.tolist);
    release(form_.cclist);
    release(form_.bcclist);
    release(form_.attachlist);
  }
  MessageLists(const MessageLists&) = delete;
  MessageLists& operator=(const MessageLists&) = delete;

 private:
  static void release(TStringList*& list) {
    delete list;
    list = nullptr;
  }
  Tpfmain& form_;
};

}  // namespace

// The parameter is named apart from the field, which the caller passes.
void Tpfmain::tellfriend(const String& puzzlefile) {
  MessageLists lists(*this);
  tolist = new TStringList;
  cclist = new TStringList;
  bcclist = new TStringList;
  attachlist = new TStringList;
  ::tellfriend(webbutton.Checked(), puzzlefile, Handle(), tolist, cclist, bcclist, attachlist);
}

void Tpfmain::testbuttonClick(TObject* /*Sender*/) {
  if (webbuilt) {
    if (reinterpret_cast<INT_PTR>(shellopen(Handle(), htmlfile)) <= 32)
      Application.MessageBox(
          "Cannot locate Web browser.  You can test the new web page with your favorite Web browser.",
          "Cannot Find Web Browser", MB_OK);
    return;
  }
  startprogram(tempexe);
}

void Tpfmain::tellbuttonClick(TObject* /*Sender*/) {
  // A hand-off that fails has already ended as the mail program left it;
  // nothing is shown for it.
  try {
    tellfriend(exefile);
  } catch (...) {
  }
}

void Tpfmain::helpbuttonClick(TObject* /*Sender*/) { showhelp(); }

void showhelp() {
  if (FileExists("puzinstruct.html")) {
    shellopen(pfmain->Handle(), "puzinstruct.html");
    return;
  }
  ShowMessage(helptext());
}

void Tpfmain::Label1Click(TObject* /*Sender*/) { shellopen(Handle(), producturl); }

void Tpfmain::uninstallbuttonClick(TObject* /*Sender*/) {
  if (Application.MessageBox("Are you sure you want to uninstall Carvelle?", "Uninstall Carvelle?", MB_YESNO) !=
      IDYES)
    return;
  const String self = Application.ExeName();
  if (DeleteFile(self)) {
    ShowMessage("Carvelle has been removed.");
  } else {
    const DWORD error = GetLastError();
    ShowMessage("Carvelle has not been removed: " + self + " could not be deleted.  " + SystemReason(error) + ".");
  }
  // A quit request, not a close of the main window: its close handler does
  // not run, so the working player stays.
  Application.Terminate();
}
