/*
 * Builds the options dialog from a table of control rows and reshapes it at each opening for the
 * target chosen in the main form. The constructor lays out the controls and connects their events;
 * optionbuttonClick, a method of the main form, then settles the output name, shows or hides
 * controls, sets the height and runs the dialog modally. FormShow centres the window vertically
 * from that height, so the height must be set before ShowModal. Choices stay in the dialog's own
 * controls, where the build reads them later.
 */
#include "maker/optform.h"

#include "maker/pfform.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace vcl;

// Must point to a live form before the options button or the build is used, since both dereference
// it.
Toptmenu* optmenu = nullptr;

namespace {

// The window's font, also given to the rows marked lsParentFont. plainFont has the same values but
// serves the radio buttons, whose rows lack that flag.
const FontSpec formFont{"MS Sans Serif", 11};
const FontSpec boldFont{"MS Sans Serif", 11, true};
const FontSpec plainFont{"MS Sans Serif", 11};

using K = ControlKind;

// Declaration order; the tab order runs outputbrowse, outputbox, closebrowse,
// closebox, openbrowse, openbox, okbutton, titlebox, soundbox, soundbrowse,
// Panel1 (oncebutton, loopbutton), thumbbox, prescrambledbox.
const LayoutRow TOPTMENU_ROWS[] = {
    // name, kind, parent, caption, left, top, width, height, font, state, tab
    {"openinglabel", K::Label, "", "Opening Picture", 24, 168, 92, 13, boldFont, lsHidden},
    {"openbox", K::Edit, "", "", 24, 144, 297, 21, boldFont, lsHidden, 5},
    {"closebox", K::Edit, "", "", 24, 86, 297, 21, boldFont, 0, 3},
    {"openbrowse", K::Button, "", "Browse", 336, 144, 75, 25, boldFont, lsHidden, 4},
    {"closebrowse", K::Button, "", "Browse", 336, 82, 75, 25, boldFont, 0, 2},
    {"okbutton", K::Button, "", "OK", 440, 32, 73, 41, boldFont, 0, 6},
    {"outputbox", K::Edit, "", "", 24, 24, 297, 21, boldFont, 0, 1},
    {"outputbrowse", K::Button, "", "Browse", 336, 24, 73, 25, boldFont, 0, 0},
    {"outputlabel", K::Label, "", "Save To:", 24, 48, 53, 13, boldFont},
    {"completionlabel", K::Label, "", "Show Picture Upon Completion", 24, 112, 176, 13, boldFont},
    {"titlebox", K::Edit, "", "Vevodod Iderad - Click to Begin", 24, 288, 297, 21, boldFont, lsHidden, 7},
    {"titlelabel", K::Label, "", "Title Bar Caption", 24, 312, 96, 13, boldFont, lsHidden},
    {"soundbox", K::Edit, "", "", 24, 200, 297, 21, boldFont, lsHidden, 8},
    {"soundlabel", K::Label, "", "Sound File", 24, 224, 61, 13, boldFont, lsHidden},
    {"soundbrowse", K::Button, "", "Browse", 336, 200, 73, 25, boldFont, lsHidden, 9},
    {"Panel1", K::Panel, "", " ", 176, 228, 145, 41, formFont, lsParentFont, 10},
    {"oncebutton", K::RadioButton, "Panel1", "Play Sound Once", 8, 5, 129, 17, plainFont, lsHidden | lsChecked, 0},
    {"loopbutton", K::RadioButton, "Panel1", "Repeat Sound", 8, 22, 113, 17, plainFont, lsHidden, 1},
    {"thumbbox", K::CheckBox, "", " ", 344, 256, 13, 13, formFont, lsParentFont | lsChecked, 11},
    {"prescrambledbox", K::CheckBox, "", " ", 344, 288, 13, 13, formFont, lsParentFont, 12},
    {"thumblabel", K::Label, "", "Allow Thumbnail", 362, 258, 77, 13, formFont, lsParentFont},
    {"prescrambledlabel", K::Label, "", "Start Pre-Scrambled", 362, 290, 94, 13, formFont, lsParentFont},
};

// The width of 540 holds for every target, while optionbuttonClick replaces the height of 347
// before each showing.
const Layout TOPTMENU{{"Carvelle Options", 540, 347, clSilver, formFont, TPosition::ScreenCenter, TBorderStyle::Dialog},
                      TOPTMENU_ROWS};

}  // namespace

Toptmenu::Toptmenu() {
  addLayout(TOPTMENU);

  // Only the folder has to exist, because the output file is usually yet to be made. The sound
  // dialog below also demands an existing file.
  localgetfile.Options = ofHideReadOnly | ofPathMustExist;
  getsound.Filter =
      "Sound Files (*.wav,*.mid,*.rmi)|*.mid;*.rmi;*.wav|Wave Files (*.wav)|*.wav|"
      "Midi Files (*.mid)|*.mid|RMI Files (*.rmi)|*.rmi";
  getsound.Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;

  // Every label of the dialog follows its caption; the sizes in the layout
  // are those of the stored captions, and completionlabel's is replaced at
  // every opening.
  OnCreate = [this](TObject*) {
    // Components holds controls of several kinds; the cast gives null for those that aren't
    // labels, and they keep their table sizes.
    for (TControl* control : Components())
      if (auto* label = dynamic_cast<TLabel*>(control)) label->setAutoSized(true);
  };
  OnShow = [this](TObject* s) { FormShow(s); };
  openbrowse.OnClick = [this](TObject* s) { openbrowseClick(s); };
  closebrowse.OnClick = [this](TObject* s) { closebrowseClick(s); };
  outputbrowse.OnClick = [this](TObject* s) { outputbrowseClick(s); };
  okbutton.OnClick = [this](TObject* s) { okbuttonClick(s); };
  soundbrowse.OnClick = [this](TObject* s) { soundbrowseClick(s); };
  // The two check boxes have only a blank as caption and their wording sits in separate labels, so
  // clicks on the labels must be forwarded to toggle the boxes.
  thumblabel.OnClick = [this](TObject* s) { thumblabelClick(s); };
  prescrambledlabel.OnClick = [this](TObject* s) { prescrambledlabelClick(s); };
}

