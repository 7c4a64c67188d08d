/*
 * Draws a name and a health bar over a character in immediate-mode GUI. Awake finds the health
 * source and prepares the style, Update refreshes the name and rank, and OnGUI projects the anchor
 * to the screen through PlayerNameLabel and draws there. Without a PlayerDamage the name appears
 * alone.
 */
#include "net/DrawPlayerName.h"

#include "core/GameResources.h"
#include "net/PlayerNameLabel.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/ui/gui.h"
#include "player/PlayerDamage.h"

namespace game {

namespace {

platform::Color HealthColour(float health) {
  // The limits are strict: 60 is already yellow and 30 already red.
  if (health > 60) return {0, 1, 0, 1};
  if (health > 30) return {1, 235.0f / 255, 4.0f / 255, 1};
  return {1, 0, 0, 1};
}

}  // namespace

void DrawPlayerName::Describe(platform::TypeInfo<DrawPlayerName>& t) {
  t.field("guiSKin", &DrawPlayerName::guiSKin)
      .field("positionDisplay", &DrawPlayerName::positionDisplay)
      .field("hpLine", &DrawPlayerName::hpLine);
}
PLATFORM_COMPONENT(DrawPlayerName);

void DrawPlayerName::Awake() {
  pd = GetComponent<PlayerDamage>();
  if (!positionDisplay) positionDisplay = &transform();
  hpStyle = PlayerNameLabel::Style(guiSKin);
}

void DrawPlayerName::Update() {
  playerName = name();
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view) return;
  const auto* owner = platform::net::Network::Of(world()).Player(view->owner());
  auto level = owner ? owner->properties.Get<int>(protocol::player::level) : std::nullopt;
  // Until the owner has published a level, the last rank and sprite stay.
  if (!level) return;
  rank = *level;
  if (auto resources = GameResources::instance.get()) rankSprite = resources->GetRankSpriteByLevel(rank);
}

void DrawPlayerName::OnGUI() {
  namespace gui = platform::gui;
  gui::SetSkin(guiSKin);
  gui::SetDepth(2);
  gui::SetColor({0.1f, 0.9f, 0.5f, 1});
  if (!positionDisplay) return;
  auto place = PlayerNameLabel::Place(*positionDisplay);
  // No place on the screen means neither name nor bar.
  if (!place) return;
  PlayerNameLabel::DrawName(*place, playerName, hpStyle);
  if (!pd) return;
  // One pixel a health point, the frame as wide as full health and the bar filling it from the left.
  float h = static_cast<float>(gui::ScreenHeight());
  // Half the full health to the left centres the frame. With hp 100 at x 400 it spans 350 to 450,
  // and a currentHp of 40 fills 350 to 390 in yellow.
  float x = place->point.x - pd->hp * 0.5f;
  // The point's y counts up from the bottom and the GUI's down from the top, hence the
  // subtraction. Height 1080, y 700 and lift 10 give 395.
  float y = h - place->point.y + 25 - place->lift;
  gui::SetColor(HealthColour(pd->currentHp));
  gui::Box({x, y, pd->hp, 5}, "");
  gui::DrawTexture({x, y, pd->currentHp, 5}, hpLine);
}

}  // namespace game
