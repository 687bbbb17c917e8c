// The self-extractor configuration block from arbitrary settings, built
// twice on one object: each build gives either a range error, leaving the
// earlier block whole, or a block whose every field matches the settings.
// No length field may ever wrap.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "compiler/sfxcfg.h"
#include "tests/native/fuzz/fuzzing.h"

namespace {

using Block = std::vector<std::uint8_t>;

Block blockOf(const TSFXConfig& config) {
  if (!config.ConfigBlock) return {};
  return Block(config.ConfigBlock.get(), config.ConfigBlock.get() + config.ConfigBlockSize);
}

// A string of a length chosen up to a little past its field's limit, from
// a short repeated pattern so that small inputs reach long strings.
vcl::String fuzzString(FuzzedDataProvider& in, std::size_t limit) {
  std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, limit + 2);
  if (in.ConsumeBool()) length = in.ConsumeIntegralInRange<std::size_t>(0, 8);
  std::string pattern = in.ConsumeRandomLengthString(16);
  if (pattern.empty()) pattern = "x";
  vcl::String s;
  while (s.size() < length) s += pattern;
  s.resize(length);
  return s;
}

void settle(FuzzedDataProvider& in, TSFXConfig& config) {
  config.UserCanDisableCmdLine = in.ConsumeBool();
  config.UserCanChooseFiles = in.ConsumeBool();
  config.UserCanChangeOverwrite = in.ConsumeBool();
  config.AutoExtract = in.ConsumeBool();
  config.OverwriteMode = static_cast<TsfxOverwriteMode>(in.ConsumeIntegralInRange(0, 2));
  config.Caption = fuzzString(in, 255);
  config.DefaultPath = fuzzString(in, 255);
  config.CmdLine = fuzzString(in, 255);
  config.InfoText = fuzzString(in, 65535);
  config.InfoTitle = fuzzString(in, 255);
}

// What the block must hold, worked out from the settings alone; empty when
// a length does not fit its field or the whole does not fit 16 bits.
Block expected(const TSFXConfig& c) {
  const vcl::String* strings[] = {&c.Caption, &c.DefaultPath, &c.CmdLine, &c.InfoText, &c.InfoTitle};
  const std::size_t limits[] = {255, 255, 255, 65535, 255};
  std::size_t total = 12;
  for (int i = 0; i < 5; ++i) {
    if (strings[i]->size() > limits[i]) return {};
    total += strings[i]->size();
  }
  if (total > 65535) return {};
  std::uint8_t flags = static_cast<std::uint8_t>((c.UserCanDisableCmdLine ? 1 : 0) | (c.UserCanChooseFiles ? 2 : 0) |
                                                 (c.UserCanChangeOverwrite ? 0 : 4) | c.OverwriteMode << 3 |
                                                 (c.AutoExtract ? 0x40 : 0));
  Block b = {'M', 'P', 'U', flags,
             static_cast<std::uint8_t>(c.Caption.size()),
             static_cast<std::uint8_t>(c.DefaultPath.size()),
             static_cast<std::uint8_t>(c.CmdLine.size()),
             static_cast<std::uint8_t>(c.InfoText.size() & 0xFF),
             static_cast<std::uint8_t>(c.InfoText.size() >> 8),
             static_cast<std::uint8_t>(c.InfoTitle.size())};
  for (const vcl::String* s : strings) b.insert(b.end(), s->begin(), s->end());
  b.push_back(static_cast<std::uint8_t>(total & 0xFF));
  b.push_back(static_cast<std::uint8_t>(total >> 8));
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  FuzzedDataProvider in(input, size);
  TSFXConfig config;
  for (int round = 0; round < 2; ++round) {
    settle(in, config);
    const Block before = blockOf(config);
    const Block want = expected(config);
    try {
      config.BuildConfigBlock();
      fuzzing::check(!want.empty(), "a block is built only when every length fits");
      fuzzing::check(blockOf(config) == want, "every field of the block matches the settings");
      fuzzing::check(config.ConfigBlockSize == want.size(), "the size is the block's length");
      fuzzing::check(std::equal(want.begin(), want.begin() + 10, reinterpret_cast<const std::uint8_t*>(&config.ConfigHead)),
                     "the head record is the block's first ten bytes");
    } catch (const vcl::ERangeError& e) {
      fuzzing::check(want.empty(), "a range error only when a length does not fit");
      fuzzing::check(e.Message() == "Range check error", "the platform's range error");
      fuzzing::check(blockOf(config) == before, "the earlier block stays whole");
    }
  }
  return 0;
}
