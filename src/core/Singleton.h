#pragma once
// A base for scene components reached through a static accessor: it finds the
// scene's one T whenever none is cached or the cached one is gone, and never
// creates one. The cache lives in the world, so each world has its own.

#include "platform/world.h"

namespace game::Harrowgate::Utilities {

template <class T>
class Singleton : public platform::Behaviour {
 public:
  static T* Instance() {
    platform::Ref<T>& cached = m_instance.get();
    if (!cached) cached = platform::World::Current().FindObjectOfType<T>();
    return cached.get();
  }

 private:
  // All reads come from the world's own thread, so the lookup needs no lock.
  static inline platform::WorldLocal<platform::Ref<T>> m_instance;
};

}  // namespace game::Harrowgate::Utilities
