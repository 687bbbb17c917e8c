/*
 * Runs tellfriend on the real main window and follows the message to where it is delivered. A web
 * page target goes out as a mailto: address whatever the mail client is. A Windows or Both target
 * goes through Simple MAPI with the puzzle attached when Outlook is the default client, and
 * otherwise as a mailto: address that names the file. Every test shares the one window, so each
 * selects its own target first. After a delivery, successful or not, the window's recipient and
 * attachment lists must be null.
 */
#include <gtest/gtest.h>

#include "mail/delivery.h"
#include "maker/pfform.h"
#include "maker/program.h"
#include "tests/mail/allocations.h"
#include "tests/mail/mail_support.h"
#include "vcl/app.h"

namespace {

const char* const mailKey = "Software\\Clients\\Mail";
using mailtests::crlf2;
using mailtests::head;
using mailtests::pct2;

// Built during static initialization from pct2, and outlookBody below from crlf2. That works
// because the included header defines both breaks earlier in this source file.
const std::string pageBody =
    head(pct2) +
    "3. Include a link to your web page. Just write the URL (web page address) in your note. "
    "Or, make a Windows-based version of this puzzle, which can be attached to E-mail.";
const std::string outlookBody = head(crlf2) + "Note: The puzzle is already attached to this E-mail message.";

// The piece is the path as it should appear in the address, so the caller passes it already
// escaped.
std::string otherBody(const std::string& piece) {
  return head(pct2) + "4. Attach " + piece + " to this message." + pct2 +
         "(In most E-Mail programs, you can click a paperclip icon to attach files.)";
}

// Send To A Friend on the program's own main window, with the default mail
// client named in the registry, mailto: going to the recorder and Simple
// MAPI to the stand-in MAPI32.DLL.
class TellFriend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program is created once per process. Googletest can run this function again when tests
    // are repeated, and the flag prevents a second creation.
    static bool created = false;
    if (!created) createprogram();
    created = true;
  }

  // Stops the test here if there is no main window; the test bodies use pfmain without checking
  // it.
  void SetUp() override { ASSERT_NE(pfmain, nullptr); }

  void client(const std::string& name) { testing_support::setRegistryText(HKEY_LOCAL_MACHINE, mailKey, "", name); }

  // Null pointers are expected, not just empty lists, so nothing from one message can reach the
  // next.
  void expectListsReleased() {
    EXPECT_EQ(pfmain->tolist, nullptr);
    EXPECT_EQ(pfmain->cclist, nullptr);
    EXPECT_EQ(pfmain->bcclist, nullptr);
    EXPECT_EQ(pfmain->attachlist, nullptr);
  }

  testing_support::SavedRegistryKey saved{HKEY_LOCAL_MACHINE, mailKey};
  mailtests::MailtoRecorder recorder;
  mailtests::MapiStandIn mapi;
};

TEST_F(TellFriend, WebPageGoesByMailtoWithoutAskingForTheClient) {
  // Outlook is named on purpose: the message still goes by mailto:, so the web page target decides
  // before the client matters.
  client("Microsoft Outlook");
  pfmain->webbutton.setChecked(true);
  int tests = mailtesting::outlooktests();
  pfmain->tellfriend("C:\\out\\cat.exe");
  // Unchanged, so the registry was not even asked.
  EXPECT_EQ(mailtesting::outlooktests(), tests);
  EXPECT_EQ(recorder.address(), "mailto:?subject=Vevodod Iderad&body=" + pageBody);
  EXPECT_EQ(pageBody.size(), 373u);
  EXPECT_FALSE(mapi.called());
  expectListsReleased();
}

