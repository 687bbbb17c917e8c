#include "maker/pfform.h"

#include <windows.h>

#include <cstring>

#include "vcl/app.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace vcl;

// Null until createprogram has created the form.
Tpfmain* pfmain = nullptr;

// Built from the same macro as the caption of Label1, so the address shown and the address used
// stay equal.
const char* const producturl = CARVELLE_PRODUCT_URL;

namespace {

const FontSpec kForm{"MS Sans Serif", 11};
const FontSpec kBold12{"MS Sans Serif", 12, true};
const FontSpec kPlain12{"MS Sans Serif", 12};
const FontSpec kPlain9{"MS Sans Serif", 9};
const FontSpec kLink{"MS Sans Serif", 12, false, true, clBlue};

using K = ControlKind;

// name, kind, parent, caption, left, top, width, height, font, state, tab
// order, spin bounds
const LayoutRow TPFMAIN_ROWS[] = {
    // Step 1
    {"Label6", K::Label, "", "Step 1", 16, 16, 0, 0, kBold12},
    {"mainpicturebox", K::Edit, "", "", 70, 16, 307, 21, kBold12, 0, 1},
    {"mainbrowse", K::Button, "", "Browse", 390, 16, 75, 25, kBold12, 0, 0},
    {"Label3", K::Label, "", "Click the Browse button to select a picture file.", 70, 40, 0, 0, kPlain12},
    {"Bevel1", K::Bevel, "", "", 16, 64, 449, 2, kForm},
    // Step 2
    {"Label9", K::Label, "", "Step 2", 16, 80, 0, 0, kBold12},
    {"Panel1", K::Panel, "", "", 71, 78, 234, 63, kForm, 0, 4},
    {"Label8", K::Label, "Panel1", "Build For:", 8, 8, 0, 0, kPlain12},
    {"webbutton", K::RadioButton, "Panel1", "Web Page", 96, 6, 90, 17, kBold12, 0, 0},
    {"windowsbutton", K::RadioButton, "Panel1", "Windows", 96, 24, 90, 17, kBold12, 0, 1},
    {"bothbutton", K::RadioButton, "Panel1", "Both", 96, 42, 90, 17, kBold12, lsChecked, 2},
    {"Bevel2", K::Bevel, "", "", 16, 152, 449, 2, kForm},
    // Step 3
    {"Label10", K::Label, "", "Step 3", 16, 168, 0, 0, kBold12},
    {"columns", K::SpinEdit, "", "4", 70, 168, 49, 22, kBold12, 0, 2, 2, 50},
    {"Label4", K::Label, "", "Columns", 126, 176, 0, 0, kBold12},
    {"rows", K::SpinEdit, "", "3", 190, 168, 49, 22, kBold12, 0, 3, 2, 40},
    {"Label5", K::Label, "", "Rows", 246, 176, 0, 0, kBold12},
    // Step 4
    {"Label11", K::Label, "", "Step 4", 296, 168, 0, 0, kBold12},
    {"optionbutton", K::Button, "", "Options", 351, 164, 113, 25, kBold12, 0, 7},
    {"Bevel3", K::Bevel, "", "", 16, 200, 449, 2, kForm},
    // Step 5
    {"Label12", K::Label, "", "Step 5", 16, 216, 0, 0, kBold12},
    {"compilebutton", K::Button, "", "Make Puzzle", 72, 212, 113, 25, kBold12, lsDisabled, 8},
    // Step 6
    {"Label13", K::Label, "", "Step 6", 296, 216, 0, 0, kBold12},
    {"testbutton", K::Button, "", "Test Puzzle", 352, 212, 113, 25, kBold12, lsDisabled, 10},
    {"Bevel4", K::Bevel, "", "", 16, 248, 449, 2, kForm},
    // Step 7
    {"Label14", K::Label, "", "Step 7", 16, 264, 0, 0, kBold12},
    {"tellbutton", K::Button, "", "Send To A Friend", 72, 260, 153, 25, kBold12, lsDisabled, 11},
    {"Label16", K::Label, "",
     "This button will start your E-mail program so you can send the puzzle. (Might need to be done manually with "
     "some E-mail configurations.)",
     240, 256, 207, 52, kForm, lsWordWrap | lsParentFont},
    {"Bevel5", K::Bevel, "", "", 16, 312, 449, 2, kForm},
    // Right column
    {"Bevel6", K::Bevel, "", "", 481, 8, 2, 297, kForm},
    {"helpbutton", K::Button, "", "Help", 494, 16, 89, 25, kBold12, 0, 5},
    {"cancelbutton", K::Button, "", "Quit", 495, 288, 89, 25, kBold12, lsCancel, 6},
    // Foot of the window
    {"Label1", K::Label, "", CARVELLE_PRODUCT_URL, 16, 338, 0, 0, kLink},
    {"Label2", K::Label, "", "Make && distribute as many puzzles as you like.", 16, 354, 0, 0, kForm, lsParentFont},
    {"uninstallbutton", K::Button, "", "Uninstall", 408, 344, 73, 19, kPlain9, 0, 9},
    // Hidden
    {"image", K::Image, "", "", 520, 184, 33, 33, kForm, lsHidden},
};

// The row names repeat the name strings given to the controls in the class, so rename both
// together. A row with a parent is placed relative to it: webbutton at 96, 6 inside Panel1 at 71,
// 78 stands at about 167, 84 in the window.
const Layout TPFMAIN{{"Carvelle", 601, 372, clSilver, kForm, TPosition::ScreenCenter}, TPFMAIN_ROWS};

}  // namespace

