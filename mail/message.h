// The instructions message of "Send To A Friend": its subject, its body and
// the road it takes, composed from the target and the mail-client test.
// Pure text work, so it builds and runs without windows.
#pragma once

#include <functional>

#include "vcl/sysutils.h"

enum class FriendBranch {
  Page,         // a web page puzzle: mailto:, no attachment named
  Outlook,      // Simple MAPI, the puzzle attached
  OtherClient,  // mailto:, the body names the puzzle to attach
};

struct FriendMessage {
  vcl::String subject;
  vcl::String body;
  FriendBranch branch;
};

// Composes the message for the target "Web Page" (webpage set) or
// "Windows"/"Both". For the latter, outlooktest is asked twice: first for
// the break, then for the branch; for "Web Page" it is never asked. The
// other client's body, bound for a mailto: address, names exefile through
// mailtoescape.
FriendMessage composefriendmessage(bool webpage, const std::function<bool()>& outlooktest,
                                   const vcl::String& exefile);

// text with "%", "#" and "&" percent-encoded, the characters that end or
// change a mailto: address's body.
vcl::String mailtoescape(const vcl::String& text);
