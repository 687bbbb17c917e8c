/*
 * Creates the forms' windows from their layout tables, routes window messages to the controls and
 * runs modal forms. A window finds its object through a pointer stored in GWLP_USERDATA at
 * WM_NCCREATE; formProc and panelProc pass messages on to it and catch exceptions there. Forms and
 * panels share containerMessage, which paints the windowless children, turns mouse releases over
 * them into clicks and sends notifications by control id to the control concerned. createWindow
 * has to apply the layouts and number the controls before it makes the child windows, since those
 * carry the numbers.
 */
#include "vcl/forms.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "vcl/app.h"
#include "vcl/responder.h"
#include "vcl/screen.h"
#include "vcl/windowing.h"

namespace vcl {

const char* const kFormClass = "CarvelleForm";
const char* const kPanelClass = "CarvellePanel";
const char* const kApplicationClass = "CarvelleApplication";

namespace {

// The first control id; below it lie IDOK and IDCANCEL, which the dialog
// manager sends for Enter and Esc.
constexpr int kFirstControlId = 1000;

LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null before WM_NCCREATE, when messages such as WM_GETMINMAXINFO already arrive, and again once
  // destroyWindow or WM_NCDESTROY has cleared it.
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!form) return DefWindowProcA(hwnd, msg, wp, lp);
  // No exception crosses into the system's code.
  try {
    return form->windowProc(hwnd, msg, wp, lp);
  } catch (...) {
    Application.HandleCurrentException();
    return 0;
  }
}

