/*
 * Steps an index into one of the option lists of ConnectMenu and shows the option it points at.
 * Next and Previous move the index and call Feed, which first brings an index outside the list
 * back into it and then writes the text. Update works for the maximum players only: it watches the
 * game mode and picks a new starting index when the mode changes. The index itself lives in the
 * menu, so without a menu instance nothing happens.
 */
#include "core/IntegerSettingController.h"

#include <algorithm>

#include "match/ConnectMenu.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

namespace {
namespace mode = protocol::mode;

bool AgainstBots(const std::string& m) { return m == mode::Survival || m == mode::YouVsBots; }
bool Shooting(const std::string& m) { return m == mode::TDM || m == mode::DM || m == mode::GunGame; }
}  // namespace

// Scenes write `type` as "settingType": "type" names the component there.
void IntegerSettingController::Describe(platform::TypeInfo<IntegerSettingController>& t) {
  t.field("settingType", &IntegerSettingController::type)
      .field("text", &IntegerSettingController::text)
      .field("lastGameMode", &IntegerSettingController::lastGameMode)
      .message("Next", &IntegerSettingController::Next)
      .message("Previous", &IntegerSettingController::Previous)
      .message("Feed", &IntegerSettingController::Feed);
}
PLATFORM_COMPONENT(IntegerSettingController);

// Returns a reference into the menu, so stepping or correcting the result changes the menu's own
// setting.
int& IntegerSettingController::Chosen(ConnectMenu& menu, SettingType type) {
  return type == SettingType::RoundTime ? menu.roundDuration : menu.maxPlayers;
}

const std::vector<int>& IntegerSettingController::Options(const ConnectMenu& menu, SettingType type) {
  return type == SettingType::RoundTime ? menu.timeOptions : menu.maxPlayersOptions;
}

void IntegerSettingController::Next() {
  platform::Ref<ConnectMenu> menu = ConnectMenu::instance.get();
  if (!menu) return;
  // An empty list gives -1 here, so an index of 0 cannot move up.
  int last = static_cast<int>(Options(*menu, type).size()) - 1;
  if (type == SettingType::MaxPlayers && AgainstBots(menu->gameMode)) last = std::min(last, kMaxPlayersIndexAgainstBots);
  int& chosen = Chosen(*menu, type);
  // The index stops at the last option and does not wrap round to the first.
  if (chosen + 1 <= last) ++chosen;
  Feed();
}

void IntegerSettingController::Previous() {
  platform::Ref<ConnectMenu> menu = ConnectMenu::instance.get();
  if (!menu) return;
  int& chosen = Chosen(*menu, type);
  if (chosen - 1 >= 0) --chosen;
  Feed();
}

void IntegerSettingController::Feed() {
  platform::Ref<ConnectMenu> menu = ConnectMenu::instance.get();
  if (!menu) return;
  const std::vector<int>& options = Options(*menu, type);
  int& chosen = Chosen(*menu, type);
  if (options.empty()) {
    if (text) text->text.clear();
    return;
  }
  int count = static_cast<int>(options.size());
  if (chosen < 0 || chosen >= count) {
    if (type == SettingType::MaxPlayers) {
      // An index that is no index is a player count: its place in the list, or the first.
      auto at = std::find(options.begin(), options.end(), chosen);
      // With options 2, 4 and 8, a value of 8 becomes index 2, while 5 is not in the list and
      // becomes index 0. A value of 2 never gets here, as it is already a valid index.
      chosen = at == options.end() ? 0 : static_cast<int>(at - options.begin());
    } else {
      // A round time has no such second reading, so it goes to the nearest end: with four options,
      // 7 becomes 3.
      chosen = std::clamp(chosen, 0, count - 1);
    }
  }
  if (text) text->text = std::to_string(options[static_cast<size_t>(chosen)]);
}

void IntegerSettingController::Update() {
  if (type != SettingType::MaxPlayers) return;
  platform::Ref<ConnectMenu> menu = ConnectMenu::instance.get();
  if (!menu) return;
  std::string current = menu->gameMode;
  if (current != lastGameMode) {
    if (AgainstBots(current)) {
      menu->maxPlayers = 1;
      Feed();
    } else if (Shooting(current) && !Shooting(lastGameMode)) {
      // Only arriving from a mode outside the shooting group resets the index; a change from TDM
      // to DM keeps the player's choice.
      menu->maxPlayers = 3;
      Feed();
    } else if (current == mode::FindObject) {
      menu->maxPlayers = 3;
      Feed();
    }
  }
  while (AgainstBots(current) && menu && menu->maxPlayers > 2) Previous();
  // Remembered so that the reset happens once per change of mode and a later choice by the player
  // is kept.
  lastGameMode = current;
}

}  // namespace game
