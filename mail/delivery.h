// Simple MAPI with its parent window given, and the module's hooks for its
// tests. Used by mailto.cpp and by the tests only.
#pragma once

#include <windows.h>

#include "vcl/classes.h"

// sendbymapi with parent as the dialog's parent window.
void sendmapimessage(HWND parent, vcl::TStringList* tolist, vcl::TStringList* cclist,
                     vcl::TStringList* bcclist, vcl::TStringList* attachlist, const vcl::String& subject,
                     const vcl::String& body);

namespace mailtesting {

// Forgets whether Simple MAPI is there and unloads MAPI32.DLL, so that the
// next send settles it afresh.
void forgetsimplemapi();

// How many times outlookisdefault has been called in this process.
int outlooktests();

}  // namespace mailtesting
