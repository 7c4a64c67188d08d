#pragma once
// Per-world statics: what the game keeps in static members lives in the world
// being stepped, so several worlds run side by side in one process.
//
//   static inline platform::WorldLocal<platform::Ref<Settings>> instance;

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

class World;

class WorldLocalBase {
 protected:
  WorldLocalBase();
  size_t index_;
};

template <class T>
class WorldLocal : public WorldLocalBase {
 public:
  T& get() const;
  operator T&() const { return get(); }
  WorldLocal& operator=(const T& value) {
    get() = value;
    return *this;
  }
  WorldLocal& operator=(T&& value) {
    get() = std::move(value);
    return *this;
  }
  // Reaches through to a handle's target (instance->field) or to the value itself.
  decltype(auto) operator->() const {
    if constexpr (std::is_class_v<T> && requires(T& t) { t.operator->(); }) {
      return get().operator->();
    } else {
      return &get();
    }
  }
};

}  // namespace platform
