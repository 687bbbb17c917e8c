/*
 * Keeps the bounds, visibility, caption and font of controls in plain fields and mirrors them into
 * Win32 windows where these exist. A setter stores the field first, then calls a hook such as
 * captionChanged, which forwards the new value only if there is a window; a graphic control has
 * none and is repainted through its parent's. createChildHandles later builds the windows from the
 * stored fields, parents before children. User actions come back through handleCommand, which
 * brings the cached state in step before it fires the event handler.
 */
#include "vcl/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "vcl/forms.h"
#include "vcl/windowing.h"

namespace vcl {

// ---- TControl

TControl::TControl(TForm& form, const char* name, ControlKind kind) : form_(form), name_(name), kind_(kind) {
  // The form itself is a control of its own, but not among its components.
  if (static_cast<TControl*>(&form) != this) form.registerControl(this);
}

TControl::~TControl() {
  if (parent_) parent_->removeChild(this);
  // The form was not registered by the constructor, so it must not unregister itself either.
  if (!isForm()) form_.unregisterControl(this);
}

// Compares addresses: a form is the control whose form_ refers to itself.
bool TControl::isForm() const { return static_cast<const TControl*>(&form_) == this; }

// A graphic control is only a rectangle on its parent, so the old area has to be invalidated
// before the fields change and the new one after; without the first call the old picture would
// stay behind.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  boundsChanged();
  invalidate();
}

void TControl::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  visibleChanged();
  invalidate();
}

// Walks up the parents until the form, whose real window decides. One hidden ancestor, or a chain
// that ends without reaching a form, makes the answer false.
bool TControl::Showing() const {
  if (!visible_) return false;
  if (isForm()) {
    HWND window = form_.Handle();
    return window && IsWindowVisible(window);
  }
  return parent_ && parent_->Showing();
}

void TControl::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  enabledChanged();
  invalidate();
}

void TControl::setCaption(const String& caption) {
  caption_ = caption;
  captionChanged();
  invalidate();
}

void TControl::setFont(const FontSpec& font) {
  font_ = font;
  fontChanged();
  invalidate();
}

void TControl::Click() {
  if (!enabled_) return;
  if (OnClick) OnClick(this);
}

// Leaves the old parent's list before joining the new one, so a control is not listed under two
// parents. A null parent just detaches it.
void TControl::attach(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  if (parent_) parent_->addChild(this);
}

RECT TControl::boundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }

void TControl::invalidate() {
  if (auto* windowed = dynamic_cast<TWinControl*>(this)) {
    if (windowed->HandleAllocated()) InvalidateRect(windowed->Handle(), nullptr, TRUE);
    return;
  }
  // The bounds are in the parent's client coordinates. Erasing is requested because a label draws
  // with a transparent background and would otherwise paint over its old text. Without a parent
  // window nothing needs repainting yet.
  if (parent_ && parent_->HandleAllocated()) {
    RECT rect = boundsRect();
    InvalidateRect(parent_->Handle(), &rect, TRUE);
  }
}

// ---- Graphic controls

void TLabel::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  autoSize();
  invalidate();
}

namespace {

// Shared by autoSize and paint, so that text is measured with the same tab and prefix rules as it
// is drawn.
UINT labelFormat(bool wordWrap) { return DT_EXPANDTABS | (wordWrap ? DT_WORDBREAK : 0); }

}  // namespace

void TLabel::paint(HDC dc) {
  RECT rect = boundsRect();
  SelectedObject font(dc, fontFor(font_));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled_ ? ColorToRGB(font_.color) : GetSysColor(COLOR_GRAYTEXT));
  // Prefix processing is on: "&&" shows as "&".
  DrawTextA(dc, caption_.c_str(), -1, &rect, labelFormat(wordWrap_));
}

void TLabel::captionChanged() { autoSize(); }

void TLabel::fontChanged() { autoSize(); }

// Measures on the screen's device context, because the label may be sized before its form has a
// window. With wrapping and a width of 120, a text of three 13-pixel lines keeps width 120 and
// gets height 39; without wrapping the width follows the text.
void TLabel::autoSize() {
  if (!autoSized_) return;
  WindowDc screen(nullptr);
  SelectedObject font(screen.get(), fontFor(font_));
  // A wrapping label still at width 0 is measured unwrapped, since there is no width to break the
  // lines at.
  bool wrapAtWidth = wordWrap_ && width_ > 0;
  RECT rect{0, 0, wrapAtWidth ? width_ : 0, 0};
  // An empty caption keeps the height of a line.
  String text = caption_.empty() ? String(" ") : caption_;
  DrawTextA(screen.get(), text.c_str(), -1, &rect, DT_CALCRECT | labelFormat(wrapAtWidth));
  SetBounds(left_, top_, wrapAtWidth ? width_ : (caption_.empty() ? 0 : rect.right), rect.bottom);
}

