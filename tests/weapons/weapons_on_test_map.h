#pragma once
// The test map with its player and the weapons the inventory hands out, driven
// by scripted input.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "platform/camera.h"
#include "platform/test_world.h"
#include "player/FPSMouseLook.h"
#include "player/FPScontroller.h"
#include "weapons/Bullet.h"
#include "weapons/WeaponManager.h"

namespace game::testing {

// The catalogue entry of that name.
inline const Weapon& Catalogue(const std::string& name) {
  for (const auto& w : GameResources::instance->GameWeapons)
    if (w.Name == name) return w;
  ADD_FAILURE() << "no " << name << " in the catalogue";
  return GameResources::instance->GameWeapons.front();
}

class WeaponsOnTestMap : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    // A player who has been through the settings once, with neither switch on.
    world.prefs().SetFloat(m_PrefsHandler::Key("sensitivity"), 2);
    world.prefs().SetString("Autofire", "False");
    world.prefs().SetString("Autorun", "False");
    ASSERT_TRUE(world.Load("scenes/TestMap"));
    inventory = &world.Find<WeaponManager>();
    motor = &world.Find<FPScontroller>();
    // The match settings, for the loadout changes a match makes.
    connectMenu = &world.CreateObject("ConnectMenu").AddComponent<ConnectMenu>();
    world.StepFrames(2);
  }

  WeaponScript& Entry(int i) { return *inventory->allWeapons.at(i); }
  WeaponScript& InHand() { return Entry(inventory->index); }
  platform::Camera& camera() { return *platform::Camera::main(world); }
  FPSMouseLook& pitchLook() { return *camera().transform().parent()->gameObject().GetComponent<FPSMouseLook>(); }

  // Rebuilds the inventory with these catalogue guns after the knife and the grenade; offline the second gun
  // (entry 3) is taken in.
  void Arm(std::initializer_list<const char*> guns) {
    std::vector<Weapon> loadout;
    for (const char* name : {"Knife", "Grenade"}) loadout.push_back(Catalogue(name));
    for (const char* name : guns) loadout.push_back(Catalogue(name));
    connectMenu->Loadout = loadout;
    inventory->ReInit();
    world.StepFrames(1);
  }

  int Bullets() const { return static_cast<int>(world.FindObjectsOfType<Bullet>().size()); }
  // The inventory entries whose objects are shown.
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (size_t i = 0; i < inventory->allWeapons.size(); ++i)
      if (inventory->allWeapons[i] && inventory->allWeapons[i]->gameObject().activeSelf())
        shown.push_back(static_cast<int>(i));
    return shown;
  }
  void Press(const char* key) {
    world.input().Tap(key);
    world.StepFrames(1);
  }
  void Click(int button) {
    world.input().TapMouseButton(button);
    world.StepFrames(1);
  }

  platform::TestWorld world;
  ConnectMenu* connectMenu = nullptr;
  WeaponManager* inventory = nullptr;
  FPScontroller* motor = nullptr;
};

}  // namespace game::testing
