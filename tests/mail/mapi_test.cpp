/*
 * Drives sendmapimessage against the test's own MAPI32.DLL, which records the message structure it
 * is given and returns a chosen result and last error. The tests read that record for the
 * recipients, attachments and texts, and check which exception each result turns into. Whether
 * Simple MAPI is available is decided once per run from the registry and then remembered, so tests
 * that edit the registry call forgetsimplemapi to have it decided again. Allocation counts show
 * that a send gives back its memory whether it succeeds or raises.
 */
#include <gtest/gtest.h>

#include "mail/delivery.h"
#include "tests/mail/allocations.h"
#include "tests/mail/mail_support.h"
#include "tests/support/testing.h"
#include "vcl/sysutils.h"

namespace {

using mailtests::MapiRecord;

// sendmapimessage with the stand-in MAPI32.DLL beside the test program.
class SimpleMapi : public ::testing::Test {
 protected:
  void answer(unsigned long result, unsigned long lasterror) { mapi.answer(result, lasterror); }

  // The record is cleared before the call, so what comes back belongs to this send alone. An
  // exception from sendmapimessage passes through to the test, which then gets no record.
  MapiRecord send(vcl::TStringList* to, vcl::TStringList* cc, vcl::TStringList* bcc, vcl::TStringList* attach,
                  const std::string& subject = "Vevodod Iderad", const std::string& body = "Body\r\n\r\nEnd") {
    mapi.clear();
    sendmapimessage(parent, to, cc, bcc, attach, subject, body);
    return mapi.record();
  }

