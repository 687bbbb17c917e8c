// The controls the program's windows use. A form declares them as fields
// named after them; each registers with its form by name, and the form's
// layout table gives its place, caption, font and state.
//
// Labels, bevels and images are drawn by their parent window and have no
// window of their own; edit boxes, buttons, radio buttons, check boxes,
// spin edits and panels are Win32 child windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/handles.h"

namespace vcl {

class TForm;
class TWinControl;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class ControlKind { Label, Edit, Button, RadioButton, CheckBox, SpinEdit, Bevel, Panel, Image, Form };

class TControl : public TObject {
 public:
  TControl(TForm& form, const char* name, ControlKind kind);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const String& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  TForm& Form() const { return form_; }
  // The form or panel the control stands in; null before the layout is read.
  TWinControl* Parent() const { return parent_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void setTop(int top) { SetBounds(left_, top, width_, height_); }
  virtual void SetBounds(int left, int top, int width, int height);

  // Visible is the control's own setting; Showing also needs every parent
  // shown.
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  void Show() { setVisible(true); }
  void Hide() { setVisible(false); }
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  const String& Caption() const { return caption_; }
  void setCaption(const String& caption);

  const FontSpec& Font() const { return font_; }
  void setFont(const FontSpec& font);

  TCursor Cursor() const { return cursor_; }
  void setCursor(TCursor cursor) { cursor_ = cursor; }

  TNotifyEvent OnClick;
  // What a click of the person does: fires OnClick (a button first takes
  // the focus, as a real click does).
  virtual void Click();

  // Used by the form while it reads its layout and creates its windows.
  void attach(TWinControl* parent);
  virtual void createHandle() {}
  // The control's rectangle in its parent's client area.
  RECT boundsRect() const;
  // The control is the form itself.
  bool isForm() const;

 protected:
  virtual void boundsChanged() {}
  virtual void visibleChanged() {}
  virtual void enabledChanged() {}
  virtual void captionChanged() {}
  virtual void fontChanged() {}
  void invalidate();

  TForm& form_;
  String name_;
  ControlKind kind_;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  String caption_;
  FontSpec font_;
  TCursor cursor_ = crDefault;
};

// A control without a window of its own, drawn by its parent.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
  virtual void paint(HDC dc) = 0;
};

// Transparent, sized to its caption unless word-wrapped at a given width;
// "&&" in a caption shows as "&".
class TLabel : public TGraphicControl {
 public:
  TLabel(TForm& form, const char* name) : TGraphicControl(form, name, ControlKind::Label) {}
  bool WordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);
  void paint(HDC dc) override;

 protected:
  void captionChanged() override;
  void fontChanged() override;

 private:
  void autoSize();
  bool wordWrap_ = false;
  // The layout gave no size: the label follows its caption.
  bool autoSized_ = false;

 public:
  void setAutoSized(bool autoSized) { autoSized_ = autoSized; autoSize(); }
};

// A separator line.
class TBevel : public TGraphicControl {
 public:
  TBevel(TForm& form, const char* name) : TGraphicControl(form, name, ControlKind::Bevel) {}
  void paint(HDC dc) override;
};

// Holds a picture; the program's images are never shown.
class TImage : public TGraphicControl {
 public:
  TImage(TForm& form, const char* name) : TGraphicControl(form, name, ControlKind::Image) {}
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  bool Stretch() const { return stretch_; }
  void setStretch(bool stretch) { stretch_ = stretch; }
  void paint(HDC dc) override;

 private:
  TPicture picture_;
  bool stretch_ = false;
};

