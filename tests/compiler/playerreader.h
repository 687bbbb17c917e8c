// Reads a working player back from its description: the player's P bytes,
// the payload files back to back, the directory of (length, name, start,
// finish) entries, and the four bytes "jjjj".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/testing.h"

struct PlayerEntry {
  std::string name;
  std::int32_t start;
  std::int32_t finish;
};

struct PlayerLayout {
  bool valid = false;
  std::string problem;  // why it is not valid
  std::vector<PlayerEntry> entries;
  std::int64_t directory = -1;  // D, when there are entries
};

// Checks every rule a reader may rely on: the marker, D at E - 8, entries
// from D to E - 4, the first start at P, each start the previous finish,
// the last finish at D. With no entries the marker must follow P directly.
PlayerLayout readplayer(const testing_support::Bytes& file, std::size_t playersize);

// The bytes of one entry's file inside the player.
testing_support::Bytes entrybytes(const testing_support::Bytes& file, const PlayerEntry& entry);
