/*
 * Builds the base form from a layout of one hidden, stretched image.
 */
#include "maker/rootform.h"

using namespace vcl;

Trootdlg* rootdlg = nullptr;

namespace {

const LayoutRow TROOTDLG_ROWS[] = {
    {"rootimage", ControlKind::Image, "", "", 0, 0, 181, 84, {}, lsHidden | lsStretch},
};

// The colour 12636380 is 0xC0D0DC: red 220, green 208, blue 192.
const Layout TROOTDLG{{" ", 181, 84, 12636380, {"MS Sans Serif", 11}}, TROOTDLG_ROWS};

}  // namespace

Trootdlg::Trootdlg() { addLayout(TROOTDLG); }
