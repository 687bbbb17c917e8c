// Stand-ins for handlers that land separately; each goes when the real one
// arrives.
#include "maker/pfform.h"

using namespace vcl;

void Tpfmain::compilebuttonClick(TObject*) {}
void Tpfmain::pictureinrightplace() {}
void Tpfmain::testbuttonClick(TObject*) {}
void Tpfmain::tellbuttonClick(TObject*) {}
void Tpfmain::helpbuttonClick(TObject*) {}
void Tpfmain::Label1Click(TObject*) {}
void Tpfmain::uninstallbuttonClick(TObject*) {}
PageResult Tpfmain::makehtml(const String&) { return PageResult::Written; }
void Tpfmain::makesfx() {}
void Tpfmain::tellfriend(const String&) {}
void showhelp() {}
