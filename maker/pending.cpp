// Stand-ins for handlers that land separately; each goes when the real one
// arrives.
#include "maker/optform.h"
#include "maker/pfform.h"

using namespace vcl;

Toptmenu* optmenu = nullptr;

namespace {

const Layout TOPTMENU_PENDING{{"Carvelle Options", 540, 347, clSilver, {"MS Sans Serif", 11}, TPosition::ScreenCenter}, {}};

}  // namespace

Toptmenu::Toptmenu() { addLayout(TOPTMENU_PENDING); }

void Tpfmain::optionbuttonClick(TObject*) {}
void Tpfmain::compilebuttonClick(TObject*) {}
void Tpfmain::pictureinrightplace() {}
void Tpfmain::testbuttonClick(TObject*) {}
void Tpfmain::tellbuttonClick(TObject*) {}
void Tpfmain::helpbuttonClick(TObject*) {}
void Tpfmain::Label1Click(TObject*) {}
void Tpfmain::uninstallbuttonClick(TObject*) {}
PageResult Tpfmain::makehtml(const String&) { return PageResult::Written; }
void Tpfmain::tellfriend(const String&) {}
void showhelp() {}