// A control with a window of its own.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  HWND Handle() const { return handle_.get(); }
  bool HandleAllocated() const { return static_cast<bool>(handle_); }
  bool Focused() const;
  void SetFocus();
  int TabOrder() const { return tabOrder_; }
  void setTabOrder(int order) { tabOrder_ = order; }

  // Controls standing in this one (the form's, or a panel's).
  const std::vector<TControl*>& Controls() const { return children_; }
  void addChild(TControl* child) { children_.push_back(child); }
  void removeChild(TControl* child);

  // Window messages of this control and of its children's notifications.
  virtual bool handleCommand(WORD code) { (void)code; return false; }

  // The child window's id in WM_COMMAND (0 for the form).
  int ControlId() const { return controlId_; }
  void setControlId(int id) { controlId_ = id; }
  // Creates the windows of the windowed children, in tab order (the
  // system's z-order is the tab order).
  void createChildHandles();
  // The form's window is gone with every child window: drop the handles.
  virtual void forgetHandles() { handle_.release(); }

 protected:
  void boundsChanged() override;
  void visibleChanged() override;
  void enabledChanged() override;
  void captionChanged() override;
  void fontChanged() override;

  WindowHandle handle_;
  int tabOrder_ = -1;
  int controlId_ = 0;
  std::vector<TControl*> children_;

  // Creates this control's child window of a system class; a Unicode
  // window when wide is set.
  void createChildWindow(const char* className, DWORD style, DWORD exStyle, const String& text, bool wide = false);
};

// An edit box. OnChange fires only when the text really changes, typed or
// set.
//
// The box is a Unicode window, so that what the person types or pastes is
// kept as it is; Text() reads it in the ANSI code page, where a character
// that the code page lacks becomes '?' or a look-alike ("best fit").
class TEdit : public TWinControl {
 public:
  TEdit(TForm& form, const char* name) : TWinControl(form, name, ControlKind::Edit) {}
  String Text() const;
  // The text in the code page without look-alikes: '?' for each character
  // that the code page lacks. False when there was one, so that Text()
  // does not read what the person gave.
  bool strictText(String& text) const;
  void setText(const String& text);
  TNotifyEvent OnChange;
  void createHandle() override;
  bool handleCommand(WORD code) override;
  // The text of the layout, set before the window exists; no event.
  void initText(const String& text) { text_ = text; }

 protected:
  TEdit(TForm& form, const char* name, ControlKind kind) : TWinControl(form, name, kind) {}
  String text_;
};

// A spin edit: a whole number between bounds, with up and down arrows. A
// number typed outside the bounds is brought to the nearest bound when the
// box loses the focus; a text that is no whole number reads as MinValue. A
// number past 32 bits, of any length, reads as the nearest bound at once.
class TSpinEdit : public TEdit {
 public:
  TSpinEdit(TForm& form, const char* name) : TEdit(form, name, ControlKind::SpinEdit) {}
  int Value() const;
  void setValue(int value);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void setBounds(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
  }
  void createHandle() override;
  bool handleCommand(WORD code) override;
  void SetBounds(int left, int top, int width, int height) override;
  void forgetHandles() override;
  // A press of the arrows (updown) by delta: steps the number the box
  // reads. False when updown is not this box's.
  bool arrowPressed(HWND updown, int delta);

 protected:
  void visibleChanged() override;
  void enabledChanged() override;

 private:
  std::int64_t clamped(std::int64_t value) const;
  int min_ = 0;
  int max_ = 0;
  WindowHandle updown_;
};

class TButton : public TWinControl {
 public:
  TButton(TForm& form, const char* name) : TWinControl(form, name, ControlKind::Button) {}
  // The form's cancel button is pressed by Esc.
  bool Cancel() const { return cancel_; }
  void setCancel(bool cancel) { cancel_ = cancel; }
  void Click() override;
  void createHandle() override;
  bool handleCommand(WORD code) override;

 private:
  bool cancel_ = false;
};

// Radio buttons with one parent form one group: checking one clears the
// others.
class TRadioButton : public TWinControl {
 public:
  TRadioButton(TForm& form, const char* name) : TWinControl(form, name, ControlKind::RadioButton) {}
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  void Click() override;
  void createHandle() override;
  bool handleCommand(WORD code) override;

 private:
  bool checked_ = false;
};

class TCheckBox : public TWinControl {
 public:
  TCheckBox(TForm& form, const char* name) : TWinControl(form, name, ControlKind::CheckBox) {}
  bool Checked() const { return checked_; }
  void setChecked(bool checked);
  void Click() override;
  void createHandle() override;
  bool handleCommand(WORD code) override;

 private:
  bool checked_ = false;
};

// A raised frame that holds other controls and draws its graphic children.
class TPanel : public TWinControl {
 public:
  TPanel(TForm& form, const char* name) : TWinControl(form, name, ControlKind::Panel) {}
  void createHandle() override;
  void forgetHandles() override;
};

}  // namespace vcl
