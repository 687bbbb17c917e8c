// What every fuzzer shares: the input as a byte span, and a check that
// stops the run with a message, so libFuzzer keeps the input as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace fuzzing {

using Bytes = std::span<const std::uint8_t>;

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
