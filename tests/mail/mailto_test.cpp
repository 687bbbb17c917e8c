#include <gtest/gtest.h>

#include "mail/delivery.h"
#include "tests/mail/mail_support.h"
#include "tests/support/testing.h"

namespace {

// mailto: handed by the shell to the stand-in recorder, which writes its
// command line to the file named in CARVELLE_RECORD.
class MailtoAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = testing_support::fixture("standin_recorder.exe");
    ASSERT_TRUE(testing_support::exists(recorder)) << recorder;
    mailtests::deleteKey(HKEY_CLASSES_ROOT, "mailto");
    mailtests::setText(HKEY_CLASSES_ROOT, "mailto", "", "URL:MailTo Protocol");
    mailtests::setText(HKEY_CLASSES_ROOT, "mailto", "URL Protocol", "");
    mailtests::setText(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", "", "\"" + recorder + "\" \"%1\"");
    mailtests::setEnv("CARVELLE_RECORD", record().c_str());
  }
  void TearDown() override { mailtests::setEnv("CARVELLE_RECORD", nullptr); }

  std::string record() const { return folder / "command.txt"; }

  // The address as the program started for it received it.
  std::string opened(const std::string& subject, const std::string& body) {
    DeleteFileA(record().c_str());
    openmailto(nullptr, subject, body);
    auto line = mailtests::waitForFile(record());
    if (!line) {
      ADD_FAILURE() << "the recorder was not started";
      return "";
    }
    std::string head = "\"" + recorder + "\" \"";
    if (line->compare(0, head.size(), head) != 0 || line->back() != '"') {
      ADD_FAILURE() << "unexpected command line: " << *line;
      return "";
    }
    return line->substr(head.size(), line->size() - head.size() - 1);
  }

  mailtests::SavedKey saved{HKEY_CLASSES_ROOT, "mailto"};
  testing_support::TempFolder folder;
  std::string recorder;
};

struct AddressCase {
  const char* subject;
  const char* body;
  const char* address;
};

const AddressCase addressCases[] = {
    {"", "", "mailto:?subject=&body="},
    {"Vevodod Iderad", "Instructions:%0D%0A%0D%0A1. Select",
     "mailto:?subject=Vevodod Iderad&body=Instructions:%0D%0A%0D%0A1. Select"},
    {"a&b", "c&d=e", "mailto:?subject=a&b&body=c&d=e"},
    {"No #1", "see #2", "mailto:?subject=No #1&body=see #2"},
    {"100%", "50% off %41", "mailto:?subject=100%&body=50% off %41"},
    {"?", "C:\\My Puzzles\\cat.exe", "mailto:?subject=?&body=C:\\My Puzzles\\cat.exe"},
};

TEST_F(MailtoAddress, ReachesTheMailProgramUnencoded) {
  for (const auto& c : addressCases) EXPECT_EQ(opened(c.subject, c.body), c.address) << c.address;
}

TEST_F(MailtoAddress, KeepsEscapesWrittenByTheCaller) {
  std::string address = opened("", "%0D%0A%0D%0A");
  EXPECT_EQ(address, "mailto:?subject=&body=%0D%0A%0D%0A");
  EXPECT_EQ(address.size() - address.find("body=") - 5, 12u);
}

TEST_F(MailtoAddress, ReturnsWhenNoProgramTakesMailto) {
  mailtests::deleteKey(HKEY_CLASSES_ROOT, "mailto");
  DeleteFileA(record().c_str());
  openmailto(nullptr, "Vevodod Iderad", "body");
  EXPECT_FALSE(mailtests::waitForFile(record(), 500));
}

}  // namespace
