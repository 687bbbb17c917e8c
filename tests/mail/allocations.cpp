/*
 * Replaces the global operator new and delete to count live blocks. Memory comes from malloc, so
 * counting never calls itself; the counter is atomic for use from several threads.
 */
#include "tests/mail/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> live{0};

void* allocate(std::size_t size) {
  // malloc(0) may return null, which would look like a failure.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++live;
  return block;
}

void release(void* block) noexcept {
  if (!block) return;
  --live;
  std::free(block);
}
}  // namespace

long liveallocations() { return live; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
