#include <gtest/gtest.h>

#include "mail/mailto.h"
#include "tests/mail/mail_support.h"

namespace {

// mailto: handed by the shell to the stand-in recorder.
class MailtoAddress : public ::testing::Test {
 protected:
  // The address as the program started for it received it.
  std::string opened(const std::string& subject, const std::string& body) {
    recorder.clear();
    sendbymailto(nullptr, subject, body);
    auto address = recorder.address();
    if (!address) ADD_FAILURE() << "the recorder was not started";
    return address.value_or("");
  }

  mailtests::MailtoRecorder recorder;
};

struct AddressCase {
  const char* subject;
  const char* body;
  const char* address;
};

// Plain joining is expected: "a&b" with "c&d=e" gives subject=a&b&body=c&d=e, so any escaping has
// to be done before openmailto is called.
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
  // The address has 34 characters and "body=" starts at 17, so 34 - 17 - 5 leaves the 12
  // characters of the four escapes.
  EXPECT_EQ(address.size() - address.find("body=") - 5, 12u);
}

TEST_F(MailtoAddress, ReturnsWhenNoProgramTakesMailto) {
  testing_support::removeRegistryKey(HKEY_CLASSES_ROOT, "mailto");
  sendbymailto(nullptr, "Vevodod Iderad", "body");
  EXPECT_FALSE(recorder.address(500));
}

}  // namespace
