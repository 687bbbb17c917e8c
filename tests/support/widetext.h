// Text beyond the ANSI code page as the person gives it to a box: typed
// (characters posted to it and taken through the layer's message loop),
// pasted from the clipboard, or pressed as keys of their own (VK_PACKET).
#pragma once

#include <string>

#include "vcl/controls.h"

namespace testing_support {

// Text of the program's strings (the code page) and of the system's
// Unicode side.
std::wstring wide(const std::string& ansi);
// A window's text as the system holds it.
std::wstring windowText(const vcl::TWinControl& control);

// Each adds the text at the caret.
void typeWide(vcl::TWinControl& box, const std::wstring& text);
void pasteWide(vcl::TWinControl& box, const std::wstring& text);
// Key presses need the focus: the box takes it first. Fails the test when
// the characters do not arrive.
void pressWide(vcl::TWinControl& box, const std::wstring& text);

}  // namespace testing_support
