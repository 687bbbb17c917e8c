// The options dialog: where the puzzle is saved, what shows on completion,
// opening picture, sound, title, thumbnail and pre-scrambling. Its controls
// are the only store of these options.
#pragma once

#include "maker/rootform.h"
#include "vcl/dialogs.h"

// Gathers the optional settings of a puzzle in edit boxes, check boxes and a pair of radio
// buttons. Their values reach the web page through pagevalues, which pagetext turns into applet
// parameters. As the form derives from Trootdlg, the base layout is applied before the constructor
// body here runs.
class Toptmenu : public Trootdlg {
 public:
  Toptmenu();

  vcl::TLabel openinglabel{*this, "openinglabel"};
  vcl::TEdit openbox{*this, "openbox"};
  vcl::TEdit closebox{*this, "closebox"};
  vcl::TButton openbrowse{*this, "openbrowse"};
  vcl::TButton closebrowse{*this, "closebrowse"};
  vcl::TButton okbutton{*this, "okbutton"};
  vcl::TEdit outputbox{*this, "outputbox"};
  vcl::TButton outputbrowse{*this, "outputbrowse"};
  vcl::TLabel outputlabel{*this, "outputlabel"};
  vcl::TLabel completionlabel{*this, "completionlabel"};
  vcl::TSaveDialog localgetfile;
  vcl::TEdit titlebox{*this, "titlebox"};
  vcl::TLabel titlelabel{*this, "titlelabel"};
  vcl::TEdit soundbox{*this, "soundbox"};
  vcl::TLabel soundlabel{*this, "soundlabel"};
  vcl::TButton soundbrowse{*this, "soundbrowse"};
  vcl::TOpenDialog getsound;
  vcl::TPanel Panel1{*this, "Panel1"};
  // The page takes its loop flag from loopbutton and writes it only when soundbox holds text.
  vcl::TRadioButton oncebutton{*this, "oncebutton"};
  vcl::TRadioButton loopbutton{*this, "loopbutton"};
  // The page mentions a thumbnail only when this is off, and pre-scrambling only when
  // prescrambledbox is on.
  vcl::TCheckBox thumbbox{*this, "thumbbox"};
  vcl::TCheckBox prescrambledbox{*this, "prescrambledbox"};
  vcl::TLabel thumblabel{*this, "thumblabel"};
  vcl::TLabel prescrambledlabel{*this, "prescrambledlabel"};

  void openbrowseClick(vcl::TObject* Sender);
  void closebrowseClick(vcl::TObject* Sender);
  void outputbrowseClick(vcl::TObject* Sender);
  void okbuttonClick(vcl::TObject* Sender);
  void soundbrowseClick(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void thumblabelClick(vcl::TObject* Sender);
  void prescrambledlabelClick(vcl::TObject* Sender);
};

// Null until createprogram has created the form.
extern Toptmenu* optmenu;
