/*
 * Exercises vcl::TRegistry on a scratch key under HKEY_CURRENT_USER. Values are written with the
 * test helpers or directly through the Windows API, then read back through OpenKey and ReadString.
 * The tests cover text kinds, missing and non-text values, creation of keys and how paths are
 * resolved. The scratch tree is removed before and after each test, so each one starts with no key
 * there.
 */
#include "vcl/registry.h"

#include <gtest/gtest.h>

#include "tests/mail/mail_support.h"

using testing_support::setRegistryDword;
using testing_support::setRegistryText;

namespace {

const char* const testKey = "Software\\CarvelleTests\\Registry";

class Registry : public ::testing::Test {
 protected:
  // Removes the parent of testKey, so keys beside it, such as the second Inner below, go too.
  // Doing it here as well clears what an interrupted run left behind.
  void SetUp() override { testing_support::removeRegistryKey(HKEY_CURRENT_USER, "Software\\CarvelleTests"); }
  void TearDown() override { testing_support::removeRegistryKey(HKEY_CURRENT_USER, "Software\\CarvelleTests"); }
};

TEST_F(Registry, ReadsTextValuesOfTheOpenKey) {
  setRegistryText(HKEY_CURRENT_USER, testKey, "", "Default text");
  setRegistryText(HKEY_CURRENT_USER, testKey, "named", "");
  HKEY key;
  // Opened directly because the next two values need a type and a length chosen by the test.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, testKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char expandable[] = "%TEMP%\\x";
  // sizeof counts the closing zero byte, so 9 bytes are stored for 8 characters.
  RegSetValueExA(key, "expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expandable), sizeof expandable);
  // Stored without its zero byte.
  RegSetValueExA(key, "unended", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
  RegCloseKey(key);

  vcl::TRegistry registry;
  registry.setRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey("\\Software\\CarvelleTests\\Registry", false));
  EXPECT_EQ(registry.ReadString(""), "Default text");
  EXPECT_EQ(registry.ReadString("named"), "");
  // Returned as stored: ReadString does not replace %TEMP% with the folder it names.
  EXPECT_EQ(registry.ReadString("expand"), "%TEMP%\\x");
  EXPECT_EQ(registry.ReadString("unended"), "abc");
  // A missing value reads as empty text, so the result alone does not tell it from "named", which
  // exists and is empty.
  EXPECT_EQ(registry.ReadString("missing"), "");
}

// ReadString raises for a value of the wrong type, unlike a missing one, and the message carries
// the value's name. The default value, named "", raises as well.
TEST_F(Registry, NonTextValueRaisesWithItsName) {
  setRegistryDword(HKEY_CURRENT_USER, testKey, "", 7);
  setRegistryDword(HKEY_CURRENT_USER, testKey, "count", 7);
  vcl::TRegistry registry;
  registry.setRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey("\\Software\\CarvelleTests\\Registry", false));
  try {
    registry.ReadString("count");
    FAIL() << "no exception";
  } catch (const vcl::ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'count'");
  }
  EXPECT_THROW(registry.ReadString(""), vcl::ERegistryException);
}

TEST_F(Registry, OpensWithoutCreatingUnlessAllowed) {
  vcl::TRegistry registry;
  registry.setRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.OpenKey("\\Software\\CarvelleTests\\Registry", false));
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  // With no key open, reading gives empty text and does not raise.
  EXPECT_EQ(registry.ReadString(""), "");
  HKEY key;
  // Asks Windows directly, since a key created by mistake would not show in the false that OpenKey
  // returned.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, testKey, 0, KEY_READ, &key), ERROR_SUCCESS);

  ASSERT_TRUE(registry.OpenKey("\\Software\\CarvelleTests\\Registry", true));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, testKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(Registry, RelativePathsGoUnderTheOpenKey) {
  // Two keys named Inner with different texts, so the text that is read tells which of them was
  // opened.
  setRegistryText(HKEY_CURRENT_USER, "Software\\CarvelleTests\\Registry\\Inner", "", "inner");
  setRegistryText(HKEY_CURRENT_USER, "Software\\CarvelleTests\\Inner", "", "beside");
  vcl::TRegistry registry;
  registry.setRootKey(HKEY_CURRENT_USER);
  // No key is open yet, so a path without a leading backslash starts at the root key here. The
  // next call starts at the key this one opened.
  ASSERT_TRUE(registry.OpenKey("Software\\CarvelleTests\\Registry", false));
  ASSERT_TRUE(registry.OpenKey("Inner", false));
  EXPECT_EQ(registry.ReadString(""), "inner");
  // A leading backslash starts again at the root.
  ASSERT_TRUE(registry.OpenKey("\\Software\\CarvelleTests\\Inner", false));
  EXPECT_EQ(registry.ReadString(""), "beside");
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentKey(), nullptr);
}

}  // namespace
