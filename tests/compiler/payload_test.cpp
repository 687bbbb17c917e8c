// The payload's byte layouts and its web address test, without any
// file: pure, so these run natively under the sanitizers too.
#include "compiler/payload.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each end is tried with the first value beyond it: 0 and maxoffset fit, -1 and maxoffset + 1 do
// not.
TEST(Offsets, FitInSigned32Bits) {
  EXPECT_TRUE(offsetfits(0));
  EXPECT_TRUE(offsetfits(maxoffset));
  EXPECT_FALSE(offsetfits(maxoffset + 1));
  EXPECT_FALSE(offsetfits(-1));
}

// One length byte, 255 name bytes and two four-byte numbers make 264. In two's complement -2 is FE
// FF FF FF, and decoding must bring the sign back.
TEST(MapRecord, Is264LittleEndianBytesWithTheNameCutTo255) {
  MapRecord record{std::string(300, 'n'), 0x01020304, -2};
  MapBytes bytes = encodemaprecord(record);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[255], 'n');
  EXPECT_EQ((Bytes(bytes.begin() + 256, bytes.end())), (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
  MapRecord back = decodemaprecord(bytes);
  EXPECT_EQ(back.name, std::string(255, 'n'));
  EXPECT_EQ(back.start, 0x01020304);
  EXPECT_EQ(back.finish, -2);
}

// The nine characters fill bytes 1 to 9, so the zeros start at byte 10.
TEST(MapRecord, NameBytesPastItsLengthAreZero) {
  MapBytes bytes = encodemaprecord({"C:\\a.html", 7, 9});
  EXPECT_EQ(bytes[0], 9);
  for (std::size_t i = 10; i < maprecordstart; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// Names are not padded here, so an entry takes 9 bytes plus its name: 11 for "ab", 9 for an empty
// name.
TEST(DirectoryEntry, IsLengthNameStartFinish) {
  EXPECT_EQ(encodedirectoryentry({"ab", 0x100, 0x7FFFFFFF}),
            (Bytes{2, 'a', 'b', 0x00, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(encodedirectoryentry({"", 0, 0}), (Bytes(9, 0)));
  Bytes longest = encodedirectoryentry({std::string(256, 'x'), 1, 2});
  ASSERT_EQ(longest.size(), 9u + 255u);
  EXPECT_EQ(longest[0], 255);
}

// The refused texts include near misses, such as one slash for two.
TEST(WebAddress, NamedAnywhereWithoutRegardToCase) {
  for (const char* text : {"http://example.com", "HTTPS://x", "see www.example.com", "Www."})
    EXPECT_TRUE(namesawebaddress(text)) << text;
  for (const char* text : {"", "C:\\pics\\closing.jpg", "http:/x", "ww.x", "https:"})
    EXPECT_FALSE(namesawebaddress(text)) << text;
}

}  // namespace
