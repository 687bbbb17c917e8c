/*
 * Reads a player from its end: the marker first, then the directory offset just before it, then
 * the entries forward from that offset. The first broken rule ends the reading with its reason, so
 * the offsets can be relied on only when valid is true.
 */
#include "tests/compiler/playerreader.h"

namespace {

// Starts with the highest byte, as the lowest is stored first.
std::int32_t int32at(const testing_support::Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | b[at + i];
  return static_cast<std::int32_t>(v);
}

PlayerLayout bad(std::string why) {
  PlayerLayout layout;
  layout.problem = std::move(why);
  return layout;
}

}  // namespace

PlayerLayout readplayer(const testing_support::Bytes& file, std::size_t playersize) {
  const std::size_t e = file.size();
  if (e < playersize + 4) return bad("shorter than the player and the marker");
  for (std::size_t i = e - 4; i < e; ++i)
    if (file[i] != 0x6A) return bad("no end marker");
  PlayerLayout layout;
  if (e == playersize + 4) {
    layout.valid = true;
    return layout;
  }
  if (e < playersize + 4 + 9) return bad("too short for one entry");
  const std::int32_t d = int32at(file, e - 8);
  // A negative offset fails the first comparison, before the cast could turn it into a huge size.
  if (d < static_cast<std::int64_t>(playersize) || static_cast<std::size_t>(d) + 9 > e - 4)
    return bad("directory offset out of range");
  layout.directory = d;
  std::size_t at = d;
  std::int64_t expected = playersize;
  while (at < e - 4) {
    std::size_t length = file[at];
    if (at + 9 + length > e - 4) return bad("entry runs into the end marker");
    PlayerEntry entry{std::string(reinterpret_cast<const char*>(&file[at + 1]), length),
                      int32at(file, at + 1 + length), int32at(file, at + 5 + length)};
    if (entry.start != expected) return bad("start of " + entry.name + " is not the previous finish");
    if (entry.finish < entry.start) return bad("finish before start: " + entry.name);
    expected = entry.finish;
    layout.entries.push_back(entry);
    at += 9 + length;
  }
  // The starts chain from playersize, so this proves that the files fill the space up to the
  // directory.
  if (expected != d) return bad("the last finish is not the directory's offset");
  layout.valid = true;
  return layout;
}

// The entry must come from a valid layout of this same file, as its range is not checked here.
testing_support::Bytes entrybytes(const testing_support::Bytes& file, const PlayerEntry& entry) {
  return testing_support::Bytes(file.begin() + entry.start, file.begin() + entry.finish);
}
