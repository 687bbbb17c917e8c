#include "mail/mailto.h"

#include "mail/delivery.h"
#include "maker/pfform.h"
#include "vcl/app.h"

void sendbymailto(const vcl::String& subject, const vcl::String& body) {
  openmailto(pfmain ? pfmain->Handle() : nullptr, subject, body);
}

// Simple MAPI's dialog belongs to the application window, not the main form.
void sendbymapi(vcl::TStringList* tolist, vcl::TStringList* cclist, vcl::TStringList* bcclist,
                vcl::TStringList* attachlist, const vcl::String& subject, const vcl::String& body) {
  sendmapimessage(vcl::Application.Handle(), tolist, cclist, bcclist, attachlist, subject, body);
}
