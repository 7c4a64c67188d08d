#pragma once
// Switches bound to the autofire and autorun settings of the progression resources.

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"

namespace game {

class GameResources;

// A toggle that shows one switch when the scene starts and whenever it is shown,
// and stores its state into the switch when changed.
class ResourceSwitchToggle : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Toggle> toggle;  // the own one, taken on creation

  void Awake() override { toggle = GetComponent<platform::ui::Toggle>(); }
  void Start() override { ShowSwitch(); }
  void OnEnable() override { ShowSwitch(); }

 protected:
  virtual bool Read(const GameResources& resources) const = 0;
  virtual void Write(GameResources& resources, bool on) const = 0;
  void Store();

 private:
  void ShowSwitch();
};

class AutofireToggle : public ResourceSwitchToggle {
 public:
  static void Describe(platform::TypeInfo<AutofireToggle>& t);
  void SetAutofire() { Store(); }

 protected:
  bool Read(const GameResources& resources) const override;
  void Write(GameResources& resources, bool on) const override;
};

}  // namespace game