  mailtests::MapiStandIn mapi;
  // The handle only has to be passed on unchanged: 0x1234 must arrive as 4660.
  HWND parent = reinterpret_cast<HWND>(0x1234);
};

// Checks the fields that stay the same whatever lists and texts are sent. In the record "-" marks
// a null pointer and "set" a pointer that is given; text() yields no value for an absent string,
// which keeps it apart from an empty one.
void expectMessageFrame(const MapiRecord& r) {
  EXPECT_EQ(r.value("session"), "0");
  EXPECT_EQ(r.value("parent"), std::to_string(0x1234));
  EXPECT_EQ(r.value("flags"), "11");
  EXPECT_EQ(r.value("reserved"), "0");
  EXPECT_EQ(r.value("message.reserved"), "0");
  EXPECT_EQ(r.value("messagetype"), "-");
  EXPECT_EQ(r.value("datereceived"), "-");
  EXPECT_EQ(r.value("conversationid"), "-");
  EXPECT_EQ(r.value("message.flags"), "0");
  // The empty originator: a record with every field zero.
  EXPECT_EQ(r.value("originator"), "set");
  EXPECT_EQ(r.value("originator.reserved"), "0");
  EXPECT_EQ(r.value("originator.class"), "0");
  EXPECT_EQ(r.text("originator.name"), std::nullopt);
  EXPECT_EQ(r.text("originator.address"), std::nullopt);
  EXPECT_EQ(r.value("originator.eidsize"), "0");
  EXPECT_EQ(r.value("originator.entryid"), "-");
}

TEST_F(SimpleMapi, NoRecipientsAndOneAttachment) {
  vcl::TStringList to, cc, bcc, attach;
  // The space, "#", "&" and "%" must arrive as they are: this path travels in a structure and not
  // in an address, so nothing in it is escaped.
  attach.Add("C:\\My Puzzles\\cat #1 & 50%.exe");
  MapiRecord r = send(&to, &cc, &bcc, &attach);
  expectMessageFrame(r);
  EXPECT_EQ(r.text("subject"), "Vevodod Iderad");
  EXPECT_EQ(r.text("body"), "Body\r\n\r\nEnd");
  EXPECT_EQ(r.value("recipcount"), "0");
  EXPECT_EQ(r.value("recips"), "-");
  EXPECT_EQ(r.value("filecount"), "1");
  EXPECT_EQ(r.value("files"), "set");
  EXPECT_EQ(r.value("file0.reserved"), "0");
  EXPECT_EQ(r.value("file0.flags"), "0");
  // All 32 bits set, which is -1 read as an unsigned number.
  EXPECT_EQ(r.value("file0.position"), "4294967295");
  EXPECT_EQ(r.text("file0.path"), "C:\\My Puzzles\\cat #1 & 50%.exe");
  EXPECT_EQ(r.value("file0.filename"), "-");
  EXPECT_EQ(r.value("file0.filetype"), "-");
  EXPECT_FALSE(r.has("file1.path"));
}

TEST_F(SimpleMapi, AbsentAndEmptyListsGiveNoRecords) {
  vcl::TStringList empty;
  // A null list and an empty one must look the same to MAPI: a count of 0 together with a null
  // array pointer, not a pointer to an array of no records.
  for (vcl::TStringList* attach : {static_cast<vcl::TStringList*>(nullptr), &empty}) {
    MapiRecord r = send(nullptr, nullptr, nullptr, attach, "", "");
    expectMessageFrame(r);
    // Empty texts are handed over as texts, not as absent ones.
    EXPECT_EQ(r.text("subject"), "");
    EXPECT_EQ(r.text("body"), "");
    EXPECT_EQ(r.value("recipcount"), "0");
    EXPECT_EQ(r.value("recips"), "-");
    EXPECT_EQ(r.value("filecount"), "0");
    EXPECT_EQ(r.value("files"), "-");
  }
}

TEST_F(SimpleMapi, RecipientsInListOrderWithSmtpAddresses) {
  vcl::TStringList to, cc, bcc;
  cc.Add("ann@example.com");
  cc.Add("bob@example.com");
  MapiRecord r = send(&to, &cc, &bcc, nullptr);
  EXPECT_EQ(r.value("recipcount"), "2");
  const char* names[] = {"ann@example.com", "bob@example.com"};
  for (int i = 0; i < 2; ++i) {
    std::string p = "recip" + std::to_string(i);
    EXPECT_EQ(r.value(p + ".reserved"), "0");
    EXPECT_EQ(r.value(p + ".class"), "2");
    EXPECT_EQ(r.text(p + ".name"), names[i]);
    EXPECT_EQ(r.text(p + ".address"), std::string("SMTP:") + names[i]);
    EXPECT_EQ(r.value(p + ".eidsize"), "0");
    EXPECT_EQ(r.value(p + ".entryid"), "-");
  }
  EXPECT_FALSE(r.has("recip2.class"));
}

TEST_F(SimpleMapi, ToThenCcThenBcc) {
  // The class tells which list a recipient came from: 1 for to, 2 for cc, 3 for bcc. The null cc
  // list leaves no gap, so b1 follows t directly as recip1.
  vcl::TStringList to, bcc;
  to.Add("t");
  bcc.Add("b1");
  bcc.Add("b2");
  MapiRecord r = send(&to, nullptr, &bcc, nullptr);
  EXPECT_EQ(r.value("recipcount"), "3");
  EXPECT_EQ(r.value("recip0.class"), "1");
  EXPECT_EQ(r.text("recip0.address"), "SMTP:t");
  EXPECT_EQ(r.value("recip1.class"), "3");
  EXPECT_EQ(r.text("recip1.name"), "b1");
  EXPECT_EQ(r.value("recip2.class"), "3");
  EXPECT_EQ(r.text("recip2.name"), "b2");
}

struct ResultCase {
  unsigned long result;
  const char* text;
};

// Results with a text of their own. A nonzero result that is not listed here, such as 4 or 13,
// raises the last system error instead, as OtherResultsRaiseTheLastSystemError checks.
const ResultCase resultCases[] = {
    {1, "The user canceled one of the dialog boxes; no message was sent."},
    {2, "One or more unspecified errors occurred; no message was sent."},
    {3, "There was no default logon, and the user failed to log on successfully when the logon dialog box was "
        "displayed. No message was sent."},
    {5, "There was insufficient memory to proceed. No message was sent."},
    {9, "There were too many file attachments; no message was sent."},
    {10, "There were too many recipients; no message was sent."},
    {11, "The specified attachment was not found. No message was sent."},
    {12, "The specified attachment could not be open; no message was sent."},
    {14, "A recipient did not appear in the address list; no message was sent."},
    {15, "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent."},
    {18, "The text in the message was too large to sent; the message was not sent."},
    {21, "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not set. "
         "No message was sent."},
};

TEST_F(SimpleMapi, SuccessReturns) {
  vcl::TStringList attach;
  attach.Add("C:\\p.exe");
  EXPECT_NO_THROW(send(nullptr, nullptr, nullptr, &attach));
}

TEST_F(SimpleMapi, ResultsRaiseTheirFixedTexts) {
  for (const auto& c : resultCases) {
    // A last error is planted as well, to show that these results ignore it and keep their fixed
    // text.
    answer(c.result, 5);
    vcl::TStringList cc;
    cc.Add("x@example.com");
    try {
      sendmapimessage(parent, nullptr, &cc, nullptr, nullptr, "s", "b");
      ADD_FAILURE() << "result " << c.result << " raised nothing";
    } catch (const vcl::EWin32Error&) {
      // EWin32Error is itself a vcl::Exception, so its handler has to come first; after the
      // general one it would never be reached.
      ADD_FAILURE() << "result " << c.result << " raised a system error";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.Message(), c.text) << c.result;
    }
  }
}

