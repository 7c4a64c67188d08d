/*
 * Draws just the object's name, without health. Awake settles the anchor and style, Update copies
 * the name each frame, and OnGUI asks PlayerNameLabel for a screen place and draws there.
 */
#include "net/DrawPlayerName1.h"

#include "net/PlayerNameLabel.h"
#include "platform/field_codec.h"
#include "platform/ui/gui.h"

namespace game {

void DrawPlayerName1::Describe(platform::TypeInfo<DrawPlayerName1>& t) {
  t.field("guiSKin", &DrawPlayerName1::guiSKin).field("positionDisplay", &DrawPlayerName1::positionDisplay);
}
PLATFORM_COMPONENT(DrawPlayerName1);

void DrawPlayerName1::Awake() {
  if (!positionDisplay) positionDisplay = &transform();
  hpStyle = PlayerNameLabel::Style(guiSKin);
}

void DrawPlayerName1::OnGUI() {
  platform::gui::SetSkin(guiSKin);
  platform::gui::SetDepth(2);
  platform::gui::SetColor({0.1f, 0.9f, 0.5f, 1});
  if (!positionDisplay) return;
  // An empty place means there is nowhere to draw, so the name is left out for this pass.
  if (auto place = PlayerNameLabel::Place(*positionDisplay)) PlayerNameLabel::DrawName(*place, playerName, hpStyle);
}

}  // namespace game
