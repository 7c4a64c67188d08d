#pragma once
// Where a world's components live: each type in its own chunks, handed out in creation order, so that a pass
// over many components of a type walks memory in order. A slot never moves while its component lives.

#include <cstddef>
#include <vector>

namespace platform {

struct ComponentType;

class ComponentPool {
 public:
  ComponentPool() = default;
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // Memory for one component of `type`, uninitialised.
  void* Allocate(const ComponentType& type);
  // Gives back a slot of `type` whose component has been destroyed (or never built).
  void Free(const ComponentType& type, void* slot);

 private:
  struct Chunk {
    std::byte* memory;
    size_t bytes;
    size_t align;
  };
  struct TypePool {
    size_t slotSize = 0;
    size_t align = 0;
    size_t nextSlots = 8;  // the size of the next chunk, in slots; doubles up to a cap
    std::byte* next = nullptr;  // the unused rest of the newest chunk
    std::byte* end = nullptr;
    std::vector<void*> free;  // freed slots, the latest last
    std::vector<Chunk> chunks;
  };

  void Grow(TypePool& pool);

  std::vector<TypePool> types_;  // by type index
};

}  // namespace platform