TEST_F(SimpleMapi, OtherResultsRaiseTheLastSystemError) {
  // Numbers between the listed results, just past them and far beyond them all take the same path,
  // so the last error decides the exception and the result number does not.
  for (unsigned long result : {4ul, 6ul, 13ul, 22ul, 26ul, 1000ul}) {
    answer(result, ERROR_ACCESS_DENIED);
    try {
      sendmapimessage(parent, nullptr, nullptr, nullptr, nullptr, "s", "b");
      ADD_FAILURE() << "result " << result << " raised nothing";
    } catch (const vcl::EWin32Error& e) {
      EXPECT_EQ(e.ErrorCode(), static_cast<unsigned long>(ERROR_ACCESS_DENIED)) << result;
      EXPECT_EQ(e.Message(), "Win32 Error.  Code: 5.\n" + vcl::SysErrorMessage(ERROR_ACCESS_DENIED)) << result;
    }
  }
  // With a last error of 0 there is no system text to look up, so the message is a fixed sentence
  // without a code.
  answer(22, 0);
  try {
    sendmapimessage(parent, nullptr, nullptr, nullptr, nullptr, "s", "b");
    ADD_FAILURE() << "result 22 raised nothing";
  } catch (const vcl::EWin32Error& e) {
    EXPECT_EQ(e.ErrorCode(), 0u);
    EXPECT_EQ(e.Message(), "A Win32 API function failed");
  }
}

// Whatever Simple MAPI answers, the call's records and recipient texts are
// all given back.
TEST_F(SimpleMapi, LeavesNothingAllocated) {
  vcl::TStringList to, cc, bcc, attach;
  // Long enough to need heap memory. A short text could sit inside the string object itself, and a
  // leaked copy of it would not show in the count.
  to.Add("a long recipient name that no string keeps in place@example.com");
  cc.Add("c@example.com");
  cc.Add("d@example.com");
  bcc.Add("b@example.com");
  attach.Add("C:\\out\\puzzle.exe");
  const std::string subject = "Vevodod Iderad";
  const std::string body(300, 'x');
  // A first send outside the measurement. It settles Simple MAPI and loads the DLL, and whatever
  // that keeps for the rest of the run would otherwise be counted as a leak.
  send(&to, &cc, &bcc, &attach);
  // One success, two results with fixed texts and one that raises the system error, so each way
  // out of sendmapimessage is measured.
  for (unsigned long result : {0ul, 1ul, 11ul, 4ul}) {
    answer(result, 5);
    // Taken after answer(), so memory used to set up the answer is not charged to the send.
    long before = liveallocations();
    try {
      sendmapimessage(parent, &to, &cc, &bcc, &attach, subject, body);
    } catch (const vcl::Exception&) {
    }
    // Compared after the handler has ended, when the exception object and its message are gone
    // too.
    EXPECT_EQ(liveallocations(), before) << "result " << result;
  }
}

