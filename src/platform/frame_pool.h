#pragma once
// Where a world's routines keep their coroutine frames: on whole cache lines, each size in chunks of its own and
// handed out in start order, so that a pass resuming short routines reads one line per routine, in memory order.

#include <cstddef>
#include <vector>

namespace platform {

class FramePool {
 public:
  FramePool() = default;
  ~FramePool();
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // Memory for a frame of `bytes`, or null for one too big to be worth pooling.
  void* Allocate(size_t bytes);
  // Gives back a frame this pool handed out for the same `bytes`.
  void Free(void* frame, size_t bytes);

 private:
  struct SizeClass {
    size_t nextSlots = 16;  // the size of the next chunk, in slots; doubles up to a cap
    std::byte* next = nullptr;  // the unused rest of the newest chunk
    std::byte* end = nullptr;
    std::vector<void*> free;  // freed frames, the latest last
  };
  struct Chunk {
    std::byte* memory;
    size_t bytes;
  };

  std::vector<SizeClass> classes_;  // by whole lines, less one
  std::vector<Chunk> chunks_;
};

}  // namespace platform
