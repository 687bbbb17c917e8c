/*
 * Converts payload records to bytes and back, and chooses the files that a working player carries.
 * Both encoders cut the name so that its length fits one byte, and write offsets through putint32.
 * Map records have a fixed size, so they can be read back one by one; directory entries are only
 * as long as their names require.
 */
#include "compiler/payload.h"

#include "vcl/paths.h"

namespace {

// Stores the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
// Shifting the unsigned form keeps negative values well defined.
void putint32(std::uint8_t* at, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t getint32(const std::uint8_t* at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string cutname(const std::string& path) { return path.substr(0, maxnamelength); }

MapBytes encodemaprecord(const MapRecord& record) {
  MapBytes bytes{};
  std::string name = cutname(record.name);
  bytes[0] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) bytes[1 + i] = static_cast<std::uint8_t>(name[i]);
  putint32(&bytes[maprecordstart], record.start);
  putint32(&bytes[maprecordfinish], record.finish);
  return bytes;
}

MapRecord decodemaprecord(const MapBytes& bytes) {
  MapRecord record;
  // The length byte cannot exceed 255, so the name ends before the start field at offset 256.
  record.name.assign(reinterpret_cast<const char*>(&bytes[1]), bytes[0]);
  record.start = getint32(&bytes[maprecordstart]);
  record.finish = getint32(&bytes[maprecordfinish]);
  return record;
}

std::vector<std::uint8_t> encodedirectoryentry(const MapRecord& record) {
  std::string name = cutname(record.name);
  // The 9 is one length byte plus two 4-byte offsets: a 10-character name gives 19 bytes, with
  // start at 11 and finish at 15.
  std::vector<std::uint8_t> entry(9 + name.size());
  entry[0] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) entry[1 + i] = static_cast<std::uint8_t>(name[i]);
  putint32(&entry[1 + name.size()], record.start);
  putint32(&entry[5 + name.size()], record.finish);
  return entry;
}

// Takes 64 bits so that a sum can be checked before it is narrowed to 32.
bool offsetfits(std::int64_t offset) { return offset >= 0 && offset <= maxoffset; }

bool namesawebaddress(const std::string& text) {
  std::string lower = vcl::LowerCase(text);
  for (const char* prefix : {"http://", "https://", "www."})
    if (lower.find(prefix) != std::string::npos) return true;
  return false;
}

std::vector<std::string> payloadlist(const PayloadSources& sources,
                                     const std::function<bool(const std::string&)>& fileexists) {
  std::vector<std::string> list{sources.htmlfile, sources.picture};
  if (!sources.opening.empty()) list.push_back(sources.opening);
  // A closing text that names a web address is not a file to append, so it is left out.
  if (!sources.closing.empty() && !namesawebaddress(sources.closing)) list.push_back(sources.closing);
  if (!sources.sound.empty()) list.push_back(sources.sound);
  const std::string& folder = sources.programfolder;
  list.push_back(folder + "puzzle.class");
  // The program's own file goes in under this name, whatever the running file is called.
  list.push_back(folder + "carv.exe");
  list.push_back(folder + "zipsfx32.bin");
  for (const char* optional : {"puzinstruct.html", "example.jpg"})
    if (fileexists(folder + optional)) list.push_back(folder + optional);
  return list;
}
