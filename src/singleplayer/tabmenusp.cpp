/*
 * Runs the offline pause menu. Show, Continue and OpenSettings switch the menu object on or off,
 * which takes away or restores the crosshair through OnEnable and OnDisable. Each also records the
 * frame, so that one key press cannot both open and close the menu. Leaving the map is a routine
 * started on the match manager when there is one.
 */
#include "singleplayer/tabmenusp.h"

#include "core/GameResources.h"
#include "hud/WeaponCrosshair.h"
#include "platform/field_codec.h"
#include "singleplayer/LeaveMatch.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

void LockCursor(bool locked) {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(locked);
}

// The player's crosshair sits on the inventory's object or one of its parents.
void SwitchCrosshair(bool on) {
  auto weapons = WeaponManager::instance.get();
  if (auto crosshair = weapons ? weapons->GetComponentInParent<WeaponCrosshair>(true) : nullptr)
    crosshair->SetEnabled(on);
}

}  // namespace

void tabmenusp::Describe(platform::TypeInfo<tabmenusp>& t) {
  t.message("Show", &tabmenusp::Show).message("Continue", &tabmenusp::Continue).message("DisConn", &tabmenusp::DisConn)
      .message("OpenSettings", &tabmenusp::OpenSettings);
}
PLATFORM_COMPONENT(tabmenusp);

// The lookup finds active objects only, so the menu is found before it hides.
void tabmenusp::Awake() {
  Instance();
  gameObject().SetActive(false);
}

void tabmenusp::OnEnable() { SwitchCrosshair(false); }
void tabmenusp::OnDisable() { SwitchCrosshair(true); }

void tabmenusp::Show() {
  gameObject().SetActive(true);
  toggledFrame_ = world().time().frameCount();
  LockCursor(false);
}

void tabmenusp::Update() {
  // Repeated on each update, so a lock set elsewhere while the menu shows does not last.
  LockCursor(false);
  // Show can run earlier in the same frame, while Tab still counts as just pressed; without the
  // frame test Continue would close the menu at once.
  if (world().input().GetKeyDown("Tab") && !ToggledThisFrame()) Continue();
}

void tabmenusp::Continue() {
  // Nothing in this class stops time, but resuming sets normal speed whatever the scale was.
  world().time().SetTimeScale(1);
  if (auto manager = SinglePlayerGameManager::Instance.get(); manager && manager->weaponsAvailableGrid)
    manager->weaponsAvailableGrid->SetActive(true);
  gameObject().SetActive(false);
  // Closing is recorded too, so code that opens the menu on Tab can ask ToggledThisFrame() and not
  // reopen it on the same press.
  toggledFrame_ = world().time().frameCount();
  LockCursor(true);
}

void tabmenusp::OpenSettings() {
  auto manager = SinglePlayerGameManager::Instance.get();
  // The menu stays open when there is no page, so the player is not left without either.
  if (!manager || !manager->settingsMenu) return world().log().Error("tabmenusp: no settings page to open");
  manager->settingsMenu->SetActive(true);
  gameObject().SetActive(false);
  toggledFrame_ = world().time().frameCount();
}

bool tabmenusp::ToggledThisFrame() const { return toggledFrame_ == world().time().frameCount(); }

void tabmenusp::DisConn() {
  // The routine outlives this hidden menu on the match manager.
  auto manager = SinglePlayerGameManager::Instance.get();
  platform::Behaviour& runner = manager ? static_cast<platform::Behaviour&>(*manager) : *this;
  runner.StartRoutine(LeaveMap(world(), LeaveButtonScene(), true));
}

platform::Routine tabmenusp::IngameDisconnect(platform::World& world) {
  return LeaveMap(world, "CampaignMenu", true);
}

}  // namespace game
