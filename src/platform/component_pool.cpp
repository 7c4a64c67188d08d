#include "platform/component_pool.h"

#include <algorithm>
#include <new>

#include "platform/pool_poison.h"
#include "platform/type_registry.h"

namespace platform {

namespace {
// Chunks stop doubling here: big enough that a pass crosses few, small enough for a type with few components.
constexpr size_t kMaxChunkBytes = 64 * 1024;
// Slots start on a cache line, so that a component's first line holds its header and its first fields.
constexpr size_t kLine = 64;
}  // namespace

ComponentPool::~ComponentPool() {
  for (auto& pool : types_)
    for (auto& chunk : pool.chunks) {
      POOL_UNPOISON(chunk.memory, chunk.bytes);
      ::operator delete(chunk.memory, std::align_val_t(chunk.align));
    }
}

void* ComponentPool::Allocate(const ComponentType& type) {
  if (types_.size() <= type.index) types_.resize(type.index + 1);
  TypePool& pool = types_[type.index];
  if (pool.slotSize == 0) {
    pool.align = std::max(type.align, kLine);
    pool.slotSize = (type.size + type.align - 1) / type.align * type.align;
  }
  void* slot;
  if (!pool.free.empty()) {
    slot = pool.free.back();
    pool.free.pop_back();
  } else {
    if (pool.next == pool.end) Grow(pool);
    slot = pool.next;
    pool.next += pool.slotSize;
  }
  POOL_UNPOISON(slot, pool.slotSize);
  return slot;
}

void ComponentPool::Free(const ComponentType& type, void* slot) {
  TypePool& pool = types_[type.index];
  POOL_POISON(slot, pool.slotSize);
  pool.free.push_back(slot);
}

void ComponentPool::Grow(TypePool& pool) {
  size_t slots = std::max<size_t>(1, std::min(pool.nextSlots, kMaxChunkBytes / pool.slotSize));
  if (slots * pool.slotSize < kMaxChunkBytes) pool.nextSlots *= 2;
  size_t bytes = slots * pool.slotSize;
  auto* memory = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(pool.align)));
  POOL_POISON(memory, bytes);
  pool.chunks.push_back({memory, bytes, pool.align});
  pool.next = memory;
  pool.end = memory + bytes;
}

}  // namespace platform
