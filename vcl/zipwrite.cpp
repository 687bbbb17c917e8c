#include "vcl/zipwrite.h"

#include <zlib.h>

#include <memory>

namespace vcl {
namespace {

using namespace zipfmt;

constexpr std::size_t kBlockSize = 64 * 1024;

void put16(std::uint8_t* p, std::size_t ofs, std::uint64_t v) {
  p[ofs] = static_cast<std::uint8_t>(v);
  p[ofs + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::size_t ofs, std::uint64_t v) {
  put16(p, ofs, v & 0xFFFF);
  put16(p, ofs + 2, (v >> 16) & 0xFFFF);
}

struct DeflateStream {
  z_stream z{};
  bool open = false;
  ~DeflateStream() {
    if (open) deflateEnd(&z);
  }
};

}  // namespace

void RaiseZipTooLarge(const String& path) {
  throw EZipPackError("Cannot pack " + path + ": the archive would reach 4 GB, the limit of a zip archive without ZIP64");
}

ZipWriter::ZipWriter(ZipSink& sink, int level, std::function<void()> onBlock)
    : sink_(sink), level_(level), onBlock_(std::move(onBlock)) {}

void ZipWriter::append(const std::vector<std::uint8_t>& bytes) {
  sink_.append(bytes.data(), bytes.size());
  if (onBlock_) onBlock_();
}

// The finished archive, with the central header of every entry so far and
// the end record, must stay within kZipMaxField bytes.
void ZipWriter::checkRoom(const ZipEntryInfo& info, std::uint64_t more) const {
  if (sink_.position() + more + directorySize_ + ECDH_SIZE > kZipMaxField) RaiseZipTooLarge(info.path);
}

void ZipWriter::add(const ZipEntryInfo& info, ZipSource& source) {
  if (entries_.size() >= kZipMaxEntries)
    throw EZipPackError("Cannot pack " + info.path + ": a zip archive without ZIP64 holds at most " +
                        std::to_string(kZipMaxEntries) + " files");
  if (info.name.size() > 0xFFFF) throw EZipPackError("Cannot pack " + info.path + ": its name is too long");

  Entry entry;
  entry.info = info;
  entry.headerOffset = sink_.position();
  entries_.push_back(entry);
  directorySize_ += CDH_SIZE + info.name.size();
  Entry& e = entries_.back();
  try {
    std::vector<std::uint8_t> header(LDH_SIZE);
    std::uint8_t* h = header.data();
    put32(h, LDH_SIG_OFS, kLocalHeaderSignature);
    put16(h, LDH_VERSION_NEEDED_OFS, kVersion);
    put16(h, LDH_BIT_FLAG_OFS, 0);
    put16(h, LDH_METHOD_OFS, kDeflated);
    put16(h, LDH_FILE_TIME_OFS, info.modified.time);
    put16(h, LDH_FILE_DATE_OFS, info.modified.date);
    put16(h, LDH_FILENAME_LEN_OFS, info.name.size());
    put16(h, LDH_EXTRA_LEN_OFS, 0);
    header.insert(header.end(), info.name.begin(), info.name.end());
    checkRoom(info, header.size());
    append(header);

    DeflateStream stream;
    // Negative window bits: a raw deflate stream, as zip's method 8 holds.
    if (deflateInit2(&stream.z, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw EZipPackError("Cannot pack " + info.path + ": compression level " + std::to_string(level_) +
                          " is not available");
    stream.open = true;
    auto in = std::make_unique<std::uint8_t[]>(kBlockSize);
    std::vector<std::uint8_t> out(kBlockSize);
    std::uint32_t crc = crc32(0, nullptr, 0);
    int flush = Z_NO_FLUSH;
    do {
      std::size_t n = source.read(in.get(), kBlockSize);
      e.size += n;
      if (e.size > kZipMaxField) RaiseZipTooLarge(info.path);
      crc = crc32(crc, in.get(), static_cast<uInt>(n));
      stream.z.next_in = in.get();
      stream.z.avail_in = static_cast<uInt>(n);
      if (n == 0) flush = Z_FINISH;
      do {
        out.resize(kBlockSize);
        stream.z.next_out = out.data();
        stream.z.avail_out = static_cast<uInt>(kBlockSize);
        deflate(&stream.z, flush);
        out.resize(kBlockSize - stream.z.avail_out);
        if (!out.empty()) {
          e.compressedSize += out.size();
          checkRoom(info, out.size());
          append(out);
        }
      } while (stream.z.avail_out == 0);
    } while (flush != Z_FINISH);
    e.crc = crc;

    std::uint8_t sizes[12];
    put32(sizes, 0, e.crc);
    put32(sizes, 4, e.compressedSize);
    put32(sizes, 8, e.size);
    sink_.rewrite(e.headerOffset + LDH_CRC32_OFS, sizes, sizeof sizes);
  } catch (...) {
    directorySize_ -= CDH_SIZE + info.name.size();
    entries_.pop_back();
    throw;
  }
}

void ZipWriter::finish() {
  const std::uint64_t directoryOffset = sink_.position();
  std::vector<std::uint8_t> directory;
  for (const Entry& e : entries_) {
    std::uint8_t h[CDH_SIZE] = {};
    put32(h, CDH_SIG_OFS, kCentralHeaderSignature);
    put16(h, CDH_VERSION_MADE_BY_OFS, kVersion);
    put16(h, CDH_VERSION_NEEDED_OFS, kVersion);
    put16(h, CDH_BIT_FLAG_OFS, 0);
    put16(h, CDH_METHOD_OFS, kDeflated);
    put16(h, CDH_FILE_TIME_OFS, e.info.modified.time);
    put16(h, CDH_FILE_DATE_OFS, e.info.modified.date);
    put32(h, CDH_CRC32_OFS, e.crc);
    put32(h, CDH_COMPRESSED_SIZE_OFS, e.compressedSize);
    put32(h, CDH_SIZE_OFS, e.size);
    put16(h, CDH_FILENAME_LEN_OFS, e.info.name.size());
    put16(h, CDH_EXTRA_LEN_OFS, 0);
    put16(h, CDH_COMMENT_LEN_OFS, 0);
    put16(h, CDH_DISK_START_OFS, 0);
    put16(h, CDH_INTERNAL_ATTR_OFS, 0);
    put32(h, CDH_EXTERNAL_ATTR_OFS, e.info.externalAttributes);
    put32(h, CDH_LOCAL_HEADER_OFS, e.headerOffset);
    directory.insert(directory.end(), h, h + CDH_SIZE);
    directory.insert(directory.end(), e.info.name.begin(), e.info.name.end());
  }
  std::uint8_t end[ECDH_SIZE] = {};
  put32(end, ECDH_SIG_OFS, kEndSignature);
  put16(end, ECDH_NUM_THIS_DISK_OFS, 0);
  put16(end, ECDH_NUM_DISK_CDIR_OFS, 0);
  put16(end, ECDH_CDIR_NUM_ENTRIES_ON_DISK_OFS, entries_.size());
  put16(end, ECDH_CDIR_TOTAL_ENTRIES_OFS, entries_.size());
  put32(end, ECDH_CDIR_SIZE_OFS, directory.size());
  put32(end, ECDH_CDIR_OFS_OFS, directoryOffset);
  put16(end, ECDH_COMMENT_SIZE_OFS, 0);
  directory.insert(directory.end(), end, end + ECDH_SIZE);
  // Every add left room for this; a sink that grew behind the writer's back
  // must still not get wrapped fields.
  if (directoryOffset + directory.size() > kZipMaxField)
    throw EZipPackError("Cannot finish the archive: it would reach 4 GB, the limit of a zip archive without ZIP64");
  append(directory);
}

}  // namespace vcl