// The longer side picks the direction: 200 by 2 draws a horizontal line, 2 by 200 a vertical one,
// and a square counts as horizontal.
void TBevel::paint(HDC dc) {
  RECT rect = boundsRect();
  // An etched line: a shadow pixel row over a highlight row.
  DrawEdge(dc, &rect, EDGE_ETCHED, width_ >= height_ ? BF_TOP : BF_LEFT);
}

void TImage::paint(HDC) {}

// ---- TWinControl

void TWinControl::removeChild(TControl* child) {
  // Drops the pointer only: the child is not deleted and its parent_ is left for the caller to
  // deal with.
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_.get(); }

void TWinControl::SetFocus() {
  // The :: is needed, as the member of the same name hides the Win32 function.
  if (handle_) ::SetFocus(handle_.get());
}

void TWinControl::boundsChanged() {
  if (handle_ && !isForm()) MoveWindow(handle_.get(), left_, top_, width_, height_, TRUE);
}

void TWinControl::visibleChanged() {
  if (handle_) ShowWindow(handle_.get(), visible_ ? SW_SHOW : SW_HIDE);
}

void TWinControl::enabledChanged() {
  if (handle_) EnableWindow(handle_.get(), enabled_);
}

void TWinControl::captionChanged() {
  if (handle_) SetWindowTextA(handle_.get(), caption_.c_str());
}

void TWinControl::fontChanged() {
  // The window does not take ownership of a font sent this way, so the font has to outlive its use
  // there.
  if (handle_) SendMessageA(handle_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(font_)), TRUE);
}

// The parent's window must exist already, as its handle is used unchecked. State set before
// creation enters through the style bits, which is why the change hooks may do nothing while there
// is no window.
void TWinControl::createChildWindow(const char* className, DWORD style, DWORD exStyle, const String& text,
                                    bool wide) {
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  if (tabOrder_ >= 0 && kind_ != ControlKind::Panel) style |= WS_TABSTOP;
  // Compares the pointers, not the text: a caller has to pass kPanelClass itself to have the
  // object handed to the window.
  exStyle |= WS_EX_NOPARENTNOTIFY;
  // The layer's own classes get the object at WM_NCCREATE.
  bool ours = className == kPanelClass;
  // For a child window the menu argument carries the control's id.
  HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId_));
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND window = wide ? CreateWindowExW(exStyle, CodePageToWide(className).c_str(), CodePageToWide(text).c_str(),
                                       style, left_, top_, width_, height_, parent_->Handle(), id, instance, nullptr)
                     : CreateWindowExA(exStyle, className, text.c_str(), style, left_, top_, width_, height_,
                                       parent_->Handle(), id, instance, ours ? this : nullptr);
  if (!window) RaiseLastWin32Error();
  handle_.reset(window);
  // A new window starts with the system font; no redraw is asked for, as it has just been made.
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(font_)), FALSE);
}

void TWinControl::createChildHandles() {
  // Graphic children are left out, having no window to create.
  std::vector<TWinControl*> windowed;
  for (TControl* child : children_)
    if (auto* w = dynamic_cast<TWinControl*>(child)) windowed.push_back(w);
  // Creation order is z-order, which the dialog manager's Tab follows.
  std::stable_sort(windowed.begin(), windowed.end(), [](const TWinControl* a, const TWinControl* b) {
    // A negative tab order sorts last, and the stable sort keeps equal ones in child order: 2, -1,
    // 0 becomes 0, 2, -1.
    int ka = a->tabOrder_ < 0 ? 1 << 30 : a->tabOrder_;
    int kb = b->tabOrder_ < 0 ? 1 << 30 : b->tabOrder_;
    return ka < kb;
  });
  bool previousRadio = false;
  for (TWinControl* child : windowed) {
    child->createHandle();
    bool radio = child->kind_ == ControlKind::RadioButton;
    // A group runs from one WS_GROUP window to the next: the radio buttons
    // standing together form one.
    if (!(radio && previousRadio)) {
      // For edit, radio, radio, button the style goes to the edit, the first radio and the button;
      // the second radio stays in the first one's group.
      HWND window = child->Handle();
      SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_GROUP);
    }
    previousRadio = radio;
    // Comes after the child's own window is made, because the grandchildren need it as their
    // parent.
    child->createChildHandles();
  }
}

// ---- TEdit

std::wstring wideText(HWND window) {
  // The reported length may exceed the real one, so the buffer is cut to the count actually
  // copied, or to nothing on failure. The extra character holds the terminator.
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(GetWindowTextW(window, text.data(), length + 1), 0)));
  return text;
}

