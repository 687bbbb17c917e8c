// The zip structures of an archive written behind other bytes (a stub and
// its configuration block): local headers, deflate data, central directory
// and end record, every offset counted from the first byte of the sink.
// Pure byte work over a sink, so it builds and runs anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/zippack.h"

namespace vcl {

// Where the archive's bytes go: appended at the end, or rewritten at an
// earlier position (the local header, once the sizes are known).
class ZipSink {
 public:
  virtual ~ZipSink() = default;
  virtual std::uint64_t position() const = 0;
  virtual void append(const void* data, std::size_t size) = 0;
  virtual void rewrite(std::uint64_t offset, const void* data, std::size_t size) = 0;
};

// Where an entry's bytes come from; read returns 0 at the end.
class ZipSource {
 public:
  virtual ~ZipSource() = default;
  virtual std::size_t read(void* buffer, std::size_t size) = 0;
};

// MS-DOS date and time words, local time.
struct DosTime {
  std::uint16_t time = 0;
  std::uint16_t date = (1 << 5) | 1;  // 1 January 1980, the earliest
};

struct ZipEntryInfo {
  String name;  // as stored: '/' separates folders
  DosTime modified;
  std::uint32_t externalAttributes = 0;
  // Named in the errors about this entry.
  String path;
};

// Without ZIP64 every offset and size field is 32 bits, and 0xFFFFFFFF (or
// 0xFFFF entries) tells a reader to look for ZIP64 records; so an archive
// stays below these.
constexpr std::uint64_t kZipMaxField = 0xFFFFFFFEu;
constexpr std::size_t kZipMaxEntries = 0xFFFE;

// The error for a file that would take an archive past those limits.
[[noreturn]] void RaiseZipTooLarge(const String& path);

// An entry is deflated in chunks of this many bytes of the file.
constexpr std::size_t kZipChunkSize = 512 * 1024;

// One worker per processor, at most 8.
unsigned defaultZipWorkers();

// Reading the source, writing the sink and onBlock happen on the caller's
// thread; only the deflating of the fixed chunks runs on worker threads, so
// the bytes written depend neither on the machine nor on the worker count.
class ZipWriter {
 public:
  // onBlock runs after every block that goes to the sink. At most workers
  // chunks are deflated at once, one more is held as read ahead; with one
  // worker (or 0) the caller's thread deflates them itself.
  ZipWriter(ZipSink& sink, int level, std::function<void()> onBlock = {}, unsigned workers = defaultZipWorkers());

  // Writes the local header, the deflated bytes, then the header again with
  // the CRC-32 and both sizes. Raises EZipPackError, naming info.path, for
  // an entry that would take the archive past the 32-bit fields.
  void add(const ZipEntryInfo& info, ZipSource& source);
  // Central directory and end record.
  void finish();

  std::size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    ZipEntryInfo info;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t headerOffset = 0;
  };

  void append(const std::vector<std::uint8_t>& bytes);
  void checkRoom(const ZipEntryInfo& info, std::uint64_t more) const;

  ZipSink& sink_;
  int level_;
  std::function<void()> onBlock_;
  unsigned workers_;
  std::vector<Entry> entries_;
  std::uint64_t directorySize_ = 0;  // central headers of the entries so far
};

// The structures' field offsets (PKWARE's APPNOTE, sections 4.3.7, 4.3.12
// and 4.3.16).
namespace zipfmt {
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint16_t kVersion = 20;  // 2.0, made by MS-DOS (upper byte 0)
constexpr std::uint16_t kDeflated = 8;

constexpr std::size_t LDH_SIZE = 30;
constexpr std::size_t LDH_SIG_OFS = 0;
constexpr std::size_t LDH_VERSION_NEEDED_OFS = 4;
constexpr std::size_t LDH_BIT_FLAG_OFS = 6;
constexpr std::size_t LDH_METHOD_OFS = 8;
constexpr std::size_t LDH_FILE_TIME_OFS = 10;
constexpr std::size_t LDH_FILE_DATE_OFS = 12;
constexpr std::size_t LDH_CRC32_OFS = 14;
constexpr std::size_t LDH_COMPRESSED_SIZE_OFS = 18;
constexpr std::size_t LDH_SIZE_OFS = 22;
constexpr std::size_t LDH_FILENAME_LEN_OFS = 26;
constexpr std::size_t LDH_EXTRA_LEN_OFS = 28;

constexpr std::size_t CDH_SIZE = 46;
constexpr std::size_t CDH_SIG_OFS = 0;
constexpr std::size_t CDH_VERSION_MADE_BY_OFS = 4;
constexpr std::size_t CDH_VERSION_NEEDED_OFS = 6;
constexpr std::size_t CDH_BIT_FLAG_OFS = 8;
constexpr std::size_t CDH_METHOD_OFS = 10;
constexpr std::size_t CDH_FILE_TIME_OFS = 12;
constexpr std::size_t CDH_FILE_DATE_OFS = 14;
constexpr std::size_t CDH_CRC32_OFS = 16;
constexpr std::size_t CDH_COMPRESSED_SIZE_OFS = 20;
constexpr std::size_t CDH_SIZE_OFS = 24;
constexpr std::size_t CDH_FILENAME_LEN_OFS = 28;
constexpr std::size_t CDH_EXTRA_LEN_OFS = 30;
constexpr std::size_t CDH_COMMENT_LEN_OFS = 32;
constexpr std::size_t CDH_DISK_START_OFS = 34;
constexpr std::size_t CDH_INTERNAL_ATTR_OFS = 36;
constexpr std::size_t CDH_EXTERNAL_ATTR_OFS = 38;
constexpr std::size_t CDH_LOCAL_HEADER_OFS = 42;

constexpr std::size_t ECDH_SIZE = 22;
constexpr std::size_t ECDH_SIG_OFS = 0;
constexpr std::size_t ECDH_NUM_THIS_DISK_OFS = 4;
constexpr std::size_t ECDH_NUM_DISK_CDIR_OFS = 6;
constexpr std::size_t ECDH_CDIR_NUM_ENTRIES_ON_DISK_OFS = 8;
constexpr std::size_t ECDH_CDIR_TOTAL_ENTRIES_OFS = 10;
constexpr std::size_t ECDH_CDIR_SIZE_OFS = 12;
constexpr std::size_t ECDH_CDIR_OFS_OFS = 16;
constexpr std::size_t ECDH_COMMENT_SIZE_OFS = 20;
}  // namespace zipfmt

}  // namespace vcl