void paintPanelFrame(TWinControl& panel, HDC dc) {
  RECT rect;
  GetClientRect(panel.Handle(), &rect);
  DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  if (!panel.Caption().empty()) {
    SelectedObject font(dc, fontFor(panel.Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(panel.Font().color));
    DrawTextA(dc, panel.Caption().c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // The cast adjusts nothing, so the creator of a panel window has to pass the panel as a
  // TWinControl pointer.
  auto* panel = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!panel) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    if (msg == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    LRESULT result = 0;
    if (containerMessage(*panel, hwnd, msg, wp, lp, result)) return result;
  } catch (...) {
    Application.HandleCurrentException();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT CALLBACK applicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The graphic control under a point of a container's client area.
TGraphicControl* graphicAt(TWinControl& container, POINT point) {
  const auto& children = container.Controls();
  // Searches from the last child back, because paintGraphics draws forwards and a later child lies
  // on top. PtInRect leaves out the right and bottom edges: a label at left 10 with width 50 is
  // hit from x 10 to 59.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* graphic = dynamic_cast<TGraphicControl*>(*it);
    if (!graphic || !graphic->Visible()) continue;
    RECT rect = graphic->boundsRect();
    if (PtInRect(&rect, point)) return graphic;
  }
  return nullptr;
}

void paintGraphics(TWinControl& container, HDC dc) {
  for (TControl* child : container.Controls()) {
    auto* graphic = dynamic_cast<TGraphicControl*>(child);
    if (!graphic || !graphic->Visible()) continue;
    RECT rect = graphic->boundsRect();
    // The saved state undoes the clipping and whatever paint selects. Without it the clip
    // rectangles would intersect one another, and a second child standing beside the first would
    // not be drawn.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    graphic->paint(dc);
    RestoreDC(dc, saved);
  }
}

}  // namespace

void registerWindowClasses() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.style = CS_DBLCLKS;
  form.lpfnWndProc = formProc;
  form.hInstance = GetModuleHandleA(nullptr);
  form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  form.lpszClassName = kFormClass;
  // Copies the instance and cursor from the form class. Neither class has a background brush, so
  // containerMessage fills the background of both at WM_ERASEBKGND.
  WNDCLASSEXA panel = form;
  panel.lpfnWndProc = panelProc;
  panel.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  panel.lpszClassName = kPanelClass;
  WNDCLASSEXA application = form;
  application.lpfnWndProc = applicationProc;
  application.lpszClassName = kApplicationClass;
  for (const WNDCLASSEXA* c : {&form, &panel, &application})
    if (!RegisterClassExA(c)) RaiseLastWin32Error();
  registered = true;
}

// Keeps the fonts it creates for the program's life, so callers must not delete the handle. The
// colour is not compared: specs that differ in colour alone share a font, and the painting code
// sets the colour on the DC.
HFONT fontFor(const FontSpec& spec) {
  struct Entry {
    String name;
    int height;
    bool bold, underline;
    FontHandle font;
  };
  static std::vector<Entry> fonts;
  for (const Entry& e : fonts)
    if (e.name == spec.name && e.height == spec.height && e.bold == spec.bold && e.underline == spec.underline)
      return e.font.get();
  // A negative height asks for the character height in pixels.
  HFONT font = CreateFontA(-spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, spec.underline, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, spec.name);
  fonts.push_back({spec.name, spec.height, spec.bold, spec.underline, FontHandle(font)});
  return font;
}

TForm* formOfWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  char name[64];
  // The user data is a form pointer in windows of this class alone. The thread test below also
  // turns away a window of another process with a class of the same name, whose pointer would mean
  // nothing here.
  if (!GetClassNameA(hwnd, name, sizeof name) || std::strcmp(name, kFormClass) != 0) return nullptr;
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return nullptr;
  return reinterpret_cast<TForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// True means that result holds the answer; on false the caller goes on to DefWindowProcA.
bool containerMessage(TWinControl& container, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  TForm& form = container.Form();
  switch (msg) {
    case WM_COMMAND:
      // Children of a panel notify the panel; the form routes every id.
      if (lp) {
        // lp holds the child's window for a notification and is 0 for menus and accelerators.
        // Forms take WM_COMMAND in windowProc first, so this case serves panels.
        form.routeCommand(LOWORD(wp), HIWORD(wp));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      // A spin edit's arrows ask before they step; the box takes the step
      // itself and the arrows change nothing.
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lp);
      if (change->hdr.code != UDN_DELTAPOS) return false;
      for (TControl* control : form.Components()) {
        auto* spin = dynamic_cast<TSpinEdit*>(control);
        if (spin && spin->arrowPressed(change->hdr.hwndFrom, change->iDelta)) {
          result = TRUE;
          return true;
        }
      }
      return false;
    }
    case WM_ERASEBKGND: {
      RECT rect;
      GetClientRect(hwnd, &rect);
      FillRect(reinterpret_cast<HDC>(wp), &rect, form.backgroundBrush());
      result = 1;
      return true;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (!container.isForm()) paintPanelFrame(container, dc);
      paintGraphics(container, dc);
      EndPaint(hwnd, &ps);
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Radio buttons, check boxes and the corners of push buttons stand on
      // the form's colour.
      TWinControl* child = form.controlOfId(GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      // Disabled and read-only edit boxes send WM_CTLCOLORSTATIC too; they keep the system's
      // colours.
      if (!child || child->Kind() == ControlKind::Edit || child->Kind() == ControlKind::SpinEdit) return false;
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkColor(dc, ColorToRGB(form.Color()));
      SetTextColor(dc, ColorToRGB(child->Font().color));
      result = reinterpret_cast<LRESULT>(form.backgroundBrush());
      return true;
    }
    case WM_SETCURSOR: {
      // A cursor set for the whole screen wins over child windows too, since their DefWindowProc
      // asks the parent first.
      if (Screen.Cursor() != crDefault) {
        SetCursor(Screen.Cursors(Screen.Cursor()));
        result = TRUE;
        return true;
      }
      if (reinterpret_cast<HWND>(wp) != hwnd || LOWORD(lp) != HTCLIENT) return false;
      POINT point;
      GetCursorPos(&point);
      ScreenToClient(hwnd, &point);
      TGraphicControl* graphic = graphicAt(container, point);
      if (!graphic || graphic->Cursor() == crDefault) return false;
      SetCursor(Screen.Cursors(graphic->Cursor()));
      result = TRUE;
      return true;
    }
    case WM_LBUTTONUP: {
      // Read as signed, because a client coordinate can be negative while the mouse is captured:
      // 0xFFFF means -1, not 65535.
      POINT point{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (TGraphicControl* graphic = graphicAt(container, point)) graphic->Click();
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

// ---- TForm

TForm::TForm() : TWinControl(*this, "", ControlKind::Form) { visible_ = false; }

TForm::~TForm() { destroyWindow(); }

void TForm::registerControl(TControl* control) { components_.push_back(control); }

void TForm::unregisterControl(TControl* control) {
  components_.erase(std::remove(components_.begin(), components_.end(), control), components_.end());
}

TControl* TForm::FindControl(const String& name) const {
  for (TControl* control : components_)
    if (control->Name() == name) return control;
  return nullptr;
}

TWinControl* TForm::controlOfId(int id) const {
  // Controls have id 0 until createWindow numbers them; without this test an id of 0 would match
  // the first of those.
  if (id < kFirstControlId) return nullptr;
  for (TControl* control : components_) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed && windowed->ControlId() == id) return windowed;
  }
  return nullptr;
}

TButton* TForm::cancelButton() const {
  for (TControl* control : components_) {
    auto* button = dynamic_cast<TButton*>(control);
    if (button && button->Cancel()) return button;
  }
  return nullptr;
}

void TForm::routeCommand(WORD id, WORD code) {
  if (id == IDCANCEL) {
    // Esc, from the dialog manager: the cancel button, if it can be pressed.
    TButton* cancel = cancelButton();
    if (cancel && cancel->Showing() && cancel->Enabled()) cancel->Click();
    return;
  }
  // IDOK, which Enter can send, lies below kFirstControlId, so it finds no control and does
  // nothing.
  if (TWinControl* control = controlOfId(id)) control->handleCommand(code);
}

// With several layouts the form's settings come from the last one read, while the rows of each are
// applied in turn. formFont_ is set before the rows because a row with lsParentFont copies it.
void TForm::readLayout(const Layout& layout) {
  const FormSpec& spec = layout.form;
  caption_ = spec.caption;
  clientWidth_ = spec.clientWidth;
  clientHeight_ = spec.clientHeight;
  color_ = spec.color;
  formFont_ = spec.font;
  font_ = spec.font;
  position_ = spec.position;
  for (const LayoutRow& row : layout.rows) applyRow(row);
}

void TForm::applyRow(const LayoutRow& row) {
  TControl* control = FindControl(row.name);
  if (!control) throw Exception(String("The layout names no control of the form: ") + row.name);
  // This test is what makes the static_casts in the switch valid; the row's kind alone would not
  // prove the object's type.
  if (control->Kind() != row.kind) throw Exception(String("The layout gives another kind of control: ") + row.name);
  TWinControl* parent = this;
  if (row.parent && *row.parent) {
    // An unknown name gives null, and so does the cast for a control without a window, so both end
    // in the exception below.
    parent = dynamic_cast<TWinControl*>(FindControl(row.parent));
    if (!parent) throw Exception(String("The layout names no parent control: ") + row.parent);
  }
  control->attach(parent);
  control->setFont((row.state & lsParentFont) ? formFont_ : row.font);
  control->setVisible(!(row.state & lsHidden));
  control->setEnabled(!(row.state & lsDisabled));
  control->SetBounds(row.left, row.top, row.width, row.height);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->setTabOrder(row.tabOrder);
  switch (row.kind) {
    case ControlKind::Label: {
      auto* label = static_cast<TLabel*>(control);
      label->setWordWrap(row.state & lsWordWrap);
      label->setCaption(row.caption);
      // A height of 0 marks a label that takes its size from its caption. This comes last because
      // the size depends on the font, wrapping and caption set before.
      label->setAutoSized(row.height == 0);
      break;
    }
    case ControlKind::SpinEdit: {
      auto* spin = static_cast<TSpinEdit*>(control);
      spin->setBounds(row.minValue, row.maxValue);
      spin->initText(row.caption);
      break;
    }
    case ControlKind::Edit:
      static_cast<TEdit*>(control)->initText(row.caption);
      break;
    case ControlKind::Button:
      control->setCaption(row.caption);
      static_cast<TButton*>(control)->setCancel(row.state & lsCancel);
      break;
    case ControlKind::RadioButton:
      control->setCaption(row.caption);
      static_cast<TRadioButton*>(control)->setChecked(row.state & lsChecked);
      break;
    case ControlKind::CheckBox:
      control->setCaption(row.caption);
      static_cast<TCheckBox*>(control)->setChecked(row.state & lsChecked);
      break;
    case ControlKind::Image:
      static_cast<TImage*>(control)->setStretch(row.state & lsStretch);
      break;
    default:
      control->setCaption(row.caption);
      break;
  }
}

DWORD TForm::windowStyle() const { return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN; }

DWORD TForm::windowExStyle() const { return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE; }

SIZE TForm::outerSize(int clientWidth, int clientHeight) const {
  RECT rect{0, 0, clientWidth, clientHeight};
  // The frame grows the rectangle outwards, so left and top turn negative. With 3 pixels at the
  // sides and bottom and 25 at the top, 300 by 200 becomes (-3, -25, 303, 203), that is 306 by
  // 228.
  AdjustWindowRectEx(&rect, windowStyle(), FALSE, windowExStyle());
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void TForm::createWindow() {
  if (handle_) return;
  for (const Layout& layout : layouts_) readLayout(layout);
  int id = kFirstControlId;
  for (TControl* control : components_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->setControlId(id++);
  registerWindowClasses();
  background_.reset(CreateSolidBrush(ColorToRGB(color_)));
  // Every later form is owned by the main form: one task-bar button, and
  // it stays above the main form.
  HWND owner = nullptr;
  if (Application.MainForm() && Application.MainForm() != this) owner = Application.MainForm()->Handle();
  SIZE outer = outerSize(clientWidth_, clientHeight_);
  // windowProc stores the handle in handle_ at WM_NCCREATE, before this call returns; window
  // serves just to detect failure.
  HWND window = CreateWindowExA(windowExStyle(), kFormClass, caption_.c_str(), windowStyle(), CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.cx, outer.cy, owner, nullptr, GetModuleHandleA(nullptr), this);
  if (!window) RaiseLastWin32Error();
  // The client area is what the layout gives, whatever the frame's metrics.
  resizeToClient();
  createChildHandles();
  if (OnCreate) OnCreate(this);
}

void TForm::destroyWindow() {
  if (!handle_) return;
  HWND window = handle_.release();
  // The children's windows go with the form's.
  for (TControl* control : components_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->forgetHandles();
  // DestroyWindow sends further messages. With the pointer cleared they go to DefWindowProcA and
  // not to a form that may be in its destructor.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void TForm::resizeToClient() {
  if (!handle_) return;
  SIZE outer = outerSize(clientWidth_, clientHeight_);
  SetWindowPos(handle_.get(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A frame of other metrics than AdjustWindowRectEx foresaw: mend by the
  // difference once.
  RECT client;
  GetClientRect(handle_.get(), &client);
  // If 300 was asked for and the client area came out 298 wide, dw is 2 and the window grows by 2.
  int dw = clientWidth_ - client.right, dh = clientHeight_ - client.bottom;
  if (dw || dh)
    SetWindowPos(handle_.get(), nullptr, 0, 0, outer.cx + dw, outer.cy + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ClientWidth() const {
  if (!handle_) return clientWidth_;
  RECT rect;
  GetClientRect(handle_.get(), &rect);
  return rect.right;
}

int TForm::ClientHeight() const {
  if (!handle_) return clientHeight_;
  RECT rect;
  GetClientRect(handle_.get(), &rect);
  return rect.bottom;
}

void TForm::setClientHeight(int height) {
  clientHeight_ = height;
  resizeToClient();
}

int TForm::OuterHeight() const {
  if (!handle_) return outerSize(clientWidth_, clientHeight_).cy;
  RECT rect;
  GetWindowRect(handle_.get(), &rect);
  return rect.bottom - rect.top;
}

int TForm::OuterWidth() const {
  if (!handle_) return outerSize(clientWidth_, clientHeight_).cx;
  RECT rect;
  GetWindowRect(handle_.get(), &rect);
  return rect.right - rect.left;
}

int TForm::ScreenLeft() const {
  RECT rect{};
  if (handle_) GetWindowRect(handle_.get(), &rect);
  return rect.left;
}

int TForm::ScreenTop() const {
  RECT rect{};
  if (handle_) GetWindowRect(handle_.get(), &rect);
  return rect.top;
}

void TForm::setScreenTop(int top) {
  if (handle_) SetWindowPos(handle_.get(), nullptr, ScreenLeft(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::setColor(TColor color) {
  color_ = color;
  background_.reset(CreateSolidBrush(ColorToRGB(color)));
  if (handle_) RedrawWindow(handle_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::Show() {
  if (!handle_) createWindow();
  if (visible_) {
    SetForegroundWindow(handle_.get());
    return;
  }
  setVisible(true);
}

void TForm::visibleChanged() {
  if (!handle_) return;
  if (!visible_) {
    ShowWindow(handle_.get(), SW_HIDE);
    return;
  }
  // OnShow comes before the centring, so a size that the handler changes is counted. A form 400
  // wide on a screen of 1920 gets left 760. Later shows keep the place where the form was left.
  if (OnShow) OnShow(this);
  if (!shownOnce_ && position_ == TPosition::ScreenCenter)
    SetWindowPos(handle_.get(), nullptr, (Screen.Width() - OuterWidth()) / 2, (Screen.Height() - OuterHeight()) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  shownOnce_ = true;
  ShowWindow(handle_.get(), SW_SHOW);
  SetForegroundWindow(handle_.get());
  HWND focus = GetFocus();
  if (!focus || !IsChild(handle_.get(), focus)) {
    // The first control of the tab order takes the focus.
    if (HWND first = GetNextDlgTabItem(handle_.get(), nullptr, FALSE)) ::SetFocus(first);
  }
}

void TForm::Close() {
  // An OnClose handler that calls Close, or runs a message loop in which WM_CLOSE arrives, would
  // start closing again. closing_ turns that call away, and Reset clears it on each way out,
  // exceptions included.
  if (closing_ || !handle_) return;
  closing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  TCloseAction action = TCloseAction::Hide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::None) return;
  if (modal_) {
    // ShowModal hides the form once the other windows are enabled again.
    modalEnded_ = true;
  } else if (Application.MainForm() == this) {
    // The main form closing ends the message loop.
    PostQuitMessage(0);
  } else {
    setVisible(false);
  }
}

namespace {

struct DisabledWindows {
  HWND keep;
  std::vector<HWND> windows;
};

BOOL CALLBACK disableWindow(HWND hwnd, LPARAM lp) {
  auto* state = reinterpret_cast<DisabledWindows*>(lp);
  // Records just the windows it disables itself. One already disabled, for instance by an outer
  // ShowModal, is not in the list and so stays disabled when this one ends.
  if (hwnd != state->keep && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    EnableWindow(hwnd, FALSE);
    state->windows.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

int TForm::ShowModal() {
  if (!handle_) createWindow();
  if (visible_) throw Exception("Cannot make a visible window modal");
  HWND previous = GetActiveWindow();
  DisabledWindows disabled{handle_.get(), {}};
  EnumThreadWindows(GetCurrentThreadId(), disableWindow, reinterpret_cast<LPARAM>(&disabled));
  modal_ = true;
  // Cleared before the form is shown, so that a Close from OnShow counts and the loop below is not
  // entered.
  modalEnded_ = false;
  auto restore = [&] {
    // The other windows are enabled before the form hides; with all of them disabled the system
    // would activate another program's window.
    for (HWND window : disabled.windows)
      if (IsWindow(window)) EnableWindow(window, TRUE);
    if (handle_) setVisible(false);
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
    modal_ = false;
  };
  try {
    setVisible(true);
    // When modalShown returns false no message loop runs here: the form is closed at once unless
    // it already is. If OnClose refuses, restore hides it all the same.
    if (responder().modalShown(*this)) {
      while (!modalEnded_ && Showing() && !Application.Terminated())
        if (!Application.HandleMessage()) break;
    } else if (!modalEnded_ && Showing()) {
      Close();
    }
  } catch (...) {
    // Without this an exception would leave the program's other windows disabled.
    restore();
    throw;
  }
  restore();
  // The result is IDCANCEL however the form was closed, so a caller has to learn the outcome from
  // the form itself.
  return IDCANCEL;
}

LRESULT TForm::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      // Stored this early so that Handle works for the messages that arrive while CreateWindowExA
      // still runs.
      handle_.reset(hwnd);
      break;
    case WM_NCDESTROY:
      // The window is already being destroyed, for instance with its owner, so the handle is given
      // up and not destroyed a second time.
      handle_.release();
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_CLOSE:
      // The close box, Alt+F4 and the system menu: the form's own Close.
      Close();
      // DefWindowProcA would destroy the window here, even after OnClose had refused.
      return 0;
    case WM_COMMAND:
      // Taken whether or not lp is set, since Esc can arrive as IDCANCEL with no control behind
      // it.
      routeCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_ACTIVATE:
      // Give the focus back to the control that had it.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) lastFocus_ = focus;
      } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd, lastFocus_)) {
        ::SetFocus(lastFocus_);
        // DefWindowProcA would move the focus to the form itself, away from the control just given
        // it.
        return 0;
      }
      break;
    default: {
      LRESULT result = 0;
      if (containerMessage(*this, hwnd, msg, wp, lp, result)) return result;
      break;
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace vcl
