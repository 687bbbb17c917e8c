/*
 * Reads a zip archive held in memory and checks it strictly, throwing at the first disagreement.
 * It finds the end record, walks the central directory it points to, compares each entry with its
 * local header, then inflates the data and checks its CRC-32. The numbers go through two
 * little-endian readers that check their bounds, so a bad offset ends in an exception.
 */
#include "tests/support/zipread.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

std::uint16_t le16(const Bytes& b, std::uint64_t at) {
  // In a file of 10 bytes the last offset that passes is 8.
  if (at + 2 > b.size()) throw std::runtime_error("zip: read past the end");
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(const Bytes& b, std::uint64_t at) {
  // The lower half comes first: the bytes 50 4B 01 02 read as 0x4B50 and 0x0201, giving
  // 0x02014B50.
  return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}

namespace {

void expect(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("zip: " + what);
}

// Inflates one entry, whose two sizes must match the stream exactly.
Bytes inflateRaw(const Bytes& file, std::uint64_t at, std::uint32_t compressedSize, std::uint32_t size) {
  expect(at + compressedSize <= file.size(), "data past the end");
  Bytes out(size + 1);  // zlib wants an output pointer even for no bytes
  z_stream z{};
  // Negative window bits select raw deflate, as zip stores it, without the zlib header and
  // checksum.
  expect(inflateInit2(&z, -MAX_WBITS) == Z_OK, "inflateInit2");
  z.next_in = const_cast<Bytef*>(file.data() + at);
  z.avail_in = compressedSize;
  z.next_out = out.data();
  z.avail_out = size;
  int result = inflate(&z, Z_FINISH);
  // The stream must reach its end marker, use up its input and fill the declared size. One that
  // ends early leaves avail_out above 0, and one that is too long does not reach its end.
  bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 0;
  // Comes before the check, so that zlib's state is released even when the check throws.
  inflateEnd(&z);
  out.resize(size);
  expect(whole, "deflate stream does not match its sizes");
  return out;
}

}  // namespace

ZipReadArchive readZip(const Bytes& file) {
  ZipReadArchive archive;
  expect(file.size() >= 22, "too short for an end record");
  // The end record is the last 22 bytes when there is no archive comment;
  // search backwards so that a comment is found and reported too.
  std::uint64_t end = file.size() - 22;
  while (le32(file, end) != 0x06054B50) {
    // A comment's length is a 16-bit number, so the record starts at most 22 + 65535 bytes before
    // the end of the file; the search gives up there or at the file's start.
    expect(end > 0 && file.size() - end < 22 + 65535, "no end record");
    --end;
  }
  archive.endOffset = end;
  expect(le16(file, end + 4) == 0 && le16(file, end + 6) == 0, "disk numbers");
  std::uint16_t count = le16(file, end + 10);
  expect(le16(file, end + 8) == count, "entries on this disk differ from the total");
  archive.directorySize = le32(file, end + 12);
  archive.directoryOffset = le32(file, end + 16);
  archive.commentLength = le16(file, end + 20);
  // Leaves no room for stray bytes between the two: a directory at 100 with 50 bytes needs the end
  // record at 150. The sum is made in 64 bits so that it cannot wrap.
  expect(std::uint64_t(archive.directoryOffset) + archive.directorySize == end,
         "central directory does not end at the end record");

  std::uint64_t at = archive.directoryOffset;
  for (unsigned i = 0; i < count; ++i) {
    ZipReadEntry e;
    expect(le32(file, at) == 0x02014B50, "central header signature");
    e.versionMadeBy = le16(file, at + 4);
    e.versionNeeded = le16(file, at + 6);
    e.flags = le16(file, at + 8);
    e.method = le16(file, at + 10);
    e.time = le16(file, at + 12);
    e.date = le16(file, at + 14);
    e.crc = le32(file, at + 16);
    e.compressedSize = le32(file, at + 20);
    e.size = le32(file, at + 24);
    std::uint16_t nameLength = le16(file, at + 28);
    e.centralExtraLength = le16(file, at + 30);
    e.commentLength = le16(file, at + 32);
    expect(le16(file, at + 34) == 0, "disk number start");
    e.internalAttributes = le16(file, at + 36);
    e.externalAttributes = le32(file, at + 38);
    e.localHeaderOffset = le32(file, at + 42);
    // Checked before the name is copied, because the iterators below have no bounds check of their
    // own.
    expect(at + 46 + nameLength <= end, "name past the directory");
    e.name.assign(file.begin() + at + 46, file.begin() + at + 46 + nameLength);
    // A header has 46 fixed bytes and three variable parts: with a name of 5 bytes and nothing
    // else, the next one starts 51 bytes on.
    at += 46 + nameLength + e.centralExtraLength + e.commentLength;

    // The local header repeats most of these fields, and each copy must agree with the central
    // one.
    std::uint64_t local = e.localHeaderOffset;
    expect(le32(file, local) == 0x04034B50, "local header signature of " + e.name);
    expect(le16(file, local + 4) == e.versionNeeded, "local version needed");
    expect(le16(file, local + 6) == e.flags, "local flags");
    expect(le16(file, local + 8) == e.method, "local method");
    expect(le16(file, local + 10) == e.time && le16(file, local + 12) == e.date, "local time");
    expect(le32(file, local + 14) == e.crc, "local CRC-32");
    expect(le32(file, local + 18) == e.compressedSize, "local compressed size");
    expect(le32(file, local + 22) == e.size, "local size");
    std::uint16_t localNameLength = le16(file, local + 26);
    e.localExtraLength = le16(file, local + 28);
    expect(localNameLength == nameLength, "local name length");
    expect(std::string(file.begin() + local + 30, file.begin() + local + 30 + nameLength) == e.name, "local name");
    // Uses the local extra length, which may differ from the central one. With the header at 0, a
    // name of 5 bytes and no extra field, the data starts at 35.
    e.dataOffset = local + 30 + nameLength + e.localExtraLength;
    expect(e.method == 8, "method other than deflate");
    e.data = inflateRaw(file, e.dataOffset, e.compressedSize, e.size);
    // Checks the inflated bytes, so it also catches a stream that has the right sizes but the
    // wrong contents.
    expect(crc32(0, e.data.data(), static_cast<uInt>(e.data.size())) == e.crc, "CRC-32 of " + e.name);
    archive.entries.push_back(std::move(e));
  }
  // The entries counted must fill the directory exactly; a header beyond the count would leave at
  // short of end.
  expect(at == end, "central directory size");
  return archive;
}

}  // namespace testing_support