String TEdit::Text() const {
  if (!handle_) return text_;
  int length = GetWindowTextLengthA(handle_.get());
  String text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(handle_.get(), text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

bool TEdit::strictText(String& text) const {
  if (!handle_) {
    text = text_;
    return true;
  }
  // Converts from the Unicode text and reports whether that worked, whereas Text() takes whatever
  // the system's ANSI conversion yields.
  return WideToCodePage(wideText(handle_.get()), text);
}

void TEdit::setText(const String& text) {
  if (handle_) {
    SetWindowTextA(handle_.get(), text.c_str());
    // EN_CHANGE has normally been handled by now; this covers a control
    // that sent none.
    handleCommand(EN_CHANGE);
    return;
  }
  if (text == text_) return;
  text_ = text;
  if (OnChange) OnChange(this);
}

void TEdit::createHandle() { createChildWindow("EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, text_, true); }

bool TEdit::handleCommand(WORD code) {
  if (code != EN_CHANGE) return false;
  // The system notifies every WM_SETTEXT, also of the same text: only a
  // real difference is a change.
  String now = Text();
  // This comparison also makes the second call from setText harmless: OnChange fires once per real
  // change. The cache is updated before the handler runs, so a handler that sets the same text
  // again does not recurse.
  if (now == text_) return true;
  text_ = now;
  if (OnChange) OnChange(this);
  return true;
}

// ---- TSpinEdit

namespace {

int upDownWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// A whole number as the VCL's StrToInt reads it: leading blanks, a sign,
// digits and nothing after them. One past 32 bits is held at 2^33 of its
// sign, however many digits it has.
bool parseWholeNumber(const String& text, std::int64_t& value) {
  // Capping after each digit keeps the product far below the 64-bit limit: "99999999999" ends as
  // 8589934592, which still tells the caller that 32 bits were exceeded.
  constexpr std::int64_t past32Bits = std::int64_t{1} << 33;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), past32Bits);
  // Refuses a text without digits, such as "" or "-", and one with anything after them, such as
  // "12 ".
  if (i == digits || i != text.size()) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool parseWholeNumber(const String& text, int& value) {
  std::int64_t wide;
  // A number outside 32 bits counts as unreadable here, and value is then left untouched.
  if (!parseWholeNumber(text, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  value = static_cast<int>(wide);
  return true;
}

}  // namespace

int TSpinEdit::Value() const {
  std::int64_t value;
  // Unreadable text reads as the lower bound. A 32-bit number outside the bounds is returned as
  // typed: with bounds 1 to 10, "50" gives 50, while "99999999999" gives 10.
  if (!parseWholeNumber(Text(), value)) return min_;
  // Past 32 bits the number lies outside any bounds: the nearest one.
  if (value < INT32_MIN || value > INT32_MAX) value = clamped(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
  return static_cast<int>(value);
}

std::int64_t TSpinEdit::clamped(std::int64_t value) const {
  // Equal bounds mean no limit: with 0 and 0, 500 stays 500. The std::max below keeps the upper
  // limit from falling under the lower, which std::clamp does not allow.
  if (max_ == min_) return value;
  return std::clamp<std::int64_t>(value, min_, std::max(min_, max_));
}

void TSpinEdit::setValue(int value) { setText(std::to_string(clamped(value))); }

void TSpinEdit::createHandle() {
  TEdit::createHandle();
  int arrows = upDownWidth();
  // The edit gives up a strip on its right for the arrows: with width 60 and arrows of 17 it keeps
  // 43.
  MoveWindow(handle_.get(), left_, top_, std::max(width_ - arrows, 0), height_, FALSE);
  // Thousands separators are turned off because parseWholeNumber would refuse them.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  HWND updown = CreateWindowExA(0, UPDOWN_CLASSA, "", style, left_ + width_ - arrows, top_, arrows, height_,
                                parent_->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!updown) RaiseLastWin32Error();
  updown_.reset(updown);
  // The range goes first, since the control forces a position into its current range; the buddy
  // comes before the position, so that the number is written into the edit.
  SendMessageA(updown, UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
  SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(handle_.get()), 0);
  int value;
  if (parseWholeNumber(text_, value)) SendMessageA(updown, UDM_SETPOS32, 0, value);
  // The arrows may have rewritten the text; keep the cache in step silently.
  text_ = Text();
}

bool TSpinEdit::handleCommand(WORD code) {
  if (code == EN_KILLFOCUS) {
    std::int64_t value;
    // Bounds are applied when the focus leaves, not while typing: with a minimum of 10, the "1" on
    // the way to "15" must be allowed to stand. Text that is no number is left alone.
    if (parseWholeNumber(Text(), value) && clamped(value) != value) setText(std::to_string(clamped(value)));
    return true;
  }
  return TEdit::handleCommand(code);
}

bool TSpinEdit::arrowPressed(HWND updown, int delta) {
  if (!updown_ || updown != updown_.get()) return false;
  // The system's arrows step from the number they last set and pass over a
  // text that is no number or lies outside the bounds; the box steps from
  // what it reads instead.
  std::int64_t next = static_cast<std::int64_t>(Value()) + delta;
  // The sum is formed in 64 bits, so a step up from the largest int cannot overflow. setValue then
  // applies the bounds: with 1 to 10, "50" and a step of -1 give 49, which becomes 10.
  next = std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX);
  setValue(static_cast<int>(next));
  return true;
}

// Divides the width between two windows, where the inherited version would stretch the edit under
// the arrows.
void TSpinEdit::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!handle_) return;
  int arrows = upDownWidth();
  MoveWindow(handle_.get(), left, top, std::max(width - arrows, 0), height, TRUE);
  if (updown_) MoveWindow(updown_.get(), left + width - arrows, top, arrows, height, TRUE);
}

void TSpinEdit::forgetHandles() {
  // Gives up the handles without destroying anything here. From then on the methods work from the
  // cached fields, as before creation.
  handle_.release();
  updown_.release();
}

void TSpinEdit::visibleChanged() {
  TEdit::visibleChanged();
  // The arrows are a sibling of the edit, not its child, so hiding or disabling the edit does not
  // reach them.
  if (updown_) ShowWindow(updown_.get(), visible_ ? SW_SHOW : SW_HIDE);
}

void TSpinEdit::enabledChanged() {
  TEdit::enabledChanged();
  if (updown_) EnableWindow(updown_.get(), enabled_);
}

// ---- Buttons

void TButton::Click() {
  if (!enabled_) return;
  // As a real click: the focus moves first, so the control losing it (a
  // spin edit's bounds) has acted before the handler runs.
  SetFocus();
  if (OnClick) OnClick(this);
}

void TButton::createHandle() { createChildWindow("BUTTON", BS_PUSHBUTTON, 0, caption_); }

bool TButton::handleCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  // A real click has already moved the focus, so unlike Click this only runs the handler.
  if (OnClick) OnClick(this);
  return true;
}

void TRadioButton::setChecked(bool checked) {
  checked_ = checked;
  if (handle_) SendMessageA(handle_.get(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!checked || !parent_) return;
  // Clears the other radio buttons directly under the same parent. The nested call passes false
  // and returns above, so it goes no deeper, and no OnClick fires for them.
  for (TControl* sibling : parent_->Controls()) {
    auto* radio = dynamic_cast<TRadioButton*>(sibling);
    if (radio && radio != this && radio->checked_) radio->setChecked(false);
  }
}

void TRadioButton::Click() {
  if (!enabled_) return;
  SetFocus();
  setChecked(true);
  if (OnClick) OnClick(this);
}

void TRadioButton::createHandle() {
  createChildWindow("BUTTON", BS_AUTORADIOBUTTON, 0, caption_);
  SendMessageA(handle_.get(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TRadioButton::handleCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  // The system has already moved the mark; setChecked brings checked_ and the siblings' fields in
  // step with it.
  if (SendMessageA(handle_.get(), BM_GETCHECK, 0, 0) == BST_CHECKED) setChecked(true);
  if (OnClick) OnClick(this);
  return true;
}

void TCheckBox::setChecked(bool checked) {
  checked_ = checked;
  // Setting the mark by message sends no click notification, so Click fires OnClick just once.
  if (handle_) SendMessageA(handle_.get(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Click() {
  if (!enabled_) return;
  SetFocus();
  setChecked(!checked_);
  if (OnClick) OnClick(this);
}

void TCheckBox::createHandle() {
  createChildWindow("BUTTON", BS_AUTOCHECKBOX, 0, caption_);
  SendMessageA(handle_.get(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::handleCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  // The automatic check box has toggled itself by now, so its state is read; inverting checked_
  // could drift from what is shown.
  checked_ = SendMessageA(handle_.get(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (OnClick) OnClick(this);
  return true;
}

// ---- TPanel

void TPanel::createHandle() {
  // The extended style lets the dialog manager's Tab go into the panel's children; the panel
  // itself gets no tab stop.
  createChildWindow(kPanelClass, 0, WS_EX_CONTROLPARENT, caption_);
}

void TPanel::forgetHandles() {
  // The window may still notify while it is destroyed: no object behind it.
  if (handle_) SetWindowLongPtrA(handle_.get(), GWLP_USERDATA, 0);
  handle_.release();
}

}  // namespace vcl
