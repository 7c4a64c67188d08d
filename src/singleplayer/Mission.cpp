/*
 * Restores a campaign node's state from the preferences when it wakes, shows it by icon and
 * circle, and turns a click into a loaded map. Awake also settles the mode and enemy strings that
 * Light() copies into a MissionLight, so it has to run before Light() or Play(). Play() applies
 * that record to the match settings and publishes the mission ids in MissionHandler before the
 * load. ResetAllMissions() rewrites the stored keys and reloads the menu, so that the nodes read
 * them again.
 */
#include "singleplayer/Mission.h"

#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "platform/field_codec.h"
#include "platform/scene.h"
#include "singleplayer/LeaveMatch.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/ShownObjects.h"

namespace game {

namespace {

// HandOverMode() in the match manager compares these strings literally, so both places must change
// together. They are not the registered enum names: SpKill gives "SpKill a number of zombies", not
// "SpKill".
const char* ModeName(Mission::PrincipleModNames mode) {
  switch (mode) {
    case Mission::PrincipleModNames::SpKill: return "SpKill a number of zombies";
    case Mission::PrincipleModNames::SpTime: return "SpTime";
    case Mission::PrincipleModNames::SpWave: return "SpWave";
    case Mission::PrincipleModNames::SpFind: return "SpFind Object";
  }
  // A value outside the four modes gives an empty string, for which HandOverMode() sets no mode.
  return "";
}

}  // namespace

void Mission::Describe(platform::TypeInfo<Mission>& t) {
  t.field("m_id", &Mission::m_id)
      .field("m_nextMissionID", &Mission::m_nextMissionID)
      .field("m_state", &Mission::m_state)
      .field("isDefault", &Mission::isDefault)
      .field("m_icon", &Mission::m_icon)
      .field("m_unlockedIcon", &Mission::m_unlockedIcon)
      .field("m_lockedIcon", &Mission::m_lockedIcon)
      .field("m_completedIcon", &Mission::m_completedIcon)
      .field("m_sceneToLoad", &Mission::m_sceneToLoad)
      .field("AIAllowed", &Mission::AIAllowed)
      .field("TotalAiInMap", &Mission::TotalAiInMap)
      .field("NumberAiToKill", &Mission::NumberAiToKill)
      .field("PrinincipleMod", &Mission::PrinincipleMod)
      .field("EnemyType", &Mission::EnemyType)
      .field("rotateCircle", &Mission::rotateCircle)
      .field("m_whiteCircle", &Mission::m_whiteCircle)
      .message("ResetAllMissions", &Mission::ResetAllMissions);
}
PLATFORM_COMPONENT(Mission);

void Mission::Awake() {
  std::string key = StateKey(m_id);
  if (m_PrefsHandler::HasKey(key)) {
    int stored = m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault);
    // The range check guards the cast: a stored 3 is logged and the node keeps the m_state it was
    // set up with.
    if (stored >= 0 && stored <= 2) m_state = static_cast<State>(stored);
    else world().log().Error("Mission " + m_id + ": stored state " + std::to_string(stored) + " is not a state");
  } else {
    // Without a key the node's own m_state becomes the stored one, and from then on the store wins
    // over the field.
    m_PrefsHandler::SetInt(key, static_cast<int>(m_state));
  }
  m_principleModName = ModeName(PrinincipleMod);
  m_enemyType = platform::EnumNames<EnemyTypes>::names[static_cast<int>(EnemyType)];

  const platform::ui::Sprite& icon = m_state == State::Unlocked ? m_unlockedIcon
                                     : m_state == State::Locked ? m_lockedIcon
                                                                : m_completedIcon;
  if (m_icon) m_icon->sprite = icon;
  SetShown(rotateCircle, m_state == State::Unlocked);

  auto& records = MissionHandler::m_missions.get();
  // With 5 nodes, the first five Awakes add one record each; once the list holds 5, a later visit
  // adds none. Light() comes last because it needs the two strings set above.
  if (records.size() < world().FindObjectsOfType<Mission>(true).size())
    records.push_back(Light());
}

MissionLight Mission::Light() const {
  return {m_id, m_nextMissionID, m_principleModName, m_enemyType, m_sceneToLoad, AIAllowed, TotalAiInMap, NumberAiToKill};
}

uint32_t Mission::pointerEvents() const {
  return platform::ui::kPointerClick | platform::ui::kPointerEnter | platform::ui::kPointerExit;
}

void Mission::OnPointerClick(const platform::ui::PointerEventData&) { Play(); }
void Mission::OnPointerEnter(const platform::ui::PointerEventData&) { SetShown(m_whiteCircle, true); }
void Mission::OnPointerExit(const platform::ui::PointerEventData&) { SetShown(m_whiteCircle, false); }

void Mission::Play() {
  if (m_state == State::Locked) return;
  if (auto settings = ConnectMenu::instance.get()) Light().ApplyTo(*settings);
  ShowLoading("LOADING", 1000);
  // The match manager's Start() reads both ids to choose its next map, so they are set before the
  // load is requested.
  MissionHandler::m_curMissionID = m_id;
  MissionHandler::m_nextMissionID = m_nextMissionID;
  world().scenes().LoadSceneAsync(m_sceneToLoad);
}

void Mission::ResetAllMissions() {
  for (auto& node : world().FindObjectsOfType<Mission>(true)) {
    m_PrefsHandler::DeleteKey(StateKey(node->m_id));
    // A node without isDefault is left with no key and falls back to its m_state field at the next
    // Awake, so it ends up closed only if that field is Locked.
    if (node->isDefault) m_PrefsHandler::SetInt(StateKey(node->m_id), static_cast<int>(State::Unlocked));
  }
  m_PrefsHandler::Save();
  world().scenes().LoadScene("CampaignMenu");
}

}  // namespace game
