#pragma once
// Objects kept or removed by platform. The game is built for phones, so these always act as on a phone.

#include "platform/behaviour.h"

namespace game {

// Removes `onMobileToDestroy` when the scene starts.
class DestroyMobileControl : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> onMobileToDestroy;
  static void Describe(platform::TypeInfo<DestroyMobileControl>& t);
  void Start() override;
};

// Removes its own object when the scene starts.
class DestroyOnMobile : public platform::Behaviour {
 public:
  void Start() override;
};

// Hides its own object when created.
class EnableDestroyOnMobile : public platform::Behaviour {
 public:
  void Awake() override { gameObject().SetActive(false); }
};

// Shows its own object when created.
class EnableOnMobile : public platform::Behaviour {
 public:
  void Awake() override { gameObject().SetActive(true); }
};

}  // namespace game
