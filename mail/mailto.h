// The mail program's side of "Send To A Friend": which client is the
// default, and the two ways of handing a message to it.
#pragma once

#include <windows.h>

#include "vcl/classes.h"

// True when the default mail client's recorded name contains "outlook" in
// any mix of capitals and small letters.
bool outlookisdefault();

// Opens "mailto:?subject=" + subject + "&body=" + body through the shell,
// with owner (may be null) as the owner of anything the shell shows.
// Nothing is encoded here: the caller writes its own escapes.
void sendbymailto(HWND owner, const vcl::String& subject, const vcl::String& body);

// Hands the message to Simple MAPI with the compose dialog; raises with a
// fixed text for every result but success. Any list may be null.
void sendbymapi(vcl::TStringList* tolist, vcl::TStringList* cclist, vcl::TStringList* bcclist,
                vcl::TStringList* attachlist, const vcl::String& subject, const vcl::String& body);
