#pragma once
// The test map with its player, driven by scripted input.

#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/test_world.h"
#include "player/FPSMouseLook.h"
#include "player/FPScontroller.h"
#include "player/LadderPlayer.h"
#include "weapons/WeaponManager.h"

namespace game::testing {

// Records the fall damage the motor hands over.
class FallDamageRecorder : public PlayerDamage {
 public:
  std::vector<float> falls;
  void ApplyFallDamage(float damage) override { falls.push_back(damage); }
};

class PlayerOnTestMap : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    ASSERT_TRUE(world.Load("scenes/TestMap"));
    motor = &world.Find<FPScontroller>();
    player = &motor->gameObject();
    controller = &*motor->controller;
    ladder = &*player->GetComponent<LadderPlayer>();
    camera = &world.FindWithTag("MainCamera")->transform();
    inventory = &world.Find<WeaponManager>();
    falls = &player->AddComponent<FallDamageRecorder>();
    motor->pd = falls->Self<PlayerDamage>();
    world.StepSeconds(0.3f);
    // The gun the inventory hands out, which the sprint rule asks.
    weapon = &*inventory->SelectedWeapon;
  }

  // The camera's pitch look, on the camera's parent.
  FPSMouseLook& pitchLook() const { return *camera->parent()->gameObject().GetComponent<FPSMouseLook>(); }

  platform::vec3 position() const { return player->transform().position(); }

  // Puts the player down at `feet` facing +z and lets it settle.
  void PlaceAt(platform::vec3 feet) {
    player->transform().SetPosition(feet);
    world.StepSeconds(0.3f);
  }

  // Holds the keys for `seconds`, then lets go of them.
  void Hold(std::initializer_list<const char*> keys, float seconds) {
    for (const char* k : keys) world.input().Hold(k);
    world.StepSeconds(seconds);
    for (const char* k : keys) world.input().Release(k);
  }

  // How high a jump from here rises above the start, with Space tapped or held.
  float JumpApex(bool holdJump) {
    float start = position().y;
    float top = start;
    if (holdJump)
      world.input().Hold("Space");
    else
      world.input().Tap("Space");
    for (int i = 0; i < 90; ++i) {
      world.StepFrames(1);
      top = std::max(top, position().y);
    }
    world.input().Release("Space");
    return top - start;
  }

  // Turns the camera's pitch by one frame of mouse motion.
  void Pitch(float mouseY) {
    world.input().SetAxis("Mouse Y", mouseY);
    world.StepFrames(1);
    world.input().ClearAxis("Mouse Y");
  }

  platform::TestWorld world;
  FPScontroller* motor = nullptr;
  platform::GameObject* player = nullptr;
  platform::CharacterController* controller = nullptr;
  LadderPlayer* ladder = nullptr;
  platform::Transform* camera = nullptr;
  WeaponManager* inventory = nullptr;
  WeaponScript* weapon = nullptr;
  FallDamageRecorder* falls = nullptr;
};

}  // namespace game::testing
