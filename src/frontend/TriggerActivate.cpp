/*
 * Runs a one-time zone: the trigger callbacks record whether a player is inside and which object
 * it is, and Update and OnGUI act on that record. While inside, OnGUI draws the prompt and Update
 * waits for the key. Using the zone destroys its object, so it works once.
 */
#include "frontend/TriggerActivate.h"

#include <string_view>

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/render_settings.h"
#include "platform/ui/gui.h"

namespace game {

namespace {
// Characters, not bytes: the prompt's accents take two bytes each.
int CharacterCount(std::string_view text) {
  int n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped. "´F´" is five bytes but counts
  // as three characters.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
}  // namespace

void TriggerActivate::Describe(platform::TypeInfo<TriggerActivate>& t) {
  t.field("guiStyle", &TriggerActivate::guiStyle)
      .field("weaps", &TriggerActivate::weaps)
      .field("teleportPoint", &TriggerActivate::teleportPoint)
      .field("mm", &TriggerActivate::mm);
}
PLATFORM_COMPONENT(TriggerActivate);

void TriggerActivate::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  inside = true;
  player = other.gameObject();
}

void TriggerActivate::OnTriggerExit(platform::Collider& other) {
  if (!other.CompareTag("Player")) return;
  inside = false;
  player = nullptr;
}

void TriggerActivate::Update() {
  // The player is checked as well as the flag, since the object may be gone without an exit having
  // been reported.
  if (!inside || !world().input().GetKeyDown("F") || !player) return;
  // Each reward is optional: without a teleport point the player stays put, but the rest still
  // happens.
  if (teleportPoint) {
    player->transform().SetPosition(teleportPoint->position());
    player->transform().SetRotation(teleportPoint->rotation());
  }
  inside = false;
  if (weaps) weaps->SetActive(true);
  if (mm) mm->finishedGame = true;
  platform::RenderSettings::Of(world()).fog = false;
  world().Destroy(gameObject());
}

void TriggerActivate::OnGUI() {
  if (!inside) return;
  namespace gui = platform::gui;
  gui::SetSkin(guiStyle);
  gui::SetColor({1, 1, 1, 0.9f});
  gui::SetDepth(-10);
  // Nine pixels are allowed per character, trailing spaces included, so they widen the box too.
  float width = 9.0f * static_cast<float>(CharacterCount(kPrompt));
  float w = static_cast<float>(gui::ScreenWidth()), h = static_cast<float>(gui::ScreenHeight());
  gui::Box({w / 2 - width / 2, h / 2 - 25, width, 50}, kPrompt);
}

}  // namespace game
