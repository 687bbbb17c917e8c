// The settings that the self-extractor stub reads from the configuration
// block placed directly behind its own bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "vcl/classes.h"

enum TsfxOverwriteMode : std::uint8_t { omPrompt, omAlways, omNever };

#pragma pack(push, 1)
// The first 10 bytes of the block, as the stub reads them.
struct TsfxConfigHead {
  char Signature[3];
  std::uint8_t Flags;
  std::uint8_t CaptionSize;
  std::uint8_t DefaultPathSize;
  std::uint8_t CmdLineSize;
  std::uint16_t InfoTextSize;  // little-endian in the block
  std::uint8_t InfoTitleSize;
};
#pragma pack(pop)
static_assert(sizeof(TsfxConfigHead) == 10);

class TSFXConfig : public vcl::TComponent {
 public:
  explicit TSFXConfig(vcl::TComponent* owner = nullptr);

  // Packs the current settings into a new block and releases the earlier
  // one. Raises vcl::ERangeError at the first string that does not fit its
  // length field, or when the total exceeds 65535; the earlier block then
  // stays as it was.
  void BuildConfigBlock();

  TsfxConfigHead ConfigHead{};
  // The last block built, owned by this object; empty before the first build.
  std::unique_ptr<std::uint8_t[]> ConfigBlock;
  // Its length, the trailing length field included; 0 before the first build.
  std::uint16_t ConfigBlockSize = 0;

  // Setting these changes no block built before.
  bool UserCanDisableCmdLine = false;
  bool UserCanChooseFiles = false;
  bool UserCanChangeOverwrite = false;
  bool AutoExtract = false;
  TsfxOverwriteMode OverwriteMode = omAlways;
  vcl::String Caption = "Carvelle Self-Extracting Files";
  vcl::String DefaultPath;
  vcl::String CmdLine;
  vcl::String InfoText;
  vcl::String InfoTitle;
};
