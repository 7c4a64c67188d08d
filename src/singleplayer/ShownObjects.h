#pragma once
// Showing and hiding the optional objects of single-player screens; a missing object stays missing.

#include "platform/game_object.h"
#include "platform/ref.h"

namespace game {

inline bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }

inline void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace game
