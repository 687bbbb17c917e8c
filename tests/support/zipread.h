// A small zip reader for the tests, written from PKWARE's APPNOTE: finds
// the end record at the end of the file, walks the central directory,
// checks each local header against its central header, inflates the data
// and checks its CRC-32. Throws std::runtime_error on anything malformed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/testing.h"

namespace testing_support {

struct ZipReadEntry {
  std::string name;
  std::uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
  std::uint32_t crc = 0, compressedSize = 0, size = 0;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t localHeaderOffset = 0;
  std::uint16_t localExtraLength = 0, centralExtraLength = 0, commentLength = 0;
  std::uint64_t dataOffset = 0;
  Bytes data;
};

struct ZipReadArchive {
  std::uint64_t endOffset = 0;  // where the end record starts
  std::uint32_t directoryOffset = 0, directorySize = 0;
  std::uint16_t commentLength = 0;
  std::vector<ZipReadEntry> entries;
};

ZipReadArchive readZip(const Bytes& file);

std::uint16_t le16(const Bytes& b, std::uint64_t at);
std::uint32_t le32(const Bytes& b, std::uint64_t at);

}  // namespace testing_support
