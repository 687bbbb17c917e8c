#include "mail/mailto.h"
#include "mail/message.h"
#include "maker/pfform.h"

namespace {

// Releases the four message lists of one send in their order, whichever
// way the send ends.
class MessageLists {
 public:
  explicit MessageLists(Tpfmain& form) : form_(form) {}
  ~MessageLists() {
    release(form_.tolist);
    release(form_.cclist);
    release(form_.bcclist);
    release(form_.attachlist);
  }
  MessageLists(const MessageLists&) = delete;
  MessageLists& operator=(const MessageLists&) = delete;

 private:
  static void release(vcl::TStringList*& list) {
    delete list;
    list = nullptr;
  }
  Tpfmain& form_;
};

}  // namespace

// The parameter is named apart from the field, which the caller passes.
void Tpfmain::tellfriend(const vcl::String& puzzlefile) {
  MessageLists lists(*this);
  tolist = new vcl::TStringList;
  cclist = new vcl::TStringList;
  bcclist = new vcl::TStringList;
  attachlist = new vcl::TStringList;
  const bool webpage = webbutton.Checked();
  if (!webpage) attachlist->Add(puzzlefile);
  FriendMessage message = composefriendmessage(webpage, outlookisdefault, puzzlefile);
  if (message.branch == FriendBranch::Outlook) {
    sendbymapi(tolist, cclist, bcclist, attachlist, message.subject, message.body);
  } else {
    sendbymailto(message.subject, message.body);
  }
}
