// Send To A Friend: the instructions message composed for the target and
// handed to the mail program.
#pragma once

#include <windows.h>

#include "vcl/classes.h"

// Puts exefile into attachlist unless the target is "Web Page" (webpage),
// composes the message and hands it over: by Simple MAPI with the four lists
// when the default mail client is Outlook and the target is not "Web Page",
// otherwise by a mailto: address opened with owner as its owner window.
// Simple MAPI's failures pass on as exceptions with fixed texts.
void tellfriend(bool webpage, const vcl::String& exefile, HWND owner, vcl::TStringList* tolist,
                vcl::TStringList* cclist, vcl::TStringList* bcclist, vcl::TStringList* attachlist);
