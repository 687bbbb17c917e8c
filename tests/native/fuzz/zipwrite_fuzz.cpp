// The zip writer round trip: arbitrary small files (a few repeated past the
// writer's first 512 KB chunk), behind an arbitrary stub, at any level, written
// into memory; the tests' zip reader, written from the APPNOTE, must read
// back every name, date, attribute and byte, with every offset counted from
// the first byte of the stub.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/native/fuzz/fuzzing.h"
#include "tests/support/zipread.h"
#include "vcl/zipwrite.h"

namespace {

using testing_support::Bytes;

class MemorySink : public vcl::ZipSink {
 public:
  explicit MemorySink(Bytes start) : bytes(std::move(start)) {}
  std::uint64_t position() const override { return bytes.size(); }
  void append(const void* data, std::size_t size) override {
    auto p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  void rewrite(std::uint64_t offset, const void* data, std::size_t size) override {
    fuzzing::check(offset <= bytes.size() && size <= bytes.size() - offset, "rewrites stay within what was written");
    std::memcpy(bytes.data() + offset, data, size);
  }
  Bytes bytes;
};

// Hands out the file in reads of a fixed, arbitrary size, as a file does
// near its end or a pipe does always.
class MemorySource : public vcl::ZipSource {
 public:
  MemorySource(const Bytes& bytes, std::size_t step) : bytes_(bytes), step_(step) {}
  std::size_t read(void* buffer, std::size_t size) override {
    std::size_t n = std::min({size, step_, bytes_.size() - at_});
    if (n) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  const Bytes& bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// Past the first of the writer's 512 KB chunks, where the next one starts
// from its dictionary.
constexpr std::size_t kLargestFile = 600 * 1024;

struct File {
  vcl::ZipEntryInfo info;
  Bytes data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  FuzzedDataProvider in(input, size);
  Bytes stub = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 4096));
  const Bytes stubCopy = stub;
  const std::size_t stubSize = stub.size();
  int level = in.ConsumeIntegralInRange(-1, 9);
  const bool badLevel = in.ConsumeBool() && in.ConsumeBool();
  if (badLevel) level = in.ConsumeBool() ? -2 - in.ConsumeIntegral<std::uint8_t>() : 10 + in.ConsumeIntegral<std::uint8_t>();

  std::vector<File> files(in.ConsumeIntegralInRange(0, 5));
  for (File& f : files) {
    f.info.name = in.ConsumeRandomLengthString(64);
    f.info.path = "C:\\fuzz\\" + f.info.name;
    f.info.modified = {in.ConsumeIntegral<std::uint16_t>(), in.ConsumeIntegral<std::uint16_t>()};
    f.info.externalAttributes = in.ConsumeIntegral<std::uint32_t>();
    std::string piece = in.ConsumeRandomLengthString(4096);
    // Few files are large, so that most runs are fast.
    bool large = in.ConsumeIntegralInRange(0, 7) == 0;
    std::size_t repeat = large ? in.ConsumeIntegralInRange<std::size_t>(1, kLargestFile) : 1;
    if (!piece.empty()) repeat = std::min(repeat, kLargestFile / piece.size() + 1);
    for (std::size_t i = 0; i < repeat; ++i) f.data.insert(f.data.end(), piece.begin(), piece.end());
  }
  const std::size_t step = in.ConsumeIntegralInRange<std::size_t>(1, 200000);

  MemorySink sink(std::move(stub));
  std::size_t blocks = 0;
  vcl::ZipWriter writer(sink, level, [&] { ++blocks; });
  for (const File& f : files) {
    MemorySource source(f.data, step);
    try {
      writer.add(f.info, source);
      fuzzing::check(!badLevel, "an unknown level is refused");
    } catch (const vcl::EZipPackError& e) {
      fuzzing::check(badLevel, "only an unknown level is refused here");
      fuzzing::check(e.Message().find(f.info.path) != std::string::npos, "the refusal names the file");
    }
  }
  writer.finish();
  // A header and at least one piece of deflate data per entry, then the
  // directory; a refused entry writes nothing.
  fuzzing::check(badLevel ? blocks == 1 : blocks >= files.size() * 2 + 1, "the caller runs after every block");

  testing_support::ZipReadArchive archive;
  try {
    archive = testing_support::readZip(sink.bytes);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fuzzing::check(false, "the archive reads back");
  }
  fuzzing::check(archive.endOffset + 22 == sink.bytes.size(), "the end record ends the file");
  fuzzing::check(std::equal(stubCopy.begin(), stubCopy.end(), sink.bytes.begin()), "the stub stays in front");
  fuzzing::check(archive.entries.size() == (badLevel ? 0 : files.size()), "every file is an entry");
  std::uint64_t next = stubSize;
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    const testing_support::ZipReadEntry& e = archive.entries[i];
    const File& f = files[i];
    fuzzing::check(e.localHeaderOffset == next, "entries follow the stub and each other without gaps");
    fuzzing::check(e.name == f.info.name, "the name is kept");
    fuzzing::check(e.time == f.info.modified.time && e.date == f.info.modified.date, "the date is kept");
    fuzzing::check(e.externalAttributes == f.info.externalAttributes, "the attributes are kept");
    fuzzing::check(e.data == f.data, "the bytes are kept");
    next = e.dataOffset + e.compressedSize;
  }
  fuzzing::check(archive.directoryOffset == next, "the directory follows the last entry");
  return 0;
}
