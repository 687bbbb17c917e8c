/*
 * Packs the extractor settings into one byte block: a 10-byte head, the five strings without
 * terminators, then the total length. The head holds the string lengths, so the strings must
 * follow in the fixed order used here. BuildConfigBlock fills a separate buffer and replaces
 * ConfigBlock only at the end, but ConfigHead changes as it goes, even if a length check then
 * raises.
 */
#include "compiler/sfxcfg.h"

#include <cstring>

namespace {

enum : std::uint8_t {
  kDisableCmdLine = 0x01,
  kChooseFiles = 0x02,
  kFixedOverwrite = 0x04,  // set when the user may not change the mode
  kOverwriteShift = 3,     // bits 3 and 4 hold the mode's ordinal
  kAutoExtract = 0x40,
};

// Checks before the caller narrows the length; a 256-character caption would otherwise be recorded
// as 0.
std::size_t checkedLength(const vcl::String& s, std::size_t limit) {
  if (s.size() > limit) throw vcl::ERangeError();
  return s.size();
}

}  // namespace

TSFXConfig::TSFXConfig(vcl::TComponent* owner) : vcl::TComponent(owner) {
  std::memcpy(ConfigHead.Signature, "MPU", 3);
}

void TSFXConfig::BuildConfigBlock() {
  std::uint8_t flags = 0;
  if (UserCanDisableCmdLine) flags |= kDisableCmdLine;
  if (UserCanChooseFiles) flags |= kChooseFiles;
  if (!UserCanChangeOverwrite) flags |= kFixedOverwrite;
  // The mode is shifted above the three low flags: omAlways (1) adds 0x08, which with
  // kFixedOverwrite and kAutoExtract gives 0x4C.
  flags = static_cast<std::uint8_t>((flags & 0x07) + (static_cast<unsigned>(OverwriteMode) << kOverwriteShift));
  if (AutoExtract) flags |= kAutoExtract;
  ConfigHead.Flags = flags;

  ConfigHead.CaptionSize = static_cast<std::uint8_t>(checkedLength(Caption, 255));
  ConfigHead.DefaultPathSize = static_cast<std::uint8_t>(checkedLength(DefaultPath, 255));
  ConfigHead.CmdLineSize = static_cast<std::uint8_t>(checkedLength(CmdLine, 255));
  ConfigHead.InfoTextSize = static_cast<std::uint16_t>(checkedLength(InfoText, 65535));
  ConfigHead.InfoTitleSize = static_cast<std::uint8_t>(checkedLength(InfoTitle, 255));

  std::size_t total = sizeof ConfigHead + Caption.size() + DefaultPath.size() + CmdLine.size() +
                      InfoText.size() + InfoTitle.size() + 2;
  // Strings that pass their own limits can still fail here, since head, strings and the 2-byte
  // trailer share one 16-bit length.
  if (total > 0xFFFF) throw vcl::ERangeError();

  auto block = std::make_unique<std::uint8_t[]>(total);
  std::uint8_t* out = block.get();
  // The head goes out field by field so that its 16-bit length is
  // little-endian whatever the host's byte order.
  std::memcpy(out, ConfigHead.Signature, 3);
  out[3] = ConfigHead.Flags;
  out[4] = ConfigHead.CaptionSize;
  out[5] = ConfigHead.DefaultPathSize;
  out[6] = ConfigHead.CmdLineSize;
  out[7] = static_cast<std::uint8_t>(ConfigHead.InfoTextSize & 0xFF);
  out[8] = static_cast<std::uint8_t>(ConfigHead.InfoTextSize >> 8);
  out[9] = ConfigHead.InfoTitleSize;
  out += sizeof ConfigHead;
  for (const vcl::String* s : {&Caption, &DefaultPath, &CmdLine, &InfoText, &InfoTitle}) {
    std::memcpy(out, s->data(), s->size());
    out += s->size();
  }
  // The total counts these two bytes as well: with all strings empty it is 12, stored as 0C 00.
  out[0] = static_cast<std::uint8_t>(total & 0xFF);
  out[1] = static_cast<std::uint8_t>(total >> 8);

  ConfigBlock = std::move(block);
  ConfigBlockSize = static_cast<std::uint16_t>(total);
}