// The base constructor has already applied its own layout, so this one comes second. The handlers
// are attached after addLayout, so text it puts into the controls does not reach
// mainpictureboxChange.
Tpfmain::Tpfmain() {
  addLayout(TPFMAIN);
  getfile.Filter =
      "All (*.bmp;*.jpg,*.gif)|*.bmp;*.jpg;*.gif|Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|Compuserve GIF "
      "(*.gif)|*.gif";
  // These flags bind the dialog only. A path typed straight into mainpicturebox is not checked for
  // existence here.
  getfile.Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;

  // The lambdas capture this, so they hold only as long as this form object stays at its address.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  mainpicturebox.OnChange = [this](TObject* sender) { mainpictureboxChange(sender); };
  mainbrowse.OnClick = [this](TObject* sender) { mainbrowseClick(sender); };
  optionbutton.OnClick = [this](TObject* sender) { optionbuttonClick(sender); };
  compilebutton.OnClick = [this](TObject* sender) { compilebuttonClick(sender); };
  testbutton.OnClick = [this](TObject* sender) { testbuttonClick(sender); };
  tellbutton.OnClick = [this](TObject* sender) { tellbuttonClick(sender); };
  helpbutton.OnClick = [this](TObject* sender) { helpbuttonClick(sender); };
  cancelbutton.OnClick = [this](TObject* sender) { cancelbuttonClick(sender); };
  Label1.OnClick = [this](TObject* sender) { Label1Click(sender); };
  uninstallbutton.OnClick = [this](TObject* sender) { uninstallbuttonClick(sender); };
}

// Only the last part of name is kept: with Windows in C:\Windows, "D:\cats\puzzle.exe" becomes
// "C:\Windows\puzzle.exe". strnlen keeps the read inside the buffer.
String windowsfile(const String& name) {
  char folder[256] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return String(folder, strnlen(folder, sizeof folder)) + "\\" + ExtractFileName(name);
}

// Follows the name held by Application, so the tests can move the program folder with setExeName.
String programfolder() { return ExtractFilePath(Application.ExeName()); }

void Tpfmain::FormCreate(TObject*) {
  // A missing resource gives a null handle: no cursor 1, the default shows.
  Screen.setCursors(1, LoadCursorA(GetModuleHandleA(nullptr), "HANDPOINT"));
  // Index 1 is the slot filled just above; the two numbers must match.
  Label1.setCursor(1);
  namestale = false;
}

void Tpfmain::FormShow(TObject*) {
  // rootdlg is the last form createprogram makes, so it may still be null here; the window then
  // keeps the colour it has.
  if (rootdlg) setColor(rootdlg->Color());
}

void Tpfmain::FormClose(TObject*, TCloseAction&) {
  // While a build runs, its packing may hold the working player open; the
  // build deletes it as it ends, before the program ends.
  if (!building) deleteworkingplayer();
}

void Tpfmain::deleteworkingplayer() { DeleteFileA(windowsfile("puzzle.exe").c_str()); }

// Goes through Close so that FormClose still runs and removes the player.
void Tpfmain::cancelbuttonClick(TObject*) { Close(); }

void Tpfmain::mainbrowseClick(TObject*) {
  // Cancelling the dialog leaves the box as it was.
  if (getfile.Execute()) mainpicturebox.setText(getfile.FileName);
}

void Tpfmain::mainpictureboxChange(TObject*) {
  // Set on every change, even during a build, so a new picture is noted whatever the button's
  // state.
  namestale = true;
  // While a build runs the button is left alone, so editing the box cannot enable it for a second
  // build. Blanks count as text: a single space enables it.
  if (!building) compilebutton.setEnabled(!mainpicturebox.Text().empty());
}
