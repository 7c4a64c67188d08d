/*
 * Hands out small blocks in whole 64-byte lines. The rounded size picks a size class, which reuses
 * its latest freed frame or else cuts the next slot from its newest chunk. Chunks return to the
 * heap only in the destructor, so the pool must outlive its frames.
 */
#include "platform/frame_pool.h"

#include <algorithm>
#include <new>

#include "platform/pool_poison.h"

namespace platform {

namespace {
constexpr size_t kLine = 64;
// Frames of long routines are few and resumed rarely; they stay on the general heap.
constexpr size_t kMaxLines = 8;
constexpr size_t kMaxChunkBytes = 64 * 1024;

size_t LinesOf(size_t bytes) { return (bytes + kLine - 1) / kLine; }
}  // namespace

FramePool::~FramePool() {
  for (auto& chunk : chunks_) {
    POOL_UNPOISON(chunk.memory, chunk.bytes);
    ::operator delete(chunk.memory, std::align_val_t(kLine));
  }
}

void* FramePool::Allocate(size_t bytes) {
  size_t lines = LinesOf(bytes);
  if (lines == 0 || lines > kMaxLines) return nullptr;
  if (classes_.size() < lines) classes_.resize(lines);
  SizeClass& c = classes_[lines - 1];
  const size_t slot = lines * kLine;
  void* frame;
  if (!c.free.empty()) {
    frame = c.free.back();
    c.free.pop_back();
  } else {
    if (c.next == c.end) {
      // Both bounds are whole slots, so next lands exactly on end: with 3 lines a slot is 192
      // bytes, the first chunk 16 * 192 = 3072, the largest 341 * 192 = 65472.
      size_t chunkBytes = std::min(c.nextSlots * slot, kMaxChunkBytes / slot * slot);
      if (chunkBytes < kMaxChunkBytes) c.nextSlots *= 2;
      c.next = static_cast<std::byte*>(::operator new(chunkBytes, std::align_val_t(kLine)));
      c.end = c.next + chunkBytes;
      chunks_.push_back({c.next, chunkBytes});
      POOL_POISON(c.next, chunkBytes);
    }
    frame = c.next;
    c.next += slot;
  }
  POOL_UNPOISON(frame, slot);
  return frame;
}

void FramePool::Free(void* frame, size_t bytes) {
  size_t lines = LinesOf(bytes);
  POOL_POISON(frame, lines * kLine);
  classes_[lines - 1].free.push_back(frame);
}

}  // namespace platform
