#include <gtest/gtest.h>

#include "mail/delivery.h"
#include "mail/mailto.h"
#include "tests/mail/mail_support.h"

namespace {

const char* const mailKey = "Software\\Clients\\Mail";

class OutlookIsDefault : public ::testing::Test {
 protected:
  mailtests::SavedKey saved{HKEY_LOCAL_MACHINE, mailKey};
};

struct NameCase {
  const char* name;
  bool outlook;
};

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
    mailtests::setText(HKEY_LOCAL_MACHINE, mailKey, "", c.name);
    EXPECT_EQ(outlookisdefault(), c.outlook) << c.name;
  }
}

TEST_F(OutlookIsDefault, MissingValueGivesFalse) {
  mailtests::setText(HKEY_LOCAL_MACHINE, mailKey, "", "Outlook");
  mailtests::deleteValue(HKEY_LOCAL_MACHINE, mailKey, "");
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, MissingKeyGivesFalse) {
  mailtests::deleteKey(HKEY_LOCAL_MACHINE, mailKey);
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, NonTextValueGivesFalse) {
  mailtests::setDword(HKEY_LOCAL_MACHINE, mailKey, "", 1);
  EXPECT_FALSE(outlookisdefault());
}

TEST_F(OutlookIsDefault, ReadsTheRegistryAfreshOnEveryCall) {
  int before = mailtesting::outlooktests();
  mailtests::setText(HKEY_LOCAL_MACHINE, mailKey, "", "Outlook");
  EXPECT_TRUE(outlookisdefault());
  mailtests::setText(HKEY_LOCAL_MACHINE, mailKey, "", "Other");
  EXPECT_FALSE(outlookisdefault());
  EXPECT_EQ(mailtesting::outlooktests(), before + 2);
}

}  // namespace
