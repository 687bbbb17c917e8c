// Layer-private helpers shared by the form, control and application code.
#pragma once

#include <windows.h>

#include <string>

#include "vcl/graphics.h"

namespace vcl {

class TForm;
class TWinControl;

extern const char* const kFormClass;
extern const char* const kPanelClass;
extern const char* const kApplicationClass;

// Registers the layer's window classes once.
void registerWindowClasses();

// The font of a spec, made on first use and kept for the process.
HFONT fontFor(const FontSpec& spec);

// Messages common to the windows that hold graphic controls (forms and
// panels): painting their labels and bevels, colours of their buttons,
// cursors and clicks over labels, notifications of their children. Returns
// true with result set when the message was handled.
bool containerMessage(TWinControl& container, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// A window's text as the system holds it, before any conversion to the
// code page.
std::wstring wideText(HWND window);

// The form whose window this is (a top-level window of the layer), or null.
TForm* formOfWindow(HWND hwnd);

}  // namespace vcl