// Without Simple MAPI declared, every send gives the user-abort result at
// once: MAPI32.DLL is never called.
TEST_F(SimpleMapi, UndeclaredSimpleMapiRaisesUserAbortAtOnce) {
  const char* const subsystem = "Software\\Microsoft\\Windows Messaging Subsystem";
  testing_support::SavedRegistryKey saved(HKEY_LOCAL_MACHINE, subsystem);
  // Three ways of not declaring it: the value missing, the value present but "0", and the whole
  // key missing. The second round writes the value again after the first removed it.
  for (int declared = 0; declared < 3; ++declared) {
    if (declared == 0) testing_support::removeRegistryValue(HKEY_LOCAL_MACHINE, subsystem, "MAPI");
    if (declared == 1) testing_support::setRegistryText(HKEY_LOCAL_MACHINE, subsystem, "MAPI", "0");
    if (declared == 2) testing_support::removeRegistryKey(HKEY_LOCAL_MACHINE, subsystem);
    // Without this the decision of an earlier send would stand, and the registry edit just made
    // would have no effect.
    mailtesting::forgetsimplemapi();
    mapi.clear();
    try {
      sendmapimessage(parent, nullptr, nullptr, nullptr, nullptr, "s", "b");
      ADD_FAILURE() << "nothing raised";
    } catch (const vcl::Exception& e) {
      // The same text as for MAPI result 1, so a caller cannot tell a missing Simple MAPI from a
      // person who cancelled.
      EXPECT_EQ(e.Message(), "The user canceled one of the dialog boxes; no message was sent.");
    }
    EXPECT_FALSE(mapi.called());
  }
}

// Settled once: declaring Simple MAPI later in the run changes nothing,
// and withdrawing it later does not stop a loaded MAPI32.DLL.
TEST_F(SimpleMapi, SettledAtTheFirstSend) {
  const char* const subsystem = "Software\\Microsoft\\Windows Messaging Subsystem";
  testing_support::SavedRegistryKey saved(HKEY_LOCAL_MACHINE, subsystem);
  testing_support::setRegistryText(HKEY_LOCAL_MACHINE, subsystem, "MAPI", "1");
  // The value is "1" while this send runs. The next one must still work after the value has been
  // removed, because the registry is not consulted again.
  send(nullptr, nullptr, nullptr, nullptr);
  testing_support::removeRegistryValue(HKEY_LOCAL_MACHINE, subsystem, "MAPI");
  EXPECT_NO_THROW(send(nullptr, nullptr, nullptr, nullptr));

  // The reverse order starts here: the value is missing when the question is decided afresh, so
  // the answer is no.
  mailtesting::forgetsimplemapi();
  mapi.clear();
  EXPECT_THROW(sendmapimessage(parent, nullptr, nullptr, nullptr, nullptr, "s", "b"), vcl::Exception);
  testing_support::setRegistryText(HKEY_LOCAL_MACHINE, subsystem, "MAPI", "1");
  // Declared by now, but forgetsimplemapi was not called in between, so the refusal still holds
  // and the DLL stays uncalled.
  EXPECT_THROW(sendmapimessage(parent, nullptr, nullptr, nullptr, nullptr, "s", "b"), vcl::Exception);
  EXPECT_FALSE(mapi.called());
}

}  // namespace
