/*
 * Holds the shared code of both set-up menus, as a template over their base class.
 * CreateInSetUpScene clears the campaign state, settles the enemy kind and lets t() seed the
 * unlock lists, read them and show what is open. After that the messages SetGameMode, SetEnemy and
 * SetScreen change the choice and the page, and the limit texts are read as numbers into the match
 * settings. Those settings live in ConnectMenu, while the unlock lists and last choices are stored
 * preferences.
 */
#include "singleplayer/SingleplayerMenu.h"

#include "core/Singleton.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/ListHandlerMaxAiSP.h"
#include "match/MenuButton.h"
#include "platform/field_codec.h"
#include "platform/text_format.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/SingleplayerCreateMenu.h"
#include "singleplayer/SingleplayerCreateMenuSP.h"
#include "singleplayer/SingleplayerMapSlot.h"
#include "singleplayer/UnlockLists.h"

namespace game {

namespace {

constexpr const char* kLastEnemy = "LastSpEnemy";
constexpr const char* kLastMode = "LastSpMode";
constexpr const char* kFirstMode = "SpFind Object";
constexpr const char* kFirstEnemy = "Zombies";

bool ButtonPreselected(const platform::Ref<platform::GameObject>& button) {
  auto menuButton = button ? button->GetComponent<MenuButton>() : nullptr;
  return menuButton && menuButton->SetSelectedOnStart;
}

// Inside the class template this is called as ::game::Preselect, because the member of the same
// name hides it.
void Preselect(const platform::Ref<MenuButton>& button, bool selected) {
  if (button) button->SetSelectedOnStart = selected;
}

// The stored choice, stored as `fallback` first when there is none.
std::string LastChoice(const char* key, const char* fallback) {
  if (!m_PrefsHandler::HasKey(key)) m_PrefsHandler::SetString(key, fallback);
  return m_PrefsHandler::GetString(key, "");
}

}  // namespace

void SingleplayerGameMode::Describe(platform::TypeInfo<SingleplayerGameMode>& t) {
  t.field("name", &SingleplayerGameMode::name)
      .field("button", &SingleplayerGameMode::button)
      .field("check", &SingleplayerGameMode::check)
      .field("padlock", &SingleplayerGameMode::padlock);
}

// The menu type is a parameter of its own so that SetMatchValues is registered from the derived
// class, which may replace the shared one.
template <class Base>
template <class Menu>
void SingleplayerMenu<Base>::DescribeMenu(platform::TypeInfo<Menu>& t) {
  t.field("defaultUnlockedMode", &SingleplayerMenu::defaultUnlockedMode)
      .field("defaultUnlockedEnemy", &SingleplayerMenu::defaultUnlockedEnemy)
      .field("gameMode", &SingleplayerMenu::gameMode)
      .field("selectedMap", &SingleplayerMenu::selectedMap)
      .field("spObjectButton", &SingleplayerMenu::spObjectButton)
      .field("spKillsButton", &SingleplayerMenu::spKillsButton)
      .field("spTimeButton", &SingleplayerMenu::spTimeButton)
      .field("spWaveButton", &SingleplayerMenu::spWaveButton)
      .field("Main", &SingleplayerMenu::Main)
      .field("Maps", &SingleplayerMenu::Maps)
      .field("FindObjectModText", &SingleplayerMenu::FindObjectModText)
      .field("GetNumberOfKillsModText", &SingleplayerMenu::GetNumberOfKillsModText)
      .field("TimeModText", &SingleplayerMenu::TimeModText)
      .field("WaveModText", &SingleplayerMenu::WaveModText)
      .field("objectsToFindText", &SingleplayerMenu::objectsToFindText)
      .field("zombiesToKillText", &SingleplayerMenu::zombiesToKillText)
      .field("matchTimeText", &SingleplayerMenu::matchTimeText)
      .field("maxAiPerPlayerText", &SingleplayerMenu::maxAiPerPlayerText)
      .field("singleplayerGameModes", &SingleplayerMenu::singleplayerGameModes)
      .field("singlePlayerEnemys", &SingleplayerMenu::singlePlayerEnemys)
      .message("SetGameMode", static_cast<void (SingleplayerMenu::*)(const std::string&)>(&SingleplayerMenu::SetGameMode))
      .message("SetEnemy", &SingleplayerMenu::SetEnemy)
      .message("SetScreen", static_cast<void (SingleplayerMenu::*)(int)>(&SingleplayerMenu::SetScreen))
      .message("SetMatchValues", &Menu::SetMatchValues);
}

template <class Base>
void SingleplayerMenu<Base>::CreateInSetUpScene() {
  // A custom match is no campaign mission, whatever was played before.
  MissionHandler::m_curMissionID = std::string();
  // The end of a match reads these ids: with the current one empty, a win extends the unlock lists
  // instead of the mission states.
  MissionHandler::m_nextMissionID = std::string();
  // The first slot marked setSelectedOnStart names the map that each newly seeded map list opens
  // with.
  for (auto& slot : this->gameObject().template GetComponentsInChildren<SingleplayerMapSlotBase>(true))
    if (slot->setSelectedOnStart) {
      defaultUnlockedMap = slot->mapName;
      break;
    }
  // The kind is applied again, so a campaign mission's enemy folders do not follow into a custom match.
  if (auto settings = ConnectMenu::instance.get())
    settings->SetEnemyType(!settings->enemyType.empty()       ? settings->enemyType
                           : m_PrefsHandler::HasKey(kLastEnemy) ? m_PrefsHandler::GetString(kLastEnemy, "")
                                                                : kFirstEnemy);
  // The most enemies at once is picked on the wave page but holds for every mode.
  for (auto& picker : this->gameObject().template GetComponentsInChildren<ListHandlerMaxAiSP>(true)) picker->Init();
  // Last, because the seeding needs defaultUnlockedMap and the list of modes depends on the enemy
  // kind applied above.
  t();
}

// Seeds the unlock lists on first use and reads what they open for the current enemy kind.
template <class Base>
void SingleplayerMenu<Base>::t() {
  unlockedGameModes.clear();
  unlockedEnemys.clear();
  // Each pair of kind and mode has its own map list, so 3 kinds and 4 modes make 12. Only missing
  // ones are written, which keeps earned maps.
  for (const auto& enemy : singlePlayerEnemys)
    for (const auto& mode : singleplayerGameModes)
      if (!m_PrefsHandler::HasKey(unlocks::MapsKey(enemy.name, mode.name)))
        m_PrefsHandler::SetString(unlocks::MapsKey(enemy.name, mode.name), defaultUnlockedMap);

  auto settings = ConnectMenu::instance.get();
  // Modes are unlocked per enemy kind, so this key changes with the kind; without match settings
  // the first kind stands in.
  std::string modesKey = unlocks::ModesKey(settings ? settings->enemyType : std::string(kFirstEnemy));
  if (!m_PrefsHandler::HasKey(modesKey)) m_PrefsHandler::SetString(modesKey, defaultUnlockedMode);
  if (!m_PrefsHandler::HasKey(unlocks::kEnemies)) m_PrefsHandler::SetString(unlocks::kEnemies, defaultUnlockedEnemy);
  // The enemy list is read for every kind, so a kind left behind by a campaign node keeps the others open.
  unlockedEnemys = unlocks::Split(unlocks::Stored(unlocks::kEnemies));
  unlockedGameModes = unlocks::Split(unlocks::Stored(modesKey));

  // Has to run before ShowEntries, which puts the check on the button marked here.
  Preselect();
  ShowEntries(singleplayerGameModes, unlockedGameModes);
  ShowEntries(singlePlayerEnemys, unlockedEnemys);
  // The marking follows the stored last choice, which can differ from the kind in the settings.
  // With "Zombies" stored and "Humans" set, the check on the first entry is taken off again; this
  // counts on Zombies being that entry.
  if (settings && settings->enemyType != kFirstEnemy && !singlePlayerEnemys.empty())
    SetShown(singlePlayerEnemys.front().check, false);
}

template <class Base>
void SingleplayerMenu<Base>::Preselect() {
  std::string mode = LastChoice(kLastMode, kFirstMode);
  ::game::Preselect(spObjectButton, mode == "SpFind Object");
  ::game::Preselect(spKillsButton, mode == "SpKill a number of zombies");
  ::game::Preselect(spTimeButton, mode == "SpTime");
  ::game::Preselect(spWaveButton, mode == "SpWave");
  std::string enemy = LastChoice(kLastEnemy, kFirstEnemy);
  for (auto& entry : singlePlayerEnemys) {
    auto button = entry.button ? entry.button->template GetComponent<MenuButton>() : nullptr;
    if (button) button->SetSelectedOnStart = entry.name == enemy;
  }
}

template <class Base>
void SingleplayerMenu<Base>::ShowEntries(std::vector<SingleplayerGameMode>& entries,
                                         const std::vector<std::string>& unlocked) {
  for (auto& entry : entries) {
    bool open = unlocks::Contains(unlocked, entry.name);
    // A locked entry gets no check, even when it is the preselected one.
    SetShown(entry.check, open && ButtonPreselected(entry.button));
    SetShown(entry.padlock, !open);
    // Buttons are only switched on here. A locked one keeps the state it had, so it has to start
    // out not interactable in the scene.
    if (auto button = open && entry.button ? entry.button->template GetComponent<platform::ui::Button>() : nullptr)
      button->interactable = true;
  }
}

template <class Base>
void SingleplayerMenu<Base>::SetGameMode(const std::string& mode) {
  for (auto& entry : singleplayerGameModes) SetShown(entry.check, entry.name == mode);
  // A mode that is not open leaves gameMode, the match settings and the limit texts as they were.
  if (!unlocks::Contains(unlockedGameModes, mode)) return;
  // Kept here as well as in the settings, since SetMatchValues picks the limit to read by it.
  gameMode = mode;
  if (auto settings = ConnectMenu::instance.get()) settings->gameMode = mode;
  SetShown(FindObjectModText, mode == "SpFind Object");
  SetShown(GetNumberOfKillsModText, mode == "SpKill a number of zombies");
  SetShown(TimeModText, mode == "SpTime");
  SetShown(WaveModText, mode == "SpWave");
}

template <class Base>
void SingleplayerMenu<Base>::SetEnemy(const std::string& enemy) {
  if (auto settings = ConnectMenu::instance.get()) settings->SetEnemyType(enemy);
  for (auto& entry : singlePlayerEnemys) SetShown(entry.check, entry.name == enemy);
}

template <class Base>
void SingleplayerMenu<Base>::SetScreen(int screen) {
  // The screen arrives as a plain number in a message, so a value other than these two is ignored
  // and the page stays.
  if (screen != static_cast<int>(SingleplayerCreateMenuScreens::Main) &&
      screen != static_cast<int>(SingleplayerCreateMenuScreens::Maps))
    return;
  bool maps = screen == static_cast<int>(SingleplayerCreateMenuScreens::Maps);
  SetShown(Maps, maps);
  SetShown(Main, !maps);
}

// The whole number a limit text shows, or `current` with an error line when it shows something else.
template <class Base>
int SingleplayerMenu<Base>::LimitShown(const platform::Ref<platform::GameObject>& holder, int current) {
  // An absent or empty text quietly keeps the old limit. With a limit of 10, "25" gives 25, while
  // "many" logs an error and gives 10.
  auto text = holder ? holder->GetComponent<platform::ui::Text>() : nullptr;
  if (!text || text->text.empty()) return current;
  if (auto value = platform::text::ParseInt(text->text)) return *value;
  this->world().log().Error("Single-player set-up: \"" + text->text + "\" on " + holder->name() +
                            " is not a whole number");
  return current;
}

// Reads three limits whatever the mode, so the match settings agree with the texts from the start.
// maxAi is not among them; CopyAllLimits adds it.
template <class Base>
void SingleplayerMenu<Base>::SetMatchValuesInit() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  settings->objectsToFind = LimitShown(objectsToFindText, settings->objectsToFind);
  settings->zombiesToKill = LimitShown(zombiesToKillText, settings->zombiesToKill);
  settings->MatchTime = LimitShown(matchTimeText, settings->MatchTime);
}

