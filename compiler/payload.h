// The working player's payload layout: map records, directory entries, the
// end marker and the list of payload files. Bytes only; no file access.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Offsets in the working player are signed 32-bit.
constexpr std::int64_t maxoffset = 2147483647;
// Names are stored behind a one-byte length.
constexpr std::size_t maxnamelength = 255;

// One record of the map file: length byte, 255 name bytes, start, finish.
constexpr std::size_t maprecordsize = 264;
constexpr std::size_t maprecordstart = 256;
constexpr std::size_t maprecordfinish = 260;

using MapBytes = std::array<std::uint8_t, maprecordsize>;

// What the compiler knows of one appended payload file.
struct MapRecord {
  std::string name;  // at most maxnamelength characters
  std::int32_t start = 0;
  std::int32_t finish = 0;
};

// The four bytes 6A 6A 6A 6A that end every working player.
constexpr std::array<std::uint8_t, 4> endmarker = {'j', 'j', 'j', 'j'};

// The path as a record stores it: its first 255 characters.
std::string cutname(const std::string& path);

// The name bytes beyond its length are zero.
MapBytes encodemaprecord(const MapRecord& record);
MapRecord decodemaprecord(const MapBytes& bytes);

// Length byte, the name without terminator, start, finish: 9 + L bytes.
std::vector<std::uint8_t> encodedirectoryentry(const MapRecord& record);

// True when an offset can be stored in a signed 32-bit field.
bool offsetfits(std::int64_t offset);

// A closing text that names a web address: its lower-case form holds
// "http://", "https://" or "www." anywhere.
bool namesawebaddress(const std::string& text);

// The texts the payload list is made from, as they stand in their boxes.
struct PayloadSources {
  std::string htmlfile;
  std::string picture;
  std::string opening;
  std::string closing;
  std::string sound;
  std::string programfolder;  // with its trailing backslash
};

// The paths to append, in payload order. fileexists decides the two
// optional support files.
std::vector<std::string> payloadlist(const PayloadSources& sources,
                                     const std::function<bool(const std::string&)>& fileexists);
