/*
 * Checks the subject, body and branch that composefriendmessage chooses, with a scripted answer in
 * place of the real mail-client test. A web page takes its branch without asking. Otherwise the
 * test is asked twice: the first answer picks the paragraph break and the second picks the Outlook
 * or the other-client text. The expected bodies are put together from head() and the two breaks,
 * and their lengths are checked as well.
 */
#include "mail/message.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/mail/message_texts.h"

namespace {

using mailtests::crlf2;
using mailtests::head;
using mailtests::pct2;

// Answers the mail-client test from a script and counts the questions.
struct ScriptedTest {
  // Used from the front, one answer for each question.
  std::deque<bool> answers;
  int asked = 0;
  // The returned function holds a pointer to this object, so the object has to outlive it and stay
  // where it is.
  std::function<bool()> fn() {
    return [this] {
      ++asked;
      EXPECT_FALSE(answers.empty()) << "asked more often than scripted";
      // front() on an empty deque is undefined, so a question too many is reported as a failure
      // and then answered with false.
      if (answers.empty()) return false;
      bool a = answers.front();
      answers.pop_front();
      return a;
    };
  }
};

TEST(FriendMessage, WebPageNeverAsksAndTakesMailto) {
  ScriptedTest test;
  FriendMessage m = composefriendmessage(true, test.fn(), "C:\\out\\cat.exe");
  EXPECT_EQ(test.asked, 0);
  EXPECT_EQ(m.branch, FriendBranch::Page);
  EXPECT_EQ(m.subject, "Vevodod Iderad");
  EXPECT_EQ(m.body, head(pct2) +
                        "3. Include a link to your web page. Just write the URL (web page address) in your note. "
                        "Or, make a Windows-based version of this puzzle, which can be attached to E-mail.");
  EXPECT_EQ(m.body.size(), 373u);
  EXPECT_EQ(m.body.find("cat.exe"), std::string::npos);
}

TEST(FriendMessage, OutlookAsksTwiceAndUsesLineBreaks) {
  ScriptedTest test{{true, true}};
  FriendMessage m = composefriendmessage(false, test.fn(), "C:\\out\\cat.exe");
  EXPECT_EQ(test.asked, 2);
  EXPECT_EQ(m.branch, FriendBranch::Outlook);
  EXPECT_EQ(m.subject, "Vevodod Iderad");
  EXPECT_EQ(m.body, head(crlf2) + "Note: The puzzle is already attached to this E-mail message.");
  // head() has 168 characters of text and three breaks. With the 4-character break that is 180,
  // and the note adds 60.
  EXPECT_EQ(m.body.size(), 240u);
}

TEST(FriendMessage, OtherClientNamesThePuzzle) {
  ScriptedTest test{{false, false}};
  const std::string exefile = "C:\\My Puzzles\\cat.exe";
  FriendMessage m = composefriendmessage(false, test.fn(), exefile);
  EXPECT_EQ(test.asked, 2);
  EXPECT_EQ(m.branch, FriendBranch::OtherClient);
  EXPECT_EQ(m.subject, "Vevodod Iderad");
  EXPECT_EQ(m.body, head(pct2) + "4. Attach " + exefile + " to this message." + pct2 +
                        "(In most E-Mail programs, you can click a paperclip icon to attach files.)");
  // 317 is everything but the path: 204 for head() with 12-character breaks, 27 around the path,
  // one more break of 12, and 74 for the last sentence.
  EXPECT_EQ(m.body.size(), 317u + exefile.size());
}

// The body of this branch travels in a mailto: address: "#" would end it,
// "&" start another field, "%" start an escape.
TEST(FriendMessage, OtherClientEscapesTheAddressBreakingCharactersOfThePath) {
  ScriptedTest test{{false, false}};
  FriendMessage m = composefriendmessage(false, test.fn(), "C:\\Tom & Jerry\\#1 100%.exe");
  const std::string piece = "C:\\Tom %26 Jerry\\%231 100%25.exe";
  EXPECT_NE(m.body.find("4. Attach " + piece + " to this message."), std::string::npos) << m.body;
  // Three characters are escaped and each grows from one to three, so the piece is 6 longer than
  // the path.
  EXPECT_EQ(m.body.size(), 317u + piece.size());
  EXPECT_EQ(m.subject, "Vevodod Iderad");
}

TEST(FriendMessage, EachTestAnswersItsOwnQuestion) {
  // First answer: the break; second: the branch.
  ScriptedTest yesNo{{true, false}};
  FriendMessage m = composefriendmessage(false, yesNo.fn(), "x.exe");
  EXPECT_EQ(m.branch, FriendBranch::OtherClient);
  EXPECT_EQ(m.body, head(crlf2) + "4. Attach x.exe to this message." + crlf2 +
                        "(In most E-Mail programs, you can click a paperclip icon to attach files.)");

  ScriptedTest noYes{{false, true}};
  m = composefriendmessage(false, noYes.fn(), "x.exe");
  EXPECT_EQ(m.branch, FriendBranch::Outlook);
  EXPECT_EQ(m.body, head(pct2) + "Note: The puzzle is already attached to this E-mail message.");
}

struct EscapeCase {
  const char* text;
  const char* escaped;
};

// "%41&#" shows that each character is escaped once: "%" gives "%25", while the "%" of the new
// "%26" is not escaped again. An existing "%41" counts as plain text, not as an escape to keep.
const EscapeCase escapeCases[] = {
    {"", ""},
    {"C:\\a b\\c.exe", "C:\\a b\\c.exe"},
    {"%", "%25"},
    {"#", "%23"},
    {"&", "%26"},
    {"%41&#", "%2541%26%23"},
    {"?=+;\xE9", "?=+;\xE9"},
};

TEST(FriendMessage, MailtoEscapeTouchesOnlyPercentHashAndAmpersand) {
  for (const auto& c : escapeCases) EXPECT_EQ(mailtoescape(c.text), c.escaped) << c.text;
}

}  // namespace
