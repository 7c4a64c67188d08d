#include "weapons/MenuPointer.h"

#include "match/RoomMultiplayerMenu.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/tabmenusp.h"

namespace game {

bool MenuTakesPointer() {
  auto match = RoomMultiplayerMenu::instance.get();
  if (match && (Shown(match->buyMenu) || Shown(match->buyGunMenu))) return true;
  // Offline the match's pause flag is the stations' own; the offline menus say whether they are open.
  if (auto manager = SinglePlayerGameManager::Instance.get()) {
    auto* pause = tabmenusp::Instance();
    return manager->blockMe || Shown(manager->settingsMenu) || Shown(manager->winScreen) ||
           (pause && pause->gameObject().activeSelf());
  }
  return match && match->isPaused;
}

}  // namespace game
