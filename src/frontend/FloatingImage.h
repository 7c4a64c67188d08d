#pragma once
// A label of the canvas that floats over a world object while the camera sees it, and, if asked, only while
// nothing stands between the object and the local player's head.

#include "platform/behaviour.h"
#include "platform/math.h"

namespace game {

class FloatingImage : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> anchorGo;  // needs a collider
  platform::vec3 offset{0};
  bool DontShowWhenBlocked = false;

  static void Describe(platform::TypeInfo<FloatingImage>& t);
  void Start() override;
  void LateUpdate() override;

  // Whether a main camera exists and the bounds of the object's collider touch its view.
  static bool CanBeSeenByCamera(const platform::GameObject& obj);

 private:
  bool SeesLocalPlayer(platform::vec3 from) const;
  void Show(platform::vec3 at);
  void Hide();
  void SetShown(bool shown);
};

}  // namespace game
