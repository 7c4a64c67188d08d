#pragma once
// A touch button the player can move: in edit mode it follows the finger
// that holds it and keeps its place under two plain keys named after its
// object, which every later start restores. A copy that another copy stood
// in for while editing takes the stored place once the edit ends.

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/touch_button.h"
#include "platform/ui/rect_transform.h"

namespace game {

class MoveButtonUI : public platform::Behaviour {
 public:
  platform::Ref<platform::TouchButton> touchButton;  // of the same object, taken on creation
  platform::Ref<platform::ui::RectTransform> rectT;  // the button's own, taken on creation
  platform::vec2 pos{0, 0};          // its place relative to its parent's pivot
  platform::vec3 originalPos{0, 0, 0};  // where the scene put it
  bool pressed = false;
  bool move = false;
  float timePressed = 0;  // seconds held in edit mode

  static void Describe(platform::TypeInfo<MoveButtonUI>& t);
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // Back where the scene put it, forgetting the stored place.
  void ResetControlPos();

 private:
  std::string Key(const char* axis) const { return name() + axis; }
  // The stored place, else where the scene put it.
  platform::vec2 StoredPos() const;

  bool wasEditing_ = false;
};

// Puts every movable button of the scene back.
class ResetControlsUI : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<ResetControlsUI>& t);
  void ResetControls();
};

}  // namespace game
