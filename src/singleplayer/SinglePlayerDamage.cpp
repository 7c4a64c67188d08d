/*
 * Turns damage to an offline player or vehicle into lost health, fading overlays, a camera shake
 * and, at zero, the end of the match. DoDamage() is the entry point: it sets the blood fade, the
 * camera target and the time of the hit, which Update() and OnGUI() then work off frame by frame.
 * Awake finds out whether the component belongs to the player, and the camera is moved only then.
 * The components share the manager's one health line, so WriteHealthLine() decides whose hp it
 * shows.
 */
#include "singleplayer/SinglePlayerDamage.h"

#include <string>

#include "hud/AmmoDisplay.h"
#include "match/ConnectMenu.h"
#include "net/PlayerNetworkController.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/ui/gui.h"
#include "player/FPScontroller.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"

namespace game {

namespace {

// Above 1 on purpose of the clamp in OnGUI(): the overlay stays fully opaque until the value has
// faded from 2 to 1, roughly a third of a second.
constexpr float kHitFade = 2;
constexpr float kShakeSeconds = 0.1f;
constexpr float kSettleRate = 15;
constexpr int kOverlayDepth = 10;
constexpr float kMarkerSize = 26;

// A missing ammo display counts as being on foot, so the shake and the health line work without
// one.
bool OnFoot() {
  auto ammo = AmmoDisplay::instance.get();
  return !ammo || ammo->mode == AmmoDisplayMode::Player;
}

// Takes away a share of what is left: with dt = 0.02 a value of 2 drops to 1.92. The clamp keeps a
// frame longer than half a second from pushing it below zero.
void Fade(float& value, float dt) { value -= value * platform::math::Clamp(2 * dt, 0.0f, 1.0f); }

}  // namespace

void SinglePlayerDamage::Describe(platform::TypeInfo<SinglePlayerDamage>& t) {
  t.field("hp", &SinglePlayerDamage::hp)
      .field("guiSKin", &SinglePlayerDamage::guiSKin)
      .field("ragdoll", &SinglePlayerDamage::ragdoll)
      .field("bloodyScreen", &SinglePlayerDamage::bloodyScreen)
      .field("hitMarkTexture", &SinglePlayerDamage::hitMarkTexture)
      .field("regenAfterSecondsIfZombie", &SinglePlayerDamage::regenAfterSecondsIfZombie)
      .message("DoDamage", &SinglePlayerDamage::DoDamage);
}
PLATFORM_COMPONENT(SinglePlayerDamage);

void SinglePlayerDamage::Awake() {
  auto& root = transform().root().gameObject();
  if (!root.GetComponent<PlayerNetworkController>() && !root.GetComponent<FPScontroller>()) return;
  playersOwn_ = true;
  if (auto camera = platform::Camera::main(world())) camDefaultRotation = camera->transform().localRotation();
}

void SinglePlayerDamage::Start() {
  // Read in Start because the manager publishes its Instance in Awake.
  if (auto manager = SinglePlayerGameManager::Instance.get()) hpText = manager->hpText;
}

bool SinglePlayerDamage::ZombiePlayer() const {
  auto settings = ConnectMenu::instance.get();
  return settings && settings->enemyType == "ImZombie";
}

void SinglePlayerDamage::DoDamage(int dmg) {
  if (InRoom(world())) return;
  // A hit on a component already at zero only lowers hp and renews the blood; Die() is not run
  // again, so the end of the match is not started twice from here.
  if (hp <= 0) {
    fadeValueB = kHitFade;
    hp -= dmg;
  } else {
    // Only one shake may run, since an older one would reset camRot in the middle of the new one.
    if (shake_) {
      StopRoutine(shake_);
      shake_ = {};
      // A shake cut short by a hit while driving must not leave the view tilted.
      if (camRot) camRot = camDefaultRotation;
    }
    if (playersOwn_ && OnFoot()) shake_ = StartRoutine(CamShake());
    fadeValueB = kHitFade;
    // Tested before subtracting: with hp 30 a hit of 30 is fatal, while a hit of 29 leaves 1.
    if (hp - dmg <= 0) {
      Die();
      return;
    }
    hp -= dmg;
  }
  if (!ZombiePlayer()) return;
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->healthRegenCountdown) {
    manager->healthRegenCountdown->SetActive(false);
    manager->healthRegenCountdown->SetActive(true);
  }
  lastTimeTookDmg = WallClockSeconds(world());
}

