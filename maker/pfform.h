// The main window: the seven steps of making a puzzle, and the state of the
// last build, which the other parts of the program read and write.
#pragma once

#include "compiler/Compiler.h"
#include "maker/rootform.h"
#include "vcl/classes.h"
#include "vcl/dialogs.h"
#include "vcl/zippack.h"

// The result of writing the web page.
enum class PageResult {
  Written,  // the page is on disk, whole
  Kept,     // a page was there and the person chose to keep it
  Failed,   // the page could not be written; the person has been told
};

class Tpfmain : public Trootdlg {
 public:
  Tpfmain();

  // Step 1
  vcl::TLabel Label6{*this, "Label6"};
  vcl::TEdit mainpicturebox{*this, "mainpicturebox"};
  vcl::TButton mainbrowse{*this, "mainbrowse"};
  vcl::TLabel Label3{*this, "Label3"};
  vcl::TBevel Bevel1{*this, "Bevel1"};
  // Step 2
  vcl::TLabel Label9{*this, "Label9"};
  vcl::TPanel Panel1{*this, "Panel1"};
  vcl::TLabel Label8{*this, "Label8"};
  vcl::TRadioButton webbutton{*this, "webbutton"};
  vcl::TRadioButton windowsbutton{*this, "windowsbutton"};
  vcl::TRadioButton bothbutton{*this, "bothbutton"};
  vcl::TBevel Bevel2{*this, "Bevel2"};
  // Step 3
  vcl::TLabel Label10{*this, "Label10"};
  vcl::TSpinEdit columns{*this, "columns"};
  vcl::TLabel Label4{*this, "Label4"};
  vcl::TSpinEdit rows{*this, "rows"};
  vcl::TLabel Label5{*this, "Label5"};
  // Step 4
  vcl::TLabel Label11{*this, "Label11"};
  vcl::TButton optionbutton{*this, "optionbutton"};
  vcl::TBevel Bevel3{*this, "Bevel3"};
  // Step 5
  vcl::TLabel Label12{*this, "Label12"};
  vcl::TButton compilebutton{*this, "compilebutton"};
  // Step 6
  vcl::TLabel Label13{*this, "Label13"};
  vcl::TButton testbutton{*this, "testbutton"};
  vcl::TBevel Bevel4{*this, "Bevel4"};
  // Step 7
  vcl::TLabel Label14{*this, "Label14"};
  vcl::TButton tellbutton{*this, "tellbutton"};
  vcl::TLabel Label16{*this, "Label16"};
  vcl::TBevel Bevel5{*this, "Bevel5"};
  // Right column and foot
  vcl::TBevel Bevel6{*this, "Bevel6"};
  vcl::TButton helpbutton{*this, "helpbutton"};
  vcl::TButton cancelbutton{*this, "cancelbutton"};
  vcl::TLabel Label1{*this, "Label1"};
  vcl::TLabel Label2{*this, "Label2"};
  vcl::TButton uninstallbutton{*this, "uninstallbutton"};
  // The picture probe, never shown.
  vcl::TImage image{*this, "image"};

  vcl::TOpenPictureDialog getfile;
  vcl::TZipPack zip;

  // Build state.
  vcl::TStringList* tolist = nullptr;
  vcl::TStringList* cclist = nullptr;
  vcl::TStringList* bcclist = nullptr;
  vcl::TStringList* attachlist = nullptr;
  bool compiledok = false;
  bool webbuilt = false;
  bool building = false;
  bool namestale = false;
  vcl::String tempexe;
  vcl::String exefile;
  vcl::String htmlfile;

  // Handlers.
  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void cancelbuttonClick(vcl::TObject* Sender);
  void mainbrowseClick(vcl::TObject* Sender);
  void mainpictureboxChange(vcl::TObject* Sender);
  void optionbuttonClick(vcl::TObject* Sender);
  void compilebuttonClick(vcl::TObject* Sender);
  void testbuttonClick(vcl::TObject* Sender);
  void tellbuttonClick(vcl::TObject* Sender);
  void helpbuttonClick(vcl::TObject* Sender);
  void Label1Click(vcl::TObject* Sender);
  void uninstallbuttonClick(vcl::TObject* Sender);

  // The build's steps.
  // Copies the picture beside the page unless a file of its name is there;
  // false once the person has been told why it could not be copied.
  bool pictureinrightplace();
  // Make Puzzle once its checks have passed: the names, the page, the
  // targets, the summary.
  void makepuzzle();
  PageResult makehtml(const vcl::String& htmlfile);
  // What the compile takes from this window and the options dialog, as the
  // boxes stand now.
  CompileSources compilesources() const;
  // The compiler's packing of tempexe into exefile, through zip.
  void makesfx();
  // Deletes the working player, the Windows folder's "puzzle.exe"; one
  // that is running or protected stays, without a word.
  void deleteworkingplayer();
  // Send To A Friend's message for exefile, with the four lists made for
  // the one send.
  void tellfriend(const vcl::String& exefile);
};

extern Tpfmain* pfmain;

// The Windows folder, a backslash and the file-name part of name.
vcl::String windowsfile(const vcl::String& name);

// The folder of the running program's own file, with its trailing
// backslash: where the support files stand and the map file is written.
vcl::String programfolder();

// The product's web address, shown at the foot of the main window.
extern const char* const producturl;

// Help: the help page in the current folder, or the built-in text.
void showhelp();
