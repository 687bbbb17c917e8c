// Forms built from layout tables.
//
// A form class declares its controls as fields and adds its layout in its
// constructor; a derived class adds its own layout over its base's. The
// application creates the window afterwards (TApplication::CreateForm):
// the layouts are read in order, the windows made, and OnCreate runs.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

enum class TBorderStyle { Dialog };
enum class TPosition { Designed, ScreenCenter };
enum class TCloseAction { None, Hide };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// Window properties of a layout.
struct FormSpec {
  const char* caption;
  int clientWidth;
  int clientHeight;
  TColor color;
  FontSpec font;
  TPosition position = TPosition::Designed;
  TBorderStyle borderStyle = TBorderStyle::Dialog;
};

// State bits of a layout row.
enum : unsigned {
  lsHidden = 1 << 0,
  lsDisabled = 1 << 1,
  lsChecked = 1 << 2,
  lsWordWrap = 1 << 3,
  lsCancel = 1 << 4,  // the form's cancel button, pressed by Esc
  lsStretch = 1 << 5,
  lsParentFont = 1 << 6,  // the form's own font; the row's font is ignored
};

// One control of a layout: its field's name, kind and parent ("" for the
// form), caption or text, place and size in the parent's client area (0 x 0
// for a label sized to its caption), font, state bits, tab position (-1:
// none) and, for a spin edit, its bounds.
struct LayoutRow {
  const char* name;
  ControlKind kind;
  const char* parent;
  const char* caption;
  int left, top, width, height;
  FontSpec font;
  unsigned state = 0;
  int tabOrder = -1;
  int minValue = 0;
  int maxValue = 0;
};

struct Layout {
  FormSpec form;
  std::span<const LayoutRow> rows;
};

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  // Reads the layouts added so far, creates the window and its controls,
  // then runs OnCreate. Called once, by TApplication::CreateForm.
  void createWindow();

  int ClientWidth() const;
  int ClientHeight() const;
  void setClientHeight(int height);
  // Outer size and place on the screen, frame and caption included.
  int OuterHeight() const;
  int OuterWidth() const;
  int ScreenLeft() const;
  int ScreenTop() const;
  void setScreenTop(int top);

  TColor Color() const { return color_; }
  void setColor(TColor color);

  void Show();
  void Close();
  // Shows the form modally and returns when it has been closed. The
  // person's part goes through the responder (vcl/responder.h).
  int ShowModal();
  bool Modal() const { return modal_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;

  // The control of a layout row's name, or null.
  TControl* FindControl(const String& name) const;
  // Every registered control in declaration order.
  const std::vector<TControl*>& Components() const { return components_; }

  void registerControl(TControl* control);
  void unregisterControl(TControl* control);
  LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  // Used by the layer: the notification of a child window, by its id.
  void routeCommand(WORD id, WORD code);
  // The control of a child window id, or null.
  TWinControl* controlOfId(int id) const;
  // The brush of the form's colour, for the form and its panels.
  HBRUSH backgroundBrush() const { return background_.get(); }
  // The form's cancel button, or null.
  TButton* cancelButton() const;
  // Destroys the form's window and its controls' windows.
  void destroyWindow();

 protected:
  void addLayout(const Layout& layout) { layouts_.push_back(layout); }
  void visibleChanged() override;

 private:
  void readLayout(const Layout& layout);
  void applyRow(const LayoutRow& row);
  DWORD windowStyle() const;
  DWORD windowExStyle() const;
  SIZE outerSize(int clientWidth, int clientHeight) const;
  void resizeToClient();

  FontSpec formFont_;
  bool modalEnded_ = false;
  HWND lastFocus_ = nullptr;
  std::vector<Layout> layouts_;
  std::vector<TControl*> components_;
  TColor color_ = clBtnFace;
  TPosition position_ = TPosition::Designed;
  bool shownOnce_ = false;
  bool modal_ = false;
  bool closing_ = false;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  BrushHandle background_;
};

}  // namespace vcl
