#pragma once
// A service stepped by the world at fixed points of each frame (physics,
// networking, animation, audio, UI).

#include <cstddef>

namespace platform {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Start of the frame, after input is read: the network delivers here.
  virtual void FrameStart() {}
  // After each fixed-update pass: physics steps here.
  virtual void FixedStepEnd() {}
  // After the update pass and the routines: animation advances here.
  virtual void UpdateEnd() {}
  // After the late-update and GUI passes and end-of-frame routines.
  virtual void FrameEnd() {}
  // Before the active scene's objects are destroyed for another scene.
  virtual void SceneUnloading() {}
};

namespace detail {

size_t NewSystemIndex();
// A small number of its own for each type of service, so that a world finds its service by index, not by a
// hash of the type's name on every call.
template <class S>
size_t SystemIndex() {
  static const size_t index = NewSystemIndex();
  return index;
}

}  // namespace detail

}  // namespace platform
