/*
 * Checks outlookisdefault, which looks for "outlook" in the default value of the mail clients'
 * registry key, in any mix of ASCII case and at any place in the name. A missing key, a missing
 * value or a value that is not text gives false and no exception. The registry is read on each
 * call, so a test can change the value and ask again at once.
 */
#include <gtest/gtest.h>

#include "mail/delivery.h"
#include "mail/mailto.h"
#include "tests/mail/mail_support.h"

namespace {

const char* const mailKey = "Software\\Clients\\Mail";

class OutlookIsDefault : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so this takes hold of the key before the
  // test body changes it.
  testing_support::SavedRegistryKey saved{HKEY_LOCAL_MACHINE, mailKey};
};

struct NameCase {
  const char* name;
  bool outlook;
};

// The word may stand anywhere, as in "MyOutlookClient", but must be whole and unbroken: "outloo"
// and "Out look" do not count.
const NameCase nameCases[] = {
    {"Microsoft Outlook", true},
    {"outlook", true},
    {"OUTLOOK", true},
    {"oUtLoOk Express", true},
    {"MyOutlookClient", true},
    {"outlookoutlook", true},
    {"OUTLOOK\xC4", true},
    {"Native Mail Client", false},
    {"Thunderbird", false},
    {"Out look", false},
    {"outloo", false},
    {"", false},
    // Only A to Z are lowered: these letters lie outside and stay.
    {"\xD6UTLOOK", false},
    {"OUTL\xD6\xD6K", false},
};

TEST_F(OutlookIsDefault, FindsOutlookInTheDefaultClientsName) {
  for (const auto& c : nameCases) {
    testing_support::setRegistryText(HKEY_LOCAL_MACHINE, mailKey, "", c.name);
    EXPECT_EQ(outlookisdefault(), c.outlook) << c.name;
  }
}

TEST_F(OutlookIsDefault, MissingValueGivesFalse) {
  // Written first so that the key surely exists; the false below then comes from the missing value
  // and not from a missing key.
  testing_support::setRegistryText(HKEY_LOCAL_MACHINE, mailKey, "", "Outlook");
  testing_support::removeRegistryValue(HKEY_LOCAL_MACHINE, mailKey, "");
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, MissingKeyGivesFalse) {
  testing_support::removeRegistryKey(HKEY_LOCAL_MACHINE, mailKey);
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, NonTextValueGivesFalse) {
  testing_support::setRegistryDword(HKEY_LOCAL_MACHINE, mailKey, "", 1);
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, ReadsTheRegistryAfreshOnEveryCall) {
  // The counter runs on through the whole program, so the difference is compared and not the
  // total.
  int before = mailtesting::outlooktests();
  testing_support::setRegistryText(HKEY_LOCAL_MACHINE, mailKey, "", "Outlook");
  EXPECT_TRUE(outlookisdefault());
  testing_support::setRegistryText(HKEY_LOCAL_MACHINE, mailKey, "", "Other");
  EXPECT_FALSE(outlookisdefault());
  EXPECT_EQ(mailtesting::outlooktests(), before + 2);
}

}  // namespace
