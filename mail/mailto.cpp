#include "mail/mailto.h"

#include <shellapi.h>

#include "mail/delivery.h"
#include "vcl/app.h"

void sendbymailto(HWND owner, const vcl::String& subject, const vcl::String& body) {
  vcl::String address = "mailto:?subject=" + subject + "&body=" + body;
  ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Simple MAPI's dialog belongs to the application window, not the main form.
void sendbymapi(vcl::TStringList* tolist, vcl::TStringList* cclist, vcl::TStringList* bcclist,
                vcl::TStringList* attachlist, const vcl::String& subject, const vcl::String& body) {
  sendmapimessage(vcl::Application.Handle(), tolist, cclist, bcclist, attachlist, subject, body);
}
