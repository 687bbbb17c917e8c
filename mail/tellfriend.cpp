#include "mail/tellfriend.h"

#include "mail/mailto.h"
#include "mail/message.h"

void tellfriend(bool webpage, const vcl::String& exefile, HWND owner, vcl::TStringList* tolist,
                vcl::TStringList* cclist, vcl::TStringList* bcclist, vcl::TStringList* attachlist) {
  if (!webpage) attachlist->Add(exefile);
  FriendMessage message = composefriendmessage(webpage, outlookisdefault, exefile);
  if (message.branch == FriendBranch::Outlook) {
    sendbymapi(tolist, cclist, bcclist, attachlist, message.subject, message.body);
  } else {
    sendbymailto(owner, message.subject, message.body);
  }
}
