// Routine frames sit on whole cache lines, one after another in the order they were asked for, each size apart;
// a freed frame is handed out again first, and a frame too big is left to the general heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/frame_pool.h"

namespace {

using platform::FramePool;

uintptr_t At(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(FramePool, FramesTakeWholeLinesInOrderAndAFreedOneIsTakenAgainFirst) {
  struct Case {
    size_t bytes;
    size_t lines;
  };
  FramePool pool;
  std::vector<void*> all;
  for (Case c : {Case{1, 1}, Case{64, 1}, Case{65, 2}, Case{200, 4}, Case{512, 8}}) {
    SCOPED_TRACE(c.bytes);
    void* first = pool.Allocate(c.bytes);
    void* second = pool.Allocate(c.bytes);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(At(first) % 64, 0u);
    EXPECT_EQ(At(second), At(first) + c.lines * 64);
    std::memset(first, 0xab, c.bytes);
    std::memset(second, 0xcd, c.bytes);
    pool.Free(first, c.bytes);
    EXPECT_EQ(pool.Allocate(c.bytes), first);
    all.insert(all.end(), {first, second});
  }
  // Sizes in between share the frames of their line count.
  EXPECT_EQ(At(pool.Allocate(40)), At(all[3]) + 64);
  EXPECT_EQ(pool.Allocate(513), nullptr);
}

}  // namespace