void SinglePlayerDamage::Die() {
  hp = 0;
  if (hpText) hpText->text = ":0";
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i).gameObject().SetActive(false);
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->roomAL) manager->roomAL->SetEnabled(true);
  if (ragdoll) world().Instantiate(*ragdoll, transform().position(), transform().rotation());
  // Started on the manager because this object is destroyed on the next line and could not carry
  // the routine to its end.
  if (manager) manager->StartRoutine(manager->IeEndGame(false));
  world().Destroy(gameObject());
}

// Sets only the target rotation; Update() turns the view towards it, first to the random tilt and
// after 0.1 seconds back to the default.
platform::Routine SinglePlayerDamage::CamShake() {
  auto& random = world().random();
  float x = static_cast<float>(random.Range(-10, 10));
  float y = static_cast<float>(random.Range(-10, 10));
  camRot = platform::math::Euler(x, y, 0);
  co_await platform::WaitForSeconds(kShakeSeconds);
  camRot = camDefaultRotation;
  shake_ = {};
}

void SinglePlayerDamage::Update() {
  float dt = world().time().deltaTime();
  Fade(fadeValueB, dt);
  Fade(fadeValueC, dt);
  Fade(fadeValue, dt);
  if (playersOwn_ && camRot)
    if (auto camera = platform::Camera::main(world())) {
      auto& view = camera->transform();
      // Covers a share of the remaining angle each frame: with dt = 0.02 it is 15 * 0.02 = 0.3. As
      // camRot stays set after the first shake, the view keeps being drawn to the default
      // rotation.
      view.SetLocalRotation(platform::math::Slerp(view.localRotation(), *camRot, kSettleRate * dt));
    }
  // Zero means no hit has been recorded yet. With a delay of 5, a hit at second 100 heals to full
  // once the clock passes 105.
  if (ZombiePlayer() && lastTimeTookDmg > 0 &&
      WallClockSeconds(world()) - lastTimeTookDmg > static_cast<double>(regenAfterSecondsIfZombie))
    hp = 100;
}

void SinglePlayerDamage::OnGUI() {
  namespace gui = platform::gui;
  gui::SetSkin(guiSKin);
  gui::SetDepth(kOverlayDepth);
  float w = static_cast<float>(gui::ScreenWidth());
  float h = static_cast<float>(gui::ScreenHeight());
  if (bloodyScreen) {
    gui::SetColor({1, 1, 1, platform::math::Clamp01(fadeValueB)});
    gui::DrawTexture({0, 0, w, h}, bloodyScreen);
  }
  if (hitMarkTexture) {
    gui::SetColor({1, 1, 1, platform::math::Clamp01(fadeValueC)});
    gui::DrawTexture({w / 2 - kMarkerSize / 2, h / 2 - kMarkerSize / 2, kMarkerSize, kMarkerSize}, hitMarkTexture);
  }
  gui::SetColor(platform::Color::White());
  WriteHealthLine();
}

void SinglePlayerDamage::WriteHealthLine() {
  if (!hpText) return;
  if (OnFoot()) {
    // Vehicles run this method too, so on foot only the player's own component may write.
    if (playersOwn_) hpText->text = ":" + std::to_string(hp);
    return;
  }
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->gameOver) return;
  auto ammo = AmmoDisplay::instance.get();
  if (!ammo || !ammo->CurrentVehicle) return;
  if (auto vehicle = ammo->CurrentVehicle->GetComponent<SinglePlayerDamage>()) hpText->text = ":" + std::to_string(vehicle->hp);
}

}  // namespace game
