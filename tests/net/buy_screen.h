#pragma once
// What a player at a buy station sees and has: the popup, the station panels, the money, the grenade
// counter, the weapons and the sounds, in the world given.

#include <gtest/gtest.h>

#include <string>

#include "core/Feedback.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/audio.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"
#include "weapons/WeaponManager.h"

namespace game::testing {

struct BuyScreen {
  platform::TestWorld& world;

  bool Press(const std::string& button) {
    world.MakeCurrent();
    return world.system<platform::ui::UiSystem>().Press(button);
  }
  std::string Popup() {
    auto& feedback = world.Find<Feedback>();
    return feedback.FeedbackObj->activeSelf() ? feedback.FeedbackText->text : "";
  }
  float PopupSeconds() { return world.Find<Feedback>().hideAt; }
  std::string Text(const std::string& object) {
    auto found = world.Find(object);
    auto text = found ? found->GetComponent<platform::ui::Text>() : nullptr;
    return text ? text->text : "<no " + object + ">";
  }
  bool AmmoPanelOpen() { return world.Find<MultiplayerBuyAmmoAndHp>().buyMenu->activeSelf(); }
  bool GunPanelOpen() { return world.Find<MultiplayerBuyGunMenu>().buyMenu->activeSelf(); }
  WeaponManager& Inventory() { return world.Find<WeaponManager>(); }
  WeaponScript& Weapon(int entry) { return *Inventory().allWeapons.at(entry); }
  // The clip of the last sound that started, and where.
  std::string LastSound() {
    const auto& played = world.system<platform::AudioSystem>().played();
    return played.empty() ? "" : played.back().clipName;
  }
  platform::vec3 LastSoundAt() {
    const auto& played = world.system<platform::AudioSystem>().played();
    return played.empty() ? platform::vec3(-1000) : played.back().position;
  }
  void ForgetSounds() { world.system<platform::AudioSystem>().ClearRecord(); }
};

}  // namespace game::testing
