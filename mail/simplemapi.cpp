// Simple MAPI: the published records filled from the program's lists, and
// MAPI32.DLL found the way the system declares it.
#include <windows.h>

#include <mapi.h>

#include <memory>
#include <vector>

#include "mail/delivery.h"
#include "vcl/handles.h"

namespace {

// Settled at the first send of the run: the system declares Simple MAPI
// (HKLM\Software\Microsoft\Windows Messaging Subsystem, MAPI = "1"),
// MAPI32.DLL loads and exports MAPISendMail.
struct SimpleMapi {
  // Set on the first attempt even when the lookup fails, so the registry and the DLL are tried
  // once per run; a null sendmail afterwards means Simple MAPI can't be used.
  bool settled = false;
  vcl::ModuleHandle library;
  // Points into library, so it may be called only while that handle is held.
  LPMAPISENDMAIL sendmail = nullptr;
};

SimpleMapi simplemapi;

// A key that can't be opened, or a value that is absent or can't be read, counts as not declared.
bool mapideclared() {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows Messaging Subsystem", 0, KEY_READ,
                    &opened) != ERROR_SUCCESS)
    return false;
  vcl::RegKeyHandle key(opened);
  char value[8] = {};
  // One byte less than the buffer keeps the last zero in place as a terminator. A value longer
  // than seven bytes makes the query fail, and so counts as not declared.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key.get(), "MAPI", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
      ERROR_SUCCESS)
    return false;
  // Registry strings may be stored without their terminator: "1" passes with size 1 through the
  // size test, and with size 2 through the zero after it. "10" fails because value[1] is '0'.
  return type == REG_SZ && value[0] == '1' && (size < 2 || value[1] == '\0');
}

void settle() {
  // Comes first so that every early return below still leaves the lookup settled.
  simplemapi.settled = true;
  if (!mapideclared()) return;
  simplemapi.library.reset(LoadLibraryA("MAPI32.DLL"));
  if (!simplemapi.library) return;
  simplemapi.sendmail =
      reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(simplemapi.library.get(), "MAPISendMail")));
}

// Has the signature of MAPISendMail and looks the library up on first use. Without a usable
// library it returns MAPI_USER_ABORT, so sendmapimessage throws the same exception as for a
// canceled dialog.
ULONG mapisendmail(LHANDLE session, ULONG_PTR parent, MapiMessage* message, FLAGS flags, ULONG reserved) {
  if (!simplemapi.settled) settle();
  if (!simplemapi.sendmail) return MAPI_USER_ABORT;
  return simplemapi.sendmail(session, parent, message, flags, reserved);
}

// The recipient records of one call with their name and address texts,
// each text an allocation of its own.
struct Recipients {
  // The records hold bare pointers into texts, so both must live until the send returns. Growth of
  // texts moves only the owning pointers, not the characters, so earlier records stay valid.
  std::vector<MapiRecipDesc> records;
  std::vector<std::unique_ptr<char[]>> texts;

  char* newtext(const vcl::String& text) {
    // make_unique zero-fills the array, so the extra byte is the terminator once the characters
    // are copied in.
    texts.push_back(std::make_unique<char[]>(text.size() + 1));
    text.copy(texts.back().get(), text.size());
    return texts.back().get();
  }
};

// A null list adds nothing. Successive calls append to the same records, which lets To, Cc and Bcc
// share one array and differ only in ulRecipClass.
void addrecipients(ULONG recipclass, const vcl::TStringList* list, Recipients& recipients) {
  if (!list) return;
  for (const vcl::String& s : *list) {
    MapiRecipDesc record{};
    record.ulRecipClass = recipclass;
    record.lpszName = recipients.newtext(s);
    // The address carries its type as a prefix: the entry "ann" gives the name "ann" and the
    // address "SMTP:ann".
    record.lpszAddress = recipients.newtext("SMTP:" + s);
    recipients.records.push_back(record);
  }
}