void Toptmenu::openbrowseClick(TObject*) {
  // The picture dialog belongs to the main form and is shared with closebrowseClick, so a change
  // to its settings affects both. Canceling leaves the box as it was.
  if (pfmain->getfile.Execute()) openbox.setText(pfmain->getfile.FileName);
}

void Toptmenu::closebrowseClick(TObject*) {
  if (pfmain->getfile.Execute()) closebox.setText(pfmain->getfile.FileName);
}

void Toptmenu::outputbrowseClick(TObject*) {
  localgetfile.Title = "Finished Puzzle Path and Filename";
  // Filter and extension are set at every click because one dialog serves all targets. Anything
  // but the Windows target, "Both" included, gets the web page filter.
  if (pfmain->windowsbutton.Checked()) {
    localgetfile.Filter = "Program Files (*.exe)|*.exe";
    localgetfile.DefaultExt = "exe";
  } else {
    localgetfile.Filter = "Web Pages (*.html,*.htm)|*.html;*.htm";
    localgetfile.DefaultExt = "htm";
  }
  if (localgetfile.Execute()) outputbox.setText(localgetfile.FileName);
}

// Nothing is copied or validated here: edits take effect as they are made, so closing the window
// by other means keeps them too.
void Toptmenu::okbuttonClick(TObject*) { Close(); }

void Toptmenu::soundbrowseClick(TObject*) {
  if (getsound.Execute()) soundbox.setText(getsound.FileName);
}

// Runs before the window becomes visible. The first showing is centred by
// the platform (poScreenCenter); later ones keep the left edge and are only
// re-centred vertically for the height of the current layout.
void Toptmenu::FormShow(TObject*) {
  setColor(rootdlg->Color());
  // Uses the outer height, frame included: a screen 1080 high and a window 380 high give a top of
  // 350.
  setScreenTop((Screen.Height() - OuterHeight()) / 2);
}

void Toptmenu::thumblabelClick(TObject*) { thumbbox.setChecked(!thumbbox.Checked()); }

void Toptmenu::prescrambledlabelClick(TObject*) { prescrambledbox.setChecked(!prescrambledbox.Checked()); }

void Tpfmain::optionbuttonClick(TObject*) {
  Toptmenu& options = *optmenu;
  const bool windows = windowsbutton.Checked();

  // Without a picture the box gets a default name, which makepuzzle recognises as no choice made.
  // With a picture, its path is used only if the box is empty or the name is stale, so a name the
  // person chose survives reopening.
  if (mainpicturebox.Text().empty())
    options.outputbox.setText(programfolder() + "default.html");
  else if (options.outputbox.Text().empty() || namestale)
    options.outputbox.setText(mainpicturebox.Text());
  // Cleared before the dialog runs, so that neither the next opening nor the build overwrites a
  // name entered now.
  namestale = false;
  // Applied to a chosen name as well, so it follows a change of target: "cat.jpg" becomes
  // "cat.exe" for Windows and "cat.html" otherwise.
  options.outputbox.setText(ChangeFileExt(options.outputbox.Text(), windows ? ".exe" : ".html"));

  TControl* const soundandtitle[] = {&options.soundbox,   &options.soundlabel, &options.titlebox,   &options.titlelabel,
                                     &options.oncebutton, &options.loopbutton, &options.soundbrowse};
  // Hidden for every target first, then shown again for Windows only, so nothing remains from an
  // earlier opening with another target.
  for (TControl* control : soundandtitle) control->Hide();

  if (windows) {
    options.closebox.Show();
    options.closebrowse.Show();
    options.completionlabel.Show();
    options.completionlabel.setCaption("Show Picture Or Web Page Upon Completion");
    options.openbox.Show();
    options.openbrowse.Show();
    options.openinglabel.Show();
    for (TControl* control : soundandtitle) control->Show();
    // Heights and positions derive from other controls. With the table's values the window becomes
    // 312 + 30 = 342 high and thumbbox moves to 200 + 25 + 25 = 250, below the sound row.
    options.setClientHeight(options.titlelabel.Top() + 30);
    options.thumbbox.setTop(options.soundbrowse.Top() + options.soundbrowse.Height() + 25);
  } else {
    options.closebox.Show();
    // The same edit box now takes a web address, for which browsing files has no use.
    options.closebrowse.Hide();
    options.completionlabel.Show();
    options.completionlabel.setCaption("Launch Web Page Upon Completion");
    options.openbox.Hide();
    options.openbrowse.Hide();
    options.openinglabel.Hide();
    // The shorter form ends just below the completion label: 112 + 35 = 147 with the table's
    // values. thumbbox moves up to 32 + 41 + 20 = 93, under the OK button.
    options.setClientHeight(options.completionlabel.Top() + 35);
    options.thumbbox.setTop(options.okbutton.Top() + options.okbutton.Height() + 20);
  }
  // Must follow the branches, which place thumbbox. The second box goes 32 lower, at 282 for
  // Windows or 125 otherwise, and each label takes the top of its own box.
  options.prescrambledbox.setTop(options.thumbbox.Top() + 32);
  options.thumblabel.setTop(options.thumbbox.Top());
  options.prescrambledlabel.setTop(options.prescrambledbox.Top());

  options.ShowModal();
}
