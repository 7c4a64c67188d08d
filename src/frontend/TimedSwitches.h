#pragma once
// Objects shown or hidden a while after their scene starts, their creation, or each time they are shown.
// Every timer runs on its own object and ends when that object is hidden or destroyed.

#include "platform/behaviour.h"

namespace game {

// Shows `timerobject` `time` seconds after the scene starts.
class activeObject : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> timerobject;
  float time = 1.001f;

  static void Describe(platform::TypeInfo<activeObject>& t);
  void Start() override;

 private:
  platform::Routine ShowLater();
};

// The base of the timers that hide their own object after `seconds`.
class HideOwnObjectTimer : public platform::Behaviour {
 protected:
  void HideAfter(float seconds);

 private:
  platform::Routine Hide(float seconds);
};

// Once, `lifeTime` seconds after it is created.
class DisableAfterXSecondsV1 : public HideOwnObjectTimer {
 public:
  float lifeTime = 2;
  static void Describe(platform::TypeInfo<DisableAfterXSecondsV1>& t);
  void Awake() override { HideAfter(lifeTime); }
};

// `lifeTime` whole seconds after every time it is shown.
class DisableAfterXSeconds : public HideOwnObjectTimer {
 public:
  int lifeTime = 2;
  static void Describe(platform::TypeInfo<DisableAfterXSeconds>& t);
  void OnEnable() override { HideAfter(static_cast<float>(lifeTime)); }
};

// `lifeTime` seconds after every time it is shown.
class DisableSeconds : public HideOwnObjectTimer {
 public:
  float lifeTime = 0.6f;
  static void Describe(platform::TypeInfo<DisableSeconds>& t);
  void OnEnable() override { HideAfter(lifeTime); }
};

// `timeDisable` seconds after the scene starts.
class DisableObject : public HideOwnObjectTimer {
 public:
  float timeDisable = 2;
  static void Describe(platform::TypeInfo<DisableObject>& t);
  void Start() override { HideAfter(timeDisable); }
};

// `lifeTime` seconds after the first frame it is active; hidden meanwhile, it starts over when shown.
class DisableAfterXSecondsV3 : public HideOwnObjectTimer {
 public:
  float lifeTime = 2;
  static void Describe(platform::TypeInfo<DisableAfterXSecondsV3>& t);
  void Update() override;
  void OnDisable() override { timing_ = false; }

 private:
  bool timing_ = false;
};

}  // namespace game
