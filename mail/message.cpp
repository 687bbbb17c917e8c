#include "mail/message.h"

namespace {
// The paragraph break of a mailto: address, CR LF CR LF percent-encoded
// since the address gets no other encoding, and of a Simple MAPI body.
const char* const mailtobreak = "%0D%0A%0D%0A";
const char* const mapibreak = "\r\n\r\n";
}  // namespace

vcl::String mailtoescape(const vcl::String& text) {
  vcl::String out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '%': out += "%25"; break;
      case '#': out += "%23"; break;
      case '&': out += "%26"; break;
      default: out += c;
    }
  }
  return out;
}

FriendMessage composefriendmessage(bool webpage, const std::function<bool()>& outlooktest,
                                   const vcl::String& exefile) {
  FriendMessage message{"Vevodod Iderad", "", FriendBranch::Page};
  const vcl::String brk = webpage || !outlooktest() ? mailtobreak : mapibreak;

  vcl::String& body = message.body;
  body += "Instructions:";
  body += brk;
  body += "1. Select or fill in E-mail addresses of the people that you want to tell about this puzzle.";
  body += brk;
  body += "2. Erase these instructions, and write a note about the puzzle.";
  body += brk;

  if (webpage) {
    message.branch = FriendBranch::Page;
    body += "3. Include a link to your web page. Just write the URL (web page address) in your note. ";
    body += "Or, make a Windows-based version of this puzzle, which can be attached to E-mail.";
  } else if (outlooktest()) {
    message.branch = FriendBranch::Outlook;
    body += "Note: The puzzle is already attached to this E-mail message.";
  } else {
    message.branch = FriendBranch::OtherClient;
    body += "4. Attach ";
    // This body travels in a mailto: address, where "#" ends it, "&" starts
    // another field and "%" starts an escape.
    body += mailtoescape(exefile);
    body += " to this message.";
    body += brk;
    body += "(In most E-Mail programs, you can click a paperclip icon to attach files.)";
  }
  return message;
}
