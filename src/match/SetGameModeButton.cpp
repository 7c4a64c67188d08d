/*
 * Links one mode name to the lobby. A click writes ModeToSet to ConnectMenu, switches the lobby's
 * pickers by the matching table row and stores the mode under a preference key. Start reads that
 * key back and runs the same Click on a match, so the restored choice has the full effect of a
 * real one.
 */
#include "match/SetGameModeButton.h"

#include <array>

#include "core/IntegerSettingController.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/LobbyInterface.h"
#include "match/MenuButton.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

namespace {

constexpr const char* kLastModeKey = "LastMpMode";

// Which limit pickers a mode shows, in the order MaxAiOption, MaxAiOption2, MaxAiOption3, ObjectFind,
// TdmKillNumber, DmKilNumber, BotKillNumber. No listed mode has a round time.
struct ModePickers {
  // Compared with ModeToSet by text, so the button's value must equal the protocol constant
  // exactly.
  const char* mode;
  std::array<bool, 7> shown;
};
// The flags are positional and must keep the order of the pickers array in Click. The GunGame row
// has just its third flag set, so MaxAiOption3 shows and the other six hide.
constexpr ModePickers kPickers[] = {
    {protocol::mode::GunGame, {false, false, true, false, false, false, false}},
    {protocol::mode::FindObject, {false, true, false, true, false, false, false}},
    {protocol::mode::DM, {false, true, false, false, false, true, false}},
    {protocol::mode::TDM, {false, true, false, false, true, false, false}},
    {protocol::mode::Survival, {true, false, false, false, false, false, false}},
    {protocol::mode::YouVsBots, {false, false, true, false, false, false, true}},
};

}  // namespace

void SetGameModeButton::Describe(platform::TypeInfo<SetGameModeButton>& t) {
  t.field("ModeToSet", &SetGameModeButton::ModeToSet).message("Click", &SetGameModeButton::Click);
}
PLATFORM_COMPONENT(SetGameModeButton);

void SetGameModeButton::Start() {
  // With no stored mode the MenuButton keeps whatever SetSelectedOnStart it already has.
  if (!m_PrefsHandler::HasKey(kLastModeKey)) return;
  bool chosenLast = m_PrefsHandler::GetString(kLastModeKey, "") == ModeToSet;
  // Written for false as well as true, so a button marked as selected gives way to the stored
  // mode's button.
  if (auto button = GetComponent<MenuButton>()) button->SetSelectedOnStart = chosenLast;
  if (chosenLast) Click();
}

void SetGameModeButton::Click() {
  if (auto menu = ConnectMenu::instance.get()) menu->gameMode = ModeToSet;
  if (auto lobby = LobbyInterface::instance.get()) {
    for (const auto& [mode, shown] : kPickers) {
      // A mode without a row leaves the pickers and the round time as they were, yet is still set
      // and stored.
      if (ModeToSet != mode) continue;
      const platform::Ref<platform::GameObject> pickers[] = {lobby->MaxAiOption,   lobby->MaxAiOption2, lobby->MaxAiOption3,
                                                             lobby->ObjectFind,    lobby->TdmKillNumber, lobby->DmKilNumber,
                                                             lobby->BotKillNumber};
      for (size_t i = 0; i < shown.size(); ++i)
        if (pickers[i]) pickers[i]->SetActive(shown[i]);
      if (lobby->RoundTime) lobby->RoundTime->gameObject().SetActive(false);
    }
  }
  m_PrefsHandler::SetString(kLastModeKey, ModeToSet);
}

}  // namespace game
