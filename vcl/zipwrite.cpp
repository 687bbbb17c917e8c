#include "vcl/zipwrite.h"

#include <zlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <thread>

namespace vcl {
namespace {

using namespace zipfmt;

constexpr std::size_t kBlockSize = 64 * 1024;

// Stores the low 16 bits, low byte first, and drops higher bits silently, so callers check ranges
// beforehand. Through put32, 0x04034B50 becomes the bytes 50 4B 03 04.
void put16(std::uint8_t* p, std::size_t ofs, std::uint64_t v) {
  p[ofs] = static_cast<std::uint8_t>(v);
  p[ofs + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::size_t ofs, std::uint64_t v) {
  put16(p, ofs, v & 0xFFFF);
  put16(p, ofs + 2, (v >> 16) & 0xFFFF);
}

// Frees zlib's state on every way out of deflateChunk, exceptions included. Don't copy it: both
// copies would end the same state.
struct DeflateStream {
  z_stream z{};
  bool open = false;
  ~DeflateStream() {
    if (open) deflateEnd(&z);
  }
};

constexpr std::size_t kWindow = 32 * 1024;  // deflate's reach back

// Reads up to a chunk; less only at the end of the source.
std::vector<std::uint8_t> readChunk(ZipSource& source) {
  std::vector<std::uint8_t> chunk(kZipChunkSize);
  std::size_t got = 0;
  while (got < kZipChunkSize) {
    std::size_t n = source.read(chunk.data() + got, std::min(kBlockSize, kZipChunkSize - got));
    if (n == 0) break;
    got += n;
  }
  chunk.resize(got);
  return chunk;
}

// The last 32 KB of the bytes so far.
std::vector<std::uint8_t> tail(const std::vector<std::uint8_t>& dictionary, const std::vector<std::uint8_t>& chunk) {
  std::vector<std::uint8_t> joined;
  // A chunk under 32 KB can't fill the window alone: a 10 KB chunk after a 32 KB dictionary keeps
  // the dictionary's last 22 KB.
  if (chunk.size() < kWindow) joined = dictionary;
  joined.insert(joined.end(), chunk.end() - std::min(chunk.size(), kWindow), chunk.end());
  if (joined.size() > kWindow) joined.erase(joined.begin(), joined.end() - kWindow);
  return joined;
}

struct Deflated {
  std::vector<std::uint8_t> bytes;
  std::uint32_t crc = 0;
  std::size_t size = 0;
};

// Takes its buffers by value because it may run on another thread while the caller reads on. An
// exception thrown here reaches the caller through the future's get.
Deflated deflateChunk(int level, std::vector<std::uint8_t> chunk, std::vector<std::uint8_t> dictionary, bool last) {
  Deflated out;
  DeflateStream stream;
  // Negative window bits: a raw deflate stream, as zip's method 8 holds.
  if (deflateInit2(&stream.z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZipPackError("Not enough memory to compress");
  stream.open = true;
  // Must come before the first deflate call. A reader needs no notice of the dictionary, as those
  // bytes are the ones it has just unpacked.
  if (!dictionary.empty())
    deflateSetDictionary(&stream.z, dictionary.data(), static_cast<uInt>(dictionary.size()));
  out.bytes.resize(deflateBound(&stream.z, static_cast<uLong>(chunk.size())) + 16);
  stream.z.next_in = chunk.data();
  stream.z.avail_in = static_cast<uInt>(chunk.size());
  std::size_t produced = 0;
  for (;;) {
    stream.z.next_out = out.bytes.data() + produced;
    stream.z.avail_out = static_cast<uInt>(out.bytes.size() - produced);
    int result = deflate(&stream.z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result == Z_STREAM_ERROR) throw EZipPackError("The compressor failed");
    produced = out.bytes.size() - stream.z.avail_out;
    // A sync flush is complete only when output space is left over; a full buffer may mean more is
    // waiting, so the buffer doubles and deflate is called again with the same flush.
    if (last ? result == Z_STREAM_END : stream.z.avail_out > 0) break;
    out.bytes.resize(out.bytes.size() * 2);
  }
  out.bytes.resize(produced);
  // Covers this chunk's input alone, starting from 0; add combines the chunks' values in file
  // order.
  out.crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
  out.size = chunk.size();
  return out;
}

}  // namespace

unsigned defaultZipWorkers() {
  unsigned n = std::thread::hardware_concurrency();
  return n < 1 ? 1 : n > 8 ? 8 : n;
}

void RaiseZipTooLarge(const String& path) {
  throw EZipPackError("Cannot pack " + path + ": the archive would reach 4 GB, the limit of a zip archive without ZIP64");
}

ZipWriter::ZipWriter(ZipSink& sink, int level, std::function<void()> onBlock, unsigned workers)
    : sink_(sink), level_(level), onBlock_(std::move(onBlock)), workers_(std::max(workers, 1u)) {}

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

  if (level_ < Z_DEFAULT_COMPRESSION || level_ > Z_BEST_COMPRESSION)
    throw EZipPackError("Cannot pack " + info.path + ": compression level " + std::to_string(level_) +
                        " is not available");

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

    // The file goes in chunks, each deflated on its own with the 32 KB
    // before it as the dictionary and ended by a sync flush, so the chunks'
    // streams joined are one deflate stream (the last ends with Z_FINISH).
    // The chunks are fixed, so the bytes written do not depend on how many
    // workers compress them; they are written in order as they come back.
    std::deque<std::future<Deflated>> pending;
    std::uint32_t crc = crc32(0, nullptr, 0);
    auto writeNext = [&] {
      Deflated done = pending.front().get();
      pending.pop_front();
      crc = crc32_combine(crc, done.crc, static_cast<z_off_t>(done.size));
      for (std::size_t at = 0; at < done.bytes.size(); at += kBlockSize) {
        std::vector<std::uint8_t> piece(done.bytes.begin() + at,
                                        done.bytes.begin() + std::min(at + kBlockSize, done.bytes.size()));
        checkRoom(info, piece.size());
        e.compressedSize += piece.size();
        append(piece);
      }
    };
    std::vector<std::uint8_t> chunk = readChunk(source);
    std::vector<std::uint8_t> dictionary;
    for (;;) {
      // A worker is free before the next chunk is read.
      while (pending.size() >= workers_) writeNext();
      std::vector<std::uint8_t> following = chunk.size() < kZipChunkSize ? std::vector<std::uint8_t>() : readChunk(source);
      const bool last = following.empty();
      e.size += chunk.size();
      if (e.size > kZipMaxField) RaiseZipTooLarge(info.path);
      std::vector<std::uint8_t> nextDictionary = last ? std::vector<std::uint8_t>() : tail(dictionary, chunk);
      pending.push_back(std::async(workers_ > 1 ? std::launch::async : std::launch::deferred, deflateChunk, level_,
                                   std::move(chunk), std::move(dictionary), last));
      if (last) break;
      dictionary = std::move(nextDictionary);
      chunk = std::move(following);
    }
    while (!pending.empty()) writeNext();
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
  // Taken before the end record is added to the same buffer, since this field counts the central
  // headers alone.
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