// Null for a code without a text of its own; the caller then reports the system's last error
// instead.
const char* resulttext(ULONG result) {
  switch (result) {
    case MAPI_USER_ABORT: return "The user canceled one of the dialog boxes; no message was sent.";
    case MAPI_E_FAILURE: return "One or more unspecified errors occurred; no message was sent.";
    case MAPI_E_LOGIN_FAILURE:
      return "There was no default logon, and the user failed to log on successfully when the logon dialog "
             "box was displayed. No message was sent.";
    case MAPI_E_INSUFFICIENT_MEMORY: return "There was insufficient memory to proceed. No message was sent.";
    case MAPI_E_TOO_MANY_FILES: return "There were too many file attachments; no message was sent.";
    case MAPI_E_TOO_MANY_RECIPIENTS: return "There were too many recipients; no message was sent.";
    case MAPI_E_ATTACHMENT_NOT_FOUND: return "The specified attachment was not found. No message was sent.";
    case MAPI_E_ATTACHMENT_OPEN_FAILURE: return "The specified attachment could not be open; no message was sent.";
    case MAPI_E_UNKNOWN_RECIPIENT: return "A recipient did not appear in the address list; no message was sent.";
    case MAPI_E_BAD_RECIPTYPE:
      return "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.";
    case MAPI_E_TEXT_TOO_LARGE: return "The text in the message was too large to sent; the message was not sent.";
    case MAPI_E_AMBIGUOUS_RECIPIENT:
      return "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not "
             "set. No message was sent.";
    default: return nullptr;
  }
}

}  // namespace

void mailtesting::forgetsimplemapi() {
  // Cleared before the library is released, since the pointer would otherwise outlive the code it
  // refers to. Resetting settled makes the next send repeat the whole lookup.
  simplemapi.sendmail = nullptr;
  simplemapi.library.reset();
  simplemapi.settled = false;
}

void sendmapimessage(HWND parent, vcl::TStringList* tolist, vcl::TStringList* cclist,
                     vcl::TStringList* bcclist, vcl::TStringList* attachlist, const vcl::String& subject,
                     const vcl::String& body) {
  ULONG result;
  // Read inside the block, right after the send, because freeing the recipient and file records at
  // its end could change the thread's last error.
  DWORD lasterror;
  {
    MapiMessage message{};
    // The MAPI structures take non-const pointers, hence the casts; subject and body are lent for
    // the call, not copied here.
    message.lpszSubject = const_cast<char*>(subject.c_str());
    message.lpszNoteText = const_cast<char*>(body.c_str());

    Recipients recipients;
    addrecipients(MAPI_TO, tolist, recipients);
    addrecipients(MAPI_CC, cclist, recipients);
    addrecipients(MAPI_BCC, bcclist, recipients);
    message.nRecipCount = static_cast<ULONG>(recipients.records.size());
    // Taken only after all three lists are added, since a later push_back could move the array.
    message.lpRecips = recipients.records.empty() ? nullptr : recipients.records.data();

    // An all-zero record has recipient class 0, MAPI_ORIG, and names no sender.
    MapiRecipDesc originator{};
    message.lpOriginator = &originator;

    std::vector<MapiFileDesc> files;
    if (attachlist) {
      for (const vcl::String& path : *attachlist) {
        MapiFileDesc file{};
        // All bits set: the attachment has no place in the body text.
        file.nPosition = static_cast<ULONG>(-1);
        // Borrows the text held by attachlist, so the list must stay unchanged until the send
        // returns.
        file.lpszPathName = const_cast<char*>(path.c_str());
        files.push_back(file);
      }
      message.nFileCount = static_cast<ULONG>(files.size());
      message.lpFiles = files.empty() ? nullptr : files.data();
    }

    // Session 0 goes with MAPI_NEW_SESSION and MAPI_LOGON_UI, which permits a logon prompt.
    // MAPI_DIALOG lets the person fill in recipients and edit the note before sending.
    result = mapisendmail(0, reinterpret_cast<ULONG_PTR>(parent), &message,
                          MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0);
    lasterror = GetLastError();
  }
  if (result == SUCCESS_SUCCESS) return;
  if (const char* text = resulttext(result)) throw vcl::Exception(text);
  throw vcl::EWin32Error(lasterror);
}
