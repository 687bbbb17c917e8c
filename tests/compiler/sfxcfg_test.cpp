/*
 * Checks the bytes that TSFXConfig builds from its settings. A block is the signature MPU, a flags
 * byte, the string lengths, the five strings in the same order and a two-byte total that counts
 * itself. The lengths take one byte each, except two for InfoText, and numbers are stored low byte
 * first. Setting a field does not touch the block; only BuildConfigBlock replaces it, and a
 * refused build must leave the earlier one in place.
 */
#include "compiler/sfxcfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the block, so the result can still be compared after a later build replaces the original.
Bytes blockOf(const TSFXConfig& config) {
  return Bytes(config.ConfigBlock.get(), config.ConfigBlock.get() + config.ConfigBlockSize);
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The settings of every Windows puzzle.
void setPuzzleSettings(TSFXConfig& config) {
  config.UserCanDisableCmdLine = false;
  config.UserCanChooseFiles = false;
  config.UserCanChangeOverwrite = false;
  config.OverwriteMode = omAlways;
  config.AutoExtract = true;
  config.Caption = "";
  config.DefaultPath = "";
  config.CmdLine = "puzzle.exe";
  config.InfoText = "";
  config.InfoTitle = "";
}

TEST(SfxConfig, StartsWithTheDefaultsAndNoBlock) {
  TSFXConfig config;
  EXPECT_EQ(config.Owner(), nullptr);
  EXPECT_FALSE(config.UserCanDisableCmdLine);
  EXPECT_FALSE(config.UserCanChooseFiles);
  EXPECT_FALSE(config.UserCanChangeOverwrite);
  EXPECT_FALSE(config.AutoExtract);
  EXPECT_EQ(config.OverwriteMode, omAlways);
  // The caption is not empty at first, so tests that count only their own strings clear it.
  EXPECT_EQ(config.Caption, "Carvelle Self-Extracting Files");
  EXPECT_EQ(config.DefaultPath, "");
  EXPECT_EQ(config.CmdLine, "");
  EXPECT_EQ(config.InfoText, "");
  EXPECT_EQ(config.InfoTitle, "");
  EXPECT_EQ(config.ConfigBlock, nullptr);
  EXPECT_EQ(config.ConfigBlockSize, 0);
  EXPECT_EQ(std::string(config.ConfigHead.Signature, 3), "MPU");
}

TEST(SfxConfig, PuzzleSettingsBuildTheTwentyTwoBytes) {
  TSFXConfig config;
  setPuzzleSettings(config);
  config.BuildConfigBlock();
  const Bytes expected = {0x4D, 0x50, 0x55, 0x4C, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x70,
                          0x75, 0x7A, 0x7A, 0x6C, 0x65, 0x2E, 0x65, 0x78, 0x65, 0x16, 0x00};
  EXPECT_EQ(config.ConfigBlockSize, 22);
  EXPECT_EQ(blockOf(config), expected);
}

// The caption has 30 characters (0x1E), so the total is 10 + 30 + 2 = 42, or 0x2A.
TEST(SfxConfig, CreateValuesBuildFortyTwoBytes) {
  TSFXConfig config;
  config.BuildConfigBlock();
  const Bytes expected = concat({{0x4D, 0x50, 0x55, 0x0C, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00},
                                 bytesOf("Carvelle Self-Extracting Files"),
                                 {0x2A, 0x00}});
  EXPECT_EQ(blockOf(config), expected);
}

// What remains is the ten bytes before the strings and the two of the total.
TEST(SfxConfig, FiveEmptyStringsGiveTwelveBytes) {
  TSFXConfig config;
  config.Caption = "";
  config.BuildConfigBlock();
  EXPECT_EQ(blockOf(config), (Bytes{0x4D, 0x50, 0x55, 0x0C, 0, 0, 0, 0, 0, 0, 0x0C, 0x00}));
}

// Different lengths show up any swapped strings. InfoText's 300 is 0x012C, stored as 2C 01, and
// the total 332 is 0x014C, stored as 4C 01.
TEST(SfxConfig, EveryStringInItsPlaceAndLength) {
  TSFXConfig config;
  config.Caption = "Cap";
  config.DefaultPath = "C:\\x\\";
  config.CmdLine = "run.exe /q";
  config.InfoText = std::string(300, 'i');
  config.InfoTitle = "T\xE9";  // ANSI bytes go in unchanged, one per character
  config.BuildConfigBlock();
  const Bytes expected = concat({{0x4D, 0x50, 0x55, 0x0C, 3, 5, 10, 0x2C, 0x01, 2},
                                 bytesOf("Cap"), bytesOf("C:\\x\\"), bytesOf("run.exe /q"),
                                 bytesOf(std::string(300, 'i')), {'T', 0xE9},
                                 {0x4C, 0x01}});  // 10 + 320 + 2 = 332
  EXPECT_EQ(blockOf(config), expected);
}

struct FlagCase {
  bool disableCmdLine, chooseFiles, changeOverwrite, autoExtract;
  TsfxOverwriteMode mode;
  std::uint8_t flags;
};

// The bits add up from the settings: 0x01 for disableCmdLine, 0x02 for chooseFiles, 0x40 for
// autoExtract, 0x08 for omAlways and 0x10 for omNever, while omPrompt adds nothing. 0x04 is
// inverted: it is set when changeOverwrite is false. The third row is thus 0x40 + 0x08 + 0x04 =
// 0x4C.
const FlagCase flagCases[] = {
    {false, false, false, false, omNever, 0x14},
    {true, true, true, true, omPrompt, 0x43},
    {false, false, false, true, omAlways, 0x4C},
    {true, false, true, false, omAlways, 0x09},
    {false, true, true, false, omNever, 0x12},
};

TEST(SfxConfig, FlagsFollowTheSettingsOnly) {
  TSFXConfig config;
  for (const FlagCase& c : flagCases) {
    // The same object each time: no bit of an earlier build may survive.
    config.UserCanDisableCmdLine = c.disableCmdLine;
    config.UserCanChooseFiles = c.chooseFiles;
    config.UserCanChangeOverwrite = c.changeOverwrite;
    config.AutoExtract = c.autoExtract;
    config.OverwriteMode = c.mode;
    config.BuildConfigBlock();
    EXPECT_EQ(config.ConfigBlock[3], c.flags) << int(c.flags);
  }
}

// The pointer to member lets one loop try the limit of each string field.
struct LimitCase {
  vcl::String TSFXConfig::*field;
  std::size_t limit;
  const char* name;
};

// Four strings are bound by their one-byte length. InfoText is bound by the total: 65523 + 12 =
// 65535, the most that two bytes hold.
const LimitCase limitCases[] = {
    {&TSFXConfig::Caption, 255, "Caption"},       {&TSFXConfig::DefaultPath, 255, "DefaultPath"},
    {&TSFXConfig::CmdLine, 255, "CmdLine"},       {&TSFXConfig::InfoTitle, 255, "InfoTitle"},
    {&TSFXConfig::InfoText, 65523, "InfoText"},  // the total reaches 65535
};

TEST(SfxConfig, LongestStringsFitAndOneMoreIsRefused) {
  for (const LimitCase& c : limitCases) {
    TSFXConfig config;
    // With the default caption left in, the sizes below would be 30 too large and the longest
    // InfoText would not fit.
    config.Caption = "";
    config.*c.field = std::string(c.limit, 'a');
    config.BuildConfigBlock();
    ASSERT_EQ(config.ConfigBlockSize, 12 + c.limit) << c.name;
    const Bytes accepted = blockOf(config);
    // For a limit of 255 the total is 267, or 0x010B, so the block ends in 0B 01.
    EXPECT_EQ(accepted[accepted.size() - 2], (12 + c.limit) & 0xFF) << c.name;
    EXPECT_EQ(accepted[accepted.size() - 1], (12 + c.limit) >> 8) << c.name;

    config.*c.field = std::string(c.limit + 1, 'a');
    try {
      config.BuildConfigBlock();
      // This failure does not end the test, so the remaining fields are still tried.
      ADD_FAILURE() << c.name << " of " << c.limit + 1 << " bytes was accepted";
    } catch (const vcl::ERangeError& e) {
      EXPECT_EQ(e.Message(), "Range check error");
    }
    // The refused build must not have changed the block built just before it.
    EXPECT_EQ(blockOf(config), accepted) << c.name;
  }
}

TEST(SfxConfig, InfoTextOfNearlyAllRoomGivesTotalFFFF) {
  TSFXConfig config;
  config.Caption = "";
  config.InfoText = std::string(65523, 'x');
  config.BuildConfigBlock();
  ASSERT_EQ(config.ConfigBlockSize, 0xFFFF);
  // 65523 is 0xFFF3, stored as F3 FF in bytes 7 and 8; the total takes the last two bytes, 0xFFFD
  // and 0xFFFE.
  EXPECT_EQ(config.ConfigBlock[7], 0xF3);
  EXPECT_EQ(config.ConfigBlock[8], 0xFF);
  EXPECT_EQ(config.ConfigBlock[0xFFFD], 0xFF);
  EXPECT_EQ(config.ConfigBlock[0xFFFE], 0xFF);
}

// Each string is within its own limit, but 12 + 200 + 10 + 65400 = 65622 is more than 65535. The
// unchanged pointer shows that the earlier block was kept, not rebuilt.
TEST(SfxConfig, TotalOverTheLimitIsRefusedWithAllFieldsInRange) {
  TSFXConfig config;
  setPuzzleSettings(config);
  config.BuildConfigBlock();
  const Bytes earlier = blockOf(config);
  const std::uint8_t* earlierPointer = config.ConfigBlock.get();
  config.Caption = std::string(200, 'c');
  config.InfoText = std::string(65400, 'x');
  EXPECT_THROW(config.BuildConfigBlock(), vcl::ERangeError);
  EXPECT_EQ(config.ConfigBlock.get(), earlierPointer);
  EXPECT_EQ(blockOf(config), earlier);
}

// A second build starts over: nothing may be appended or counted twice.
TEST(SfxConfig, BuildingTwiceGivesTheSameBytes) {
  TSFXConfig config;
  setPuzzleSettings(config);
  config.BuildConfigBlock();
  const Bytes first = blockOf(config);
  config.BuildConfigBlock();
  EXPECT_EQ(blockOf(config), first);
}

// The new command line is longer, so a block that followed the fields would differ in size as well
// as in content.
TEST(SfxConfig, ChangedSettingsLeaveTheBuiltBlock) {
  TSFXConfig config;
  setPuzzleSettings(config);
  config.BuildConfigBlock();
  const Bytes built = blockOf(config);
  config.CmdLine = "other.exe with arguments";
  config.AutoExtract = false;
  config.Caption = "Changed";
  EXPECT_EQ(config.ConfigBlockSize, 22);
  EXPECT_EQ(blockOf(config), built);
}

}  // namespace