// Only the limit of the current mode is read: in SpTime a new match time is taken and
// zombiesToKill stays. While gameMode is empty nothing changes.
template <class Base>
void SingleplayerMenu<Base>::SetMatchValues() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  if (gameMode == "SpFind Object") settings->objectsToFind = LimitShown(objectsToFindText, settings->objectsToFind);
  if (gameMode == "SpKill a number of zombies")
    settings->zombiesToKill = LimitShown(zombiesToKillText, settings->zombiesToKill);
  if (gameMode == "SpWave") settings->maxAi = LimitShown(maxAiPerPlayerText, settings->maxAi);
  if (gameMode == "SpTime") settings->MatchTime = LimitShown(matchTimeText, settings->MatchTime);
}

template <class Base>
void SingleplayerMenu<Base>::CopyAllLimits() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  SetMatchValuesInit();
  settings->maxAi = LimitShown(maxAiPerPlayerText, settings->maxAi);
}

// The member functions are defined in this file, so only the bases named here can be linked. A
// menu on another base needs a line of its own.
template class SingleplayerMenu<Harrowgate::Utilities::Singleton<SingleplayerCreateMenu>>;
template class SingleplayerMenu<platform::Behaviour>;
// Instantiating the class does not cover its member templates, so DescribeMenu is listed once more
// for each menu type.
template void SingleplayerMenu<Harrowgate::Utilities::Singleton<SingleplayerCreateMenu>>::DescribeMenu(
    platform::TypeInfo<SingleplayerCreateMenu>&);
template void SingleplayerMenu<platform::Behaviour>::DescribeMenu(platform::TypeInfo<SingleplayerCreateMenuSP>&);

}  // namespace game