TEST_F(TellFriend, OutlookGetsThePuzzleAttachedBySimpleMapi) {
  // A Both build counts as a Windows puzzle here, since it too has a program file to attach.
  for (auto* target : {&pfmain->windowsbutton, &pfmain->bothbutton}) {
    client("Microsoft Outlook");
    target->setChecked(true);
    mapi.clear();
    int tests = mailtesting::outlooktests();
    pfmain->tellfriend("C:\\My Puzzles\\cat #1.exe");
    // Two questions per message: one for the paragraph break and one for the branch.
    EXPECT_EQ(mailtesting::outlooktests(), tests + 2) << target->Name();
    ASSERT_TRUE(mapi.called()) << target->Name();
    mailtests::MapiRecord r = mapi.record();
    // The dialog's parent is the handle of the application object, not that of the main form.
    EXPECT_EQ(r.value("parent"), std::to_string(reinterpret_cast<ULONG_PTR>(vcl::Application.Handle())));
    EXPECT_EQ(r.value("flags"), "11");
    EXPECT_EQ(r.text("subject"), "Vevodod Iderad");
    EXPECT_EQ(r.text("body"), outlookBody);
    EXPECT_EQ(outlookBody.size(), 240u);
    EXPECT_EQ(r.value("recipcount"), "0");
    EXPECT_EQ(r.value("filecount"), "1");
    // The "#" stays as it is; only the branch that puts the path into an address escapes it.
    EXPECT_EQ(r.text("file0.path"), "C:\\My Puzzles\\cat #1.exe");
    EXPECT_EQ(r.value("file0.position"), "4294967295");
    // The two routes exclude each other, so no address may have been opened besides the MAPI
    // message.
    EXPECT_FALSE(recorder.address(200));
    expectListsReleased();
  }
}

TEST_F(TellFriend, OtherClientNamesThePuzzleInAMailtoAddress) {
  for (auto* target : {&pfmain->windowsbutton, &pfmain->bothbutton}) {
    client("Native Mail Client");
    target->setChecked(true);
    recorder.clear();
    int tests = mailtesting::outlooktests();
    const std::string exefile = "C:\\Puzzles\\Tom & Jerry #2 100%.exe";
    pfmain->tellfriend(exefile);
    EXPECT_EQ(mailtesting::outlooktests(), tests + 2) << target->Name();
    // "&", "#" and "%" become %26, %23 and %25. Each adds two characters, which makes the 6 in the
    // length check.
    const std::string body = otherBody("C:\\Puzzles\\Tom %26 Jerry %232 100%25.exe");
    EXPECT_EQ(body.size(), 317u + exefile.size() + 6);
    EXPECT_EQ(recorder.address(), "mailto:?subject=Vevodod Iderad&body=" + body) << target->Name();
    EXPECT_FALSE(mapi.called());
    expectListsReleased();
  }
}

TEST_F(TellFriend, NoClientRecordedCountsAsAnotherClient) {
  // With no key outlookisdefault gives false, which leads to the mailto: text that names the file.
  testing_support::removeRegistryKey(HKEY_LOCAL_MACHINE, mailKey);
  pfmain->windowsbutton.setChecked(true);
  pfmain->tellfriend("C:\\a.exe");
  EXPECT_EQ(recorder.address(), "mailto:?subject=Vevodod Iderad&body=" + otherBody("C:\\a.exe"));
  EXPECT_EQ(otherBody("C:\\a.exe").size(), 317u + 8);
}

TEST_F(TellFriend, EachSendAttachesThePuzzleOnce) {
  client("Outlook");
  pfmain->bothbutton.setChecked(true);
  // Two sends in a row: if the first path stayed in the attachment list, the second message would
  // carry two files.
  for (const char* exefile : {"C:\\first.exe", "C:\\second.exe"}) {
    mapi.clear();
    pfmain->tellfriend(exefile);
    mailtests::MapiRecord r = mapi.record();
    EXPECT_EQ(r.value("filecount"), "1");
    EXPECT_EQ(r.text("file0.path"), exefile);
    EXPECT_FALSE(r.has("file1.path"));
  }
}

TEST_F(TellFriend, ListsAreReleasedWhenDeliveryRaises) {
  client("Outlook");
  pfmain->windowsbutton.setChecked(true);
  const std::string exefile = "C:\\missing\\puzzle.exe";
  // This one succeeds and is not measured. What is allocated once, when Simple MAPI is settled and
  // its DLL loaded, must not be counted below.
  pfmain->tellfriend(exefile);  // Simple MAPI settled and loaded
  // 1 and 11 raise fixed texts and 4 raises the last system error, so both kinds of exception pass
  // through tellfriend.
  for (unsigned long result : {1ul, 11ul, 4ul}) {
    mapi.answer(result, 5);
    long before = liveallocations();
    // Set in the handler and checked after it, so a delivery that wrongly succeeds is noticed and
    // the exception is gone before memory is counted.
    bool raised = false;
    try {
      pfmain->tellfriend(exefile);
    } catch (const vcl::Exception&) {
      raised = true;
    }
    EXPECT_TRUE(raised) << result;
    EXPECT_EQ(liveallocations(), before) << result;
    expectListsReleased();
  }
}

}  // namespace
