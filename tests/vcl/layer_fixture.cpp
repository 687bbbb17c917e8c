/*
 * Builds the form that the layer's tests work on and puts the application around it into a known
 * state for each test. The layout rows are tied by name to the controls declared in SampleForm,
 * and the constructors hand them over before the window is made. SetUp starts the application and
 * creates the main form; TearDown releases the forms and clears what would leak into the next
 * test.
 */
#include "tests/vcl/layer_fixture.h"

#include <windows.h>

#include "tests/support/testing.h"
#include "vcl/screen.h"

using namespace vcl;

namespace layer_test {

namespace {

const FontSpec kPlain{"MS Sans Serif", 11};
const FontSpec kBold{"MS Sans Serif", 12, true};
const FontSpec kLink{"MS Sans Serif", 12, false, true, clBlue};

using K = ControlKind;
// The third column names the parent: rows with "group" are placed relative to that panel. The
// tests rely on these positions, captions and bounds, such as the 1 and 10 that end the row of
// count.
const LayoutRow SAMPLE_ROWS[] = {
    {"title", K::Label, "", "Fish && Chips", 10, 10, 0, 0, kBold},
    {"link", K::Label, "", "www.example.com", 10, 30, 0, 0, kLink},
    {"note", K::Label, "", "A note long enough to need more than one line at this width.", 200, 10, 90, 0, kPlain,
     lsWordWrap},
    {"box", K::Edit, "", "start", 10, 60, 150, 21, kPlain, 0, 0},
    {"count", K::SpinEdit, "", "5", 10, 90, 49, 22, kBold, 0, 1, 1, 10},
    {"act", K::Button, "", "Act", 10, 120, 75, 25, kBold, 0, 2},
    {"quit", K::Button, "", "Quit", 100, 120, 75, 25, kBold, lsCancel, 3},
    {"group", K::Panel, "", "", 10, 160, 200, 60, kPlain, 0, 4},
    {"groupLabel", K::Label, "group", "Pick:", 8, 8, 0, 0, kPlain},
    {"one", K::RadioButton, "group", "One", 80, 6, 90, 17, kBold, lsChecked, 0},
    {"two", K::RadioButton, "group", "Two", 80, 30, 90, 17, kBold, 0, 1},
    {"tick", K::CheckBox, "", "Tick", 10, 230, 90, 17, kBold, 0, 5},
    {"line", K::Bevel, "", "", 10, 255, 280, 2, kPlain},
    {"probe", K::Image, "", "", 250, 200, 33, 33, kPlain, lsHidden},
};

const Layout SAMPLE{{"Sample", 300, 270, 0x00C0D0E0, kPlain, TPosition::ScreenCenter}, SAMPLE_ROWS};
const Layout SECOND{{"Second", 300, 270, 0x00C0D0E0, kPlain, TPosition::ScreenCenter}, SAMPLE_ROWS};

}  // namespace

SampleForm::SampleForm() { addLayout(SAMPLE); }

SecondForm::SecondForm() { addLayout(SECOND); }

// A quit request left in the thread's queue would end the next message loop at once, so it goes
// first. The first form created becomes the application's main form.
void LayerTest::SetUp() {
  testing_support::dropQuitRequests();
  Application.Initialize();
  Application.setTitle("Layer Test");
  Application.CreateForm(main);
}

void LayerTest::TearDown() {
  // The cursor belongs to the whole application and would outlast the forms.
  Screen.setCursor(crDefault);
  Application.DestroyForms();
  testing_support::dropQuitRequests();
}

}  // namespace layer_test
