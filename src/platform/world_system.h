#pragma once
// A service stepped by the world at fixed points of each frame (physics,
// networking, animation, audio, UI).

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

}  // namespace platform
