#pragma once
// A scroll view that opens where the player left it.

#include "platform/behaviour.h"
#include "platform/ui/scroll_rect.h"

namespace game {

class scrollpos : public platform::Behaviour {
 public:
  // Plain keys of the normalised positions.
  static inline const char* const kVerticalKey = "vertScroll";
  static inline const char* const kHorizontalKey = "horiScroll";
  static constexpr float kFirstVertical = 0.8f;

  platform::Ref<platform::ui::ScrollRect> myScrollRect;

  static void Describe(platform::TypeInfo<scrollpos>& t);
  void Start() override;
  void SaveScroll();
};

}  // namespace game
