#pragma once
// A world for tests: preferences in memory, a quiet log, fixed 1/60 s frames.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/world.h"

namespace platform {

class TestWorld : public World {
 public:
  static WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
  }
  explicit TestWorld(WorldOptions options = Quiet()) : World(std::move(options)) {}
  using World::Find;

  // Loads a scene file by its path under content/ ("tests/timer"); false with error lines when broken.
  bool Load(std::string_view contentPath) { return scenes().LoadFile(contentPath); }

  // The first component of type T, inactive objects included; a test mistake when there is none.
  template <class T>
  T& Find() {
    auto found = FindObjectOfType<T>(true);
    if (!found) {
      std::fprintf(stderr, "TestWorld::Find: no %s in the world\n", detail::Demangle(typeid(T).name()).c_str());
      std::abort();
    }
    return *found;
  }
};

}  // namespace platform
